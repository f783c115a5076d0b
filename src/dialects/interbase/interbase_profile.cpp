#include "dialects/profiles/interbase_profile.h"

namespace {

constinit const TqvServerProfile kProfile = qvInterBaseLikeProfile(u"InterBase");

} // namespace

const TqvServerProfile& qvInterBaseProfile() {
    return kProfile;
}
