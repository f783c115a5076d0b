// The Sybase provider's answers by family, its row limits, and its catalog work on canned
// rows that mirror what each family's catalog returns (no Sybase server runs here).

#include "kit/dialect_catalog_test.h"

#include "core/metadata/catalog/catalog_sybase.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/base_parser.h"
#include "core/sql/engine/sql_error.h"
#include "dialects/sybase/sybase_syntax_provider.h"

#include <QDateTime>

namespace sybase_tests {

using V = TqvSybaseServerVersions;

// Runs the provider against a canned server: a test registers rows for a query, calls the provider
// or a catalog loader, then checks either the objects built or the SQL that was opened. The server
// is reached statically, so a test that goes through several scenarios resets it between them.
class SybaseProviderTest : public TqvDialectCatalogTest<TqvSybaseSyntaxProvider> {
protected:
    // The offset is fixed at 5 in every call, yet none of the expected texts contains it: the
    // provider writes a count only. The parsed statement dies on return, so the result has to be a
    // separate tree that the caller owns.
    std::unique_ptr<TSQLSubSelectStatement> Limited(const QString& AText, const QString& ACount) {
        const std::unique_ptr<TSQLSelectStatement> statement = Context()->ParseSelect(AText);
        return Provider()->TransformQueryLimits(statement.get(), QStringLiteral("5"), ACount);
    }
    // Besides the count, each call checks that the offset is cleared from its starting "x", even
    // for a text with START AT 5.
    bool Limits(const QString& AText, QString& ACount) {
        const std::unique_ptr<TSQLSelectStatement> statement = Context()->ParseSelect(AText);
        QString offset = QStringLiteral("x");
        const bool limited = Provider()->GetQueryLimits(statement.get(), offset, ACount);
        EXPECT_TRUE(offset.isEmpty());
        return limited;
    }
    // Answers the given SQL with a single row of one column, the shape of the version and name
    // queries.
    static void ServeValue(const QString& ASQL, const QVariant& AValue) {
        Server().SetResult(ASQL, FakeTextRows({QStringLiteral("V")}, {{AValue}}));
    }
    // Matches any part of an opened query's text, with letter case, so the fragment has to be
    // spelled as the loader writes it.
    static bool Opened(const QString& AFragment) {
        return !Server().Opens().filter(AFragment, Qt::CaseSensitive).isEmpty();
    }
    // Gives the first opened query that contains the fragment, or an empty string when none does,
    // so a comparison then fails on the text and not on a bad index.
    static QString OpenedWith(const QString& AFragment) {
        const QStringList opens = Server().Opens().filter(AFragment, Qt::CaseSensitive);
        return opens.isEmpty() ? QString() : opens.front();
    }
    // The result has the text as its only name and serves as the database argument of the loaders.
    std::unique_ptr<TSQLQualifiedName> Name(const QString& AText) {
        auto name = TSQLQualifiedName::Create(Context());
        name->AddName(AText);
        return name;
    }
};

// The two queries by which a server is recognized; canned answers are registered under these
// texts.
const QString kProductName = QStringLiteral("select xp_msver('ProductName')");
const QString kVersion = QStringLiteral("select @@version");

// Anywhere and ASE answer by family; the parser gets 100 or 0.
TEST_F(SybaseProviderTest, AnswersByFamily) {
    // One row per family. Except and Intersect are listed for Anywhere alone, in step with what
    // the grammar accepts there.
    struct {
        TqvQBServerVersionSybase Version;
        bool CTE;
        QStringList Unions;
        int ParserVersion;
        TqvIdentCaseSensitivity IdentCase;
    } cases[] = {
        {V::svSybaseASA,
         true,
         {QStringLiteral("Union"), QStringLiteral("Union All"), QStringLiteral("Except"),
          QStringLiteral("Intersect")},
         100,
         icsNonSensitive},
        {V::svSybaseASE,
         false,
         {QStringLiteral("Union"), QStringLiteral("Union All")},
         0,
         icsSensitiveUpperCase},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Version));
        // The family has to be set before the parser is created, because CreateParser hands it on
        // as the parser's ServerVersion.
        Provider()->SetServerVersion(c.Version);
        EXPECT_EQ(Provider()->IsSupportCTE(), c.CTE);
        QStringList unions;
        Provider()->GetUnionOperatorsList(&unions);
        EXPECT_EQ(unions, c.Unions);
        std::unique_ptr<TqvBaseScanner> scanner = Provider()->CreateScanner();
        std::unique_ptr<TqvBaseParser> parser = Provider()->CreateParser(scanner.get(), Context());
        EXPECT_EQ(parser->ServerVersion, c.ParserVersion);
        // Writing the letter case never changes what it reads.
        Provider()->SetIdentCaseSens(icsSensitiveLowerCase);
        // The answer follows from the family alone: Anywhere ignores letter case and ASE respects
        // it, whatever was set just before.
        EXPECT_EQ(Provider()->IdentCaseSens(), c.IdentCase);
        EXPECT_TRUE(Provider()->IsSupportTransactSQLJoins());
        EXPECT_TRUE(Provider()->IsSupportProcedures());
        EXPECT_TRUE(Provider()->IsSupportSchemas());
    }
}

