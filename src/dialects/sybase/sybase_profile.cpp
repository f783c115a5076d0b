#include "dialects/sybase/sybase_profile.h"

namespace {

constexpr TqvServerProfile MakeProfile() {
    TqvServerProfile profile;
    profile.Name = u"Sybase ASA/ASE";
    profile.IdentCase = icsNonSensitive;
    profile.QuoteBegin = u"[";
    profile.QuoteEnd = u"]";
    return profile;
}

constinit const TqvServerProfile kProfile = MakeProfile();

} // namespace

const TqvServerProfile& qvSybaseProfile() {
    return kProfile;
}
