/*
 * Describes PostgreSQL to the rest of the program as one constant: its function and operator
 * names, its identifier case rule, its features and the functions that read its catalog.
 * MakeProfile gathers the name tables and function addresses into a profile while the program is
 * compiled, and kProfile holds the result. Callers reach it through qvPostgreSQLProfile and share
 * that single read-only object. A change to a table or a field therefore shows wherever the
 * profile is used.
 */
#include "dialects/postgresql/postgresql_profile.h"

#include "core/metadata/catalog/catalog_postgresql.h"

namespace qvPostgreSQLProfileTables {

// One string holds many names, separated by commas. The compiler joins neighbouring literals with
// nothing in between, so each piece but the last must end with a comma and a space: "Count, "
// followed by "Every" gives two names, while "Count" followed by "Every" would give the single
// name CountEvery.
constexpr TqvNameRun kPrefixedAggregates[] = {{"Avg, Bit_And, Bit_Or, Bool_And, Bool_Or, Count, "
                                               "Every, Max, Min, StdDev, Sum, Variance"}};
// Aggregates that take two arguments, such as String_Agg(value, delimiter). They are listed again
// among the built-in functions, sometimes in another spelling: Regr_R2 here is Regr_r2 there, so
// the two lists agree only when case is ignored.
constexpr TqvNameRun kMultiParamAggregates[] = {
    {"Corr, Covar_Pop, Covar_Samp, Regr_AvgX, Regr_AvgY, Regr_Count, Regr_Intercept, Regr_R2, "
     "Regr_Slope, Regr_SXX, Regr_SXY, Regr_SYY, String_Agg"}};

// In the spelling the query builder writes them.
constexpr TqvNameRun kBuiltinFunctions[] = {
    {"Abbrev, Abs, Acos, Age, Area, Array_Agg, Array_Append, Array_Cat, Array_Dims, Array_Fill, "
     "Array_Length, Array_Lower, Array_NDims, Array_Prepend, Array_To_String, Array_Upper, Ascii, "
     "ASin, ATan, ATan2, Avg, Bit_And, Bit_Length, Bit_Or, Bool_And, Bool_Or, Box, Broadcast, "
     "BTrim, CbRt, Ceil, Ceiling, Center, Char_Length, Chr, Circle, Clock_Timestamp, Coalesce, "
     "Col_Description, Concat, Concat_Ws, Convert, Convert_From, Convert_To, Corr, Cos, Cot, "
     "Count, Covar_Pop, Covar_Samp, Cume_Dist, Current_Database, Current_Query, Current_Schema, "
     "Current_Schemas, Current_Setting, CurrVal, Cursor_To_Xml, Cursor_To_XmlSchema, "
     "Database_To_Xml, Database_To_Xml_And_XmlSchema, Database_To_XmlSchema, Date_Part, "
     "Date_Trunc, Decode, Degrees, Dense_Rank, Diameter, Div, Encode, Enum_First, Enum_Last, "
     "Enum_Range, Every, Exp, Extract, Family, First_Value, Floor, Format, Format_Type, "
     "Generate_Series, Generate_Subscripts, Get_Bit, Get_Byte, Get_Current_Ts_Config, Greatest, "
     "Has_Any_Column_Privilege, Has_Column_Privilege, Has_Database_Privilege, "
     "Has_Foreign_Data_Wrapper_Privilege, Has_Function_Privilege, Has_Language_Privilege, "
     "Has_Schema_Privilege, Has_Sequence_Privilege, Has_Server_Privilege, Has_Table_Privilege, "
     "Has_Tablespace_Privilege, Height, Host, Hostmask, Inet_Client_Addr, Inet_Client_Port, "
     "Inet_Server_Addr, Inet_Server_Port, InitCap, IsClosed, IsFinite, IsOpen, Justify_Days, "
     "Justify_Hours, Justify_Interval, Lag, LastVal, Last_value, Lead, Least, Left, Length, Ln, "
     "Log, Lower, LPad, LSeg, LTrim, MaskLen, Max, md5, Min, Mod, NetMask, Network, NextVal, Now, "
     "NPoints, Nth_Value, NTile, NullIf, NumNode, Obj_Description, Octet_Length, Overlay, Path, "
     "PClose, Percent_Rank, pg_Advisory_Lock, pg_Advisory_Lock_Shared, pg_Advisory_Unlock, "
     "pg_Advisory_Unlock_All, pg_Advisory_Unlock_Shared, pg_Advisory_xact_Lock, "
     "pg_Advisory_xact_Lock_Shared, pg_Backend_Pid, pg_Cancel_Backend, pg_Client_Encoding, "
     "pg_Collation_Is_Visible, pg_Column_Size, pg_Conf_Load_Time, pg_Conversion_Is_Visible, "
     "pg_Create_Restore_Point, pg_Current_xlog_Insert_Location, pg_Current_xlog_Location, "
     "pg_Database_Size, pg_Describe_Object, pg_Function_Is_Visible, pg_Get_ConstraintDef, "
     "pg_Get_Expr, pg_Get_Function_Arguments, pg_Get_FunctionDef, "
     "pg_Get_Function_Identity_Arguments, pg_Get_Function_Result, pg_Get_IndexDef, "
     "pg_Get_Keywords, pg_Get_RuleDef, pg_Get_Serial_Sequence, pg_Get_TriggerDef, pg_Get_UserById, "
     "pg_Get_ViewDef, pg_Has_Role, pg_Indexes_Size, pg_Is_In_Recovery, pg_Is_Other_Temp_Schema, "
     "pg_Is_xlog_Teplay_Paused, pg_Last_xact_Replay_Timestamp, pg_Last_xlog_Receive_Location, "
     "pg_Last_xlog_Replay_Location, pg_Listening_Channels, pg_Ls_Dir, pg_My_Temp_Schema, "
     "pg_OpClass_Is_Visible, pg_Operator_Is_Visible, pg_Options_To_Table, "
     "pg_Postmaster_Start_Time, pg_Read_Binary_File, pg_Read_File, pg_Relation_FileNode, "
     "pg_Relation_FilePath, pg_Relation_Size, pg_Reload_Conf, pg_Rotate_Logfile, pg_Size_Pretty, "
     "pg_Sleep, pg_Start_Backup, pg_Stat_File, pg_Stop_Backup, pg_Switch_xlog, "
     "pg_Table_Is_Visible, pg_Table_Size, pg_Tablespace_Databases, pg_Tablespace_Size, "
     "pg_Terminate_Backend, pg_Total_Relation_Size, pg_Try_Advisory_Lock, "
     "pg_Try_Advisory_Lock_Shared, pg_Try_Advisory_xact_Lock, pg_Try_Advisory_xact_Lock_Shared, "
     "pg_Ts_Config_Is_Visible, pg_Ts_Dict_Is_Visible, pg_Ts_Parser_Is_Visible, "
     "pg_Ts_Template_Is_Visible, pg_Type_Is_Visible, pg_TypeOf, pg_xlogFile_Name, "
     "pg_xlogFile_Name_Offset, pg_xlog_Replay_Pause, pg_xlog_Replay_Resume, Pi, PlainTo_TsQuery, "
     "Point, Polygon, POpen, Position, Power, Query_To_Xml, Query_To_Xml_And_XmlSchema, "
     "Query_To_XmlSchema, QueryTree, Quote_Ident, Quote_Literal, Quote_Nullable, Radians, Radius, "
     "Random, Rank, Regexp_Matches, Regexp_Replace, Regexp_Split_To_Array, Regexp_Split_To_Table, "
     "Regr_AvgX, Regr_AvgY, Regr_Count, Regr_Intercept, Regr_r2, Regr_Slope, Regr_sxx, Regr_sxy, "
     "Regr_syy, Repeat, Replace, Reverse, Right, Round, Row_Number, RPad, RTrim, Schema_To_Xml, "
     "Schema_To_Xml_And_XmlSchema, Schema_To_XmlSchema, Set_Bit, Set_Byte, Set_Config, "
     "Set_MaskLen, SetSeed, SetVal, SetWeight, ShObj_Description, Sign, Sin, Split_Part, SqRt, "
     "Statement_Timestamp, StdDev, StdDev_Pop, StdDev_Samp, String_Agg, String_To_Array, Strip, "
     "StrPos, Substr, Substring, Sum, Table_To_Xml, Table_To_Xml_and_XmlSchema, "
     "Table_To_XmlSchema, Tan, Text, TimeOfDay, To_Ascii, To_Char, To_Date, To_Hex, To_Number, "
     "To_Timestamp, To_TsQuery, To_TsVector, Transaction_Timestamp, Translate, Trim, Trunc, "
     "Ts_Debug, Ts_HeadLine, Ts_Lexize, Ts_Parse, Ts_Rank, Ts_Rank_Cd, Ts_Rewrite, Ts_Stat, "
     "Ts_Token_Type, TsVector_Update_Trigger, TsVector_Update_Trigger_Column, txid_Current, "
     "txid_Current_Snapshot, txid_Snapshot_XIp, txid_Snapshot_XMax, txid_Snapshot_XMin, "
     "txid_Visible_In_Snapshot, UnNest, Upper, Variance, Var_pop, Var_samp, Version, Width, "
     "Width_Bucket, World, XmlAgg, XmlComment, XmlConcat, XmlElement, XmlExists, XmlForest, "
     "Xml_Is_Well_Formed, Xml_Is_Well_Formed_Content, Xml_Is_Well_Formed_Document, XmlPi, XmlRoot, "
     "XPath, XPath_Exists"}};

// The provider adds the operators of its ComparisonOperators setting.
constexpr TqvNameRun kComparisonOperators[] = {
    {"=, >, <, >=, <=, <>, !=, ~~, ~~*, !~~, !~~*, ~, ~*, !~, !~*"}};
// The comma alone separates entries, and a space belongs to the name: "Union All" is one operator
// of two words, which makes six entries in all.
constexpr TqvNameRun kUnionOperators[] = {
    {"Union, Union All, Except, Except All, Intersect, Intersect All"}};

// Must stay computable at compile time, because kProfile is declared constinit. A step that needs
// the running program, such as reading a setting, would stop the build.
constexpr TqvServerProfile MakeProfile() {
    // Fields that are not assigned below keep the defaults of TqvServerProfile.
    TqvServerProfile profile;
    profile.Name = u"PostgreSQL";
    // PostgreSQL folds unquoted names to lower case and then compares exactly: MyTable and MYTABLE
    // both mean mytable, while "MyTable" in quotes is a different name.
    profile.IdentCase = icsSensitiveLowerCase;
    // An entry with only a feature leaves the rest of the entry at its default.
    // CrossDatabaseQueries is given kqvNever because a PostgreSQL query can't name tables of
    // another database on the server.
    profile.Features = {{TqvServerFeature::UniversalExpressions},
                        {TqvServerFeature::CTE},
                        {TqvServerFeature::NullOrdering},
                        {TqvServerFeature::SubQueryCTE},
                        {TqvServerFeature::CrossDatabaseQueries, kqvNever},
                        {TqvServerFeature::AsKeywordInExpressionAliasMandatory},
                        {TqvServerFeature::LimitOffset},
                        {TqvServerFeature::LimitCount}};
    // The name tables all have the same type, an array of one run, so the compiler would not
    // notice two of them being swapped. Check the field against the table when editing these
    // lines.
    profile.Names.PrefixedOneParamAggregates = kPrefixedAggregates;
    profile.Names.MultiParamAggregates = kMultiParamAggregates;
    profile.Names.BuiltinFunctions = kBuiltinFunctions;
    profile.Names.UnionOperators = kUnionOperators;
    // Besides the usual signs the table holds ~~ and ~~*, the operator forms of LIKE and ILIKE,
    // and the regular expression matches ~ and ~*. The forms with a leading ! are their negations.
    profile.Names.ComparisonOperators = kComparisonOperators;
    // The catalog entries store the addresses of functions and call none of them, so building the
    // profile does not contact a server. Such addresses are known to the compiler and linker,
    // which lets the profile remain a compile-time constant.
    profile.Catalog.Probe = ProbePostgreSQLServer;
    profile.Catalog.DefaultDatabase = GetPostgreSQLDefaultDatabase;
    profile.Catalog.DefaultSchemas = GetPostgreSQLDefaultSchemas;
    // The functions from here on go from the outside in: databases, then schemas, then the objects
    // and the relations between them. The order of the assignments itself has no effect.
    profile.Catalog.ListDatabases = ListPostgreSQLDatabases;
    profile.Catalog.ListSchemas = ListPostgreSQLSchemas;
    profile.Catalog.LoadObjects = LoadPostgreSQLObjects;
    profile.Catalog.LoadRelations = LoadPostgreSQLRelations;
    return profile;
}

// constinit makes the compiler refuse any initialisation at run time, so the profile is complete
// before the constructors of other global objects run and may be used from them. It does not make
// the object read-only, which is why const stands beside it.
constinit const TqvServerProfile kProfile = MakeProfile();

} // namespace qvPostgreSQLProfileTables

// Returns the same object on each call. It lasts as long as the program, so callers may keep the
// reference and have nothing to free.
const TqvServerProfile& qvPostgreSQLProfile() {
    return qvPostgreSQLProfileTables::kProfile;
}
