/*
 * Builds the table of DB2 facts at compile time and hands out one shared, read-only instance. Name
 * lists are comma-separated runs, and the catalog entries are pointers to routines.
 */
#include "dialects/db2/db2_profile.h"

#include "core/metadata/catalog/catalog_db2.h"

namespace qvDB2ProfileTables {

// Both names also stand in the prefixed list below. The lists are independent, so a name needed in
// both must be entered twice.
constexpr TqvNameRun kStarAggregates[] = {{"Count, Count_Big"}};
constexpr TqvNameRun kOneParamAggregates[] = {{"Grouping"}};
constexpr TqvNameRun kPrefixedAggregates[] = {
    {"Avg, Count, Count_Big, Max, Min, StdDev, StdDev_Samp, Sum, Var, Var_Pop, Variance, "
     "Var_Samp, Variance_Samp"}};
constexpr TqvNameRun kUnionOperators[] = {
    {"Union, Union All, Except, Except All, Intersect, Intersect All"}};

constexpr TqvServerProfile MakeProfile() {
    TqvServerProfile profile;
    profile.Name = u"IBM DB2";
    profile.IdentCase = icsSensitiveUpperCase;
    profile.Features = {{TqvServerFeature::CTE},
                        {TqvServerFeature::NullOrdering},
                        {TqvServerFeature::FromClauseMandatory},
                        {TqvServerFeature::LimitOffset},
                        {TqvServerFeature::LimitCount}};
    profile.Names.StarAggregates = kStarAggregates;
    profile.Names.OneParamAggregates = kOneParamAggregates;
    profile.Names.PrefixedOneParamAggregates = kPrefixedAggregates;
    profile.Names.UnionOperators = kUnionOperators;
    profile.Catalog.Probe = ProbeDB2Server;
    profile.Catalog.DefaultDatabase = GetDB2DefaultDatabase;
    profile.Catalog.DefaultSchemas = GetDB2DefaultSchemas;
    profile.Catalog.ListSchemas = ListDB2Schemas;
    // The DB2 provider's LoadMetadataObjects names its loaders directly, so changing this pointer
    // alone does not change what it calls.
    profile.Catalog.LoadObjects = LoadDB2Objects;
    profile.Catalog.LoadRelations = LoadDB2Relations;
    return profile;
}

// Constant initialization makes the profile ready before any dynamic initializer runs, so start-up
// code can read it in any order.
constinit const TqvServerProfile kProfile = MakeProfile();

} // namespace qvDB2ProfileTables

const TqvServerProfile& qvDB2Profile() {
    return qvDB2ProfileTables::kProfile;
}
