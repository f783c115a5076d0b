/*
 * Gathers the facts about Informix, namely its features, function names, version rows and catalog
 * routines, into one constant record. MakeProfile fills the record at compile time from the tables
 * above it, and qvInformixProfile hands out a reference to that single instance. The record can
 * refer to the tables because they too last for the whole program.
 */
#include "dialects/informix/informix_profile.h"

#include "core/metadata/catalog/catalog_informix.h"
#include "dialects/informix/informix_syntax_provider.h"

namespace qvInformixProfileTables {

using V = TqvInformixVersions;

constexpr TqvNameRun kPrefixedAggregates[] = {
    {"Avg, Count, Max, Min, Sum, Range, StdEv, Variance"}};

// The adjacent literals join into one text, so every piece but the last must end with a comma and
// a space; otherwise the last name of one line would merge with the first of the next.
constexpr TqvNameRun kBuiltinFunctions[] = {
    {"Abs, Ceil, Floor, Greatest, Least, Mod, Pow, Power, Root, Round, Trunc, SqRt, "
     "Ifx_Bit_LeftShift, Ifx_Bit_RightShift, Cardinality, DBInfo, Encrypt_AES, Encrypt_TDES, "
     "Decrypt_Char, Decrypt_Binary, GetHint, Exp, Ln, LogN, Log10, Hex, Len, Length, Char_Length, "
     "Character_Length, Octet_Length, SecLabel_To_Char, SecLabel_By_Comp, SecLabel_By_Name, Sign, "
     "FileToBlob, FileToClob, LoToFile, LoCopy, Add_Months, Date, Day, Month, Quarter, WeekDay, "
     "Year, Months_Between, Last_Day, Next_Day, Extend, MDY, To_Char, To_Date, To_Number, Cos, "
     "CosH, Sin, SinH, Tan, TanH, ACos, ACosH, ASin, ASinH, ATan, ATanH, ATan2, Degrees, "
     "Radians, Concat, ASCII, Trim, LTrim, RTrim, Space, Reverse, Replace, LPad, RPad, Chr, "
     "Upper, Lower, InitCap, CharIndex, InStr, Left, Right, SubStr, SubStrB, SubString, "
     "SubString_Index, Format_Units, Ifx_Allow_NewLine"}};

// Derived tables, also in sub-queries, from the DS11 generation on.
constexpr TqvVersionRange kDerivedTables = qvFromVersion(V::svInformixDS11);

// The settings and the major versions the server reports; detection maps what no row has
// itself (below 8 the oldest, above 11 the newest).
constexpr TqvVersionRow kVersions[] = {
    {V::svInformixDS8, 8}, {V::svInformixDS9, 9}, {V::svInformixDS10, 10}, {V::svInformixDS11, 11}};

// The default schemas are every owner of the current database.
bool GetInformixDefaultSchemas(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                               TSQLIdentifiersCollection* ASchemas) {
    // This wrapper exists because ListInformixSchemas takes one argument more than the
    // DefaultSchemas entry of the catalog passes.
    return ListInformixSchemas(ASQLContext, AConnection, ASchemas, nullptr);
}

constexpr TqvServerProfile MakeProfile() {
    TqvServerProfile profile;
    profile.Name = u"Informix";
    profile.IdentCase = icsNonSensitive;
    // The two derived-table features carry a version range and so are off for svInformixDS10 and
    // on for svInformixDS11. The limit features name no range.
    profile.Features = {{TqvServerFeature::DerivedTables, kDerivedTables},
                        {TqvServerFeature::SubQueryDerivedTables, kDerivedTables},
                        {TqvServerFeature::LimitOffset},
                        {TqvServerFeature::LimitCount}};
    profile.Names.PrefixedOneParamAggregates = kPrefixedAggregates;
    profile.Names.BuiltinFunctions = kBuiltinFunctions;
    profile.Versions.Rows = kVersions;
    // The same setting a new syntax provider starts with.
    profile.Versions.FallbackSetting = V::svInformixDS11;
    profile.Catalog.Probe = ProbeInformixServer;
    profile.Catalog.DefaultDatabase = GetInformixDefaultDatabase;
    profile.Catalog.DefaultSchemas = GetInformixDefaultSchemas;
    profile.Catalog.ListDatabases = ListInformixDatabases;
    profile.Catalog.ListSchemas = ListInformixSchemas;
    profile.Catalog.LoadObjects = LoadInformixObjects;
    profile.Catalog.LoadRelations = LoadInformixRelations;
    return profile;
}

// With constinit the record is complete before any dynamic initialisation runs, so static objects
// elsewhere can read it whatever their order.
constinit const TqvServerProfile kProfile = MakeProfile();

} // namespace qvInformixProfileTables

const TqvServerProfile& qvInformixProfile() {
    return qvInformixProfileTables::kProfile;
}
