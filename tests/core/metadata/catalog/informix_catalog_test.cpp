// The Informix catalog routines on canned rows that mirror systables, sysconstraints and the
// dbinfo answers.

#include "core/metadata/fetchers/fetcher_test_fixture.h"

#include "core/metadata/catalog/catalog_helpers.h"
#include "core/metadata/catalog/catalog_informix.h"
#include "core/metadata/metadata_fetchers.h"
#include "core/metadata/metadata_names_list.h"
#include "core/metadata/metadata_object.h"
#include "core/metadata/metadata_relation.h"

namespace informix_catalog_tests {

using InformixCatalogTest = FetcherTest;

// The clause "first 1" cuts the answer to one row, since dbinfo would give the same value for
// every row of systables.
const QString kProbe = QStringLiteral("select first 1 dbinfo('version', 'full') from systables");
const QString kMajor = QStringLiteral("select first 1 dbinfo('version', 'major') from systables");
const QString kDatabase = QStringLiteral("select first 1 dbinfo('dbname') from systables");

// Even a full version text yields only scsMaybeSupport, where the DB2 probe says scsSupport. A
// failing query gives scsNotSupport, and a provider that cannot execute SQL gives scsDontKnow.
TEST_F(InformixCatalogTest, TheProbeNeverClaimsTheServer) {
    EXPECT_EQ(ProbeInformixServer(fProvider.get(), fConnection.get()), scsNotSupport);
    ServeRows(kProbe, {QStringLiteral("V")}, {{QStringLiteral("IBM Informix Dynamic Server")}});
    EXPECT_EQ(ProbeInformixServer(fProvider.get(), fConnection.get()), scsMaybeSupport);
    Provider().CanExec = false;
    EXPECT_EQ(ProbeInformixServer(fProvider.get(), fConnection.get()), scsDontKnow);
}

TEST_F(InformixCatalogTest, TheMajorVersionIsHeldToEightToEleven) {
    // The answer 7 is raised to 8, 12 is lowered to 11 and 9 stays as it is. Text that is no
    // number gives the upper bound, 11, whereas a null gives the lower one, 8.
    const struct {
        QVariant Answer;
        int Major;
    } cases[] = {{7, 8}, {9, 9}, {12, 11}, {QStringLiteral("x"), 11}, {qvNullVariant(), 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Answer.toString().toStdString());
        ServeRows(kMajor, {QStringLiteral("V")}, {{c.Answer}});
        EXPECT_EQ(GetInformixMajorVersion(fProvider.get(), fConnection.get()), c.Major);
    }
    // A failing query, a provider without SQL and a null provider all lead to 11, so the caller
    // gets a number and not an error.
    Server().Reset();
    EXPECT_EQ(GetInformixMajorVersion(fProvider.get(), fConnection.get()), 11);
    Provider().CanExec = false;
    // The result is the same 11 as after a failed query, so only the count of opened queries shows
    // that none was tried.
    const auto opened = Server().Opens().size();
    EXPECT_EQ(GetInformixMajorVersion(fProvider.get(), fConnection.get()), 11);
    EXPECT_EQ(Server().Opens().size(), opened) << "no query without SQL";
    EXPECT_EQ(GetInformixMajorVersion(nullptr, fConnection.get()), 11);
}

TEST_F(InformixCatalogTest, TheCurrentDatabaseComesWithoutTrailingBlanks) {
    EXPECT_EQ(GetInformixDefaultDatabase(Context(), fConnection.get()), nullptr);
    ServeRows(kDatabase, {QStringLiteral("D")}, {{QStringLiteral("stores   ")}});
    const auto name = GetInformixDefaultDatabase(Context(), fConnection.get());
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->QualifiedNameWithoutQuotes(), QStringLiteral("stores"));
    // The name stays in small letters as the server gave it and is case-sensitive, unlike SAMPLE
    // from the DB2 counterpart.
    EXPECT_TRUE(qvAstCast<TastTokenIdentifier>(name->GetItems(0))->CaseSensitive());
    ServeRows(kDatabase, {QStringLiteral("D")}, {{qvNullVariant()}});
    EXPECT_EQ(GetInformixDefaultDatabase(Context(), fConnection.get()), nullptr);
}

