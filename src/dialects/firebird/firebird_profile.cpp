/*
 * Builds the constant description of Firebird that the syntax provider works from. It starts from
 * the InterBase-like profile, then sets the features, the name lists and the catalog routines that
 * are Firebird's own. The tables above MakeProfile feed it, and the finished profile is one
 * constant handed out by reference. Some entries carry a version range, so what the profile
 * answers depends on the server version asked about.
 */
#include "dialects/firebird/firebird_profile.h"

#include "core/metadata/catalog/catalog_interbase.h"
#include "dialects/firebird/firebird_syntax_provider.h"
#include "dialects/interbase/interbase_profile.h"

namespace qvFirebirdProfileTables {

using V = TqvFirebirdVersions;

constexpr TqvNameRun kStarAggregates[] = {{"Count"}};
// List has a range of its own: at svFirebird1_5 the names end with Sum, and from svFirebird2 on
// List joins them.
constexpr TqvNameRun kPrefixedAggregates[] = {{"Avg, Count, Max, Min, Sum"},
                                              {"List", qvFromVersion(V::svFirebird2)}};
// The names form one comma-separated text that the compiler joins from several literals. Every
// piece but the last must end with a comma and a blank, or two names would run together, as
// Bin_Shl and Bin_Shr would.
constexpr TqvNameRun kBuiltinFunctions[] = {
    {"Abs, ACos, ASCII_Char, ASCII_Val, ASin, ATan, ATan2, Avg, As, Bin_And, Bin_Or, Bin_Shl, "
     "Bin_Shr, Bin_Xor, Bit_Length, Case, Cast, Coalesce, Count, Ceil, Ceiling, Char_Length, Cos, "
     "CosH, Cot, Distinct, Date, Day, Decimal, DateAdd, DateDiff, Decode, Exp, Extract, Floor, "
     "Gen_UUID, Hash, Hour, IF, IIF, IN, Like, Integer, Left, Ln, Log, Log10, Lower, LPad, "
     "Minute, Month, NullIF, MaxValue, MinValue, Min, Max, Mod, Octet_Length, Overlay, Pi, "
     "Position, Power, Rand, Replace, Reverse, Right, Round, RPad, Sign, Sin, SinH, SqRt, "
     "SubString, Sum, Second, MillSecond, Tan, TanH, Trim, Trunc, Time, Then, Timestamp, Upper, "
     "VarChar, Week, WeekDay, When, Where, While, Year, Yearday"}};
constexpr TqvNameRun kComparisonOperators[] = {{"=, <, >, <=, >=, !<, !>, <>, !="}};

// Null ordering from 1.5 on; ORDER BY aliases and derived tables, also in sub-queries, from
// 2 on.
constexpr TqvVersionRange kFromFirebird1_5 = qvFromVersion(V::svFirebird1_5);
constexpr TqvVersionRange kFromFirebird2 = qvFromVersion(V::svFirebird2);

// Firebird answers as InterBase, from which it comes, and keeps its RDB$ catalog; it adds
// common table expressions, unions in sub-queries and, by version, the features above.
constexpr TqvServerProfile MakeProfile() {
    // Whatever is not assigned below keeps the value InterBase has.
    TqvServerProfile profile = qvInterBaseLikeProfile(u"Firebird");
    // At svFirebird1_5, for example, NullOrdering holds while DerivedTables and OrderByAlias do
    // not; at svFirebird2 all three do. DerivedTables also decides whether TransformQueryLimits
    // can wrap a union or has to raise.
    profile.Features = {{TqvServerFeature::CrossJoin, kqvNever},
                        {TqvServerFeature::Databases, kqvNever},
                        {TqvServerFeature::Schemas, kqvNever},
                        {TqvServerFeature::OrderByAlias, kFromFirebird2},
                        {TqvServerFeature::Procedures, kqvAlways},
                        {TqvServerFeature::BracketsInUnions, kqvNever},
                        {TqvServerFeature::DerivedTables, kFromFirebird2},
                        {TqvServerFeature::CTE, kqvAlways},
                        {TqvServerFeature::NullOrdering, kFromFirebird1_5},
                        {TqvServerFeature::SubQueryBracketsInUnions, kqvNever},
                        {TqvServerFeature::SubQueryDerivedTables, kFromFirebird2},
                        {TqvServerFeature::SubQueryCTE, kqvAlways},
                        {TqvServerFeature::EmptyBracketsInStoredProcs, kqvNever},
                        {TqvServerFeature::InnerKeywordInLinksMandatory, kqvNever},
                        {TqvServerFeature::LimitOffset, kqvAlways},
                        {TqvServerFeature::LimitCount, kqvAlways}};
    profile.Names.StarAggregates = kStarAggregates;
    profile.Names.PrefixedOneParamAggregates = kPrefixedAggregates;
    profile.Names.BuiltinFunctions = kBuiltinFunctions;
    profile.Names.ComparisonOperators = kComparisonOperators;
    // The provider calls these three before the base's own work, which runs only when Probe
    // answers scsDontKnow or a loader returns false.
    profile.Catalog.Probe = ProbeFirebirdServer;
    profile.Catalog.LoadObjects = LoadFirebirdObjects;
    profile.Catalog.LoadRelations = LoadFirebirdRelations;
    return profile;
}

// constinit makes the build fail if MakeProfile can no longer run at compile time. The profile is
// therefore ready before any static object with a run-time constructor could ask for it.
constinit const TqvServerProfile kProfile = MakeProfile();

} // namespace qvFirebirdProfileTables

const TqvServerProfile& qvFirebirdProfile() {
    return qvFirebirdProfileTables::kProfile;
}
