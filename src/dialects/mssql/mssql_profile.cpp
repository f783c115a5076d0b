/*
 * Describes SQL Server to the shared provider code as one constant profile: its name lists, its
 * features with their version ranges, the mapping of reported versions to settings, and the
 * functions that read its catalog. MakeProfile assembles the tables at compile time into a single
 * object, and qvMSSQLProfile hands out a reference to it. Supporting a new server version or
 * function name mostly means editing a table here, not adding logic.
 */
#include "dialects/mssql/mssql_profile.h"

#include "core/metadata/catalog/catalog_mssql.h"
#include "dialects/mssql/mssql_syntax_provider.h"

namespace qvMSSQLProfileTables {

using V = TqvMSSQLServerVersions;

// From SQL Server 2005 on: OFFSET row limits, EXCEPT and INTERSECT. The setting that
// asks for detection counts as none of them.
constexpr TqvVersionRange kFrom2005 = qvFromVersion(V::svMSSQL2005);

// Count and Count_Big appear here and in the next list because T-SQL accepts both Count(*) and
// Count(x).
constexpr TqvNameRun kStarAggregates[] = {{"Count, Count_Big"}};
constexpr TqvNameRun kPrefixedAggregates[] = {
    {"Avg, Count, Count_Big, Checksum_Agg, Max, Min, Sum, StDev, StDevP, Var, VarP"}};

// The names form one string, joined by the compiler from adjacent literals. Each line but the last
// must therefore end in a comma and a space: without them after GetDate, the list would hold
// GetDateGetUTCDate and neither function would be found.
constexpr TqvNameRun kBuiltinFunctions[] = {
    {"Rank, Dense_Rank, NTile, Row_Number, DateAdd, DateDiff, DateName, DatePart, Day, GetDate, "
     "GetUTCDate, Month, Year, Abs, Degrees, Rand, ACos, Exp, Round, ASin, Floor, Sign, ATan, Log, "
     "Sin, ATn2, Log10, SqRt, Ceiling, Pi, Square, Cos, Power, Tan, Cot, Radians, Col_Length, "
     "FullTextCatalogProperty, Col_Name, FullTextServiceProperty, ColumnProperty, Index_Col, "
     "DatabaseProperty, IndexKey_Property, DatabasePropertyEx, IndexProperty, Db_Id, Object_Id, "
     "Db_Name, Object_Name, File_Id, ObjectProperty, File_IdEx, ObjectPropertyEx, File_Name, "
     "SQL_Variant_Property, FileGroup_Id, Type_Id, FileGroup_Name, Type_Name, FileGroupProperty, "
     "TypeProperty, FileProperty, Has_Perms_By_Name, Is_Member, Is_SrvRoleMember, Permissions, "
     "Schema_Id, Schema_Name, SUser_Id, SUser_SId, SUser_SName, SUser_Name, User_Id, User_Name, "
     "ASCII, NChar, SoundEx, Char, PatIndex, Space, CharIndex, QuoteName, Str, Difference, "
     "Replace, Stuff, Left, Replicate, SubString, Len, Reverse, Unicode, Lower, Right, Upper, "
     "LTrim, RTrim, App_Name, Cast, Convert, Coalesce, CollationProperty, Columns_Updated, "
     "DataLength, Error_Line, Error_Message, Error_Number, Error_Procedure, Error_Severity, "
     "Error_State, FormatMessage, GetANSINull, Host_Id, Host_Name, Ident_Current, IdntT_Incr, "
     "Ident_Seed, Identity, IsDate, IsNull, IsNumeric, NewId, NullIf, ParseName, RowCount_Big, "
     "Scope_Identity, ServerProperty, sessionProperty, Stats_Date, Update, XAct_State, TextValid, "
     "TextPtr, Parse, Try_Convert, Try_Parse, DateFromParts, Datetime2FromParts, "
     "DatetimeFromParts, DatetomeOffsetFromParts, EOMonth, SmallDatetimeFromParts, TimeFromParts, "
     "Choose, IIF, Concat, Format, Cume_Dist, Lead, First_Value, Percentile_Cont, Lag, "
     "Percentile_Disc, Last_Value, Percent_Rank"}};

constexpr TqvNameRun kComparisonOperators[] = {{"=, <, <=, >, >=, <>, !=, !>, !<"}};
// There are two runs because a version range belongs to a whole run: with the setting for SQL
// Server 2000, only Union and Union All remain.
constexpr TqvNameRun kUnionOperators[] = {{"Union, Union All"}, {"Except, Intersect", kFrom2005}};

// The settings and the major versions the server reports (7 to 15); any other number
// counts as SQL Server 2017, whose number the parser compares while the version is to be
// detected.
constexpr TqvVersionRow kVersions[] = {
    {V::svMSSQL7, 7},     {V::svMSSQL2000, 8},  {V::svMSSQL2005, 9},
    {V::svMSSQL2008, 10}, {V::svMSSQL2012, 11}, {V::svMSSQL2014, 12},
    {V::svMSSQL2016, 13}, {V::svMSSQL2017, 14}, {V::svMSSQL2019, 15},
};

// Must stay constexpr, and so must whatever it assigns, because kProfile is initialised from it at
// compile time.
constexpr TqvServerProfile MakeProfile() {
    TqvServerProfile profile;
    profile.Name = u"MS SQL Server";
    profile.IdentCase = icsNonSensitive;
    profile.QuoteBegin = u"[";
    profile.QuoteEnd = u"]";
    // A feature without a range is not tied to a version. The old Transact-SQL joins are bounded
    // at both ends, row offsets only from below. InnerKeywordInLinksMandatory is switched off with
    // kqvNever, as T-SQL reads a bare Join as an inner join.
    profile.Features = {{TqvServerFeature::TransactSQLJoins, {V::svMSSQL7, V::svMSSQL2005}},
                        {TqvServerFeature::Procedures},
                        {TqvServerFeature::CTE},
                        {TqvServerFeature::InnerKeywordInLinksMandatory, kqvNever},
                        {TqvServerFeature::LimitOffset, kFrom2005},
                        {TqvServerFeature::LimitCount}};
    profile.Names.StarAggregates = kStarAggregates;
    profile.Names.PrefixedOneParamAggregates = kPrefixedAggregates;
    profile.Names.BuiltinFunctions = kBuiltinFunctions;
    profile.Names.UnionOperators = kUnionOperators;
    profile.Names.ComparisonOperators = kComparisonOperators;
    profile.Versions.Rows = kVersions;
    // Used when the reported major version has no row in kVersions: 9 finds svMSSQL2005, while 16
    // finds no row and becomes svMSSQL2017, not the newest setting listed.
    profile.Versions.FallbackSetting = V::svMSSQL2017;
    profile.Versions.ReadMajor = GetMSSQLMajorVersion;
    // The catalog entries are functions stored here, not called; their addresses are constants, so
    // the profile can still be built at compile time.
    profile.Catalog.Probe = ProbeMSSQLServer;
    profile.Catalog.DefaultDatabase = GetMSSQLDefaultDatabase;
    profile.Catalog.DefaultSchemas = GetMSSQLDefaultSchemas;
    profile.Catalog.ListSchemas = ListMSSQLSchemas;
    profile.Catalog.LoadObjects = LoadMSSQLObjects;
    profile.Catalog.LoadRelations = LoadMSSQLRelations;
    return profile;
}

// With constinit the build fails if the initialiser ever needs to run at start-up. The profile is
// thus ready before any dynamic initialisation, and code in other files can use it without regard
// to initialisation order.
constinit const TqvServerProfile kProfile = MakeProfile();

} // namespace qvMSSQLProfileTables

const TqvServerProfile& qvMSSQLProfile() {
    // The object has static storage, so the reference stays valid for the whole run and callers
    // can keep it without copying.
    return qvMSSQLProfileTables::kProfile;
}