// A date-time is cast to datetime, never to TIMESTAMP (a row version on ASE); it reads back.
TEST_F(SybaseProviderTest, DateTimeLiteralsCastToDatetime) {
    const QDateTime value(QDate(2024, 3, 1), QTime(13, 5, 9));
    const QString literal = Provider()->GetDateTimeString(value);
    EXPECT_EQ(literal, QStringLiteral("cast('2024-03-01 13:05:09' as datetime)"));
    // The literal goes through the dialect's own parser, so the cast is recognized from its tree
    // and the quoted value is taken out of it.
    const std::unique_ptr<TSQLExpressionItem> parsed = Context()->ParseExpression(literal);
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(Provider()->GetDateTime(parsed.get()), QStringLiteral("2024-03-01 13:05:09"));
    // At midnight the time is dropped, and both calls give the same literal.
    EXPECT_EQ(Provider()->GetDateTimeString(QDateTime(QDate(2024, 3, 1), QTime(0, 0))),
              Provider()->GetDateString(QDateTime(QDate(2024, 3, 1), QTime(0, 0))));
}

TEST_F(SybaseProviderTest, KeywordsComeFromTheResource) {
    const std::unique_ptr<QStringList> keywords = Provider()->GetKeywords();
    ASSERT_NE(keywords, nullptr);
    // The size and the first and last entries pin the resource's content and order, so a change to
    // the keyword list has to be matched here.
    EXPECT_EQ(keywords->size(), 173);
    EXPECT_EQ(keywords->front(), QStringLiteral("avg"));
    EXPECT_EQ(keywords->back(), QStringLiteral("system_user"));
    EXPECT_TRUE(keywords->contains(QStringLiteral("starting")));
}

// Type names are compared without regard to letter case. text counts as fixed although it holds
// characters, because it takes no length.
TEST_F(SybaseProviderTest, OnlyCharacterAndBinaryTypesTakeASize) {
    for (const char* sized : {"char", "NCHAR", "varchar", "nvarchar", "binary", "VarBinary"})
        EXPECT_FALSE(Provider()->IsFixedSizeType(QString::fromLatin1(sized))) << sized;
    for (const char* fixed : {"int", "datetime", "text", "money"})
        EXPECT_TRUE(Provider()->IsFixedSizeType(QString::fromLatin1(fixed))) << fixed;
}

// FIRST without a number means one row, so its count is "1". In the union the TOP belongs to the
// first branch and does not limit the whole result, so the statement is reported as not limited.
TEST_F(SybaseProviderTest, ReadsTheTopCount) {
    const struct {
        const char* Text;
        bool Limited;
        const char* Count;
    } cases[] = {
        {"SELECT TOP 10 START AT 5 a FROM t", true, "10"},
        {"SELECT FIRST a FROM t", true, "1"},
        {"SELECT a FROM t", false, ""},
        {"SELECT TOP 10 a FROM t UNION SELECT b FROM u", false, ""},
    };
    for (const auto& c : cases) {
        // A start value other than empty shows that the count is cleared when there is no limit.
        QString count = QStringLiteral("x");
        EXPECT_EQ(Limits(QString::fromLatin1(c.Text), count), c.Limited) << c.Text;
        EXPECT_EQ(count, QString::fromLatin1(c.Count)) << c.Text;
    }
}

