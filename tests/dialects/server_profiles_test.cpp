// The dialects' server profiles: the names and capabilities each provider answers from its
// profile by its version setting, and the universal dialect's descriptors, which answer
// from the same profiles.

#include "core/sql/ast/qualified_name.h"
#include "core/sql/context/sql_context.h"
#include "dialects/mssql/mssql_syntax_provider.h"
#include "dialects/mysql/mysql_syntax_provider.h"
#include "dialects/oracle/oracle_syntax_provider.h"
#include "dialects/postgresql/postgresql_syntax_provider.h"
#include "dialects/sqlite/sqlite_syntax_provider.h"
#include "dialects/universal/universal_syntax_provider.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Oracle = TqvOracleSyntaxProvider;
using MSSQL = TqvMSSQLServerVersions;

// The one-argument aggregates the provider lists, in a context of its own.
QStringList OneParamAggregates(TqvBaseSyntaxProvider& AProvider) {
    // The names are built in a context that lives only for this call, so nothing from one row of a
    // test carries over to the next.
    TqvBaseSQLContext context;
    context.SetSyntaxProvider(&AProvider);
    QStringList texts;
    {
        // The inner block ends the list's life before the provider is detached below, so the list
        // never outlives the setup it was filled under. The texts are copied out first.
        TSQLQualifiedNamesList names(&context);
        AProvider.Get1ParamAggregateNames(&names);
        // An entry is a qualified name, and the token of its first part is the text compared, so
        // Grouping comes out as "Grouping".
        for (int i = 0; i < names.Count(); ++i)
            texts.append(names.GetItems(i)->GetItems(0)->Token());
    }
    // The provider belongs to the caller and outlives this context, so the link between them is
    // cut before the context is destroyed.
    context.SetSyntaxProvider(nullptr);
    return texts;
}

// Has the same signature as OneParamAggregates, so that either can stand in a row's List. It needs
// no context, since the operators are plain strings.
QStringList UnionOperators(TqvBaseSyntaxProvider& AProvider) {
    QStringList operators;
    AProvider.GetUnionOperatorsList(&operators);
    return operators;
}

// One row: SetVersion runs first, then List is called on Provider and its answer compared with
// Expected.
struct ListCase {
    const char* Name;
    // Not owned: it points at a provider local to the test, which has to outlive the table.
    TqvBaseSyntaxProvider* Provider;
    // Has to act on the same object as Provider, or the list would be read from a provider whose
    // version was not set by this row.
    std::function<void()> SetVersion;
    QStringList (*List)(TqvBaseSyntaxProvider&);
    // Compared as a whole, so the order and the letter case of the names count as well as their
    // presence.
    QStringList Expected;
};