TEST_F(InformixCatalogTest, OwnersOnlyOfTheCurrentDatabase) {
    auto owners = TSQLIdentifiersCollection::Create(Context());
    ServeRows(QStringLiteral("select distinct OWNER as NAME from SYSTABLES order by NAME"),
              {QStringLiteral("NAME")}, {{QStringLiteral("informix ")}});
    EXPECT_TRUE(ListInformixSchemas(Context(), fConnection.get(), owners.get(), nullptr));
    ASSERT_EQ(owners->Count(), 1);
    EXPECT_EQ(owners->GetItems(0)->Token(), QStringLiteral("informix"));
    const auto stores = qvCatalogName(Context(), QStringLiteral("stores"), false);
    // The owner query would still be answered, so the false result comes from the database
    // argument and not from a failure.
    EXPECT_FALSE(ListInformixSchemas(Context(), fConnection.get(), owners.get(), stores.get()));
}

// The table name comes first and the owner second, the reverse of the DB2 rows, and ObjectRow
// takes its arguments in this order as well.
const QStringList kObjectColumns{QStringLiteral("TABLE_NAME"), QStringLiteral("TABLE_OWNER"),
                                 QStringLiteral("TABLE_TYPE")};

QVariantList ObjectRow(const char* AName, const char* AOwner, const char* AType) {
    return {QString::fromLatin1(AName), QString::fromLatin1(AOwner), QString::fromLatin1(AType)};
}

class InformixObjectsTest : public InformixCatalogTest {
protected:
    bool Load(const TSQLQualifiedName* ADatabase = nullptr) {
        return LoadInformixObjects(Context(), fConnection.get(), fContainer.get(), nullptr,
                                   ADatabase);
    }
    TqvMetadataObject* Object(const QString& AName) {
        for (int i = 0; i < fContainer->Count(); ++i)
            if (fContainer->GetItems(i)->NameStrNotQuoted() == AName)
                return fContainer->GetItems(i);
        return nullptr;
    }
};

TEST_F(InformixObjectsTest, TablesViewsAndSystemObjectsByTabType) {
    EXPECT_FALSE(Load()) << "nothing served: not handled";
    // The query has no filter on tabtype, so the choice is the loader's: T becomes a table, V and
    // S become views, and P is passed over.
    ServeRows(QStringLiteral("select tabname as TABLE_NAME, owner as TABLE_OWNER, tabtype as "
                             "TABLE_TYPE from systables"),
              kObjectColumns,
              {ObjectRow("orders", "ann", "T"), ObjectRow("v_orders", "ann", "V"),
               ObjectRow("syn", "ann", "S"), ObjectRow("proc", "ann", "P"),
               ObjectRow("sysusers", "informix", "T")});
    ASSERT_TRUE(Load());
    EXPECT_EQ(ObjectNames(),
              (QStringList{QStringLiteral("ann.orders"), QStringLiteral("ann.v_orders"),
                           QStringLiteral("ann.syn"), QStringLiteral("informix.sysusers")}));
    EXPECT_NE(dynamic_cast<TqvMetadataTable*>(Object(QStringLiteral("orders"))), nullptr);
    EXPECT_NE(dynamic_cast<TqvMetadataView*>(Object(QStringLiteral("v_orders"))), nullptr);
    // A row of type S becomes a view here, whereas the DB2 loader turns an alias into a
    // TqvMetadataSynonym tied to its base table.
    EXPECT_NE(dynamic_cast<TqvMetadataView*>(Object(QStringLiteral("syn"))), nullptr);
    EXPECT_TRUE(Object(QStringLiteral("sysusers"))->System());
    EXPECT_FALSE(Object(QStringLiteral("orders"))->System());
}

TEST_F(InformixObjectsTest, AnotherDatabaseIsReadThroughItsPrefix) {
    const auto stores = qvCatalogName(Context(), QStringLiteral("stores"), false);
    // Informix puts the database before the table name with a colon, hence stores:systables. No
    // answer for the current database is registered, and the prefixed query is expected all the
    // same.
    ServeRows(QStringLiteral("select tabname as TABLE_NAME, owner as TABLE_OWNER, tabtype as "
                             "TABLE_TYPE from stores:systables"),
              kObjectColumns, {ObjectRow("items", "ann", "T")});
    ASSERT_TRUE(Load(stores.get()));
    EXPECT_EQ(ObjectNames(), QStringList{QStringLiteral("ann.items")});
}