// A new count replaces the old row limit entirely: TOP 3 START AT 2 with a count of 10 becomes
// plain Top 10, with the start gone. An empty count removes the limit, whether it was written as
// TOP or as FIRST. DISTINCT stays in front.
TEST_F(SybaseProviderTest, WritesTheTopCount) {
    const struct {
        const char* Text;
        const char* Count;
        const char* Sql;
    } cases[] = {
        {"SELECT a FROM t", "10", "Select Top 10 a From t"},
        {"SELECT DISTINCT TOP 3 START AT 2 a FROM t", "10", "Select Distinct Top 10 a From t"},
        {"SELECT TOP 3 a FROM t", "", "Select a From t"},
        {"SELECT FIRST a FROM t", "", "Select a From t"},
    };
    for (const auto& c : cases) {
        const auto limited = Limited(QString::fromLatin1(c.Text), QString::fromLatin1(c.Count));
        ASSERT_NE(limited, nullptr) << c.Text;
        EXPECT_EQ(Sql(limited.get()), QString::fromLatin1(c.Sql)) << c.Text;
    }
    // A compound statement is wrapped first.
    const auto wrapped =
        Limited(QStringLiteral("SELECT a FROM t UNION SELECT a FROM u"), QStringLiteral("10"));
    // After wrapping, the outer statement has a single select and the union sits below it. Put
    // straight into the union, the Top would bind to the first branch and limit only that one.
    ASSERT_EQ(wrapped->Count(), 1);
    EXPECT_TRUE(Sql(wrapped.get()).startsWith(QStringLiteral("Select Top 10 ")))
        << Sql(wrapped.get()).toStdString();
}

// A count that does not parse is refused with the parse error; the statement given stays.
TEST_F(SybaseProviderTest, RefusesACountThatDoesNotParse) {
    const std::unique_ptr<TSQLSelectStatement> statement =
        Context()->ParseSelect(QStringLiteral("SELECT TOP 3 a FROM t"));
    // The count is parsed as an expression, and "1 +" lacks its right operand.
    EXPECT_THROW(
        Provider()->TransformQueryLimits(statement.get(), QString(), QStringLiteral("1 +")),
        EqvSQLError);
    EXPECT_EQ(Sql(statement.get()), QStringLiteral("Select Top 3 a From t"));
}

// xp_msver naming "Anywhere" is Anywhere; "anywhere" or a failing query is ASE; without SQL
// the family stays.
TEST_F(SybaseProviderTest, DetectsTheFamily) {
    // The product name is compared with letter case, which is why the lower-case spelling falls to
    // ASE.
    const struct {
        const char* ProductName; // null: the query fails
        TqvQBServerVersionSybase Version;
    } cases[] = {{"SQL Anywhere", V::svSybaseASA},
                 {"sql anywhere", V::svSybaseASE},
                 {nullptr, V::svSybaseASE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ProductName ? c.ProductName : "failure");
        // Without the reset, the product name of the previous row would still be served when the
        // query is meant to fail.
        Server().Reset();
        if (c.ProductName)
            ServeValue(kProductName, QString::fromLatin1(c.ProductName));
        // Starting from Anywhere makes the two ASE rows meaningful: detection has to change the
        // family, not just leave it alone.
        Provider()->SetServerVersion(V::svSybaseASA);
        Provider()->DoDetectServerVersion(&MetadataProvider(), Connection());
        EXPECT_EQ(Provider()->ServerVersion(), c.Version);
    }
    // With execution switched off nothing can be asked, and the family the loop ended on, ASE, is
    // kept.
    MetadataProvider().CanExec = false;
    Provider()->DoDetectServerVersion(&MetadataProvider(), Connection());
    EXPECT_EQ(Provider()->ServerVersion(), V::svSybaseASE);
}

// Three answers are told apart: neither query answered means not supported, one recognized answer
// is enough for supported, and a connection that cannot run SQL gives "don't know".
TEST_F(SybaseProviderTest, ProbeAcceptsEitherFamily) {
    EXPECT_EQ(Provider()->IsSupportConnectedServer(&MetadataProvider(), Connection()),
              scsNotSupport);
    ServeValue(kVersion, QStringLiteral("Adaptive Server Enterprise/16.0"));
    EXPECT_EQ(Provider()->IsSupportConnectedServer(&MetadataProvider(), Connection()), scsSupport);
    // Clearing the version text makes the next answer rest on the product name alone.
    Server().Reset();
    ServeValue(kProductName, QStringLiteral("SQL Anywhere"));
    EXPECT_EQ(Provider()->IsSupportConnectedServer(&MetadataProvider(), Connection()), scsSupport);
    MetadataProvider().CanExec = false;
    EXPECT_EQ(ProbeSybaseServer(&MetadataProvider(), Connection()), scsDontKnow);
}

