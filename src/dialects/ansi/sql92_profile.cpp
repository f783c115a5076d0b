/*
 * Builds the SQL-92 profile at compile time from two comma-separated name lists and returns the
 * same constant object to each caller.
 */
#include "dialects/ansi/sql92_profile.h"

namespace qvSQL92ProfileTables {

constexpr TqvNameRun kBuiltinFunctions[] = {
    {"Position, Char_Length, Character_Length, Octet_Length, Bit_Length, Extract, SubString, "
     "Upper, Lower, Convert, Translate, Trim, Current_Time, Current_Timestamp, NullIf, "
     "Coalesce"}};
constexpr TqvNameRun kUnionOperators[] = {{"Union, Union All, Except, Intersect"}};

constexpr TqvServerProfile MakeProfile() {
    TqvServerProfile profile;
    profile.Name = u"ANSI SQL92";
    // Set here explicitly, as for SQL:2003; the SQL-89 profile leaves letter case at the default
    // of TqvServerProfile.
    profile.IdentCase = icsNonSensitive;
    profile.Names.BuiltinFunctions = kBuiltinFunctions;
    profile.Names.UnionOperators = kUnionOperators;
    return profile;
}

constinit const TqvServerProfile kProfile = MakeProfile();

} // namespace qvSQL92ProfileTables

const TqvServerProfile& qvSQL92Profile() {
    return qvSQL92ProfileTables::kProfile;
}
