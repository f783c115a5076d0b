/*
 * Describes Access as constant data: quoting, letter case, supported features, name lists and the
 * mapping of version settings to JET numbers. MakeProfile assembles it from the tables above it
 * during compilation, and qvMSAccessProfile hands out a reference to that one object, which the
 * syntax provider's constructor installs.
 */
#include "dialects/msaccess/msaccess_profile.h"

#include "core/metadata/catalog/catalog_access_sqlite.h"
#include "dialects/msaccess/msaccess_syntax_provider.h"

namespace qvMSAccessProfileTables {

using V = TqvMSAccessServerVersions;

constexpr TqvNameRun kOneParamAggregates[] = {{"Count, Avg, Max, Min, Sum"}};
// Forms with "$" are entries of their own beside the plain ones, as with Chr and Chr$. All, BNot,
// Distinct, First, Last and Not are also grammar keywords, which is why the parser's BuiltInName
// stores those six differently.
constexpr TqvNameRun kBuiltinFunctions[] = {
    {"Rank, All, BNot, Distinct, First, Last, Not, Abs, Asc, Atn, CBool, CByte, CCur, CDate, CDbl, "
     "Chr, ChrB, ChrW, Chr$, ChrB$, CInt, CLng, Cos, CSng, CStr, Cvar, CVDate, CVErr, Date, Date$, "
     "DateAdd, DateDiff, DatePart, DateSerial, DateValue, Day, DDB, Error, Error$, Exp, Fix, "
     "Format, Format$, FV, Hex, Hex$, Hour, IIF, InStr, Int, IPmt, IRR, IsDate, IsEmpty, IsError, "
     "IsNull, IsNumeric, IsObject, LCase, LCase$, Left, LeftB, Left$, LeftB$, Len, Log, LTrim, "
     "LTrim$, Mid, Mid$, Minute, MIRR, Month, Now, NPer, NPV, Oct, Oct$, Pmt, PPmt, PV, QBColor, "
     "Rate, RGB, Right, RightB, Right$, RightB$, Rnd, RTrim, RTrim$, Second, Sgn, Sin, SLN, Space, "
     "Space$, Sqr, Str, Str$, StrComp, StrConv, String, String$, SYD, Tan, Time, Time$, Timer, "
     "TimeSerial, TimeValue, Trim, Trim$, TypeName, UCase, UCase$, Val, VarType, Weekday, Year"}};
constexpr TqvNameRun kComparisonOperators[] = {{"=, <>, >, >=, <, <="}};

// The JET versions, as the grammar's derived-table gate compares them.
constexpr TqvVersionRow kVersions[] = {{V::svMSJET3, 3}, {V::svMSJET4, 4}};

constexpr TqvServerProfile MakeProfile() {
    TqvServerProfile profile;
    profile.Name = u"MS Access";
    profile.IdentCase = icsNonSensitive;
    profile.QuoteBegin = u"[";
    profile.QuoteEnd = u"]";
    // DerivedTables is the one feature here that starts at a version: JET 4 has it and JET 3 does
    // not. LimitCount stands without an offset counterpart because TOP can only cap the number of
    // rows.
    profile.Features = {{TqvServerFeature::CrossJoin, kqvNever},
                        {TqvServerFeature::FullANSIJoin, kqvNever},
                        {TqvServerFeature::ForceBinaryANSIJoins},
                        {TqvServerFeature::UniversalExpressions},
                        {TqvServerFeature::OrderByAlias, kqvNever},
                        {TqvServerFeature::DerivedTables, qvFromVersion(V::svMSJET4)},
                        {TqvServerFeature::Databases, kqvNever},
                        {TqvServerFeature::Schemas, kqvNever},
                        {TqvServerFeature::AsKeywordInExpressionAliasMandatory},
                        {TqvServerFeature::LimitCount}};
    profile.Names.OneParamAggregates = kOneParamAggregates;
    profile.Names.PrefixedOneParamAggregates = {};
    profile.Names.BuiltinFunctions = kBuiltinFunctions;
    profile.Names.ComparisonOperators = kComparisonOperators;
    // Links the enumeration to real version numbers, since the enumerators themselves are 0 and 1:
    // svMSJET3 becomes 3 and svMSJET4 becomes 4. A new enumerator needs its own row in kVersions.
    profile.Versions.Rows = kVersions;
    profile.Versions.FallbackSetting = V::svMSJET4;
    // Stores the probe function for later use; nothing is called while the profile is being built.
    profile.Catalog.Probe = ProbeMSAccessServer;
    return profile;
}

// constinit makes the compiler reject any change that would need run-time initialization, so the
// profile is ready even for code that runs during static initialization.
constinit const TqvServerProfile kProfile = MakeProfile();

} // namespace qvMSAccessProfileTables

const TqvServerProfile& qvMSAccessProfile() {
    return qvMSAccessProfileTables::kProfile;
}