// The fields of sales.dbo.orders on ASE come from that database's catalog; an Anywhere owner
// reaches its query as a string literal with its quote doubled.
TEST_F(SybaseProviderTest, FieldQueriesOfBothFamilies) {
    MetadataProvider().CanExec = true;
    // Detection is switched off so that the family set by hand holds. The canned server has no
    // product name to offer, and a failed lookup would turn Anywhere into ASE.
    Provider()->SetDetectServerVersion(false);
    Provider()->SetServerVersion(V::svSybaseASE);
    // The rows are served to a query that mentions syscolumns. The last column says N or Y and
    // becomes the field's Nullable flag.
    ServeRows(QStringLiteral("syscolumns"),
              {FakeColumn(QStringLiteral("name"), ftString),
               FakeColumn(QStringLiteral("column_type"), ftString),
               FakeColumn(QStringLiteral("length")), FakeColumn(QStringLiteral("prec")),
               FakeColumn(QStringLiteral("scale")), FakeColumn(QStringLiteral("nulls"), ftString)},
              {{QStringLiteral("id"), QStringLiteral("int"), 4, 10, 0, QStringLiteral("N")},
               {QStringLiteral("note"), QStringLiteral("varchar"), 20, 0, 0, QStringLiteral("Y")}});
    // The arguments are schema, object and database; the third one is what sends the query to the
    // sales catalog.
    auto* orders = AddObject<TqvMetadataTable>(QStringLiteral("dbo"), QStringLiteral("orders"),
                                               QStringLiteral("sales"));
    Provider()->LoadFieldsForObjectFromServer(Context(), Connection(), orders);
    const QString query = OpenedWith(QStringLiteral("syscolumns"));
    // Each catalog table needs the database prefix. One left bare would be looked up in the
    // current database and joined with rows of another.
    EXPECT_TRUE(
        query.contains(QStringLiteral("from [sales].dbo.syscolumns C, [sales].dbo.systypes T, "
                                      "[sales].dbo.sysxtypes X")))
        << query.toStdString();
    // The object is named in full inside the string as well, since object_id would otherwise
    // search the current database.
    EXPECT_TRUE(query.contains(QStringLiteral("object_id('[sales].dbo.orders')")));
    ASSERT_EQ(orders->Fields()->Count(), 2);
    EXPECT_FALSE(orders->Fields()->GetItems(0)->Nullable());
    EXPECT_TRUE(orders->Fields()->GetItems(1)->Nullable());

    // The fragment syscolumns also occurs in sys.syscolumns, so the ASE rows have to go before the
    // Anywhere query is served.
    Server().Reset();
    Provider()->SetServerVersion(V::svSybaseASA);
    // Anywhere returns other column names, and the primary key flag comes with the fields in the
    // same row.
    ServeRows(QStringLiteral("sys.syscolumns"),
              {FakeColumn(QStringLiteral("cname"), ftString),
               FakeColumn(QStringLiteral("coltype"), ftString),
               FakeColumn(QStringLiteral("length")),
               FakeColumn(QStringLiteral("default_value"), ftString),
               FakeColumn(QStringLiteral("nulls"), ftString),
               FakeColumn(QStringLiteral("in_primary_key"), ftString)},
              {{QStringLiteral("id"), QStringLiteral("integer"), 4, QVariant(), QStringLiteral("N"),
                QStringLiteral("Y")},
               {QStringLiteral("note"), QStringLiteral("char"), 20, QVariant(), QStringLiteral("Y"),
                QStringLiteral("N")}});
    auto* notes = AddObject<TqvMetadataTable>(QStringLiteral("O'Neil"), QStringLiteral("notes"));
    Provider()->LoadFieldsForObjectFromServer(Context(), Connection(), notes);
    // The whole text is compared to show the quoting: the owner O'Neil becomes 'O''Neil', so the
    // quote does not end the literal early.
    EXPECT_EQ(OpenedWith(QStringLiteral("sys.syscolumns")),
              QStringLiteral("select * from sys.syscolumns where creator='O''Neil' and "
                             "tname='notes'"));
    ASSERT_EQ(notes->Fields()->Count(), 2);
    // The flags come from separate columns: id has in_primary_key Y and nulls N, while note has
    // them the other way round.
    EXPECT_TRUE(notes->Fields()->GetItems(0)->PrimaryKey());
    EXPECT_FALSE(notes->Fields()->GetItems(0)->Nullable());
    EXPECT_FALSE(notes->Fields()->GetItems(1)->PrimaryKey());
    EXPECT_TRUE(notes->Fields()->GetItems(1)->Nullable());
}

