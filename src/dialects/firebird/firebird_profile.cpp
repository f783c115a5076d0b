#include "dialects/firebird/firebird_profile.h"

#include "core/metadata/catalog/catalog_interbase.h"
#include "dialects/interbase/interbase_profile.h"

namespace {

// Firebird answers as InterBase, from which it comes, and keeps its RDB$ catalog.
constexpr TqvServerProfile MakeProfile() {
    TqvServerProfile profile = qvInterBaseLikeProfile(u"Firebird");
    profile.Catalog.Probe = ProbeFirebirdServer;
    profile.Catalog.LoadObjects = LoadFirebirdObjects;
    profile.Catalog.LoadRelations = LoadFirebirdRelations;
    return profile;
}

constinit const TqvServerProfile kProfile = MakeProfile();

} // namespace

const TqvServerProfile& qvFirebirdProfile() {
    return kProfile;
}
