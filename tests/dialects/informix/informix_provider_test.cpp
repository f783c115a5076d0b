// The Informix provider: capabilities by version, quoting and string kinds by the
// double-quote mode, sized types, date and time literals, row limits read and written, and on
// canned rows server detection, the catalog steps and the fields of an object.

#include "kit/dialect_test.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/metadata/provider/fake_database.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/base_parser.h"
#include "core/sql/engine/sql_error.h"
#include "dialects/informix/informix_syntax_provider.h"
#include "dialects/informix/informix_tokens.h"

#include <QDateTime>

#include <memory>

namespace informix_tests {

using V = TqvInformixVersions;

// The tests compare printed SQL, not trees: text is parsed through the context, changed by the
// provider and printed again by the base fixture's Sql().
class InformixProviderTest : public TqvDialectTest<TqvInformixSyntaxProvider> {
protected:
    std::unique_ptr<TSQLSelectStatement> Parse(const QString& AText) {
        return Context()->ParseSelect(AText);
    }
    // The statement with the limits written, as text.
    QString Limited(const QString& AText, const QString& AOffset, const QString& ACount) {
        const auto statement = Parse(AText);
        const auto result = Provider()->TransformQueryLimits(statement.get(), AOffset, ACount);
        // simplified() turns the printer's line breaks and runs of blanks into single blanks, so
        // the expected texts fit on one line and do not depend on the layout.
        return Sql(result.get()).simplified();
    }
};

TEST_F(InformixProviderTest, DerivedTablesFromTheNewestGenerationOn) {
    // Nothing has set a version yet, so the first three checks describe a provider as it is
    // created.
    EXPECT_EQ(Provider()->ServerVersion(), V::svInformixDS11);
    EXPECT_TRUE(Provider()->IsSupportDerivedTables());
    EXPECT_TRUE(Provider()->IsSupportSubQueryDerivedTables());
    // The remaining checks run at this older version, which shows that databases, schemas and both
    // limits do not need the newest one.
    Provider()->SetServerVersion(V::svInformixDS10);
    EXPECT_FALSE(Provider()->IsSupportDerivedTables());
    EXPECT_FALSE(Provider()->IsSupportSubQueryDerivedTables());
    EXPECT_TRUE(Provider()->IsSupportDatabases());
    EXPECT_TRUE(Provider()->IsSupportSchemas());
    EXPECT_TRUE(Provider()->IsSupportLimitOffset());
    EXPECT_TRUE(Provider()->IsSupportLimitCount());
    EXPECT_EQ(Provider()->GetDatabaseNameSeparator(), ":");
    EXPECT_EQ(Provider()->ServerName(), "Informix");
    EXPECT_EQ(Provider()->GetIdentCaseSens(), icsNonSensitive);
}

TEST_F(InformixProviderTest, TheDoubleQuoteModeDecidesQuotesAndStrings) {
    EXPECT_EQ(Provider()->GetQuoteBegin(), "\"");
    EXPECT_EQ(Provider()->GetQuoteEnd(), "\"");
    // In this mode a double-quoted text is a name, so just the single-quoted kind counts as a
    // string.
    EXPECT_EQ(Provider()->GetStringTokenIds(), QList<int>{informixkString});
    // With the mode off there is no character left to quote a name with, so both quotes become
    // empty, and the token kind of double-quoted text joins the string kinds. The list is compared
    // in order, with informixkString first.
    Provider()->SetSupportQuotedIdentifiers(false);
    EXPECT_TRUE(Provider()->GetQuoteBegin().isEmpty());
    EXPECT_TRUE(Provider()->GetQuoteEnd().isEmpty());
    EXPECT_EQ(Provider()->GetStringTokenIds(),
              (QList<int>{informixkString, informixkQuotedIdentifier}));
}

TEST_F(InformixProviderTest, OnlyCharacterTypesTakeASize) {
    // The spellings mix upper and lower case and include names of two words, so the lookup has to
    // ignore case and take the whole type name.
    for (const char* sized : {"Character Varying", "VARCHAR", "char", "national character"})
        EXPECT_FALSE(Provider()->IsFixedSizeType(QString::fromLatin1(sized))) << sized;
    for (const char* fixed : {"integer", "date", "decimal"})
        EXPECT_TRUE(Provider()->IsFixedSizeType(QString::fromLatin1(fixed))) << fixed;
}

// Informix has no TIMESTAMP or TIME type.
TEST_F(InformixProviderTest, DateAndTimeLiteralsAreDateTimeCastsThatParse) {
    // The single-digit month, day, minute and second show the zero padding (3 becomes 03), and
    // hour 13 shows the 24-hour form.
    const QDateTime moment(QDate(2024, 3, 1), QTime(13, 5, 9), Qt::UTC);
    const QString dateTime = Provider()->GetDateTimeString(moment);
    const QString time = Provider()->GetTimeString(moment);
    EXPECT_EQ(dateTime, "cast('2024-03-01 13:05:09' as datetime year to second)");
    EXPECT_EQ(time, "cast('13:05:09' as datetime hour to second)");
    EXPECT_EQ(Provider()->GetDateString(moment), "cast('2024-03-01' as date)");
    // Reading each literal back proves that the dialect's own grammar accepts what the provider
    // writes, including qualifiers such as "year to second".
    for (const QString& literal : {dateTime, time, Provider()->GetDateString(moment)})
        EXPECT_NE(Context()->ParseExpression(literal), nullptr) << literal.toStdString();
}

TEST_F(InformixProviderTest, LimitsReadBackAsSkipAndFirst) {
    // Offset and Count are the texts expected in the out parameters, and Found is the expected
    // result. A LIMIT in the select head supplies the count next to SKIP, so "skip 2 limit 4"
    // reads as 2 and 4. MIDDLE, a LIMIT after the FROM clause and a FIRST inside one branch of a
    // union are not reported as limits of the query.
    const struct {
        const char* Text;
        bool Found;
        const char* Offset;
        const char* Count;
    } cases[] = {{"select skip 5 first 10 a from t", true, "5", "10"},
                 {"select skip 5 a from t", true, "5", ""},
                 {"select first 10 a from t", true, "", "10"},
                 {"select skip 2 limit 4 a from t", true, "2", "4"},
                 {"select middle 10 a from t", false, "", ""},
                 {"select a from t limit 3", false, "", ""},
                 {"select first 1 a from t union select b from u", false, "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const auto statement = Parse(QString::fromLatin1(c.Text));
        // Both variables start with a leftover text to show that the call overwrites them even
        // when it finds nothing: for "select a from t limit 3" it returns false and both must come
        // back empty.
        QString offset = QStringLiteral("old");
        QString count = QStringLiteral("old");
        EXPECT_EQ(Provider()->GetQueryLimits(statement.get(), offset, count), c.Found);
        EXPECT_EQ(offset, QString::fromLatin1(c.Offset));
        EXPECT_EQ(count, QString::fromLatin1(c.Count));
    }
}

TEST_F(InformixProviderTest, LimitsAreWrittenAsSkipAndFirst) {
    const QString plain = QStringLiteral("select a from t");
    EXPECT_EQ(Limited(plain, QStringLiteral("5"), QStringLiteral("10")),
              "Select Skip 5 First 10 a From t");
    // A null text means that this limit is not wanted, so its keyword is left out altogether.
    EXPECT_EQ(Limited(plain, QStringLiteral("5"), QString()), "Select Skip 5 a From t");
    EXPECT_EQ(Limited(plain, QString(), QStringLiteral("10")), "Select First 10 a From t");
    // With both limits empty the call works as a removal: Skip 1 and Middle 3 disappear from the
    // select head, while the Limit 9 after the FROM clause stays.
    EXPECT_EQ(
        Limited(QStringLiteral("select skip 1 middle 3 a from t limit 9"), QString(), QString()),
        "Select a From t Limit 9");
    // For a union just the start of the text is pinned, where the limits have to stand. The rest
    // of the layout is left open, and parsing the result again shows that it is still a valid
    // statement.
    const QString wrapped = Limited(QStringLiteral("select a from t union select b from u"),
                                    QStringLiteral("1"), QStringLiteral("2"));
    EXPECT_TRUE(wrapped.startsWith(QStringLiteral("Select Skip 1 First 2 ")))
        << wrapped.toStdString();
    EXPECT_NE(Parse(wrapped), nullptr);
}

TEST_F(InformixProviderTest, LimitTextsOtherThanCountsAreRefused) {
    const auto statement = Parse(QStringLiteral("select a from t"));
    // Each text departs from plain digits in its own way: trailing text, a sign, a fraction, a
    // letter, a leading blank. Since " 3" is refused too, the texts are not trimmed before the
    // check.
    for (const char* bad : {"10; drop", "-1", "1.5", "x", " 3"}) {
        // The other limit stays empty in both calls, so the exception can come only from the text
        // under test, first as the offset and then as the count.
        EXPECT_THROW(
            Provider()->TransformQueryLimits(statement.get(), QString::fromLatin1(bad), QString()),
            EqvSQLError)
            << bad;
        EXPECT_THROW(
            Provider()->TransformQueryLimits(statement.get(), QString(), QString::fromLatin1(bad)),
            EqvSQLError)
            << bad;
    }
    // All ten refused calls worked on this one statement, so printing it last shows that none of
    // them left a limit behind in it.
    EXPECT_EQ(Sql(statement.get()), "Select a From t") << "the query stays as it was";
}

TEST_F(InformixProviderTest, TheParserGetsTheVersionAndTheQuoteMode) {
    Provider()->SetServerVersion(V::svInformixDS9);
    Provider()->SetSupportQuotedIdentifiers(false);
    // Both settings are made before the parser is created, because CreateParser hands them over.
    // The parser gets a plain pointer to the scanner, so the scanner is declared first and thereby
    // destroyed last.
    std::unique_ptr<TqvBaseScanner> scanner = Provider()->CreateScanner();
    std::unique_ptr<TqvBaseParser> parser = Provider()->CreateParser(scanner.get(), Context());
    // The parser holds the version as a plain number, so svInformixDS9 has to arrive as 9.
    EXPECT_EQ(parser->ServerVersion, 9);
    EXPECT_FALSE(parser->DoubleQuotedIdentifiers);

    TqvInformixSyntaxProvider copy;
    // The source has quoting switched off, yet the copy keeps its own initial value: Assign
    // carries the version over and leaves the quote mode alone.
    copy.Assign(Provider());
    EXPECT_EQ(copy.ServerVersion(), V::svInformixDS9);
    EXPECT_TRUE(copy.SupportQuotedIdentifiers()) << "the quote mode belongs to the connection";
}

// ---- on canned rows ----

const QString kMajorQuery =
    QStringLiteral("select first 1 dbinfo('version', 'major') from systables");

// Wires a real Informix provider to a fake connection and a fake metadata provider, so that each
// catalog query is answered from rows the test has set. A query without rows fails, and several
// tests use that on purpose.
class InformixServerTest : public ::testing::Test {
protected:
    InformixServerTest() {
        // The fake server is looked up by name and shared between tests, so the rows and recorded
        // statements of an earlier test have to go first.
        Server().Reset();
        // This must be the name that Server() looks up; otherwise the rows set there would not
        // answer this connection's queries.
        fConnection->SetServer(QStringLiteral("informix"));
        fProvider->SetConnection(fConnection.get());
        fContext->SetSyntaxProvider(fInformix.get());
        fContext->SetMetadataProvider(fProvider.get());
        fContext->SetMetadataContainer(fContainer.get());
    }

    static TFakeServer& Server() { return TFakeServer::Get(QStringLiteral("informix")); }
    static void ServeRows(const QString& ASQL, const QStringList& AColumns,
                          const std::vector<QVariantList>& ARows) {
        Server().SetResult(ASQL, FakeTextRows(AColumns, ARows));
    }
    // The search is exact in case and white space, so the fragments have to spell out the tabs
    // that the generated SQL contains.
    static bool Opened(const QString& AFragment) {
        return !Server().Opens().filter(AFragment, Qt::CaseSensitive).isEmpty();
    }
    TqvMetadataTable* AddTable(const QString& ADatabase, const QString& AOwner,
                               const QString& AName) {
        auto table = TqvMetadataTable::Create(fContainer.get(), fContext.get());
        TqvMetadataTable* object = table.get();
        // Without a database the part stays unset, and the field query then names the catalog
        // tables without a prefix.
        if (!ADatabase.isEmpty())
            object->SetDatabaseStr(ADatabase);
        object->SetSchemaStr(AOwner);
        object->SetNameStr(AName);
        // The container takes ownership here. The plain pointer was taken before the move, and it
        // is valid only as long as the container keeps the table.
        fContainer->Add(std::move(table));
        return object;
    }

    // The order of these members matters. The container is built with the context, so it comes
    // after it, and destruction in reverse order removes the container first and the Informix
    // provider last.
    std::unique_ptr<TqvInformixSyntaxProvider> fInformix =
        std::make_unique<TqvInformixSyntaxProvider>();
    std::unique_ptr<TFakeConnection> fConnection = std::make_unique<TFakeConnection>();
    std::unique_ptr<TFakeProvider> fProvider = std::make_unique<TFakeProvider>();
    std::unique_ptr<TqvBaseSQLContext> fContext = std::make_unique<TqvBaseSQLContext>();
    std::unique_ptr<TqvMetadataContainer> fContainer =
        std::make_unique<TqvMetadataContainer>(fContext.get());
};

TEST_F(InformixServerTest, DetectionMapsTheMajorVersionAndTheQuoteMode) {
    // Major versions 7 and 8 both map to svInformixDS8, 9 and 10 have their own values, and 12
    // maps to svInformixDS11. A version that is not a number, such as "x", also gives
    // svInformixDS11.
    const struct {
        QVariant Major;
        TqvInformixVersion Version;
    } cases[] = {{7, V::svInformixDS8},   {8, V::svInformixDS8},
                 {9, V::svInformixDS9},   {10, V::svInformixDS10},
                 {12, V::svInformixDS11}, {QStringLiteral("x"), V::svInformixDS11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Major.toString().toStdString());
        ServeRows(kMajorQuery, {QStringLiteral("V")}, {{c.Major}});
        // Detection starts from values it has to replace: every case except 9 must change the
        // version, and each case must switch quoting back on.
        fInformix->SetServerVersion(V::svInformixDS9);
        fInformix->SetSupportQuotedIdentifiers(false);
        fInformix->DoDetectServerVersion(fProvider.get(), fConnection.get());
        EXPECT_EQ(fInformix->ServerVersion(), c.Version);
        // Version detection also runs the double-quote query. No rows are set for it here, so it
        // fails, and a failure is taken to mean that double quotes enclose names.
        EXPECT_TRUE(fInformix->SupportQuotedIdentifiers()) << "the double-quoted string failed";
    }
    // Now the version query has no answer either. The preset svInformixDS9 is not kept: a query
    // that was sent and failed gives the newest version.
    Server().Reset();
    fInformix->SetServerVersion(V::svInformixDS9);
    fInformix->DoDetectServerVersion(fProvider.get(), fConnection.get());
    EXPECT_EQ(fInformix->ServerVersion(), V::svInformixDS11) << "a failed query";

    // The query passes a double-quoted text to concat. If the server returns a row, it has read
    // that text as a string, so double quotes cannot enclose names.
    ServeRows(QStringLiteral("select first 1 concat(\"double-quoted string\", 'ansi string') from "
                             "systables"),
              {QStringLiteral("C")}, {{QStringLiteral("x")}});
    fInformix->DoDetectSupportQuotedIdentifiers(fProvider.get(), fConnection.get());
    EXPECT_FALSE(fInformix->SupportQuotedIdentifiers()) << "the string was read";
    EXPECT_THROW(fInformix->DoDetectSupportQuotedIdentifiers(nullptr, fConnection.get()),
                 std::exception);
}

TEST_F(InformixServerTest, NoSqlLeavesTheDetectedValues) {
    // When the provider cannot execute SQL, detection sends nothing and keeps the version already
    // set, unlike the failed query in the test above.
    fProvider->CanExec = false;
    fInformix->SetServerVersion(V::svInformixDS9);
    fInformix->DoDetectServerVersion(fProvider.get(), fConnection.get());
    EXPECT_EQ(fInformix->ServerVersion(), V::svInformixDS9);
    EXPECT_TRUE(Server().Opens().isEmpty());
    // The quote detection called directly raises an exception here, so a caller of its own has to
    // be ready for one.
    EXPECT_THROW(fInformix->DoDetectSupportQuotedIdentifiers(fProvider.get(), fConnection.get()),
                 std::exception);
}

const QStringList kFieldColumns{QStringLiteral("COLNAME"), QStringLiteral("COLTYPE"),
                                QStringLiteral("COLLENGTH")};

// The type code's low byte names the type; bit 256 says the column takes no nulls.
TEST_F(InformixServerTest, FieldsOfAnObjectFromSysColumns) {
    // Switched off so that loading the fields does not start with version queries, for which no
    // rows are set.
    fInformix->SetDetectServerVersion(false);
    TqvMetadataTable* object =
        AddTable(QString(), QStringLiteral("O'Neil"), QStringLiteral("orders"));
    // The quote in the owner's name has to arrive doubled inside the literal. The rows are served
    // to a statement that contains this fragment, so a wrong escape would leave the load without
    // an answer.
    Server().SetResultOfTextsWith(QStringLiteral("t.OWNER = 'O''Neil' And \tt.TABNAME = 'orders'"),
                                  FakeTextRows(kFieldColumns, {{QStringLiteral("id"), 262, 4},
                                                               {QStringLiteral("code"), 0, 3},
                                                               {QStringLiteral("odd"), 40, 8},
                                                               {QStringLiteral("name"), 269, 20}}));
    fInformix->LoadFieldsForObjectFromServer(fContext.get(), fConnection.get(), object);
    // All four rows become fields: code 40 has no type name here, yet its field is kept with an
    // empty one.
    ASSERT_EQ(object->Fields()->Count(), 4);
    const TqvMetadataField* id = object->Fields()->GetItems(0);
    // 262 is 256 + 6: the low byte 6 gives Serial, and the set bit makes the field not nullable.
    // In the same way 269 is 256 + 13, a Varchar, while plain 0 is a Char that takes nulls.
    EXPECT_EQ(id->FieldTypeName(), "Serial");
    EXPECT_FALSE(id->Nullable());
    EXPECT_EQ(object->Fields()->GetItems(1)->FieldTypeName(), "Char");
    EXPECT_TRUE(object->Fields()->GetItems(1)->Nullable());
    EXPECT_TRUE(object->Fields()->GetItems(2)->FieldTypeName().isEmpty());
    EXPECT_EQ(object->Fields()->GetItems(3)->FieldTypeName(), "Varchar");
    EXPECT_TRUE(Opened(QStringLiteral("From \tSYSCOLUMNS c Inner Join \tSYSTABLES t")));

    // This table has a database, so both catalog tables must get the prefix "stores:". No rows are
    // set for the query, and its failure has to reach the caller.
    TqvMetadataTable* remote =
        AddTable(QStringLiteral("stores"), QStringLiteral("o"), QStringLiteral("items"));
    EXPECT_THROW(
        fInformix->LoadFieldsForObjectFromServer(fContext.get(), fConnection.get(), remote),
        std::exception)
        << "a failing field query raises";
    // The fake server records a statement even if it then fails, so the text can still be checked
    // after the exception.
    EXPECT_TRUE(
        Opened(QStringLiteral("From \tstores:SYSCOLUMNS c Inner Join \tstores:SYSTABLES t")));
}

TEST_F(InformixServerTest, CatalogStepsDeclineToTheBase) {
    fInformix->SetDetectServerVersion(false);
    TSQLQualifiedNamesList databases(fContext.get());
    // The catalog pads its names with blanks. "stores  " has to come out as "stores", and the
    // owners and the current database below are trimmed in the same way.
    ServeRows(QStringLiteral("select name from sysmaster:sysdatabases"), {QStringLiteral("name")},
              {{QStringLiteral("stores  ")}, {QStringLiteral("sysmaster")}});
    fInformix->GetDatabasesList(fContext.get(), fConnection.get(), &databases, nullptr);
    // The system database is counted too: the list is not filtered.
    ASSERT_EQ(databases.Count(), 2);
    EXPECT_EQ(databases.GetItems(0)->QualifiedNameWithoutQuotes(), "stores");

    auto owners = TSQLIdentifiersCollection::Create(fContext.get());
    ServeRows(QStringLiteral("select distinct OWNER as NAME from SYSTABLES order by NAME"),
              {QStringLiteral("NAME")}, {{QStringLiteral("informix ")}, {QStringLiteral("sales")}});
    fInformix->GetDefaultSchemaNames(fContext.get(), fConnection.get(), owners.get());
    ASSERT_EQ(owners->Count(), 2);
    EXPECT_EQ(owners->GetItems(0)->Token(), "informix");

    ServeRows(QStringLiteral("select first 1 dbinfo('dbname') from systables"),
              {QStringLiteral("D")}, {{QStringLiteral("stores   ")}});
    const auto current = fInformix->GetDefaultDatabaseName(fContext.get(), fConnection.get());
    // The name comes back as an object that the caller owns. The assertion stops the test before a
    // null result could be dereferenced.
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->QualifiedNameWithoutQuotes(), "stores");
}

} // namespace informix_tests
