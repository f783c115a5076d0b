/*
 * Puts together the constant InterBase profile. MakeProfile starts from the facts shared with
 * Firebird, sets the features and comparison operators, and plugs in the catalog routines for
 * probing the server and loading objects and relations. qvInterBaseProfile hands out a reference
 * to the single result.
 */
#include "dialects/interbase/interbase_profile.h"

#include "core/metadata/catalog/catalog_interbase.h"

namespace qvInterBaseProfileTables {

constexpr TqvNameRun kComparisonOperators[] = {{"=, <, >, <=, >=, !<, !>, <>, !="}};

// InterBase reads no derived tables and no bracketed or nested unions; selectable procedures
// are FROM sources; ROWS gives both row limits.
constexpr TqvServerProfile MakeProfile() {
    TqvServerProfile profile = qvInterBaseLikeProfile(u"Interbase");
    // Assigns the list as a whole instead of adding to the shared one, so the CrossJoin, Databases
    // and Schemas rows are repeated here.
    profile.Features = {{TqvServerFeature::CrossJoin, kqvNever},
                        {TqvServerFeature::Databases, kqvNever},
                        {TqvServerFeature::Schemas, kqvNever},
                        {TqvServerFeature::Procedures, kqvAlways},
                        {TqvServerFeature::BracketsInUnions, kqvNever},
                        {TqvServerFeature::DerivedTables, kqvNever},
                        {TqvServerFeature::SubQueryUnions, kqvNever},
                        {TqvServerFeature::SubQueryBracketsInUnions, kqvNever},
                        {TqvServerFeature::SubQueryDerivedTables, kqvNever},
                        {TqvServerFeature::EmptyBracketsInStoredProcs, kqvNever},
                        {TqvServerFeature::InnerKeywordInLinksMandatory, kqvNever},
                        {TqvServerFeature::LimitOffset, kqvAlways},
                        {TqvServerFeature::LimitCount, kqvAlways}};
    profile.Names.ComparisonOperators = kComparisonOperators;
    profile.Catalog.Probe = ProbeInterBaseServer;
    profile.Catalog.LoadObjects = LoadInterBaseObjects;
    profile.Catalog.LoadRelations = LoadInterBaseRelations;
    return profile;
}

// With constinit the profile is ready before any dynamic initialization runs, and a value in
// MakeProfile that isn't constant fails to compile.
constinit const TqvServerProfile kProfile = MakeProfile();

} // namespace qvInterBaseProfileTables

const TqvServerProfile& qvInterBaseProfile() {
    return qvInterBaseProfileTables::kProfile;
}
