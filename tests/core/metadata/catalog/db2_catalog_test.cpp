// The DB2 catalog routines on canned rows that mirror SYSIBM, SYSCAT and QSYS2.

#include "core/metadata/fetchers/fetcher_test_fixture.h"

#include "core/metadata/catalog/catalog_db2.h"
#include "core/metadata/catalog/catalog_helpers.h"
#include "core/metadata/metadata_fetchers_objects.h"
#include "core/metadata/metadata_names_list.h"
#include "core/metadata/metadata_relation.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/tokens.h"

namespace db2_catalog_tests {

using DB2CatalogTest = FetcherTest;

// The tests register rows by query text, so each text has to be the one the routine sends. A query
// with nothing registered fails, and several tests begin with that case.
const QString kProbe = QStringLiteral("select USER as USER_NAME from SYSIBM.SYSDUMMY1");
const QString kCurrentServer =
    QStringLiteral("select CURRENT_SERVER as CATALOG_NAME from SYSIBM.SYSDUMMY1");
const QString kSqlId = QStringLiteral("select CURRENT SQLID as DEF_SCHEMA from SYSIBM.SYSDUMMY1");

// The probe answers scsNotSupport when its query fails, scsSupport once a row comes back and
// scsDontKnow when the provider cannot execute SQL. The first check needs a server with nothing
// registered, so it has to stay ahead of ServeRows.
TEST_F(DB2CatalogTest, ProbeAsksSysDummy1) {
    EXPECT_EQ(ProbeDB2Server(fProvider.get(), fConnection.get()), scsNotSupport);
    ServeRows(kProbe, {QStringLiteral("USER_NAME")}, {{QStringLiteral("DB2INST1")}});
    EXPECT_EQ(ProbeDB2Server(fProvider.get(), fConnection.get()), scsSupport);
    Provider().CanExec = false;
    EXPECT_EQ(ProbeDB2Server(fProvider.get(), fConnection.get()), scsDontKnow);
}

TEST_F(DB2CatalogTest, CurrentServerAndSqlId) {
    EXPECT_EQ(GetDB2DefaultDatabase(Context(), fConnection.get()), nullptr);
    ServeRows(kCurrentServer, {QStringLiteral("CATALOG_NAME")}, {{QStringLiteral("SAMPLE")}});
    const std::unique_ptr<TSQLQualifiedName> server =
        GetDB2DefaultDatabase(Context(), fConnection.get());
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->QualifiedNameWithoutQuotes(), QStringLiteral("SAMPLE"));
    EXPECT_FALSE(qvAstCast<TastTokenIdentifier>(server->GetItems(0))->CaseSensitive());

    auto schemas = TSQLIdentifiersCollection::Create(Context());
    EXPECT_THROW(GetDB2DefaultSchemas(Context(), fConnection.get(), schemas.get()), std::exception)
        << "a failing SQLID query reaches the caller";
    // A null SQLID is an answer without a schema: the call returns false and adds nothing, as the
    // final count of two confirms.
    ServeRows(kSqlId, {QStringLiteral("DEF_SCHEMA")}, {{qvNullVariant()}});
    EXPECT_FALSE(GetDB2DefaultSchemas(Context(), fConnection.get(), schemas.get()));
    ServeRows(kSqlId, {QStringLiteral("DEF_SCHEMA")}, {{QStringLiteral("DB2INST1")}});
    EXPECT_TRUE(GetDB2DefaultSchemas(Context(), fConnection.get(), schemas.get()));
    // The same DB2INST1 row is read again under another case rule. The first call added an
    // identifier that is not case-sensitive and this one adds a case-sensitive one, so the
    // collection ends with two entries of one name.
    Syntax().SetIdentCaseSens(icsSensitiveUpperCase);
    EXPECT_TRUE(GetDB2DefaultSchemas(Context(), fConnection.get(), schemas.get()));
    ASSERT_EQ(schemas->Count(), 2);
    EXPECT_EQ(schemas->GetItems(0)->Token(), QStringLiteral("DB2INST1"));
    EXPECT_FALSE(schemas->GetItems(0)->CaseSensitive()) << "names compare without case";
    EXPECT_TRUE(schemas->GetItems(1)->CaseSensitive());
}

