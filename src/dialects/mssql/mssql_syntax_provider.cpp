#include "dialects/mssql/mssql_syntax_provider.h"

#include "core/metadata/catalog/catalog_mssql.h"
#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_statement.h"
#include "dialects/mssql/mssql_nodes.h"
#include "dialects/mssql/mssql_parser.h"
#include "dialects/mssql/mssql_scanner.h"
#include "dialects/mssql/mssql_tokens.h"

#include <array>

namespace {

using V = TqvMSSQLServerVersions;

// The parser's major version of each setting, in the enumeration's order.
constexpr std::array<int, 10> kParserVersions = {14, 7, 8, 9, 10, 11, 12, 13, 14, 15};
constexpr int kOldestMajor = 7;
constexpr int kNewestMajor = 15;

// The template of the fields query while limits are appended: no row is wanted.
const QString kFieldsQueryTemplate = QStringLiteral("select top 0 %0:s from %1:s a");

// The names the provider adds to the base's built-in functions, in this order.
constexpr const char* kBuiltinFunctionNames[] = {"Rank",
                                                 "Dense_Rank",
                                                 "NTile",
                                                 "Row_Number",
                                                 "DateAdd",
                                                 "DateDiff",
                                                 "DateName",
                                                 "DatePart",
                                                 "Day",
                                                 "GetDate",
                                                 "GetUTCDate",
                                                 "Month",
                                                 "Year",
                                                 "Abs",
                                                 "Degrees",
                                                 "Rand",
                                                 "ACos",
                                                 "Exp",
                                                 "Round",
                                                 "ASin",
                                                 "Floor",
                                                 "Sign",
                                                 "ATan",
                                                 "Log",
                                                 "Sin",
                                                 "ATn2",
                                                 "Log10",
                                                 "SqRt",
                                                 "Ceiling",
                                                 "Pi",
                                                 "Square",
                                                 "Cos",
                                                 "Power",
                                                 "Tan",
                                                 "Cot",
                                                 "Radians",
                                                 "Col_Length",
                                                 "FullTextCatalogProperty",
                                                 "Col_Name",
                                                 "FullTextServiceProperty",
                                                 "ColumnProperty",
                                                 "Index_Col",
                                                 "DatabaseProperty",
                                                 "IndexKey_Property",
                                                 "DatabasePropertyEx",
                                                 "IndexProperty",
                                                 "Db_Id",
                                                 "Object_Id",
                                                 "Db_Name",
                                                 "Object_Name",
                                                 "File_Id",
                                                 "ObjectProperty",
                                                 "File_IdEx",
                                                 "ObjectPropertyEx",
                                                 "File_Name",
                                                 "SQL_Variant_Property",
                                                 "FileGroup_Id",
                                                 "Type_Id",
                                                 "FileGroup_Name",
                                                 "Type_Name",
                                                 "FileGroupProperty",
                                                 "TypeProperty",
                                                 "FileProperty",
                                                 "Has_Perms_By_Name",
                                                 "Is_Member",
                                                 "Is_SrvRoleMember",
                                                 "Permissions",
                                                 "Schema_Id",
                                                 "Schema_Name",
                                                 "SUser_Id",
                                                 "SUser_SId",
                                                 "SUser_SName",
                                                 "SUser_Name",
                                                 "User_Id",
                                                 "User_Name",
                                                 "ASCII",
                                                 "NChar",
                                                 "SoundEx",
                                                 "Char",
                                                 "PatIndex",
                                                 "Space",
                                                 "CharIndex",
                                                 "QuoteName",
                                                 "Str",
                                                 "Difference",
                                                 "Replace",
                                                 "Stuff",
                                                 "Left",
                                                 "Replicate",
                                                 "SubString",
                                                 "Len",
                                                 "Reverse",
                                                 "Unicode",
                                                 "Lower",
                                                 "Right",
                                                 "Upper",
                                                 "LTrim",
                                                 "RTrim",
                                                 "App_Name",
                                                 "Cast",
                                                 "Convert",
                                                 "Coalesce",
                                                 "CollationProperty",
                                                 "Columns_Updated",
                                                 "DataLength",
                                                 "Error_Line",
                                                 "Error_Message",
                                                 "Error_Number",
                                                 "Error_Procedure",
                                                 "Error_Severity",
                                                 "Error_State",
                                                 "FormatMessage",
                                                 "GetANSINull",
                                                 "Host_Id",
                                                 "Host_Name",
                                                 "Ident_Current",
                                                 "IdntT_Incr",
                                                 "Ident_Seed",
                                                 "Identity",
                                                 "IsDate",
                                                 "IsNull",
                                                 "IsNumeric",
                                                 "NewId",
                                                 "NullIf",
                                                 "ParseName",
                                                 "RowCount_Big",
                                                 "Scope_Identity",
                                                 "ServerProperty",
                                                 "sessionProperty",
                                                 "Stats_Date",
                                                 "Update",
                                                 "XAct_State",
                                                 "TextValid",
                                                 "TextPtr",
                                                 "Parse",
                                                 "Try_Convert",
                                                 "Try_Parse",
                                                 "DateFromParts",
                                                 "Datetime2FromParts",
                                                 "DatetimeFromParts",
                                                 "DatetomeOffsetFromParts",
                                                 "EOMonth",
                                                 "SmallDatetimeFromParts",
                                                 "TimeFromParts",
                                                 "Choose",
                                                 "IIF",
                                                 "Concat",
                                                 "Format",
                                                 "Cume_Dist",
                                                 "Lead",
                                                 "First_Value",
                                                 "Percentile_Cont",
                                                 "Lag",
                                                 "Percentile_Disc",
                                                 "Last_Value",
                                                 "Percent_Rank"};

void FillNames(TSQLQualifiedNamesList* ANames, std::initializer_list<const char*> ATexts) {
    ANames->Clear();
    for (const char* text : ATexts)
        ANames->AddIdentifier(QString::fromLatin1(text), false);
}

} // namespace

