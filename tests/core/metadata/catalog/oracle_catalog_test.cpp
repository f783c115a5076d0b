// The Oracle catalog routines on canned rows that mirror the server's catalog views.

#include "core/metadata/fetchers/fetcher_test_fixture.h"

#include "core/metadata/catalog/catalog_helpers.h"
#include "core/metadata/catalog/catalog_oracle.h"
#include "core/metadata/metadata_fetchers_objects.h"
#include "core/metadata/metadata_filter.h"
#include "core/metadata/metadata_relation.h"
#include "core/sql/ast/node_list.h"

namespace {

using OracleCatalogTest = FetcherTest;

// Checks the Oracle routines for version, server probe, schemas, objects and relations against a
// fake server keyed by exact SQL text, so spacing and case in the expected queries matter. A
// statement with no canned answer fails, which the tests use to stand for an unreadable catalog
// view. Object loading goes through tables, views, materialized views, functions and synonyms, and
// the server version picks the wording of the last two. Relations are loaded into a container that
// already holds their tables. Answers and container last through a test, so a test with several
// rounds clears them where leftovers could hide a failure.
const QString kBanner =
    QStringLiteral("select BANNER from SYS.V_$VERSION where BANNER like 'CORE%'");
// One row is enough, since the probe just looks for a word in the version text.
const QString kProbe = QStringLiteral("select * from sys.V_$VERSION at where RowNum<2");

TEST_F(OracleCatalogTest, MajorVersionFromTheCoreBanner) {
    struct Case {
        std::vector<QVariantList> Rows;
        int Major;
    };
    // The number after CORE is taken up to the first dot, with a tab or a space before it:
    // 11.2.0.4.0 gives 11. Results stay within 7 to 19, so 21 becomes 19 and 6 becomes 7. Without
    // a number, with two rows or with none, the answer is 18.
    const Case cases[] = {
        {{{QStringLiteral("CORE\t11.2.0.4.0\tProduction")}}, 11},
        {{{QStringLiteral("CORE 21.0.0.0.0 Production")}}, 19},
        {{{QStringLiteral("CORE 6.0")}}, 7},
        {{{QStringLiteral("CORE Production")}}, 18},
        {{{QStringLiteral("CORE 12.1")}, {QStringLiteral("CORE 12.2")}}, 18},
        {{}, 18},
    };
    for (const Case& testCase : cases) {
        ServeRows(kBanner, {QStringLiteral("BANNER")}, testCase.Rows);
        EXPECT_EQ(GetOracleMajorVersion(fProvider.get(), fConnection.get()), testCase.Major);
    }
    // Drops the canned banner, so the query itself now fails; the fallback is the same 18 as for
    // an unusable answer.
    Server().Reset();
    EXPECT_EQ(GetOracleMajorVersion(fProvider.get(), fConnection.get()), 18); // query fails
    Provider().CanExec = false;
    EXPECT_EQ(GetOracleMajorVersion(fProvider.get(), fConnection.get()), 18);
}

TEST_F(OracleCatalogTest, ProbeLooksForOracleInTheVersionView) {
    // Nothing has been served yet, so the version view can't be read and the server is ruled out.
    EXPECT_EQ(ProbeOracleServer(fProvider.get(), fConnection.get()), scsNotSupport);
    // A readable view that doesn't mention Oracle leaves the question open rather than answering
    // no.
    ServeRows(kProbe, {QStringLiteral("BANNER")}, {{QStringLiteral("PostgreSQL 15")}});
    EXPECT_EQ(ProbeOracleServer(fProvider.get(), fConnection.get()), scsMaybeSupport);
    ServeRows(kProbe, {QStringLiteral("BANNER")},
              {{QStringLiteral("Oracle Database 19c Enterprise Edition")}});
    EXPECT_EQ(ProbeOracleServer(fProvider.get(), fConnection.get()), scsSupport);
    // The Oracle banner is still served, so this result shows that the probe checks whether it may
    // execute before it judges the server.
    Provider().CanExec = false;
    EXPECT_EQ(ProbeOracleServer(fProvider.get(), fConnection.get()), scsDontKnow);
}

TEST_F(OracleCatalogTest, CurrentSchemaAndSchemaList) {
    auto schemas = TSQLIdentifiersCollection::Create(Context());
    // No answer is served yet: the call fails and must leave the collection empty, or the count of
    // 1 below would not hold.
    EXPECT_FALSE(GetOracleDefaultSchemas(Context(), fConnection.get(), schemas.get()));
    ServeRows(QStringLiteral("select sys_context('userenv','current_schema') from dual"),
              {QStringLiteral("S")}, {{QStringLiteral("SALES")}});
    EXPECT_TRUE(GetOracleDefaultSchemas(Context(), fConnection.get(), schemas.get()));
    ASSERT_EQ(schemas->Count(), 1);
    EXPECT_EQ(schemas->GetItems(0)->Token(), QStringLiteral("SALES"));

    auto list = TSQLIdentifiersCollection::Create(Context());
    ServeRows(QStringLiteral("select u.USERNAME as NAME from ALL_USERS u where exists(select * "
                             "from ALL_TABLES t where t.OWNER=u.USERNAME) order by u.USERNAME"),
              {QStringLiteral("NAME")}, {{QStringLiteral("HR")}, {QStringLiteral("SALES")}});
    EXPECT_TRUE(ListOracleSchemas(Context(), fConnection.get(), list.get(), nullptr));
    EXPECT_EQ(list->Count(), 2);
    // The schema query above still has its answer, so the refusal comes from the link name alone.
    const auto link = qvCatalogName(Context(), QStringLiteral("remote"), false);
    EXPECT_FALSE(ListOracleSchemas(Context(), fConnection.get(), list.get(), link.get()));
}

// ---- objects and relations ----

const QString kTables = QStringLiteral(
    "select * from (select t.owner as owner, t.table_name as table_name, c.comments as comments "
    "from all_tables t, all_tab_comments c where (t.owner=c.owner(+))and(t.table_name=c.table_name("
    "+))) tables where ((0=0))");
// Views take their comments from all_tab_comments too, matched on the view name. The (+) marks
// make it an outer join, so a view without a comment is still listed; ((0=0)) is the condition
// when there is no filter.
const QString kViews = QStringLiteral(
    "select * from (select t.owner as owner, t.view_name as view_name, c.comments as comments "
    "from all_views t, all_tab_comments c where (t.owner=c.owner(+))and(t.view_name=c.table_name(+"
    "))) views where ((0=0))");
const QString kMViewsWithComments = QStringLiteral(
    "select * from (select t.owner as owner, t.mview_name as view_name, c.comments as comments "
    "from all_mviews t, all_mview_comments c where (t.owner=c.owner(+))and(t.mview_name=c.mview_"
    "name(+))) views where ((0=0))");
// Used when all_mview_comments isn't available. The null column keeps the same result layout, so
// both forms are read alike.
const QString kMViews = QStringLiteral(
    "select * from (select t.owner as owner, t.mview_name as view_name, null as comments from "
    "all_mviews t) views where ((0=0))");
// The test on procedure_name leaves out the members of packages, and distinct gives one row per
// function name.
const QString kFunctions11 = QStringLiteral(
    "select * from (select distinct owner, object_name from all_procedures where "
    "((pipelined='YES')or(object_type='FUNCTION'))and(procedure_name is null))where ((0=0))");
// The same list without the object_type test, so plain functions are left out and pipelined ones
// remain.
const QString kFunctions9 =
    QStringLiteral("select * from (select distinct owner, object_name from all_procedures where "
                   "(pipelined='YES')and(procedure_name is null))where ((0=0))");
// One branch for each kind of target: table, view, materialized view or another synonym. A synonym
// whose target is none of these gives no row. The double spaces and the trailing one are part of
// the text that has to match.
const QString kSynonymTargets = QStringLiteral(
    "select s.OWNER, s.SYNONYM_NAME, s.TABLE_NAME, s.TABLE_OWNER, s.DB_LINK  from ALL_SYNONYMS s, "
    "ALL_TABLES o  where (s.TABLE_OWNER=o.OWNER)and(s.TABLE_NAME=o.TABLE_NAME) union all select "
    "s.OWNER, s.SYNONYM_NAME, s.TABLE_NAME, s.TABLE_OWNER, s.DB_LINK  from ALL_SYNONYMS s, "
    "ALL_VIEWS o  where (s.TABLE_OWNER=o.OWNER)and(s.TABLE_NAME=o.VIEW_NAME) union all select "
    "s.OWNER, s.SYNONYM_NAME, s.TABLE_NAME, s.TABLE_OWNER, s.DB_LINK  from ALL_SYNONYMS s, "
    "ALL_MVIEWS o  where (s.TABLE_OWNER=o.OWNER)and(s.TABLE_NAME=o.MVIEW_NAME) union all select "
    "s.OWNER, s.SYNONYM_NAME, s.TABLE_NAME, s.TABLE_OWNER, s.DB_LINK  from ALL_SYNONYMS s, "
    "ALL_SYNONYMS o  where (s.TABLE_OWNER=o.OWNER)and(s.TABLE_NAME=o.SYNONYM_NAME) ");
// Ends in an open "and", because the condition that follows depends on the version. It is joined
// to the four branches above, and left out altogether for servers without table functions.
const QString kFunctionTargets = QStringLiteral(
    "union all select s.OWNER, s.SYNONYM_NAME, s.TABLE_NAME, s.TABLE_OWNER, s.DB_LINK  from "
    "ALL_SYNONYMS s, ALL_PROCEDURES o  where (s.TABLE_OWNER=o.OWNER)and(s.TABLE_NAME=o.OBJECT_NAME)"
    "and(o.PROCEDURE_NAME is null)and    ");

QString Synonyms(const QString& ATargets) {
    return QStringLiteral("select * from (") + ATargets + QStringLiteral(") where ((0=0))");
}

const QStringList kObjectColumns{QStringLiteral("OWNER"), QStringLiteral("TABLE_NAME"),
                                 QStringLiteral("COMMENTS")};
const QStringList kViewColumns{QStringLiteral("OWNER"), QStringLiteral("VIEW_NAME"),
                               QStringLiteral("COMMENTS")};
const QStringList kFunctionColumns{QStringLiteral("OWNER"), QStringLiteral("OBJECT_NAME")};
const QStringList kSynonymColumns{QStringLiteral("OWNER"), QStringLiteral("SYNONYM_NAME"),
                                  QStringLiteral("TABLE_NAME"), QStringLiteral("TABLE_OWNER"),
                                  QStringLiteral("DB_LINK")};

class OracleObjectsTest : public OracleCatalogTest {
protected:
    // Builds a banner the version parser accepts: 19 gives CORE, a tab, 19.2.0.0.0, a tab and
    // Production. Serve it before Load(), which otherwise works with the fallback version.
    void ServeVersion(int AMajor) {
        ServeRows(kBanner, {QStringLiteral("BANNER")},
                  {{QStringLiteral("CORE\t%1.2.0.0.0\tProduction").arg(AMajor)}});
    }
    // An empty answer to the 1=0 query means the catalog view exists. The name is compared as
    // text, so its case must be the one the loader writes.
    void ServeTableExists(const QString& ATable) {
        ServeRows(QStringLiteral("select 1 from ") + ATable + QStringLiteral(" where 1=0"),
                  {QStringLiteral("x")}, {});
    }
    // One table of HR and one of SYS, one view, one materialized view.
    void ServeTablesAndViews() {
        // Rows for the materialized views are left to each test, as their query depends on whether
        // all_mview_comments can be read.
        ServeRows(kTables, kObjectColumns,
                  {{QStringLiteral("HR"), QStringLiteral("EMPLOYEES"), QStringLiteral("staff")},
                   {QStringLiteral("SYS"), QStringLiteral("DUAL"), qvNullVariant()}});
        ServeRows(kViews, kViewColumns,
                  {{QStringLiteral("HR"), QStringLiteral("EMP_V"), qvNullVariant()}});
    }
    // Passes no filter, which is why the expected queries end in a condition that is true for
    // every row.
    bool Load(const TSQLQualifiedName* ALink = nullptr) {
        return LoadOracleObjects(Context(), fConnection.get(), fContainer.get(), nullptr, ALink);
    }
    // Matches the bare name without its schema and returns the first hit in load order, so tests
    // give their objects distinct names.
    TqvMetadataObject* Object(const QString& AName) {
        for (int i = 0; i < fContainer->Count(); ++i)
            if (fContainer->GetItems(i)->NameStrNotQuoted() == AName)
                return fContainer->GetItems(i);
        return nullptr;
    }
};

TEST_F(OracleObjectsTest, EveryKindOfObjectInCatalogOrder) {
    ServeTablesAndViews();
    // This answer makes the loader choose the query that joins the comments; without it the query
    // with null comments would be sent.
    ServeTableExists(QStringLiteral("all_mview_comments"));
    ServeRows(kMViewsWithComments, kViewColumns,
              {{QStringLiteral("HR"), QStringLiteral("EMP_MV"), QStringLiteral("nightly")}});
    // From 11 on, plain functions count as well as pipelined ones, so 19 leads to the wider
    // function query and to the matching synonym condition below.
    ServeVersion(19);
    ServeRows(kFunctions11, kFunctionColumns, {{QStringLiteral("HR"), QStringLiteral("EMP_F")}});
    ServeRows(Synonyms(kSynonymTargets + kFunctionTargets +
                       QStringLiteral("((o.PIPELINED='YES')or(o.OBJECT_TYPE='FUNCTION'))")),
              kSynonymColumns,
              {{QStringLiteral("PUBLIC"), QStringLiteral("EMP"), QStringLiteral("EMPLOYEES"),
                QStringLiteral("HR"), qvNullVariant()}});
    ASSERT_TRUE(Load());
    // The order is that of loading, not of names. Synonyms come last, when the objects they refer
    // to are already in the container.
    EXPECT_EQ(ObjectNames(),
              (QStringList{QStringLiteral("HR.EMPLOYEES"), QStringLiteral("SYS.DUAL"),
                           QStringLiteral("HR.EMP_V"), QStringLiteral("HR.EMP_MV"),
                           QStringLiteral("HR.EMP_F"), QStringLiteral("PUBLIC.EMP")}));
    EXPECT_EQ(Object(QStringLiteral("EMPLOYEES"))->LongDescription(), QStringLiteral("staff"));
    EXPECT_FALSE(Object(QStringLiteral("EMPLOYEES"))->System());
    // No flag column is read here: the owner SYS is what makes DUAL a system object.
    EXPECT_TRUE(Object(QStringLiteral("DUAL"))->System());
    EXPECT_NE(dynamic_cast<TqvMetadataView*>(Object(QStringLiteral("EMP_MV"))), nullptr);
    EXPECT_EQ(Object(QStringLiteral("EMP_MV"))->LongDescription(), QStringLiteral("nightly"));
    EXPECT_NE(dynamic_cast<TqvMetadataProcedure*>(Object(QStringLiteral("EMP_F"))), nullptr);
    auto* synonym = dynamic_cast<TqvMetadataSynonym*>(Object(QStringLiteral("EMP")));
    ASSERT_NE(synonym, nullptr);
    // Compares pointers: the synonym must refer to the very object loaded from the tables, found
    // through HR and EMPLOYEES in its row.
    EXPECT_EQ(synonym->ReferencedObject(), Object(QStringLiteral("EMPLOYEES")));
}

// Before 11 only pipelined functions count; before 9 there are none, and synonyms of
// functions are not asked for.
TEST_F(OracleObjectsTest, TableFunctionsFollowTheServerVersion) {
    // An empty Functions text stands for a version without a function query, and then no F is
    // expected either.
    const struct {
        int Major;
        QString Functions;
        QString Synonyms;
    } cases[] = {
        {10, kFunctions9,
         Synonyms(kSynonymTargets + kFunctionTargets + QStringLiteral("(o.PIPELINED='YES')"))},
        {8, QString(), Synonyms(kSynonymTargets)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Major);
        // Answers from the round before must go: the function query served for 10 would otherwise
        // still be answered for 8, and an F loaded by mistake would be blamed on nothing but the
        // version.
        Server().Reset();
        fContainer->Clear();
        ServeTablesAndViews();
        // all_mview_comments has no answer in this test, so the loader falls back to the form
        // without comments.
        ServeRows(kMViews, kViewColumns, {});
        ServeVersion(c.Major);
        if (!c.Functions.isEmpty())
            ServeRows(c.Functions, kFunctionColumns, {{QStringLiteral("HR"), QStringLiteral("F")}});
        ServeRows(c.Synonyms, kSynonymColumns,
                  {{QStringLiteral("HR"), QStringLiteral("S"), QStringLiteral("EMP_V"),
                    QStringLiteral("HR"), qvNullVariant()}});
        ASSERT_TRUE(Load());
        EXPECT_EQ(Object(QStringLiteral("F")) != nullptr, !c.Functions.isEmpty());
        // Load() returns true even when a later catalog fails, so its result doesn't prove that
        // the synonyms were reached. Finding S does.
        EXPECT_NE(Object(QStringLiteral("S")), nullptr) << "synonyms read after the functions";
    }
}

TEST_F(OracleObjectsTest, UnreadableTablesAreNotHandledALaterCatalogEndsLoading) {
    // With no answers at all the tables fail first, and the loader reports that it did nothing.
    EXPECT_FALSE(Load());
    EXPECT_EQ(fContainer->Count(), 0);
    ServeRows(kTables, kObjectColumns, {{QStringLiteral("HR"), QStringLiteral("T"), {}}});
    // Once the tables have been read, a failure further on ends the load but still counts as
    // success, and the table already added stays.
    EXPECT_TRUE(Load()) << "the views cannot be read";
    EXPECT_EQ(ObjectNames(), QStringList{QStringLiteral("HR.T")});
    // The tables could still be answered, so both refusals below come from the provider.
    Provider().CanExec = false;
    EXPECT_FALSE(Load());
    EXPECT_FALSE(
        LoadOracleRelations(Context(), fConnection.get(), fContainer.get(), nullptr, nullptr));
}

// Over a link the catalog views of the remote dictionary are read, the link's name
// quoted where it needs it; lower-case quoted system schemas count too.
TEST_F(OracleObjectsTest, ObjectsBehindADatabaseLink) {
    const auto link = qvCatalogName(Context(), QStringLiteral("far away"), false);
    // The space in the name forces the quotes. This suffix follows each remote catalog view's name
    // directly.
    const QString L = QStringLiteral("@\"far away\"");
    // Over a link the tables are read without the join for comments, so two columns are enough.
    // The lower-case owners check that system schemas are recognized whatever their case.
    ServeRows(QStringLiteral("select * from all_tables") + L + QStringLiteral(" where (0=0)"),
              {QStringLiteral("OWNER"), QStringLiteral("TABLE_NAME")},
              {{QStringLiteral("HR"), QStringLiteral("T")},
               {QStringLiteral("sys"), QStringLiteral("t")},
               {QStringLiteral("information_schema"), QStringLiteral("tables")}});
    ServeRows(QStringLiteral("select * from all_views") + L + QStringLiteral(" where (0=0)"),
              {QStringLiteral("OWNER"), QStringLiteral("VIEW_NAME")},
              {{QStringLiteral("HR"), QStringLiteral("V")}});
    // Three tables and one view make 4. The check for all_mviews has no answer, so loading stops
    // there and still succeeds.
    ASSERT_TRUE(Load(link.get())) << "no materialized views locally: done after the views";
    EXPECT_EQ(fContainer->Count(), 4);
    EXPECT_FALSE(fContainer->GetItems(0)->System());
    EXPECT_TRUE(fContainer->GetItems(1)->System());
    EXPECT_TRUE(fContainer->GetItems(2)->System());
    // Each object keeps the link as its database; here the name is compared without the quotes
    // used in the SQL.
    EXPECT_EQ(fContainer->GetItems(0)->Database()->QualifiedNameWithoutQuotes(),
              QStringLiteral("far away"));

    // Starts afresh, so that the 5 below means three tables, one view and one materialized view.
    // The earlier answers are kept and used again.
    fContainer->Clear();
    // The existence check goes to the local all_mviews, without the link, while the rows
    // themselves are read through it.
    ServeTableExists(QStringLiteral("all_mviews"));
    ServeRows(QStringLiteral("select * from (select t.owner as owner, t.mview_name as view_name, "
                             "null as comments from all_mviews") +
                  L + QStringLiteral(" t) views where ((0=0))"),
              kViewColumns, {{QStringLiteral("HR"), QStringLiteral("MV"), qvNullVariant()}});
    ASSERT_TRUE(Load(link.get()));
    EXPECT_EQ(fContainer->Count(), 5);
}

TEST_F(OracleObjectsTest, RelationsWhereEitherEndPassesTheFilter) {
    // Both tables must be in the container before the relation between them can be attached.
    ServeRows(kTables, kObjectColumns,
              {{QStringLiteral("HR"), QStringLiteral("DEPTS"), {}},
               {QStringLiteral("HR"), QStringLiteral("EMPS"), {}}});
    ASSERT_TRUE(Load());
    TqvMetadataFilter filter;
    // The apostrophe is there to test quoting: a mask put into the SQL unescaped would end the
    // literal early.
    filter.Add()->SetSchemaMask(QStringLiteral("H'R"));
    // Builds the filter's condition for one end of a relation. PK gives PK_SCHEMA_NAME and
    // PK_TABLE_NAME, the names the inner query assigns to its columns, which is why the conditions
    // stand outside it.
    const auto condition = [&](const QString& AEnd) {
        return filter.CreatePrefilterCondition(Context(), AEnd + QStringLiteral("_SCHEMA_NAME"),
                                               AEnd + QStringLiteral("_TABLE_NAME"), mfTables,
                                               QStringLiteral("%"), QStringLiteral("_"));
    };
    // The expected SQL is made with the same filter code as the real one, so a quoting mistake
    // would match itself. This line checks the text independently: H'R has to appear as 'H''R'.
    ASSERT_TRUE(condition(QStringLiteral("PK")).contains(QStringLiteral("'H''R'")));
    // The link suffix goes after all three catalog views, since the key and its columns must come
    // from one dictionary; it is empty for the local one. Passing the three texts to arg()
    // together replaces them in a single pass, so percent signs inside a condition are not taken
    // for placeholders.
    const auto relationsQuery = [](const QString& K, const QString& P, const QString& F) {
        return QStringLiteral(
                   "select * from ( select pkc.OWNER as PK_SCHEMA_NAME, pkc.TABLE_NAME "
                   "as PK_TABLE_NAME, pkc.COLUMN_NAME as PK_FIELD_NAME,        fkc.OWNER "
                   "as FK_SCHEMA_NAME, fkc.TABLE_NAME as FK_TABLE_NAME, fkc.COLUMN_NAME "
                   "as FK_FIELD_NAME,        pkc.POSITION as ORDINAL from "
                   "ALL_CONSTRAINTS%1 fk,      ALL_CONS_COLUMNS%1 fkc,      "
                   "ALL_CONS_COLUMNS%1 pkc where (fk.CONSTRAINT_TYPE in ('R'))and       "
                   "(fk.OWNER = fkc.OWNER)and(fk.CONSTRAINT_NAME = fkc.CONSTRAINT_NAME)"
                   "and       (fk.R_OWNER = pkc.OWNER)and(fk.R_CONSTRAINT_NAME = "
                   "pkc.CONSTRAINT_NAME)and       (fkc.POSITION = pkc.POSITION) ) r "
                   "where (%2) or (%3)")
            .arg(K, P, F);
    };
    const QStringList columns{QStringLiteral("PK_SCHEMA_NAME"), QStringLiteral("PK_TABLE_NAME"),
                              QStringLiteral("PK_FIELD_NAME"),  QStringLiteral("FK_SCHEMA_NAME"),
                              QStringLiteral("FK_TABLE_NAME"),  QStringLiteral("FK_FIELD_NAME"),
                              QStringLiteral("ORDINAL")};
    // One key of one column, from EMPS.DEPT_ID to DEPTS.ID; positions start at 1 here.
    const std::vector<QVariantList> rows{{QStringLiteral("HR"), QStringLiteral("DEPTS"),
                                          QStringLiteral("ID"), QStringLiteral("HR"),
                                          QStringLiteral("EMPS"), QStringLiteral("DEPT_ID"), 1}};
    // Without a filter both ends get a condition that is true for every row.
    ServeRows(relationsQuery(QString(), QStringLiteral("(0=0)"), QStringLiteral("(0=0)")), columns,
              rows);
    ASSERT_TRUE(
        LoadOracleRelations(Context(), fConnection.get(), fContainer.get(), nullptr, nullptr));
    EXPECT_EQ(Object(QStringLiteral("DEPTS"))->Relations()->Count(), 1);

    // The filtered query is a different text and needs its own answer. Joining the ends with "or"
    // keeps a relation when one of its tables passes. No rows is still a success.
    ServeRows(
        relationsQuery(QString(), condition(QStringLiteral("PK")), condition(QStringLiteral("FK"))),
        columns, {});
    EXPECT_TRUE(
        LoadOracleRelations(Context(), fConnection.get(), fContainer.get(), &filter, nullptr));
    const auto link = qvCatalogName(Context(), QStringLiteral("remote"), false);
    // Relations do accept a link, unlike the schema list. This call fails because the text with
    // the link has no answer yet, which also shows that the loader doesn't fall back on the local
    // query served above.
    EXPECT_FALSE(
        LoadOracleRelations(Context(), fConnection.get(), fContainer.get(), nullptr, link.get()))
        << "the link's dictionary is not served";
    // A plain lower-case name needs no quotes, so the suffix is @remote, in contrast to the name
    // with a space in the link test.
    ServeRows(
        relationsQuery(QStringLiteral("@remote"), QStringLiteral("(0=0)"), QStringLiteral("(0=0)")),
        columns, {});
    EXPECT_TRUE(
        LoadOracleRelations(Context(), fConnection.get(), fContainer.get(), nullptr, link.get()));
}

} // namespace
