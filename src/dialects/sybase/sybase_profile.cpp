/*
 * Describes both Sybase families, Anywhere (ASA) and ASE, in one constant server profile. The
 * tables list names as comma-separated text, and an entry may carry a version range that limits it
 * to one family. MakeProfile gathers the tables, the features and the catalog functions at compile
 * time, and qvSybaseProfile hands out the single result. The syntax provider loads that profile
 * and also takes the grammar's version numbers from it.
 */
#include "dialects/sybase/sybase_profile.h"

#include "core/metadata/catalog/catalog_sybase.h"
#include "dialects/sybase/sybase_syntax_provider.h"

namespace qvSybaseProfileTables {

using V = TqvSybaseServerVersions;

// Sybase Anywhere alone: common table expressions, EXCEPT and INTERSECT.
constexpr TqvVersionRange kAnywhereOnly{V::svSybaseASA, V::svSybaseASE};

// Count is also in kPrefixedAggregates, since it takes either a star or a parameter with a prefix.
constexpr TqvNameRun kStarAggregates[] = {{"Count, Count_Big"}};
constexpr TqvNameRun kOneParamAggregates[] = {
    {"StdDev, StdDev_Pop, StdDev_Samp, Var_Pop, Var_Samp, Variance"}};
// The aggregates that accept Distinct or All before their parameter, as in Count(Distinct a).
constexpr TqvNameRun kPrefixedAggregates[] = {{"Avg, Count, List, Max, Min, Sum"}};

constexpr TqvNameRun kBuiltinFunctions[] = {
    {"Rank, Dense_Rank, Percent_Rank, NTile, Row_Number, Cast, Convert, HexToInt, IntToHex, "
     "IsDate, IsNumeric, Date, DateAdd, DateDiff, DateFormat, DateName, DatePart, DateTime, Day, "
     "DayName, Days, DoW, GetDate, Hour, Hours, Minute, Minutes, Month, MonthName, Months, Now, "
     "Quarter, Second, Seconds, Today, Weeks, Year, Years, YMD, ArgN, Coalesce, Compress, "
     "Conflict, Decompress, Decrypt, Encrypt, ErrorMsg, Estimate, Estimate_Source, "
     "Expirience_Estimate, Explanation, ExprType, Get_Identity, Graphical_Plan, Graphical_ULPlan, "
     "Greather, Hash, Identity, IfNull, Index_Estimate, IsNull, Lesser, Long_ULPlan, NewId, "
     "NullIf, Number, Plan, ReWrite, Short_ULPlan, SQLDialect, TraceBack, TransactSQL, VarExists, "
     "WatcomSQL, Abs, ACos, ASin, ATan, ATn2, Ceiling, Cos, Cot, Degrees, Exp, Floor, Log, Log10, "
     "Mod, Pi, Power, Radians, Rand, Remainder, Round, Sign, Sin, SqRt, Tan, Truncate, TruncNum, "
     "HTML_Decode, HTML_Encode, HTTP_Decode, HTTP_Encode, HTTP_Variable, Next_HTTP_Header, "
     "Next_HTTP_Variable, ASCII, Base64_Decode, Base64_Encode, Byte_Length, Byte_Substr, Char, "
     "CharIndex, Char_Length, Compare, CSConvert, Difference, InsertStr, LCase, Left, Length, "
     "Locate, Lower, LTrim, OpenXML, PatIndex, Repeat, Replace, Replicate, Right, RTrim, Similar, "
     "SortKey, SoundEx, Space, Str, String, StrToUUID, Stuff, SubString, Trim, UCase, Upper, "
     "UUIDToStr, XMLAgg, XMLConcat, XMLElement, XMLForest, XMLGen, Connection_Property, "
     "DataLength, Db_Id, Db_Name, Db_Extended_Property, Db_Property, Event_Condition, "
     "Event_Condition_Name, Event_Parameter, Next_Connection, Next_Database, Property, "
     "Property_Description, Property_Name, Property_Number, Col_Length, Col_Name, "
     "CurUnreservedPgs, Data_Pgs, Host_Id, Host_Name, Index_Col, Lct_Admin, Object_Id, "
     "Object_Name, Proc_Role, Reserved_Pgs, RowCnt, Show_Role, SUser_Id, SUser_Name, TSEqual, "
     "Used_Pgs, User_Id, User_Name, Valid_Name, Valid_User, TextPtr"}};

constexpr TqvNameRun kComparisonOperators[] = {{"=, <, <=, >, >=, <>, !=, !>, !<"}};
// The first run has no range and holds for both families; the second adds Except and Intersect for
// Anywhere.
constexpr TqvNameRun kUnionOperators[] = {{"Union, Union All"},
                                          {"Except, Intersect", kAnywhereOnly}};

// The version each family hands the grammar's gates; a family is detected by name, not by
// a number the server reports.
constexpr TqvVersionRow kVersions[] = {{V::svSybaseASA, 100}, {V::svSybaseASE, 0}};

// Has to remain usable at compile time, because kProfile is constinit: a run-time call in here
// would stop the build.
constexpr TqvServerProfile MakeProfile() {
    TqvServerProfile profile;
    profile.Name = u"Sybase ASA/ASE";
    // The value for the profile as a whole; the syntax provider's GetIdentCaseSens answers
    // differently for ASE.
    profile.IdentCase = icsNonSensitive;
    // Names are quoted as [name], one of the two quoted forms the scanner reads; the other is
    // "name".
    profile.QuoteBegin = u"[";
    profile.QuoteEnd = u"]";
    // Common table expressions are the one feature here bound to a family; the other three have no
    // range.
    profile.Features = {{TqvServerFeature::TransactSQLJoins},
                        {TqvServerFeature::Procedures},
                        {TqvServerFeature::CTE, kAnywhereOnly},
                        {TqvServerFeature::LimitCount}};
    profile.Names.StarAggregates = kStarAggregates;
    profile.Names.OneParamAggregates = kOneParamAggregates;
    profile.Names.PrefixedOneParamAggregates = kPrefixedAggregates;
    profile.Names.BuiltinFunctions = kBuiltinFunctions;
    profile.Names.UnionOperators = kUnionOperators;
    profile.Names.ComparisonOperators = kComparisonOperators;
    profile.Versions.Rows = kVersions;
    // Anywhere is the fallback, so the richer syntax, with common table expressions, applies
    // there.
    profile.Versions.FallbackSetting = V::svSybaseASA;
    // These functions from the Sybase catalog header do the work that needs a live connection; the
    // profile itself opens none.
    profile.Catalog.Probe = ProbeSybaseServer;
    profile.Catalog.DefaultDatabase = GetSybaseDefaultDatabase;
    profile.Catalog.ListDatabases = ListSybaseDatabases;
    profile.Catalog.ListSchemas = ListSybaseSchemas;
    return profile;
}

// Initialised before any run-time initialisation starts, so code that runs during startup already
// finds the profile complete.
constinit const TqvServerProfile kProfile = MakeProfile();

} // namespace qvSybaseProfileTables

const TqvServerProfile& qvSybaseProfile() {
    return qvSybaseProfileTables::kProfile;
}
