#include "dialects/informix/informix_profile.h"

namespace {

constexpr TqvServerProfile MakeProfile() {
    TqvServerProfile profile;
    profile.Name = u"Informix";
    profile.IdentCase = icsSensitiveUpperCase;
    return profile;
}

constinit const TqvServerProfile kProfile = MakeProfile();

} // namespace

const TqvServerProfile& qvInformixProfile() {
    return kProfile;
}
