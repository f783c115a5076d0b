/*
 * Builds one constant server profile at compile time, with case-insensitive identifiers and
 * square-bracket quotes, and hands out a reference to it.
 */
#include "dialects/profiles/sybase_profile.h"

namespace {

constexpr TqvServerProfile MakeProfile() {
    TqvServerProfile profile;
    profile.Name = u"Sybase";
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