TEST_F(DB2CatalogTest, SchemaListOnlyWithoutADatabase) {
    auto list = TSQLIdentifiersCollection::Create(Context());
    // DB2INST1 is served with a trailing blank, as a padded column would give it, and must come
    // out trimmed.
    ServeRows(QStringLiteral("select SCHEMANAME as NAME from SYSCAT.SCHEMATA order by NAME"),
              {QStringLiteral("NAME")}, {{QStringLiteral("DB2INST1 ")}, {QStringLiteral("SALES")}});
    EXPECT_TRUE(ListDB2Schemas(Context(), fConnection.get(), list.get(), nullptr));
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->GetItems(0)->Token(), QStringLiteral("DB2INST1"));
    // The count is taken before the call because a false result alone could also come from a query
    // that failed.
    const auto opened = Server().Opens().size();
    const auto database = qvCatalogName(Context(), QStringLiteral("SAMPLE"), false);
    EXPECT_FALSE(ListDB2Schemas(Context(), fConnection.get(), list.get(), database.get()));
    EXPECT_EQ(Server().Opens().size(), opened) << "nothing runs for a database";
}

// ---- objects and relations ----

QString TypeConditions() {
    // Three groups of type letters, each joined to the condition (0=0), which holds for every row.
    // The text closes both SysibmTables and Qsys2Tables, so a change here alters the two expected
    // queries together.
    return QStringLiteral(
        "where (TABLE_TYPE in ('H','L','P','T','U'))and((0=0)) or (TABLE_TYPE in "
        "('V','W','M','S'))and((0=0)) or (TABLE_TYPE in ('A','N'))and((0=0)) for fetch only");
}

// APrefix goes straight before sysibm.systables and must bring its own dot: "SAMPLE." gives
// SAMPLE.sysibm.systables, while the empty default reads the current server's table.
QString SysibmTables(const QString& APrefix = QString()) {
    return QStringLiteral("select * from   (select     cast(creator as varchar(254)) as "
                          "TABLE_SCHEMA,     cast(name as varchar(254)) as TABLE_NAME,     "
                          "cast(type as char(1)) as TABLE_TYPE,     cast(base_schema as "
                          "varchar(254)) as REF_TABLE_SCHEMA,     cast(base_name as varchar(254)) "
                          "as REF_TABLE_NAME    from ") +
           APrefix + QStringLiteral("sysibm.systables) as q ") + TypeConditions();
}

// ADescription is a whole select item placed between TABLE_NAME and TABLE_TYPE, so it has to end
// in its own comma. An empty string leaves a query without a DESCRIPTION column.
QString Qsys2Tables(const QString& ADescription) {
    return QStringLiteral("select * from   (select     cast(dbname as varchar(254)) as "
                          "TABLE_SCHEMA,     cast(name as varchar(254)) as TABLE_NAME, ") +
           ADescription +
           QStringLiteral("    cast(type as char(1)) as TABLE_TYPE,     cast(base_table_schema as "
                          "varchar(254)) as REF_TABLE_SCHEMA,     cast(base_table_name as "
                          "varchar(254)) as REF_TABLE_NAME    from qsys2.systables) as q ") +
           TypeConditions();
}

// The schema goes in without a dot, which is added here: "qsys2" gives qsys2.sysroutines. The
// filter on F and T keeps the table functions.
QString Routines(const QString& ASchema) {
    return QStringLiteral("select * from ") + ASchema +
           QStringLiteral(".sysroutines where routinetype = 'F' and function_type = 'T' and "
                          "((0=0)) FOR FETCH ONLY");
}

const QStringList kObjectColumns{QStringLiteral("TABLE_SCHEMA"), QStringLiteral("TABLE_NAME"),
                                 QStringLiteral("TABLE_TYPE"), QStringLiteral("REF_TABLE_SCHEMA"),
                                 QStringLiteral("REF_TABLE_NAME")};
const QStringList kRoutineColumns{QStringLiteral("ROUTINESCHEMA"), QStringLiteral("ROUTINENAME")};

// The values follow the order of kObjectColumns. The two REF_ values stay null because only an
// alias fills them, which is why the row of EMP_A is written out in full.
QVariantList ObjectRow(const char* ASchema, const char* AName, const char* AType) {
    return {QString::fromLatin1(ASchema), QString::fromLatin1(AName), QString::fromLatin1(AType),
            qvNullVariant(), qvNullVariant()};
}

