#include "dialects/profiles/firebird_profile.h"

#include "dialects/interbase/interbase_profile.h"

namespace {

// Firebird answers as InterBase, from which it comes.
constinit const TqvServerProfile kProfile = qvInterBaseLikeProfile(u"Firebird");

} // namespace

const TqvServerProfile& qvFirebirdProfile() {
    return kProfile;
}
