#pragma once

// The profile of InterBase: the facts its syntax provider and the universal dialect answer from.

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
