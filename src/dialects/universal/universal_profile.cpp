/*
 * Builds the generic-syntax server profile at compile time from the name lists and feature set
 * here, and hands out one shared read-only instance.
 */
#include "dialects/universal/universal_profile.h"

namespace qvUniversalProfileTables {

// The first value of the provider's BuiltinFunctionNames setting.
constexpr TqvNameRun kBuiltinFunctions[] = {
    {"Abs, Position, Char_Length, Character_Length, Octet_Length, Bit_Length, Extract, SubString, "
     "Upper, Lower, Convert, Translate, Trim, Current_Time, Current_Timestamp, NullIf, Coalesce"}};

// Commas part the names, since "Union All" itself contains a blank.
constexpr TqvNameRun kUnionOperators[] = {{"Union, Union All, Except, Intersect"}};

// Must stay constexpr, as kProfile's constinit needs a constant initializer; fields not assigned
// here keep TqvServerProfile's defaults.
constexpr TqvServerProfile MakeProfile() {
    TqvServerProfile profile;
    profile.Name = u"Generic Syntax";
    profile.Features = {{TqvServerFeature::Procedures},
                        {TqvServerFeature::Synonyms},
                        {TqvServerFeature::OuterKeywordInLinksMandatory},
                        {TqvServerFeature::AsKeywordInExpressionAliasMandatory}};
    profile.Names.BuiltinFunctions = kBuiltinFunctions;
    profile.Names.UnionOperators = kUnionOperators;
    return profile;
}

// Constant initialization lets other files' static initializers read the profile, whatever order
// they run in.
constinit const TqvServerProfile kProfile = MakeProfile();

} // namespace qvUniversalProfileTables

const TqvServerProfile& qvUniversalProfile() {
    return qvUniversalProfileTables::kProfile;
}