class DB2ObjectsTest : public DB2CatalogTest {
protected:
    // The context's fields query of a table succeeds.
    void ServeTableExists(const QString& ATable) {
        // The text comes from the syntax object, so it follows the dialect instead of being
        // spelled out. An empty result is enough, as the success of the query is what counts and
        // not a row.
        ServeRows(
            Syntax().GetQueryToLoadFieldsForObject(QStringLiteral("1 as dummy_value"), ATable),
            {QStringLiteral("DUMMY_VALUE")}, {});
    }
    // The search goes by bare name and ignores the schema: the first match wins, so the rows of a
    // test need distinct names. The pointer leads into fContainer and has to be looked up again
    // after Clear().
    TqvMetadataObject* Object(const QString& AName) {
        for (int i = 0; i < fContainer->Count(); ++i)
            if (fContainer->GetItems(i)->NameStrNotQuoted() == AName)
                return fContainer->GetItems(i);
        return nullptr;
    }
    bool Load(const TSQLQualifiedName* ADatabase = nullptr) {
        return LoadDB2Objects(Context(), fConnection.get(), fContainer.get(), nullptr, ADatabase);
    }
};

// Each letter of TABLE_TYPE becomes its kind of object; S is selected with the views but
// is a table, A is a synonym of its base table, a letter of no kind is passed over.
TEST_F(DB2ObjectsTest, TypeLettersChooseTheKindOfObject) {
    // The server returns these rows as they stand and does not run the where clause. So X arrives
    // although no group in TypeConditions lists it, and the loader itself has to drop it.
    ServeRows(SysibmTables(), kObjectColumns,
              {ObjectRow("DB2INST1", "EMPLOYEE", "T"),
               ObjectRow("DB2INST1", "EMP_V", "V"),
               ObjectRow("DB2INST1", "EMP_MQT", "S"),
               ObjectRow("DB2INST1", "REMOTE", "N"),
               {QStringLiteral("DB2INST1"), QStringLiteral("EMP_A"), QStringLiteral("A"),
                QStringLiteral("DB2INST1"), QStringLiteral("EMPLOYEE")},
               ObjectRow("SYSIBM", "SYSTABLES", "T"),
               ObjectRow("DB2INST1", "ODD", "X"),
               ObjectRow("QSYS2", "SYSCOLUMNS", "V")});
    ASSERT_TRUE(Load());
    EXPECT_EQ(ObjectNames(),
              (QStringList{QStringLiteral("DB2INST1.EMPLOYEE"), QStringLiteral("DB2INST1.EMP_V"),
                           QStringLiteral("DB2INST1.EMP_MQT"), QStringLiteral("DB2INST1.REMOTE"),
                           QStringLiteral("DB2INST1.EMP_A"), QStringLiteral("SYSIBM.SYSTABLES"),
                           QStringLiteral("QSYS2.SYSCOLUMNS")}));
    EXPECT_NE(dynamic_cast<TqvMetadataTable*>(Object(QStringLiteral("EMPLOYEE"))), nullptr);
    EXPECT_NE(dynamic_cast<TqvMetadataView*>(Object(QStringLiteral("EMP_V"))), nullptr);
    EXPECT_NE(dynamic_cast<TqvMetadataTable*>(Object(QStringLiteral("EMP_MQT"))), nullptr);
    EXPECT_NE(dynamic_cast<TqvMetadataTable*>(Object(QStringLiteral("REMOTE"))), nullptr);
    auto* synonym = dynamic_cast<TqvMetadataSynonym*>(Object(QStringLiteral("EMP_A")));
    ASSERT_NE(synonym, nullptr);
    // The synonym must point at the very object made from the EMPLOYEE row; the comparison is by
    // address.
    EXPECT_EQ(synonym->ReferencedObject(), Object(QStringLiteral("EMPLOYEE")));
    EXPECT_TRUE(Object(QStringLiteral("SYSTABLES"))->System());
    EXPECT_FALSE(Object(QStringLiteral("EMPLOYEE"))->System());
    EXPECT_FALSE(Object(QStringLiteral("SYSCOLUMNS"))->System()) << "qsys2 is DB2 for i's own";
}