// Rows of one dialect share a single provider, so the test also shows that a list follows a change
// of version and does not stay as first built.
TEST(ServerProfilesTest, VersionedNameListsFollowTheVersionSetting) {
    TqvOracleSyntaxProvider oracle;
    TqvMSSQLSyntaxProvider mssql;
    // The setter runs after this call has returned, so the version is captured by value, while the
    // provider, which lives as long as the test, is captured by reference.
    const auto oracleAt = [&oracle](Oracle::TqvQBServerVersionOracle AVersion) {
        return [&oracle, AVersion] { oracle.SetServerVersion(AVersion); };
    };
    const auto mssqlAt = [&mssql](TqvQBServerVersionMSSQL AVersion) {
        return [&mssql, AVersion] { mssql.SetServerVersion(AVersion); };
    };
    // The three Oracle aggregate rows grow in steps: five names at 8, eight at 10 with
    // Grouping_Id, Median and Stats_Mode, ten at 19 with Sys_XmlAgg and XmlAgg. New names fall
    // into alphabetical place and are not appended.
    const ListCase cases[] = {
        {"Oracle 8 aggregates",
         &oracle,
         oracleAt(Oracle::svOracle8),
         OneParamAggregates,
         {"Grouping", "StdDev_Pop", "StdDev_Samp", "Var_Pop", "Var_Samp"}},
        {"Oracle 10 aggregates",
         &oracle,
         oracleAt(Oracle::svOracle10),
         OneParamAggregates,
         {"Grouping", "Grouping_Id", "Median", "Stats_Mode", "StdDev_Pop", "StdDev_Samp", "Var_Pop",
          "Var_Samp"}},
        {"Oracle 19 aggregates",
         &oracle,
         oracleAt(Oracle::svOracle19),
         OneParamAggregates,
         {"Grouping", "Grouping_Id", "Median", "Stats_Mode", "StdDev_Pop", "StdDev_Samp",
          "Sys_XmlAgg", "Var_Pop", "Var_Samp", "XmlAgg"}},
        {"Oracle unions",
         &oracle,
         oracleAt(Oracle::svOracle11),
         UnionOperators,
         {"Union", "Union All", "Intersect", "Minus"}},
        {"SQL Server 2000 unions",
         &mssql,
         mssqlAt(MSSQL::svMSSQL2000),
         UnionOperators,
         {"Union", "Union All"}},
        {"SQL Server 2005 unions",
         &mssql,
         mssqlAt(MSSQL::svMSSQL2005),
         UnionOperators,
         {"Union", "Union All", "Except", "Intersect"}},
        // The setting that asks for detection counts as no version.
        {"SQL Server unions before detection",
         &mssql,
         mssqlAt(MSSQL::svMSSQLAuto),
         UnionOperators,
         {"Union", "Union All"}},
    };
    for (const ListCase& test : cases) {
        // Has to come before the list is asked for, since the provider still holds the version of
        // the row before.
        test.SetVersion();
        EXPECT_EQ(test.List(*test.Provider), test.Expected) << test.Name;
    }
}

struct FeatureCase {
    // Written as major * 10000 + minor * 100 + patch, so 40101 is 4.1.1 and 57021 is 5.7.21.
    int MySQLVersion;
    // Kept apart from the next column because the two differ at 40100, where only derived tables
    // inside subqueries are expected.
    bool DerivedTables;
    bool SubQueryDerivedTables;
    bool Views;
    // Serves two checks: common table expressions in the main query and in subqueries are expected
    // to arrive together.
    bool CTE;
};

TEST(ServerProfilesTest, MySQLCapabilitiesFollowItsVersionNumber) {
    // Neighbouring rows bracket the changes: 40100 and 40101 differ by a single patch level and
    // pin that limit exactly, while views turn on somewhere between 40101 and 50010, and common
    // table expressions between 57021 and 80000.
    const FeatureCase cases[] = {
        {40000, false, false, false, false}, {40100, false, true, false, false},
        {40101, true, true, false, false},   {50010, true, true, true, false},
        {57021, true, true, true, false},    {80000, true, true, true, true},
    };
    // One provider takes all the versions in turn, so a capability remembered from an earlier
    // number would show up as a failure.
    TqvMYSQLSyntaxProvider provider;
    for (const FeatureCase& test : cases) {
        provider.SetServerVersionInt(test.MySQLVersion);
        EXPECT_EQ(provider.IsSupportDerivedTables(), test.DerivedTables) << test.MySQLVersion;
        EXPECT_EQ(provider.IsSupportSubQueryDerivedTables(), test.SubQueryDerivedTables)
            << test.MySQLVersion;
        EXPECT_EQ(provider.IsSupportViews(), test.Views) << test.MySQLVersion;
        EXPECT_EQ(provider.IsSupportCTE(), test.CTE) << test.MySQLVersion;
        EXPECT_EQ(provider.IsSupportSubQueryCTE(), test.CTE) << test.MySQLVersion;
    }
}

