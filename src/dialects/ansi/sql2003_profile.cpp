/*
 * Builds, at compile time, the one constant record of what SQL:2003 offers: letter case, features,
 * function names and union operators. Callers share it by reference, so it needs no set-up call.
 */
#include "dialects/ansi/sql2003_profile.h"

namespace qvSQL2003ProfileTables {

constexpr TqvNameRun kBuiltinFunctions[] = {
    {"Position, Char_Length, Character_Length, Octet_Length, Extract, Cardinality, Abs, Mod, "
     "Ln, Exp, Power, SqRt, Floor, Ceil, Ceiling, Width_Bucket, SubString, Upper, Lower, "
     "Convert, Translate, Trim, Overlay, Normalize, Current_Time, LocalTime, "
     "Current_Timestamp, LocalTimestamp, NullIf, Coalesce, Set"}};
constexpr TqvNameRun kUnionOperators[] = {{"Union, Union All, Except, Intersect"}};

constexpr TqvServerProfile MakeProfile() {
    TqvServerProfile profile;
    profile.Name = u"ANSI SQL2003";
    profile.IdentCase = icsNonSensitive;
    profile.Features = {{TqvServerFeature::CTE}, {TqvServerFeature::NullOrdering}};
    profile.Names.BuiltinFunctions = kBuiltinFunctions;
    profile.Names.UnionOperators = kUnionOperators;
    return profile;
}

// With constinit a profile that could not be computed at compile time fails to compile, so no
// start-up order can show it half built.
constinit const TqvServerProfile kProfile = MakeProfile();

} // namespace qvSQL2003ProfileTables

const TqvServerProfile& qvSQL2003Profile() {
    return qvSQL2003ProfileTables::kProfile;
}
