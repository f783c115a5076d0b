#include "dialects/sqlite/sqlite_profile.h"

#include "core/metadata/catalog/catalog_access_sqlite.h"

namespace qvSQLiteProfileTables {

// The generic Avg, Count, Max, Min and Sum, and SQLite's own two.
constexpr TqvNameRun kPrefixedAggregates[] = {{"Avg, Count, Max, Min, Sum, Group_Concat, Total"}};

// "Load_Eextension" is spelt as the dialect has always listed it.
constexpr TqvNameRun kBuiltinFunctions[] = {
    {"Date, Time, DateTime, JulianDay, StrfTime, Abs, Changes, Coalesce, Glob, IfNull, Hex, "
     "Last_Insert_Rowid, Length, Like, Load_Eextension, Lower, LTrim, Max, Min, NullIf, Quote, "
     "Random, RandomBlob, Replace, Round, RTrim, SoundEx, SQLite_CompileOption_Get, "
     "SQLite_CompileOption_Used, SQLite_Source_Id, SQLite_Version, SubStr, Total_Changes, Trim, "
     "TypeOf, Upper, ZeroBlob"}};

constexpr TqvNameRun kComparisonOperators[] = {{"=, ==, <>, !=, >, >=, <, <="}};
constexpr TqvNameRun kUnionOperators[] = {{"Union, Union All, Except, Intersect"}};

constexpr TqvServerProfile MakeProfile() {
    TqvServerProfile profile;
    profile.Name = u"SQLite";
    profile.IdentCase = icsNonSensitive;
    // Names are quoted in brackets, which SQLite always reads as a name: a lone name in
    // double quotes in an expression reads as a string constant, so a column written so
    // would come back as a constant.
    profile.QuoteBegin = u"[";
    profile.QuoteEnd = u"]";
    profile.Features = {{TqvServerFeature::RightANSIJoin, kqvNever},
                        {TqvServerFeature::FullANSIJoin, kqvNever},
                        {TqvServerFeature::UniversalExpressions},
                        {TqvServerFeature::BracketsInUnions, kqvNever},
                        {TqvServerFeature::CTE},
                        {TqvServerFeature::SubQueryBracketsInUnions, kqvNever},
                        {TqvServerFeature::SubQueryCTE},
                        {TqvServerFeature::Schemas, kqvNever},
                        {TqvServerFeature::LimitOffset},
                        {TqvServerFeature::LimitCount}};
    profile.Names.PrefixedOneParamAggregates = kPrefixedAggregates;
    profile.Names.BuiltinFunctions = kBuiltinFunctions;
    profile.Names.UnionOperators = kUnionOperators;
    profile.Names.ComparisonOperators = kComparisonOperators;
    profile.Catalog.Probe = ProbeSQLiteServer;
    profile.Catalog.DefaultDatabase = GetSQLiteDefaultDatabase;
    profile.Catalog.ListDatabases = ListSQLiteDatabases;
    profile.Catalog.LoadObjects = LoadSQLiteObjects;
    return profile;
}

constinit const TqvServerProfile kProfile = MakeProfile();

} // namespace qvSQLiteProfileTables

const TqvServerProfile& qvSQLiteProfile() {
    return qvSQLiteProfileTables::kProfile;
}
