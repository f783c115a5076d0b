// The Oracle catalog routines on canned rows that mirror the server's catalog views.

#include "core/metadata/fetchers/fetcher_test_fixture.h"

#include "core/metadata/catalog/catalog_helpers.h"
#include "core/metadata/catalog/catalog_oracle.h"
#include "core/sql/ast/node_list.h"

namespace {

using OracleCatalogTest = FetcherTest;

const QString kBanner =
    QStringLiteral("select BANNER from SYS.V_$VERSION where BANNER like 'CORE%'");
const QString kProbe = QStringLiteral("select * from sys.V_$VERSION at where RowNum<2");

TEST_F(OracleCatalogTest, MajorVersionFromTheCoreBanner) {
    struct Case {
        std::vector<QVariantList> Rows;
        int Major;
    };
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
    Server().Reset();
    EXPECT_EQ(GetOracleMajorVersion(fProvider.get(), fConnection.get()), 18); // query fails
    Provider().CanExec = false;
    EXPECT_EQ(GetOracleMajorVersion(fProvider.get(), fConnection.get()), 18);
}

TEST_F(OracleCatalogTest, ProbeLooksForOracleInTheVersionView) {
    EXPECT_EQ(ProbeOracleServer(fProvider.get(), fConnection.get()), scsNotSupport);
    ServeRows(kProbe, {QStringLiteral("BANNER")}, {{QStringLiteral("PostgreSQL 15")}});
    EXPECT_EQ(ProbeOracleServer(fProvider.get(), fConnection.get()), scsMaybeSupport);
    ServeRows(kProbe, {QStringLiteral("BANNER")},
              {{QStringLiteral("Oracle Database 19c Enterprise Edition")}});
    EXPECT_EQ(ProbeOracleServer(fProvider.get(), fConnection.get()), scsSupport);
    Provider().CanExec = false;
    EXPECT_EQ(ProbeOracleServer(fProvider.get(), fConnection.get()), scsDontKnow);
}

TEST_F(OracleCatalogTest, CurrentSchemaAndSchemaList) {
    auto schemas = TSQLIdentifiersCollection::Create(Context());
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
    const auto link = qvCatalogName(Context(), QStringLiteral("remote"), false);
    EXPECT_FALSE(ListOracleSchemas(Context(), fConnection.get(), list.get(), link.get()));
}

} // namespace