TEST(ServerProfilesTest, EachDialectAnswersFromItsOwnProfile) {
    TqvOracleSyntaxProvider oracle;
    TqvMSSQLSyntaxProvider mssql;
    TqvPGSQLSyntaxProvider postgresql;
    TqvSQLiteSyntaxProvider sqlite;
    TqvMYSQLSyntaxProvider mysql;
    TqvUniversalSyntaxProvider universal;
    // The list's type is spelled out because the addresses are of different classes, from which no
    // common element type could be deduced.
    for (const TqvBaseSyntaxProvider* provider :
         std::initializer_list<const TqvBaseSyntaxProvider*>{&oracle, &mssql, &postgresql, &sqlite,
                                                             &mysql, &universal}) {
        // Taken by reference because the next check compares addresses: a provider that did not
        // name a profile of its own would hand back the generic one.
        const TqvServerProfile& profile = provider->ServerProfile();
        EXPECT_NE(&profile, &qvGenericServerProfile()) << provider->ServerName().toStdString();
        EXPECT_EQ(provider->ServerName(), qvProfileText(profile.Name));
    }
    // Spot checks that values other than the name come from the right profile too, on dialects
    // that differ in quotes and in case rules.
    EXPECT_EQ(mssql.QuoteBegin(), "[");
    EXPECT_EQ(mysql.QuoteEnd(), "`");
    EXPECT_EQ(postgresql.IdentCaseSens(), icsSensitiveLowerCase);
    EXPECT_EQ(sqlite.IdentCaseSens(), icsNonSensitive);
}

// What one server's descriptor is expected to answer. The join rule checked last has no column, as
// it follows from Server.
struct DescriptorCase {
    TqvUniversalSyntaxServerType Server;
    const char* QuoteBegin;
    TqvIdentCaseSensitivity IdentCase;
    bool CrossJoin;
    bool UniversalExpressions;
    bool Databases;
    bool Schemas;
};

TEST(ServerProfilesTest, TheUniversalDescriptorsAnswerFromTheServersProfiles) {
    const DescriptorCase cases[] = {
        {ustMSSQL, "[", icsNonSensitive, true, false, true, true},
        {ustMSAccess, "[", icsNonSensitive, false, true, false, false},
        // The universal dialect compares MySQL's names as an upper-case folding server
        // would and quotes SQLite's in double quotes, unlike their own dialects.
        {ustMySQL, "`", icsSensitiveUpperCase, true, true, true, false},
        {ustOracle, "\"", icsSensitiveUpperCase, true, false, false, true},
        {ustPostgreSQL, "\"", icsSensitiveLowerCase, true, true, true, true},
        {ustFirebird, "\"", icsSensitiveUpperCase, false, false, false, false},
        {ustInterbase, "\"", icsSensitiveUpperCase, false, false, false, false},
        {ustDB2, "\"", icsSensitiveUpperCase, true, false, true, true},
        {ustSybase, "[", icsNonSensitive, true, false, true, true},
        {ustInformix, "\"", icsSensitiveUpperCase, true, false, true, true},
        {ustSQLite, "\"", icsNonSensitive, true, false, false, false},
        {ustUnknown, "\"", icsNonSensitive, true, false, true, true},
    };
    // No connection and no detection are involved: the descriptors are looked up by type on a
    // provider left at its defaults.
    TqvUniversalSyntaxProvider provider;
    for (const DescriptorCase& test : cases) {
        const TqvServerDescriptor* descriptor =
            provider.FindServerDescriptorByServerType(test.Server);
        const std::string server = qvUniversalServerTypeName(test.Server).toStdString();
        EXPECT_EQ(descriptor->ServerType(), test.Server);
        EXPECT_EQ(descriptor->GetQuoteBegin(), test.QuoteBegin) << server;
        EXPECT_EQ(descriptor->GetIdentCaseSens(), test.IdentCase) << server;
        EXPECT_EQ(descriptor->IsSupportCrossJoin(), test.CrossJoin) << server;
        EXPECT_EQ(descriptor->IsUniversalExpressions(), test.UniversalExpressions) << server;
        EXPECT_EQ(descriptor->IsSupportDatabases(), test.Databases) << server;
        EXPECT_EQ(descriptor->IsSupportSchemas(), test.Schemas) << server;
        // Only the Access row expects true, so the expected value is computed from the type:
        // ustMSAccess gives true, ustSybase false.
        EXPECT_EQ(descriptor->IsForceBinaryANSIJoins(), test.Server == ustMSAccess) << server;
    }
}

} // namespace