int qvMSSQLParserVersion(TqvQBServerVersionMSSQL AVersion) {
    return kParserVersions[std::size_t(AVersion)];
}

TqvQBServerVersionMSSQL qvMSSQLVersionOfMajor(int AMajorVersion) {
    if (AMajorVersion < kOldestMajor || AMajorVersion > kNewestMajor)
        return V::svMSSQL2017;
    return TqvQBServerVersionMSSQL(V::svMSSQL7 + (AMajorVersion - kOldestMajor));
}

TqvMSSQLSyntaxProvider::TqvMSSQLSyntaxProvider(QObject* AOwner)
    : TqvBaseSyntaxProvider(AOwner)
    , fDefaultSchema(QStringLiteral("dbo")) {
    RegisterExtender(TSQLExpressionItem::StaticClassInfo(),
                     TMSSQLExpressionItemExtender::StaticClassInfo());
    RegisterExtender(TSQLSubQuerySelectExpression::StaticClassInfo(),
                     TMSSQLSubQuerySelectExpressionExtender::StaticClassInfo());
    RegisterExtender(TSQLGroupByList::StaticClassInfo(),
                     TMSSQLGroupByListExtender::StaticClassInfo());
    RegisterExtender(TSQLSubSelectStatement::StaticClassInfo(),
                     TMSSQLSubSelectStatementExtender::StaticClassInfo());
    RegisterExtender(TSQLSelectStatement::StaticClassInfo(),
                     TMSSQLSelectStatementExtender::StaticClassInfo());
    RegisterExtender(TSQLFromSource::StaticClassInfo(),
                     TMSSQLFromSourceExtender::StaticClassInfo());
    SetIdentCaseSens(icsNonSensitive);
    SetQueryToLoadFieldsTemplateDefault(kFieldsQueryTemplate);
}

void TqvMSSQLSyntaxProvider::Assign(const TqvPersistent* Source) {
    TqvBaseSyntaxProvider::Assign(Source);
    if (const auto* source = dynamic_cast<const TqvMSSQLSyntaxProvider*>(Source))
        SetServerVersion(source->ServerVersion());
}

// ---- version ----