const QStringList kRelationColumns{
    QStringLiteral("PK_SCHEMA_NAME"), QStringLiteral("PK_TABLE_NAME"),
    QStringLiteral("PK_FIELD_NAME"),  QStringLiteral("FK_SCHEMA_NAME"),
    QStringLiteral("FK_TABLE_NAME"),  QStringLiteral("FK_FIELD_NAME"),
    QStringLiteral("ORDINAL"),        QStringLiteral("CONSTRAINT_ID")};

// Both sides belong to owner ann and the child table is items. The constraint number marks the
// rows that form one key, and APlace gives the column's position in it.
QVariantList RelationRow(const char* APkTable, const char* APk, const char* AFk, int APlace,
                         int AConstraint) {
    return {QStringLiteral("ann"),   QString::fromLatin1(APkTable), QString::fromLatin1(APk),
            QStringLiteral("ann"),   QStringLiteral("items"),       QString::fromLatin1(AFk),
            QString::number(APlace), QString::number(AConstraint)};
}

// The names keep the order of the list, so comparing the key and child lists of a relation also
// checks which columns are paired.
QStringList PartNames(const TqvMetadataQualifiedNamesList* AList) {
    QStringList names;
    for (int i = 0; i < AList->Count(); ++i)
        names << AList->GetItems(i)->QualifiedNameWithoutQuotes();
    return names;
}

// Every column of a key in its place, each with the referenced key's column at that place.
TEST_F(InformixObjectsTest, ForeignKeysPairEveryColumnInKeyOrder) {
    // All three tables have to be in the container before the relations between them can be built.
    ServeRows(QStringLiteral("select tabname as TABLE_NAME, owner as TABLE_OWNER, tabtype as "
                             "TABLE_TYPE from systables"),
              kObjectColumns,
              {ObjectRow("orders", "ann", "T"), ObjectRow("items", "ann", "T"),
               ObjectRow("codes", "ann", "T")});
    ASSERT_TRUE(Load());
    // The answer is tied to a fragment of the text instead of the whole query. Constraint 101 has
    // places 1 and 2 and makes one relation with two pairs; constraint 102 makes another with a
    // single pair.
    Server().SetResultOfTextsWith(
        QStringLiteral(" as ORDINAL, s.constrid as CONSTRAINT_ID from sysconstraints s"),
        FakeTextRows(kRelationColumns, {RelationRow("orders", "id", "order_id", 1, 101),
                                        RelationRow("orders", "region", "order_region", 2, 101),
                                        RelationRow("codes", "code", "code_ref", 1, 102)}));
    ASSERT_TRUE(
        LoadInformixRelations(Context(), fConnection.get(), fContainer.get(), nullptr, nullptr));
    const TqvMetadataRelationsList* orders = Object(QStringLiteral("orders"))->Relations();
    ASSERT_EQ(orders->Count(), 1);
    EXPECT_EQ(PartNames(orders->GetItems(0)->KeyFields()),
              (QStringList{QStringLiteral("id"), QStringLiteral("region")}));
    EXPECT_EQ(PartNames(orders->GetItems(0)->ChildFields()),
              (QStringList{QStringLiteral("order_id"), QStringLiteral("order_region")}));
    const TqvMetadataRelationsList* codes = Object(QStringLiteral("codes"))->Relations();
    ASSERT_EQ(codes->Count(), 1);
    EXPECT_EQ(PartNames(codes->GetItems(0)->KeyFields()), QStringList{QStringLiteral("code")});

    // Canned rows cannot show whether the joins are right, so the text of the last opened query is
    // checked as well. The call to abs matters because Informix stores a descending index column
    // as a negative number, which would not match colno.
    const QString query = Server().Opens().last();
    EXPECT_TRUE(query.contains(QStringLiteral("p.colno = abs(pi.part3)")))
        << "any place of the key";
    EXPECT_TRUE(query.contains(QStringLiteral("pc.constrid = r.primary")));
    // A condition on column number 1 would reach just the first column of a table, whichever
    // columns its key has.
    EXPECT_FALSE(query.contains(QStringLiteral("p.colno = 1")));
}

} // namespace informix_catalog_tests