// The user's own schema comes first and dbo after it. When the user is dbo the two coincide and
// the list keeps a single entry.
TEST_F(SybaseProviderTest, DefaultSchemasAddDboOnce) {
    const struct {
        const char* User;
        QStringList Schemas;
    } cases[] = {{"dbo", {QStringLiteral("dbo")}},
                 {"U", {QStringLiteral("U"), QStringLiteral("dbo")}}};
    for (const auto& c : cases) {
        // Each round needs its own user name, so the answer of the previous one is dropped first.
        Server().Reset();
        ServeValue(QStringLiteral("select cast(user_name() as varchar(255))"),
                   QString::fromLatin1(c.User));
        auto schemas = TSQLIdentifiersCollection::Create(Context());
        EXPECT_TRUE(GetSybaseDefaultSchemas(Context(), Connection(), schemas.get()));
        QStringList names;
        for (int i = 0; i < schemas->Count(); ++i)
            names << schemas->GetItems(i)->Token();
        EXPECT_EQ(names, c.Schemas) << c.User;
    }
    // A failing query leaves the collection as it was.
    Server().Reset();
    auto schemas = TSQLIdentifiersCollection::Create(Context());
    // No answer is registered after the reset, so the Anywhere variant of the loader reports
    // failure.
    EXPECT_FALSE(GetSybaseAnywhereDefaultSchemas(Context(), Connection(), schemas.get()));
    EXPECT_EQ(schemas->Count(), 0);
}

TEST_F(SybaseProviderTest, ObjectsOfEachFamily) {
    // The columns that sp_tables returns, as far as this test supplies them: owner, name and type.
    const QStringList spTablesColumns{QStringLiteral("TABLE_OWNER"), QStringLiteral("TABLE_NAME"),
                                      QStringLiteral("TABLE_TYPE")};
    // The database name goes in front of the procedure, so sales is asked through
    // sales.dbo.sp_tables.
    Server().SetResult(QStringLiteral("exec sales.dbo.sp_tables"),
                       FakeTextRows(spTablesColumns, {{QStringLiteral("dbo"), QStringLiteral("t"),
                                                       QStringLiteral("TABLE")}}));
    EXPECT_TRUE(LoadSybaseObjects(Context(), Connection(), Container(), nullptr,
                                  Name(QStringLiteral("sales")).get()));
    EXPECT_EQ(Container()->Count(), 1);
    // An empty database name is none.
    EXPECT_FALSE(
        LoadSybaseObjects(Context(), Connection(), Container(), nullptr, Name(QString()).get()));
    // An empty name must leave no trace in the SQL. Joining it blindly would put a lone dot before
    // dbo. The load itself fails here, as no rows are served for this text.
    EXPECT_TRUE(Opened(QStringLiteral("exec dbo.sp_tables")));
    EXPECT_FALSE(Opened(QStringLiteral("exec .dbo.sp_tables")));

    // Anywhere: sys.systab first, sys.systable when it cannot be read.
    Server().Reset();
    Provider()->SetDetectServerVersion(false);
    Provider()->SetServerVersion(V::svSybaseASA);
    // Only the sys.systable query gets rows. The sys.systab one therefore fails, which is what
    // sends the loader to its second query.
    ServeRows(
        QStringLiteral("from sys.systable t"),
        {FakeColumn(QStringLiteral("user_name"), ftString),
         FakeColumn(QStringLiteral("table_name"), ftString),
         FakeColumn(QStringLiteral("table_type"), ftString),
         FakeColumn(QStringLiteral("remarks"), ftString)},
        {{QStringLiteral("dbo"), QStringLiteral("a"), QStringLiteral("BASE"), QVariant()},
         {QStringLiteral("dbo"), QStringLiteral("v"), QStringLiteral("VIEW"), QVariant()},
         {QStringLiteral("dbo"), QStringLiteral("x"), QStringLiteral("GBL TEMP"), QVariant()}});
    Provider()->LoadMetadataObjects(Context(), Connection(), Container(), nullptr, nullptr);
    // The newer catalog view has to appear among the opened queries, or the fallback would have
    // been taken without trying it.
    EXPECT_TRUE(Opened(QStringLiteral("from sys.systab t left outer join")));
    // The container is not emptied by the server's reset, so t from the first load is counted with
    // the two new objects.
    EXPECT_EQ(Container()->Count(), 3); // t, a and v; x is neither table nor view
}

