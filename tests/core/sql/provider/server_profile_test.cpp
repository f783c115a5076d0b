/*
 * Checks the tables that describe a server dialect: name lists and features whose rows hold for a
 * range of versions, and the rows that link a version setting to a major version. The tests feed
 * small tables to the lookups and compare the answers around the versions where a row starts or
 * stops. One test reads the generic profile through a plain provider, which ties the tables to the
 * getters that callers use.
 */
#include "core/sql/provider/server_profile.h"
#include "core/sql/provider/syntax_provider.h"

#include <gtest/gtest.h>

namespace {

// ---- name lists ----

constexpr int kOld = 7;
// The old and new versions, 7 and 9, lie on either side of 8, where the rows of kRuns switch.
constexpr int kNew = 9;

// A run is one comma-separated text with an optional version range. Its names are trimmed and
// empty pieces dropped, so the last run gives two names, not three. At version 7 the second run is
// out and Old_Only is in; from 8 on it is the reverse.
constexpr TqvNameRun kRuns[] = {
    {"Count"},
    {" Grouping_Id ,Median", qvFromVersion(8)},
    {"Old_Only", qvBeforeVersion(8)},
    {"Nowhere", kqvNever},
    {"Var_Pop, , Var_Samp"},
};

struct NamesCase {
    int Version;
    QStringList Expected;
};

TEST(ServerProfileTest, NameListsHoldTheRunsOfTheVersionInOrderTrimmed) {
    const NamesCase cases[] = {
        {kOld, {"Count", "Old_Only", "Var_Pop", "Var_Samp"}},
        {8, {"Count", "Grouping_Id", "Median", "Var_Pop", "Var_Samp"}},
        {kNew, {"Count", "Grouping_Id", "Median", "Var_Pop", "Var_Samp"}},
        {kqvNewestVersion, {"Count", "Grouping_Id", "Median", "Var_Pop", "Var_Samp"}},
    };
    for (const NamesCase& test : cases)
        EXPECT_EQ(qvNamesOf(kRuns, test.Version), test.Expected) << test.Version;
    EXPECT_TRUE(qvNamesOf({}, kNew).isEmpty());
}

// ---- features ----

struct FeatureCase {
    TqvServerFeature Feature;
    int Version;
    bool Expected;
};

TEST(ServerProfileTest, FeatureRowsReplaceTheGenericAnswerForTheirVersions) {
    // A range includes its first version and excludes its last: with {7, 9}, version 6 is out, 7
    // is in and 9 is out. A row without a range holds even at version 0.
    constexpr TqvServerFeatures features{{TqvServerFeature::CTE, qvFromVersion(kNew)},
                                         {TqvServerFeature::CrossJoin, kqvNever},
                                         {TqvServerFeature::TransactSQLJoins, {kOld, kNew}},
                                         {TqvServerFeature::Synonyms}};
    const FeatureCase cases[] = {
        {TqvServerFeature::CTE, kOld, false},
        {TqvServerFeature::CTE, kNew, true},
        {TqvServerFeature::CrossJoin, kNew, false},
        {TqvServerFeature::TransactSQLJoins, kOld - 1, false},
        {TqvServerFeature::TransactSQLJoins, kOld, true},
        {TqvServerFeature::TransactSQLJoins, kNew, false},
        {TqvServerFeature::Synonyms, 0, true},
        // Left as the generic answers.
        {TqvServerFeature::ANSIJoins, kOld, true},
        {TqvServerFeature::Procedures, kNew, false},
    };
    for (const FeatureCase& test : cases)
        EXPECT_EQ(features.Has(test.Feature, test.Version), test.Expected)
            << int(test.Feature) << " at " << test.Version;
}

TEST(ServerProfileTest, TheGenericProfileGivesTheProviderBaseItsAnswers) {
    TqvBaseSyntaxProvider provider;
    EXPECT_EQ(&provider.ServerProfile(), &qvGenericServerProfile());
    EXPECT_EQ(provider.ServerName(), "TqvBaseSyntaxProvider");
    EXPECT_EQ(provider.QuoteBegin(), "\"");
    EXPECT_EQ(provider.IdentCaseSens(), icsSensitiveUpperCase);
    EXPECT_TRUE(provider.IsSupportANSIJoins());
    EXPECT_TRUE(provider.IsInnerKeywordInLinksMandatory());
    EXPECT_FALSE(provider.IsSupportCTE());
    EXPECT_FALSE(provider.IsSupportLimitCount());
    QStringList operators;
    provider.GetUnionOperatorsList(&operators);
    EXPECT_EQ(operators, QStringList({"Union", "Union All"}));
    // The list still holds the two union operators when it is passed again, and the expected
    // result has only the six comparison operators, so the call must replace the contents and not
    // append.
    provider.GetComparisonOperators(&operators);
    EXPECT_EQ(operators, QStringList({"=", ">", ">=", "<", "<=", "<>"}));
}

// ---- version detection ----

constexpr TqvVersionRow kVersionRows[] = {{1, 7}, {2, 8}, {3, 10}};
// No row has the setting 0, so asking for its major version goes through the fallback: setting 2,
// whose row says 8.
constexpr int kAutoSetting = 0;
constexpr int kFallbackSetting = 2;

struct VersionCase {
    int Major;
    int Setting;
};

TEST(ServerProfileTest, AMajorVersionChoosesItsRowOrTheFallback) {
    const TqvServerVersions versions{
        .Rows = kVersionRows, .FallbackSetting = kFallbackSetting, .ReadMajor = nullptr};
    // Majors match exactly, not by the nearest row: 10 gives setting 3, but 9, which lies between
    // the rows for 8 and 10, gets the fallback 2, as do 0 and 99.
    const VersionCase cases[] = {{7, 1}, {8, 2}, {10, 3}, {9, kFallbackSetting}, {0, 2}, {99, 2}};
    for (const VersionCase& test : cases)
        EXPECT_EQ(versions.SettingOfMajor(test.Major), test.Setting) << test.Major;
    EXPECT_EQ(versions.MajorOfSetting(3), 10);
    // A setting without a row, such as "detect it", parses as the fallback's major version.
    EXPECT_EQ(versions.MajorOfSetting(kAutoSetting), 8);
    // Without rows the fallback finds nothing either, and the answer is 0.
    EXPECT_EQ(TqvServerVersions{}.MajorOfSetting(kAutoSetting), 0);
}

} // namespace
