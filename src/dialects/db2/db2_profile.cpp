#include "dialects/db2/db2_profile.h"

namespace {

constexpr TqvServerProfile MakeProfile() {
    TqvServerProfile profile;
    profile.Name = u"IBM DB2";
    profile.IdentCase = icsSensitiveUpperCase;
    return profile;
}

constinit const TqvServerProfile kProfile = MakeProfile();

} // namespace

const TqvServerProfile& qvDB2Profile() {
    return kProfile;
}
