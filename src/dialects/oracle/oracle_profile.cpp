/*
 * Describes the Oracle server to the rest of the program as one constant profile: its features,
 * known names, versions and catalog functions. The name tables come first, and MakeProfile ties
 * them to the settings and to the functions that read the server's catalog. Many entries carry a
 * version range, so a single profile serves all the listed Oracle versions. The result is built at
 * compile time and handed out by reference, so callers share one read-only object.
 */
#include "dialects/oracle/oracle_profile.h"

#include "core/metadata/catalog/catalog_oracle.h"
#include "dialects/oracle/oracle_syntax_provider.h"

namespace qvOracleProfileTables {

using V = TqvOracleSyntaxProvider;

// From Oracle 9 on: ANSI joins, CROSS JOIN, table functions and WITH.
constexpr TqvVersionRange kFromOracle9 = qvFromVersion(V::svOracle9);

// Each row is a comma-separated run of names under one version range, so names that arrived in
// different versions need rows of their own. Median and Stats_Mode share the range that starts at
// Oracle 10.
constexpr TqvNameRun kOneParamAggregates[] = {
    {"Grouping"},
    {"Grouping_Id", kFromOracle9},
    {"Median, Stats_Mode", qvFromVersion(V::svOracle10)},
    {"StdDev_Pop, StdDev_Samp"},
    {"Sys_XmlAgg", qvFromVersion(V::svOracle11)},
    {"Var_Pop, Var_Samp"},
    {"XmlAgg", qvFromVersion(V::svOracle11)},
};

// Oracle accepts Distinct before the argument of these aggregates, as in Count(Distinct x), which
// it does not for those in the table above.
constexpr TqvNameRun kPrefixedAggregates[] = {
    {"Avg"},
    {"Collect", qvFromVersion(V::svOracle10)},
    {"Count, Max, Min, StdDev, Sum, Variance"},
};

// All the names form one run without a version range. The adjacent literals are joined into one
// string, so each piece but the last must end with ", ". Without it "NanVl" and "Power" would
// merge into "NanVlPower". Collect, Sys_XMLAgg and XMLAgg also stand in the aggregate tables,
// where they do have ranges.
constexpr TqvNameRun kBuiltinFunctions[] = {
    {"Abs, ACos, ASin, ATan, ATan2, BitAnd, Ceil, Cos, CosH, Exp, Floor, Ln, Log, Mod, NanVl, "
     "Power, Remainder, Round, Sign, Sin, SinH, SqRt, Tan, TanH, Trunc, Width_Bucket, Chr, Concat, "
     "InitCap, Lower, LPad, LTrim, NLS_InitCap, NLS_Lower, NLSSort, NLS_Upper, RegExp_Replace, "
     "RegExp_SubStr, Replace, RPad, RTrim, SoundEx, SubStr, Translate, Treat, Trim, Upper, "
     "RegExp_Like, NLS_Charset_Decl_Len, NLS_Charset_Id, NLS_Charset_Name, ASCII, Instr, Length, "
     "RegExp_Instr, Add_Months, Current_Timestamp, DbTimeZone, Extract, From_TZ, Last_Day, "
     "LocalTimestamp, Months_Between, New_Time, Next_Day, NumToDSInterval, NumToYMInterval, "
     "SessionTimeZone, Sys_Extract_UTC, SysDate, SysTimestamp, To_Char, To_Timestamp, "
     "To_Timestamp_TZ, To_DSInterval, To_YMInterval, TZ_Offset, Greatest, Least, ASCIIStr, "
     "Bin_To_Num, Cast, CharToRowId, Compose, Convert, Decompose, HexToRaw, RawToHex, RawToNHex, "
     "RowIdToChar, RowIdToNChar, SCN_To_Timestamp, Timestamp_To_SCN, To_Binary_Double, "
     "To_Binary_Float, To_CLOB, To_Date, To_LOB, To_Multi_Byte, To_NChar, To_NCLOB, To_Number, "
     "To_Single_Byte, UniStr, BFileName, Empty_BLOB, Empty_CLOB, Cardinality, Collect, "
     "PowerMultiSet, PowerMultiSet_By_Cardinality, SET, Sys_Connect_By_Path, Cluster_Id, "
     "Cluster_Probability, Cluster_Set, Feature_Id, Feature_Set, Feature_Value, Prediction, "
     "Prediction_Bounds, Prediction_Cost, Prediction_Details, Prediction_Probability, "
     "Prediction_Set, AppendChildXML, DeleteXML, Depth, ExistsNode, ExtractValue, InsertChildXML, "
     "InsertXMLBefore, Path, Sys_DbURIGen, Sys_XMLAgg, Sys_XMLGen, UpdateXML, XMLAgg, XMLCast, "
     "XMLCData, XMLColAttVal, XMLComment, XMLConcat, XMLDiff, XMLElement, XMLExists, XMLForest, "
     "XMLParse, XMLPatch, XMLPi, XMLQuery, XMLRoot, XMLSequence, XMLSerialize, XMLTable, "
     "XMLTransform, Decode, Dump, Ora_Hash, VSize, Coalesce, LnNVL, NullIf, NVL, NVL2, "
     "Sys_Context, Sys_GUID, Sys_TypeId, UId, User, UserEnv, Value"}};

constexpr TqvNameRun kComparisonOperators[] = {{"=, <, <=, >, >=, <>, !="}};
// Names are separated by commas, not by spaces, so "Union All" is one operator.
constexpr TqvNameRun kUnionOperators[] = {{"Union, Union All, Intersect, Minus"}};

// The settings and the major versions the server reports; 13 to 17 and unknown numbers
// count as Oracle 18.
constexpr TqvVersionRow kVersions[] = {
    {V::svOracle7, 7},   {V::svOracle8, 8},   {V::svOracle9, 9},   {V::svOracle10, 10},
    {V::svOracle11, 11}, {V::svOracle12, 12}, {V::svOracle18, 18}, {V::svOracle19, 19},
};

// Must stay usable in a constant expression, because kProfile is initialised from it. The profile
// refers to the tables above and to functions by address, and those all last as long as the
// program.
constexpr TqvServerProfile MakeProfile() {
    TqvServerProfile profile;
    profile.Name = u"Oracle";
    // Oracle folds unquoted names to upper case and compares quoted names exactly.
    profile.IdentCase = icsSensitiveUpperCase;
    // A feature with a range holds only for those versions, and kqvNever marks one as absent in
    // every version. WITH is therefore known from Oracle 9 on, while its recursive form is not
    // offered at all.
    profile.Features = {{TqvServerFeature::ANSIJoins, kFromOracle9},
                        {TqvServerFeature::OracleJoins},
                        {TqvServerFeature::CrossJoin, kFromOracle9},
                        {TqvServerFeature::Procedures, kFromOracle9},
                        {TqvServerFeature::Synonyms},
                        {TqvServerFeature::CTE, kFromOracle9},
                        {TqvServerFeature::RecursiveCTE, kqvNever},
                        {TqvServerFeature::NullOrdering},
                        {TqvServerFeature::Databases, kqvNever},
                        {TqvServerFeature::FromClauseMandatory},
                        {TqvServerFeature::LimitOffset},
                        {TqvServerFeature::LimitCount}};
    profile.Names.OneParamAggregates = kOneParamAggregates;
    profile.Names.PrefixedOneParamAggregates = kPrefixedAggregates;
    profile.Names.BuiltinFunctions = kBuiltinFunctions;
    profile.Names.UnionOperators = kUnionOperators;
    profile.Names.ComparisonOperators = kComparisonOperators;
    profile.Versions.Rows = kVersions;
    // Used when the major version has no row in kVersions. A server reporting 21 counts as Oracle
    // 18, not as 19, the highest row.
    profile.Versions.FallbackSetting = V::svOracle18;
    profile.Versions.ReadMajor = GetOracleMajorVersion;
    profile.Catalog.Probe = ProbeOracleServer;
    profile.Catalog.DefaultSchemas = GetOracleDefaultSchemas;
    profile.Catalog.ListSchemas = ListOracleSchemas;
    profile.Catalog.LoadObjects = LoadOracleObjects;
    profile.Catalog.LoadRelations = LoadOracleRelations;
    return profile;
}

// constinit makes the compiler reject any initialiser that needs run time. The profile is thus
// ready before dynamic initialisation starts, and static objects in other files may ask for it.
constinit const TqvServerProfile kProfile = MakeProfile();

} // namespace qvOracleProfileTables

const TqvServerProfile& qvOracleProfile() {
    return qvOracleProfileTables::kProfile;
}
