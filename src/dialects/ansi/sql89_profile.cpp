/*
 * Builds the SQL-89 profile at compile time, setting both join features to kqvNever and leaving
 * the other facts at their TqvServerProfile defaults, and returns it by reference.
 */
#include "dialects/ansi/sql89_profile.h"

namespace qvSQL89ProfileTables {

// No JOIN syntax: links are conditions of WHERE.
constexpr TqvServerProfile MakeProfile() {
    TqvServerProfile profile;
    profile.Name = u"ANSI SQL89";
    profile.Features = {{TqvServerFeature::ANSIJoins, kqvNever},
                        {TqvServerFeature::CrossJoin, kqvNever}};
    return profile;
}

constinit const TqvServerProfile kProfile = MakeProfile();

} // namespace qvSQL89ProfileTables

const TqvServerProfile& qvSQL89Profile() {
    return qvSQL89ProfileTables::kProfile;
}
