// The InterBase and Firebird catalog routines on canned RDB$ rows: the SQL they send, how they
// read the answers, and when they decline.

#include "core/metadata/fetchers/fetcher_test_fixture.h"
#include "core/metadata/metadata_fetchers.h"
#include "core/metadata/metadata_names_list.h"
#include "core/metadata/metadata_object.h"
#include "core/metadata/metadata_relation.h"

#include "core/metadata/catalog/catalog_helpers.h"
#include "core/metadata/catalog/catalog_interbase.h"

namespace interbase_catalog_tests {

// Runs the InterBase and Firebird probes and loaders against a fake server that answers by SQL
// text. Each query constant is thus both the key of a canned answer and the check of the
// statement: a loader that words its query differently finds no answer, and its query fails.
// Object loaders fill the fixture's container, relation loaders then add to the objects found
// there, so the object load comes first. The tests vary the answers between rows, no rows and an
// error, and compare return values and container contents.
const QString kProbe = QStringLiteral("select * from rdb$relations");
const QString kTables = QStringLiteral(
    "select rdb$relation_name table_name,rdb$system_flag table_system from rdb$relations where "
    "rdb$view_blr is null");
const QString kViews = QStringLiteral(
    "select rdb$relation_name table_name,rdb$system_flag table_system from rdb$relations where "
    "rdb$view_blr is not null");
// The condition 1=0 makes this a test of existence: it succeeds with no rows if the table can be
// read and fails if it can't.
const QString kProceduresExist = QStringLiteral("select 1 from RDB$PROCEDURES where 1=0");
const QString kProcedures =
    QStringLiteral("select RDB$PROCEDURE_NAME as TABLE_NAME from RDB$PROCEDURES");
// A foreign key's index names its parent index in RDB$FOREIGN_KEY, and the segments of both are
// paired by position. Sorting by index name before position keeps the columns of one key together,
// which matters because the index name itself is not selected.
const QString kRelations = QStringLiteral(
    "select pt.RDB$RELATION_NAME as PK_TABLE_NAME, pc.RDB$FIELD_NAME as PK_FIELD_NAME, "
    "ct.RDB$RELATION_NAME as FK_TABLE_NAME, cc.RDB$FIELD_NAME as FK_FIELD_NAME, "
    "cc.RDB$FIELD_POSITION as ORDINAL from rdb$indices pt, rdb$index_segments pc, rdb$indices "
    "ct, rdb$index_segments cc where pt.RDB$INDEX_NAME=ct.RDB$FOREIGN_KEY and "
    "pc.RDB$INDEX_NAME=pt.RDB$INDEX_NAME and cc.RDB$INDEX_NAME=ct.RDB$INDEX_NAME and "
    "pc.RDB$FIELD_POSITION=cc.RDB$FIELD_POSITION order by ct.RDB$INDEX_NAME, "
    "cc.RDB$FIELD_POSITION");
const QStringList kObjectColumns{QStringLiteral("TABLE_NAME"), QStringLiteral("TABLE_SYSTEM")};

using TqvObjectsLoader = bool (*)(TqvBaseSQLContext*, QObject*, TqvMetadataContainer*,
                                  TqvMetadataFilter*, const TSQLQualifiedName*);

class InterBaseCatalogTest : public FetcherTest {
protected:
    QObject* Connection() { return fConnection.get(); }
    // Compares the whole name exactly, so a name still carrying its padding is not found and the
    // result is null.
    TqvMetadataObject* Object(const QString& AName) {
        for (int i = 0; i < fContainer->Count(); ++i)
            if (fContainer->GetItems(i)->NameStrNotQuoted() == AName)
                return fContainer->GetItems(i);
        return nullptr;
    }
    // Two tables, one a system table, names padded as the catalog pads them.
    void ServeTables() {
        // The three flags cover 0, 1 and NULL; a table with a NULL flag must come out as an
        // ordinary one.
        ServeRows(kTables, kObjectColumns,
                  {{QStringLiteral("CUSTOMERS    "), 0},
                   {QStringLiteral("RDB$PAGES    "), 1},
                   {QStringLiteral("ORDERS"), qvNullVariant()}});
    }
};

TEST_F(InterBaseCatalogTest, BothProbesAcceptAServerWithTheRdbCatalog) {
    for (auto probe : {&ProbeInterBaseServer, &ProbeFirebirdServer}) {
        // Answers are kept per statement, so the error has to be set again for the second probe,
        // replacing the rows served to the first.
        Server().SetError(kProbe, QStringLiteral("Table unknown"));
        EXPECT_EQ(probe(fProvider.get(), Connection()), scsNotSupport);
        // No rows are served: it is the success of the query that counts, not its content.
        ServeRows(kProbe, {QStringLiteral("RDB$RELATION_NAME")}, {});
        EXPECT_EQ(probe(fProvider.get(), Connection()), scsSupport);
    }
    // The good answer is still in place, so the change to "don't know" comes from the provider
    // alone.
    Provider().CanExec = false;
    EXPECT_EQ(ProbeInterBaseServer(fProvider.get(), Connection()), scsDontKnow);
    EXPECT_EQ(ProbeFirebirdServer(fProvider.get(), Connection()), scsDontKnow);
}

TEST_F(InterBaseCatalogTest, TablesViewsAndProceduresLoadWithoutTheirPadding) {
    for (TqvObjectsLoader load : {&LoadInterBaseObjects, &LoadFirebirdObjects}) {
        // Both loaders share one container; without this the second would end with 10 objects
        // instead of 5.
        fContainer->Clear();
        ServeTables();
        ServeRows(kViews, kObjectColumns, {{QStringLiteral("CUSTOMER_VIEW  "), 0}});
        ServeRows(kProceduresExist, {QStringLiteral("x")}, {});
        ServeRows(kProcedures, {QStringLiteral("TABLE_NAME")}, {{QStringLiteral("GET_ORDERS  ")}});
        ASSERT_TRUE(load(Context(), Connection(), fContainer.get(), nullptr, nullptr));
        // Three tables, one view and one procedure. The assertion stops the test before the
        // lookups below dereference a null pointer.
        ASSERT_EQ(fContainer->Count(), 5);
        ASSERT_NE(Object(QStringLiteral("CUSTOMERS")), nullptr);
        EXPECT_FALSE(Object(QStringLiteral("CUSTOMERS"))->System());
        EXPECT_TRUE(Object(QStringLiteral("RDB$PAGES"))->System());
        EXPECT_FALSE(Object(QStringLiteral("ORDERS"))->System());
        EXPECT_NE(dynamic_cast<TqvMetadataView*>(Object(QStringLiteral("CUSTOMER_VIEW"))), nullptr);
        EXPECT_NE(dynamic_cast<TqvMetadataProcedure*>(Object(QStringLiteral("GET_ORDERS"))),
                  nullptr);
    }
}

TEST_F(InterBaseCatalogTest, WhatIsMissingFromTheCatalogIsLeftOut) {
    // No procedures table: tables and views only.
    ServeTables();
    // An empty list of views is a valid answer and does not stop the load, unlike an error on the
    // tables.
    ServeRows(kViews, kObjectColumns, {});
    Server().SetError(kProceduresExist, QStringLiteral("Table unknown"));
    EXPECT_TRUE(LoadInterBaseObjects(Context(), Connection(), fContainer.get(), nullptr, nullptr));
    EXPECT_EQ(fContainer->Count(), 3);
    // The failed existence check must keep the procedure list from being requested at all; the
    // count alone would not show that.
    EXPECT_FALSE(Server().Statements().contains(kProcedures));
    // No readable tables: not handled.
    fContainer->Clear();
    // Replaces the rows served above with an error. Tables are the one part the loader can't do
    // without, so it now returns false.
    Server().SetError(kTables, QStringLiteral("Table unknown"));
    EXPECT_FALSE(LoadInterBaseObjects(Context(), Connection(), fContainer.get(), nullptr, nullptr));
}

TEST_F(InterBaseCatalogTest, ADatabaseNameIsDeclinedWithoutSQL) {
    auto database = qvCatalogName(Context(), QStringLiteral("other"), false);
    // Taken after the name is built, so that a rise in the count can come from the loaders alone.
    const int sent = int(Server().Statements().size());
    for (TqvObjectsLoader load : {&LoadInterBaseObjects, &LoadInterBaseRelations,
                                  &LoadFirebirdObjects, &LoadFirebirdRelations})
        EXPECT_FALSE(load(Context(), Connection(), fContainer.get(), nullptr, database.get()));
    EXPECT_EQ(Server().Statements().size(), sent);
}

// Two keys of two columns each between the same tables: the position starts again at each key.
TEST_F(InterBaseCatalogTest, TwoCompositeKeysBetweenTheSameTablesStayApart) {
    // The relations are looked up on DEPTS later, so both tables must be loaded first. The
    // procedures check has no answer here, which the loader tolerates.
    ServeRows(kTables, kObjectColumns,
              {{QStringLiteral("DEPTS  "), 0}, {QStringLiteral("EMPS  "), 0}});
    ServeRows(kViews, kObjectColumns, {});
    ASSERT_TRUE(LoadInterBaseObjects(Context(), Connection(), fContainer.get(), nullptr, nullptr));
    const QStringList columns{QStringLiteral("PK_TABLE_NAME"), QStringLiteral("PK_FIELD_NAME"),
                              QStringLiteral("FK_TABLE_NAME"), QStringLiteral("FK_FIELD_NAME"),
                              QStringLiteral("ORDINAL")};
    const auto row = [](const char* APkField, const char* AFkField, int AOrdinal) {
        return QVariantList{QStringLiteral("DEPTS  "), QString::fromLatin1(APkField),
                            QStringLiteral("EMPS  "), QString::fromLatin1(AFkField), AOrdinal};
    };
    // Positions run 0, 1, 0, 1 and the table names never change, so the fall from 1 to 0 at the
    // third row is what marks a new key. Grouping by table names would give one relation with four
    // columns instead of two with two.
    ServeRows(kRelations, columns,
              {row("ID1 ", "HOME1 ", 0), row("ID2 ", "HOME2 ", 1), row("ID1 ", "WORK1 ", 0),
               row("ID2 ", "WORK2 ", 1)});
    ASSERT_TRUE(
        LoadInterBaseRelations(Context(), Connection(), fContainer.get(), nullptr, nullptr));
    TqvMetadataRelationsList* relations = Object(QStringLiteral("DEPTS"))->Relations();
    ASSERT_EQ(relations->Count(), 2);
    for (int i = 0; i < relations->Count(); ++i)
        EXPECT_EQ(relations->GetItems(i)->KeyFields()->Count(), 2);
}

} // namespace interbase_catalog_tests
