#pragma once

// The profile of InterBase, which has no dialect yet: the facts the universal dialect
// answers from. The dialect that comes for it moves this file and its source into its
// own folder (src/dialects/README.md).

#include "core/sql/provider/server_profile.h"

const TqvServerProfile& qvInterBaseProfile();

// The facts InterBase and Firebird share, under the server's name.
constexpr TqvServerProfile qvInterBaseLikeProfile(std::u16string_view AName) {
    TqvServerProfile profile;
    profile.Name = AName;
    profile.IdentCase = icsSensitiveUpperCase;
    profile.Features = {{TqvServerFeature::CrossJoin, kqvNever},
                        {TqvServerFeature::Databases, kqvNever},
                        {TqvServerFeature::Schemas, kqvNever}};
    return profile;
}
