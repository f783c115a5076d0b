#include "dialects/profiles/msaccess_profile.h"

#include "core/metadata/catalog/catalog_access_sqlite.h"

namespace {

constexpr TqvServerProfile MakeProfile() {
    TqvServerProfile profile;
    profile.Name = u"MS Access";
    profile.IdentCase = icsNonSensitive;
    profile.QuoteBegin = u"[";
    profile.QuoteEnd = u"]";
    profile.Features = {{TqvServerFeature::CrossJoin, kqvNever},
                        {TqvServerFeature::ForceBinaryANSIJoins},
                        {TqvServerFeature::UniversalExpressions},
                        {TqvServerFeature::Databases, kqvNever},
                        {TqvServerFeature::Schemas, kqvNever}};
    profile.Catalog.Probe = ProbeMSAccessServer;
    return profile;
}

constinit const TqvServerProfile kProfile = MakeProfile();

} // namespace

const TqvServerProfile& qvMSAccessProfile() {
    return kProfile;
}
