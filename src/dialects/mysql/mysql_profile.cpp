/*
 * Builds one constant description of the MySQL dialect during compilation and hands it out by
 * reference. The version ranges and name lists come first, MakeProfile gathers them with the quote
 * characters and the catalog routines, and kProfile keeps the result. The provider's constructor
 * passes it to SetServerProfile, and its ServerProfileVersion supplies the number for which the
 * ranges are judged.
 */
#include "dialects/mysql/mysql_profile.h"

#include "core/metadata/catalog/catalog_mysql.h"

namespace qvMySQLProfileTables {

// The versions (the provider's numbers, dialects/mysql/mysql_version.h) from which the
// server offers what the features name.
constexpr TqvVersionRange kUnions = qvFromVersion(40000);
// Starts one step before kDerivedTables: at 40100 a derived table is offered inside a subquery,
// but in the outer query only from 40101.
constexpr TqvVersionRange kSubQueryDerivedTables = qvFromVersion(40100);
constexpr TqvVersionRange kDerivedTables = qvFromVersion(40101);
constexpr TqvVersionRange kViews = qvFromVersion(50010);
// Serves both CTE and SubQueryCTE, as kUnions serves both union features, so a change here moves
// the two together.
constexpr TqvVersionRange kCTE = qvFromVersion(80000);

// Adjacent literals are joined with nothing between them, so a continued line has to end in a
// comma and a space; without them StdDev and StdDev_Pop would become one name.
constexpr TqvNameRun kOneParamAggregates[] = {{"Bit_And, Bit_Or, Bit_XOr, Std, StdDev, "
                                               "StdDev_Pop, StdDev_Samp, Var_Pop, Var_Samp, "
                                               "Variance"}};
// MySQL accepts DISTINCT before the argument of these, unlike the aggregates above, so the two
// lists fill separate fields of the profile.
constexpr TqvNameRun kPrefixedAggregates[] = {{"Avg, Count, Max, Min, Sum, Group_Concat"}};

// In the order and letter case in which they are offered. The MySQL manual writes the
// substring function's short name SUBSTR.
constexpr TqvNameRun kBuiltinFunctions[] = {
    {"If, IfNull, NullIf, ASCII, Bin, Bit_Length, Char_Length, Char, Character_Length, Concat_Ws, "
     "Concat, Conv, ELT, Export_Set, Field, Find_In_Set, Format, Hex, Insert, Instr, LCase, Left, "
     "Length, Load_File, Locate, Lower, LPad, LTrim, Make_Set, Mid, Oct, Octet_Length, Ord, "
     "Position, Quote, Repeat, Replace, Reverse, Right, RPad, RTrim, SoundEx, Space, StrCmp, "
     "SubString_Index, SubString, SubStr, Trim, UCase, UnHex, Upper, AddDate, AddTime, Convert_TZ, "
     "CurDate, Current_Date, Current_Time, Current_TimeStamp, CurTime, Date_Add, Date_Format, "
     "Date_Sub, Date, DateDiff, Day, DayName, DayOfMonth, DayOfWeek, DayOfYear, Extract, "
     "From_Days, From_UnixTime, Get_Format, Hour, Last_Day, LocalTime, LocalTimestamp, MakeDate, "
     "MakeTime, Microsecond, Minute, Month, MonthName, Now, Period_Add, Period_Diff, Quarter, "
     "Sec_To_Time, Second, Str_To_Date, SubDate, SubTime, SysDate, Time_Format, Time_To_Sec, Time, "
     "TimeDiff, Timestamp, TimestampAdd, TimestampDiff, To_Days, Unix_Timestamp, UTC_Date, "
     "UTC_Time, UTC_Timestamp, Week, WeekDay, WeekOfYear, Year, YearWeek, Cast, ExtractValue, "
     "UpdateXML, AES_Decrypt, AES_Encrypt, Benchmark, Bit_Count, Charset, Coercibility, Collation, "
     "Compress, Connection_Id, Current_User, Database, Decode, Default, DES_Decrypt, DES_Encrypt, "
     "Encode, Encrypt, Found_Rows, Get_Lock, INet_AToN, INet_NToA, Is_Free_Lock, Is_Used_Lock, "
     "Last_Insert_Id, Master_Pos_Wait, MD5, Name_Const, Old_Password, Password, Release_Lock, "
     "Row_Count, Schema, Session_User, SHA1, SHA, Sleep, System_User, Uncompress, "
     "Uncompressed_Length, User, UUID, Values, Version, Coalesce, Greatest, Interval, Least"}};

constexpr TqvNameRun kComparisonOperators[] = {{"=, <=>, <, <=, >, >=, <>, !="}};

constexpr TqvServerProfile MakeProfile() {
    TqvServerProfile profile;
    profile.Name = u"MySQL";
    profile.IdentCase = icsNonSensitive;
    // The backquote holds in both quoting modes: both scanners read a backquoted name, while a
    // double-quoted text is a name only to the ANSI scanner.
    profile.QuoteBegin = u"`";
    profile.QuoteEnd = u"`";
    // An entry without a range carries no version limit, and kqvNever rules a feature out at every
    // version. At 50000, for example, unions and derived tables are on, while views (50010) and
    // CTE (80000) are still off.
    profile.Features = {{TqvServerFeature::UniversalExpressions},
                        {TqvServerFeature::LimitOffset},
                        {TqvServerFeature::LimitCount},
                        {TqvServerFeature::Views, kViews},
                        {TqvServerFeature::Unions, kUnions},
                        {TqvServerFeature::BracketsInUnions, kqvNever},
                        {TqvServerFeature::DerivedTables, kDerivedTables},
                        {TqvServerFeature::CTE, kCTE},
                        {TqvServerFeature::SubQueryUnions, kUnions},
                        {TqvServerFeature::SubQueryBracketsInUnions, kqvNever},
                        {TqvServerFeature::SubQueryDerivedTables, kSubQueryDerivedTables},
                        {TqvServerFeature::SubQueryCTE, kCTE},
                        {TqvServerFeature::Schemas, kqvNever},
                        {TqvServerFeature::InnerKeywordInLinksMandatory, kqvNever}};
    profile.Names.OneParamAggregates = kOneParamAggregates;
    profile.Names.PrefixedOneParamAggregates = kPrefixedAggregates;
    profile.Names.BuiltinFunctions = kBuiltinFunctions;
    profile.Names.ComparisonOperators = kComparisonOperators;
    // Only the addresses of the catalog routines are stored, which a constant expression allows;
    // no server is contacted while the profile is built.
    profile.Catalog.Probe = ProbeMySQLServer;
    profile.Catalog.DefaultDatabase = GetMySQLDefaultDatabase;
    profile.Catalog.ListDatabases = ListMySQLDatabases;
    profile.Catalog.LoadObjects = LoadMySQLObjects;
    profile.Catalog.LoadRelations = LoadMySQLRelations;
    return profile;
}

// With constinit the build fails if the profile ever needs run-time work, so it is complete before
// dynamic initialization of static objects begins.
constinit const TqvServerProfile kProfile = MakeProfile();

} // namespace qvMySQLProfileTables

// Every call returns the same static object, which the caller does not own.
const TqvServerProfile& qvMySQLProfile() {
    return qvMySQLProfileTables::kProfile;
}