// Another database than the current server prefixes the main catalog table only; the
// table functions come from the current server's routines.
TEST_F(DB2ObjectsTest, AnotherDatabasePrefixesTheMainCatalogOnly) {
    const auto sample = qvCatalogName(Context(), QStringLiteral("SAMPLE"), false);
    EXPECT_FALSE(Load(sample.get())) << "nothing served: not handled";
    // The current server is OTHER and the wanted database SAMPLE, so the table query must carry
    // the prefix "SAMPLE." while the routines query keeps plain sysibm. Only the prefixed table
    // text has rows, so a load without the prefix would get no answer.
    ServeRows(kCurrentServer, {QStringLiteral("CATALOG_NAME")}, {{QStringLiteral("OTHER")}});
    ServeRows(SysibmTables(QStringLiteral("SAMPLE.")), kObjectColumns, {ObjectRow("S", "T1", "T")});
    ServeTableExists(QStringLiteral("sysibm.sysroutines"));
    ServeRows(Routines(QStringLiteral("sysibm")), kRoutineColumns,
              {{QStringLiteral("S"), QStringLiteral("TF")}});
    ASSERT_TRUE(Load(sample.get()));
    EXPECT_EQ(ObjectNames(), (QStringList{QStringLiteral("S.T1"), QStringLiteral("S.TF")}));
    EXPECT_NE(dynamic_cast<TqvMetadataProcedure*>(Object(QStringLiteral("TF"))), nullptr);

    fContainer->Clear();
    // The current server is now sample in small letters. It counts as the same database as SAMPLE,
    // so the expected text has no prefix. The routines query is made to fail so that the test can
    // show the loaded table staying in place.
    ServeRows(kCurrentServer, {QStringLiteral("CATALOG_NAME")}, {{QStringLiteral("sample")}});
    ServeRows(SysibmTables(), kObjectColumns, {ObjectRow("S", "T2", "T")});
    Server().SetError(Routines(QStringLiteral("sysibm")), QStringLiteral("denied"));
    ASSERT_TRUE(Load(sample.get())) << "a failing table-function query leaves it handled";
    EXPECT_EQ(ObjectNames(), QStringList{QStringLiteral("S.T2")});
}

TEST_F(DB2ObjectsTest, Db2iDescriptionsFromLabelOrText) {
    // DESCRIPTION stands last in the served columns although the query selects it third, so the
    // loader has to find its value by column name.
    const QStringList labelled = kObjectColumns + QStringList{QStringLiteral("DESCRIPTION")};
    // The condition 1 = 0 lets no row through, so the answer holds only column names. From those
    // the loader picks the source of DESCRIPTION: LABEL here, TABLE_TEXT in the second part, and
    // none in the third.
    ServeRows(QStringLiteral("select * from qsys2.systables where 1 = 0"),
              {QStringLiteral("NAME"), QStringLiteral("LABEL")}, {});
    ServeRows(Qsys2Tables(QStringLiteral(" cast(label as varchar(254)) as DESCRIPTION, ")),
              labelled,
              {{QStringLiteral("LIB"), QStringLiteral("FILE"), QStringLiteral("P"), qvNullVariant(),
                qvNullVariant(), QStringLiteral("Customer file")},
               {QStringLiteral("QSYS2"), QStringLiteral("SYSTABLES"), QStringLiteral("V"),
                qvNullVariant(), qvNullVariant(), qvNullVariant()}});
    ASSERT_TRUE(LoadDB2iObjects(Context(), fConnection.get(), fContainer.get(), nullptr, nullptr));
    EXPECT_EQ(Object(QStringLiteral("FILE"))->LongDescription(), QStringLiteral("Customer file"));
    // For this loader QSYS2 is a system schema, whereas LoadDB2Objects treats it as an ordinary
    // one.
    EXPECT_TRUE(Object(QStringLiteral("SYSTABLES"))->System());

    fContainer->Clear();
    ServeRows(QStringLiteral("select * from qsys2.systables where 1 = 0"),
              {QStringLiteral("TABLE_TEXT")}, {});
    ServeRows(Qsys2Tables(QStringLiteral(" cast(table_text as varchar(254)) as DESCRIPTION, ")),
              labelled,
              {{QStringLiteral("LIB"), QStringLiteral("FILE"), QStringLiteral("P"), qvNullVariant(),
                qvNullVariant(), QStringLiteral("text")}});
    ServeTableExists(QStringLiteral("qsys2.sysroutines"));
    ServeRows(Routines(QStringLiteral("qsys2")), kRoutineColumns,
              {{QStringLiteral("LIB"), QStringLiteral("TF")}});
    ASSERT_TRUE(LoadDB2iObjects(Context(), fConnection.get(), fContainer.get(), nullptr, nullptr));
    EXPECT_EQ(Object(QStringLiteral("FILE"))->LongDescription(), QStringLiteral("text"));
    EXPECT_NE(Object(QStringLiteral("TF")), nullptr);

    fContainer->Clear();
    // NAME alone offers no text to describe an object. The expected select then has no
    // DESCRIPTION, and the load succeeds with an empty long description.
    ServeRows(QStringLiteral("select * from qsys2.systables where 1 = 0"), {QStringLiteral("NAME")},
              {});
    ServeRows(Qsys2Tables(QString()), kObjectColumns, {ObjectRow("LIB", "FILE", "T")});
    ASSERT_TRUE(LoadDB2iObjects(Context(), fConnection.get(), fContainer.get(), nullptr, nullptr));
    EXPECT_TRUE(Object(QStringLiteral("FILE"))->LongDescription().isEmpty());

    // Reset drops the registered answers, so the column query itself fails. LoadDB2Objects returns
    // false when nothing is served, but this loader throws.
    Server().Reset();
    EXPECT_THROW(LoadDB2iObjects(Context(), fConnection.get(), fContainer.get(), nullptr, nullptr),
                 std::exception)
        << "an unreadable QSYS2.SYSTABLES reaches the caller";
}