// The relation query of the current database has no prefix; Anywhere keys of two tables
// that share a number stay two relations.
TEST_F(SybaseProviderTest, RelationsOfEachFamily) {
    // The current database is sales, the same name that is passed to the loader below, and that
    // match is what removes the prefix.
    ServeValue(QStringLiteral("select cast(DB_NAME(DB_ID()) as varchar(255))"),
               QStringLiteral("sales"));
    // Both families' relation queries share these seven columns; ASE adds the two database names.
    const QStringList columns{QStringLiteral("PK_SCHEMA_NAME"), QStringLiteral("PK_TABLE_NAME"),
                              QStringLiteral("PK_FIELD_NAME"),  QStringLiteral("FK_SCHEMA_NAME"),
                              QStringLiteral("FK_TABLE_NAME"),  QStringLiteral("FK_FIELD_NAME"),
                              QStringLiteral("FOREIGN_KEY_ID")};
    // No rows are needed, as this part looks at the query text only. An empty result still counts
    // as a successful load.
    Server().SetResultOfTextsWith(
        QStringLiteral("sysreferences"),
        FakeTextRows(columns + QStringList{QStringLiteral("PK_DATABASE_NAME"),
                                           QStringLiteral("FK_DATABASE_NAME")},
                     {}));
    EXPECT_TRUE(LoadSybaseASERelations(Context(), Connection(), Container(), nullptr,
                                       Name(QStringLiteral("sales")).get()));
    const QString query = OpenedWith(QStringLiteral("sysreferences"));
    EXPECT_TRUE(query.contains(QStringLiteral("from dbo.sysreferences")));
    // A key within the current database may have no database name, and isnull turns that into an
    // empty string.
    EXPECT_TRUE(query.contains(QStringLiteral("isnull(db_name(r.pk_database_id), '')")));
    EXPECT_FALSE(query.contains(QStringLiteral("sales.")));

    // The parent p and the two child tables named by the canned keys below are put into the
    // container first.
    for (const char* table : {"p", "c1", "c2"})
        AddObject<TqvMetadataTable>(QStringLiteral("dbo"), QString::fromLatin1(table));
    const QString d = QStringLiteral("dbo");
    // The last column joins table and key number. Both children have key number 1, so the number
    // alone would merge them into one relation; 10.1 and 11.1 keep c1 and c2 apart.
    Server().SetResultOfTextsWith(
        QStringLiteral("SYS.SYSFOREIGNKEY"),
        FakeTextRows(columns,
                     {{d, QStringLiteral("p"), QStringLiteral("id"), d, QStringLiteral("c1"),
                       QStringLiteral("pid"), QStringLiteral("10.1")},
                      {d, QStringLiteral("p"), QStringLiteral("id"), d, QStringLiteral("c2"),
                       QStringLiteral("pid"), QStringLiteral("11.1")}}));
    EXPECT_TRUE(
        LoadSybaseAnywhereRelations(Context(), Connection(), Container(), nullptr, nullptr));
    // Two relations for two rows: each key has one column pair, and their identifiers differ.
    EXPECT_EQ(Container()->GetRelations().size(), 2u);
    EXPECT_TRUE(Opened(QStringLiteral("from SYS.SYSFOREIGNKEY fk")));
    // The identifier has to be composed in the SQL itself, with the dot between the numbers so
    // that pairs such as 1 and 11, or 11 and 1, stay distinct.
    EXPECT_TRUE(Opened(QStringLiteral("string(fk.foreign_table_id, '.', fk.foreign_key_id)")));
    // Another database's catalog tables all take its prefix.
    EXPECT_TRUE(LoadSybaseAnywhereRelations(Context(), Connection(), Container(), nullptr,
                                            Name(QStringLiteral("other")).get()));
    const QString other = OpenedWith(QStringLiteral("other.SYS.SYSFOREIGNKEY"));
    // Counting the prefix catches a catalog table that was left without it, which a plain search
    // for one occurrence would miss. Adding a table to this query changes the 8.
    EXPECT_EQ(other.count(QStringLiteral("other.SYS.")), 8) << other.toStdString();
}

} // namespace sybase_tests