void TqvMSSQLSyntaxProvider::SetServerVersion(TqvQBServerVersionMSSQL Value) {
    if (Value == fServerVersion)
        return;
    fServerVersion = Value;
    SetDetectServerVersion(Value == V::svMSSQLAuto);
    SendNotifications();
}

void TqvMSSQLSyntaxProvider::SetDetectServerVersion(bool Value) {
    TqvBaseSyntaxProvider::SetDetectServerVersion(Value);
    if (DetectServerVersion())
        SetServerVersion(V::svMSSQLAuto);
    else if (fServerVersion == V::svMSSQLAuto)
        SetServerVersion(V::svMSSQL2008);
}

void TqvMSSQLSyntaxProvider::DoDetectServerVersion(TqvBaseMetadataProvider* AMetadataProvider,
                                                   QObject* AConnection) {
    TqvBaseSyntaxProvider::DoDetectServerVersion(AMetadataProvider, AConnection);
    SetServerVersion(qvMSSQLVersionOfMajor(GetMSSQLMajorVersion(AMetadataProvider, AConnection)));
}

// ---- scanner, parser and vocabulary ----

const TqvScannerClass& TqvMSSQLSyntaxProvider::GetScannerClass() const {
    return qvScannerClass<MSSQLScanner>();
}

const TqvParserClass& TqvMSSQLSyntaxProvider::GetParserClass() const {
    return qvParserClass<MSSQLParser>();
}

void TqvMSSQLSyntaxProvider::SetParserParams(TqvBaseParser* AParser) {
    TqvBaseSyntaxProvider::SetParserParams(AParser);
    AParser->ServerVersion = qvMSSQLParserVersion(fServerVersion);
}

QList<int> TqvMSSQLSyntaxProvider::GetStringTokenIds() const {
    return {mkString, mkNationalString};
}

void TqvMSSQLSyntaxProvider::GetStarAggregateNames(TSQLQualifiedNamesList* Names) const {
    FillNames(Names, {"Count", "Count_Big"});
}

void TqvMSSQLSyntaxProvider::Get1ParamAggregateNames(TSQLQualifiedNamesList* Names) const {
    FillNames(Names, {});
}

void TqvMSSQLSyntaxProvider::GetPrefixed1ParamAggregateNames(TSQLQualifiedNamesList* Names) const {
    FillNames(Names, {"Avg", "Count", "Count_Big", "Checksum_Agg", "Max", "Min", "Sum", "StDev",
                      "StDevP", "Var", "VarP"});
}

void TqvMSSQLSyntaxProvider::GetBuiltinFunctionNames(TSQLQualifiedNamesList* Names) const {
    TqvBaseSyntaxProvider::GetBuiltinFunctionNames(Names);
    for (const char* name : kBuiltinFunctionNames)
        Names->AddBuiltin(QString::fromLatin1(name));
}

void TqvMSSQLSyntaxProvider::GetComparisonOperators(QStringList* sl) const {
    *sl = {QStringLiteral("="),  QStringLiteral("<"),  QStringLiteral("<="),
           QStringLiteral(">"),  QStringLiteral(">="), QStringLiteral("<>"),
           QStringLiteral("!="), QStringLiteral("!>"), QStringLiteral("!<")};
}

void TqvMSSQLSyntaxProvider::GetUnionOperatorsList(QStringList* sl) const {
    TqvBaseSyntaxProvider::GetUnionOperatorsList(sl);
    if (fServerVersion >= V::svMSSQL2005) {
        sl->append(QStringLiteral("Except"));
        sl->append(QStringLiteral("Intersect"));
    }
}

bool TqvMSSQLSyntaxProvider::IsFixedSizeType(const QString& ATypeName) const {
    static const QStringList kVariableSize{QStringLiteral("char"),   QStringLiteral("varchar"),
                                           QStringLiteral("nchar"),  QStringLiteral("nvarchar"),
                                           QStringLiteral("binary"), QStringLiteral("varbinary")};
    return !kVariableSize.contains(ATypeName, Qt::CaseInsensitive);
}

bool TqvMSSQLSyntaxProvider::IsSupportTransactSQLJoins() const {
    return fServerVersion == V::svMSSQL7 || fServerVersion == V::svMSSQL2000;
}