// The where clause drops a row only when schema, table and column are equal on both sides, that
// is, a column referring to itself; a key to another column of the same table stays. The order
// keeps the rows of one key together and in key_seq order, which cutting at a new key name depends
// on.
const QString kRelations = QStringLiteral(
    "select * from sysibm.sqlforeignkeys where pktable_schem<>fktable_schem or "
    "pktable_name<>fktable_name or pkcolumn_name<>fkcolumn_name order by pktable_schem, "
    "pktable_name, fktable_schem, fktable_name, fk_name, key_seq for fetch only");

// Two composite keys between the same two tables stay two relations, each with its own
// column pairs.
TEST_F(DB2ObjectsTest, RelationsAreCutAtEachKeyName) {
    // Relations join objects already in the container, so both tables are loaded first.
    ServeRows(SysibmTables(), kObjectColumns,
              {ObjectRow("S", "ORDERS", "T"), ObjectRow("S", "ITEMS", "T")});
    ASSERT_TRUE(Load());
    EXPECT_FALSE(
        LoadDB2Relations(Context(), fConnection.get(), fContainer.get(), nullptr, nullptr));
    const QStringList columns{QStringLiteral("PKTABLE_SCHEM"), QStringLiteral("PKTABLE_NAME"),
                              QStringLiteral("PKCOLUMN_NAME"), QStringLiteral("FKTABLE_SCHEM"),
                              QStringLiteral("FKTABLE_NAME"),  QStringLiteral("FKCOLUMN_NAME"),
                              QStringLiteral("FK_NAME"),       QStringLiteral("KEY_SEQ")};
    // The key runs from ITEMS to ORDERS in schema S, and only the column pair, key name and place
    // vary. The values follow the order of the columns above, with KEY_SEQ given as text.
    const auto row = [](const char* APk, const char* AFk, const char* AName, int ASeq) {
        return QVariantList{QStringLiteral("S"),        QStringLiteral("ORDERS"),
                            QString::fromLatin1(APk),   QStringLiteral("S"),
                            QStringLiteral("ITEMS"),    QString::fromLatin1(AFk),
                            QString::fromLatin1(AName), QString::number(ASeq)};
    };
    // After the second row the name changes from FK_A to FK_B and the place starts again at 1, so
    // four rows make two relations of two pairs. Grouping by the two tables alone would make one
    // relation of four pairs.
    ServeRows(kRelations, columns,
              {row("ID", "ORDER_ID", "FK_A", 1), row("REGION", "ORDER_REGION", "FK_A", 2),
               row("ID", "SOURCE_ID", "FK_B", 1), row("REGION", "SOURCE_REGION", "FK_B", 2)});
    ASSERT_TRUE(LoadDB2Relations(Context(), fConnection.get(), fContainer.get(), nullptr, nullptr));
    const TqvMetadataRelationsList* relations = Object(QStringLiteral("ORDERS"))->Relations();
    ASSERT_EQ(relations->Count(), 2);
    for (int i = 0; i < relations->Count(); ++i) {
        EXPECT_EQ(relations->GetItems(i)->KeyFields()->Count(), 2);
        EXPECT_EQ(relations->GetItems(i)->ChildFields()->Count(), 2);
    }
}

} // namespace db2_catalog_tests
