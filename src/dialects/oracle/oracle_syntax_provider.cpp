#include "dialects/oracle/oracle_syntax_provider.h"

#include "core/foundation/helpers.h"
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/expressions/functions.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/sql_builder.h"
#include "dialects/oracle/oracle_extenders.h"
#include "dialects/oracle/oracle_parser.h"
#include "dialects/oracle/oracle_scanner.h"

#include <QDateTime>

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("HH:mm:ss");
const QString kOracleDateFormat = QStringLiteral("YYYY-MM-DD");
const QString kOracleTimeFormat = QStringLiteral("HH24:MI:SS");

QString ToDate(const QString& AValue, const QString& AFormat) {
    return QStringLiteral("to_date('%1', '%2')").arg(AValue, AFormat);
}

void AddNames(TSQLQualifiedNamesList* ANames, std::initializer_list<const char*> AList) {
    for (const char* name : AList)
        ANames->AddIdentifier(QString::fromLatin1(name), false);
}

} // namespace

TqvOracleSyntaxProvider::TqvOracleSyntaxProvider(QObject* AOwner)
    : TqvBaseSyntaxProvider(AOwner) {
    RegisterExtender(TSQLSelectStatement::StaticClassInfo(),
                     ToraSQLSelectStatementExtender::StaticClassInfo());
    RegisterExtender(TSQLSubQuerySelectExpression::StaticClassInfo(),
                     ToraSQLSubQueryExtender::StaticClassInfo());
    RegisterExtender(TSQLWithClauseItem::StaticClassInfo(),
                     ToraWithClauseItemExtender::StaticClassInfo());
    RegisterExtender(TSQLFromSource::StaticClassInfo(),
                     ToraSQLFromSourceExtender::StaticClassInfo());
    RegisterExtender(TSQLFromQuery::StaticClassInfo(), ToraSQLFromQueryExtender::StaticClassInfo());
    SetQueryToLoadFieldsTemplateDefault(QStringLiteral("select {0} from {1} a where rownum<0"));
}

void TqvOracleSyntaxProvider::Assign(const TqvPersistent* Source) {
    TqvBaseSyntaxProvider::Assign(Source);
    if (const auto* source = dynamic_cast<const TqvOracleSyntaxProvider*>(Source))
        SetServerVersion(source->ServerVersion());
}

void TqvOracleSyntaxProvider::SetServerVersion(TqvQBServerVersionOracle AValue) {
    if (AValue == fServerVersion)
        return;
    fServerVersion = AValue;
    SendNotifications();
}

int TqvOracleSyntaxProvider::ParserServerVersion(TqvQBServerVersionOracle AVersion) {
    static constexpr int kNumbers[] = {7, 8, 9, 10, 11, 12, 18, 19};
    return kNumbers[AVersion];
}

TqvOracleSyntaxProvider::TqvQBServerVersionOracle
TqvOracleSyntaxProvider::VersionOfMajor(int AMajorVersion) {
    static constexpr int kFirstNumbered = 7;
    static constexpr int kLastNumbered = 12;
    static constexpr int kNineteen = 19;
    if (AMajorVersion >= kFirstNumbered && AMajorVersion <= kLastNumbered)
        return TqvQBServerVersionOracle(AMajorVersion - kFirstNumbered);
    return AMajorVersion == kNineteen ? svOracle19 : svOracle18;
}

// ---- scanner, parser and vocabulary ----

const TqvScannerClass& TqvOracleSyntaxProvider::GetScannerClass() const {
    return qvScannerClass<ORACLEScanner>();
}

const TqvParserClass& TqvOracleSyntaxProvider::GetParserClass() const {
    return qvParserClass<ORACLEParser>();
}

void TqvOracleSyntaxProvider::SetParserParams(TqvBaseParser* AParser) {
    TqvBaseSyntaxProvider::SetParserParams(AParser);
    AParser->ServerVersion = ParserServerVersion(fServerVersion);
}

QList<int> TqvOracleSyntaxProvider::GetStringTokenIds() const {
    return {okStringLiteral, okNationalString};
}

void TqvOracleSyntaxProvider::GetStarAggregateNames(TSQLQualifiedNamesList* Names) const {
    Names->Clear();
    AddNames(Names, {"Count"});
}

void TqvOracleSyntaxProvider::Get1ParamAggregateNames(TSQLQualifiedNamesList* Names) const {
    Names->Clear();
    AddNames(Names, {"Grouping"});
    if (IsAtLeast(svOracle9))
        AddNames(Names, {"Grouping_Id"});
    if (IsAtLeast(svOracle10))
        AddNames(Names, {"Median", "Stats_Mode"});
    AddNames(Names, {"StdDev_Pop", "StdDev_Samp"});
    if (IsAtLeast(svOracle11))
        AddNames(Names, {"Sys_XmlAgg"});
    AddNames(Names, {"Var_Pop", "Var_Samp"});
    if (IsAtLeast(svOracle11))
        AddNames(Names, {"XmlAgg"});
}

void TqvOracleSyntaxProvider::GetPrefixed1ParamAggregateNames(TSQLQualifiedNamesList* Names) const {
    Names->Clear();
    AddNames(Names, {"Avg"});
    if (IsAtLeast(svOracle10))
        AddNames(Names, {"Collect"});
    AddNames(Names, {"Count", "Max", "Min", "StdDev", "Sum", "Variance"});
}

void TqvOracleSyntaxProvider::GetBuiltinFunctionNames(TSQLQualifiedNamesList* Names) const {
    static const char* const kNames[] = {"Abs",
                                         "ACos",
                                         "ASin",
                                         "ATan",
                                         "ATan2",
                                         "BitAnd",
                                         "Ceil",
                                         "Cos",
                                         "CosH",
                                         "Exp",
                                         "Floor",
                                         "Ln",
                                         "Log",
                                         "Mod",
                                         "NanVl",
                                         "Power",
                                         "Remainder",
                                         "Round",
                                         "Sign",
                                         "Sin",
                                         "SinH",
                                         "SqRt",
                                         "Tan",
                                         "TanH",
                                         "Trunc",
                                         "Width_Bucket",
                                         "Chr",
                                         "Concat",
                                         "InitCap",
                                         "Lower",
                                         "LPad",
                                         "LTrim",
                                         "NLS_InitCap",
                                         "NLS_Lower",
                                         "NLSSort",
                                         "NLS_Upper",
                                         "RegExp_Replace",
                                         "RegExp_SubStr",
                                         "Replace",
                                         "RPad",
                                         "RTrim",
                                         "SoundEx",
                                         "SubStr",
                                         "Translate",
                                         "Treat",
                                         "Trim",
                                         "Upper",
                                         "RegExp_Like",
                                         "NLS_Charset_Decl_Len",
                                         "NLS_Charset_Id",
                                         "NLS_Charset_Name",
                                         "ASCII",
                                         "Instr",
                                         "Length",
                                         "RegExp_Instr",
                                         "Add_Months",
                                         "Current_Timestamp",
                                         "DbTimeZone",
                                         "Extract",
                                         "From_TZ",
                                         "Last_Day",
                                         "LocalTimestamp",
                                         "Months_Between",
                                         "New_Time",
                                         "Next_Day",
                                         "NumToDSInterval",
                                         "NumToYMInterval",
                                         "SessionTimeZone",
                                         "Sys_Extract_UTC",
                                         "SysDate",
                                         "SysTimestamp",
                                         "To_Char",
                                         "To_Timestamp",
                                         "To_Timestamp_TZ",
                                         "To_DSInterval",
                                         "To_YMInterval",
                                         "TZ_Offset",
                                         "Greatest",
                                         "Least",
                                         "ASCIIStr",
                                         "Bin_To_Num",
                                         "Cast",
                                         "CharToRowId",
                                         "Compose",
                                         "Convert",
                                         "Decompose",
                                         "HexToRaw",
                                         "RawToHex",
                                         "RawToNHex",
                                         "RowIdToChar",
                                         "RowIdToNChar",
                                         "SCN_To_Timestamp",
                                         "Timestamp_To_SCN",
                                         "To_Binary_Double",
                                         "To_Binary_Float",
                                         "To_CLOB",
                                         "To_Date",
                                         "To_LOB",
                                         "To_Multi_Byte",
                                         "To_NChar",
                                         "To_NCLOB",
                                         "To_Number",
                                         "To_Single_Byte",
                                         "UniStr",
                                         "BFileName",
                                         "Empty_BLOB",
                                         "Empty_CLOB",
                                         "Cardinality",
                                         "Collect",
                                         "PowerMultiSet",
                                         "PowerMultiSet_By_Cardinality",
                                         "SET",
                                         "Sys_Connect_By_Path",
                                         "Cluster_Id",
                                         "Cluster_Probability",
                                         "Cluster_Set",
                                         "Feature_Id",
                                         "Feature_Set",
                                         "Feature_Value",
                                         "Prediction",
                                         "Prediction_Bounds",
                                         "Prediction_Cost",
                                         "Prediction_Details",
                                         "Prediction_Probability",
                                         "Prediction_Set",
                                         "AppendChildXML",
                                         "DeleteXML",
                                         "Depth",
                                         "ExistsNode",
                                         "ExtractValue",
                                         "InsertChildXML",
                                         "InsertXMLBefore",
                                         "Path",
                                         "Sys_DbURIGen",
                                         "Sys_XMLAgg",
                                         "Sys_XMLGen",
                                         "UpdateXML",
                                         "XMLAgg",
                                         "XMLCast",
                                         "XMLCData",
                                         "XMLColAttVal",
                                         "XMLComment",
                                         "XMLConcat",
                                         "XMLDiff",
                                         "XMLElement",
                                         "XMLExists",
                                         "XMLForest",
                                         "XMLParse",
                                         "XMLPatch",
                                         "XMLPi",
                                         "XMLQuery",
                                         "XMLRoot",
                                         "XMLSequence",
                                         "XMLSerialize",
                                         "XMLTable",
                                         "XMLTransform",
                                         "Decode",
                                         "Dump",
                                         "Ora_Hash",
                                         "VSize",
                                         "Coalesce",
                                         "LnNVL",
                                         "NullIf",
                                         "NVL",
                                         "NVL2",
                                         "Sys_Context",
                                         "Sys_GUID",
                                         "Sys_TypeId",
                                         "UId",
                                         "User",
                                         "UserEnv",
                                         "Value"};
    TqvBaseSyntaxProvider::GetBuiltinFunctionNames(Names);
    for (const char* name : kNames)
        Names->AddBuiltin(QString::fromLatin1(name));
}

void TqvOracleSyntaxProvider::GetComparisonOperators(QStringList* sl) const {
    *sl = {QStringLiteral("="),  QStringLiteral("<"),  QStringLiteral("<="), QStringLiteral(">"),
           QStringLiteral(">="), QStringLiteral("<>"), QStringLiteral("!=")};
}

void TqvOracleSyntaxProvider::GetUnionOperatorsList(QStringList* sl) const {
    *sl = {QStringLiteral("Union"), QStringLiteral("Union All"), QStringLiteral("Intersect"),
           QStringLiteral("Minus")};
}

QString TqvOracleSyntaxProvider::GetSimpleEmptyFromSubquery() const {
    return QStringLiteral("(SELECT NULL FROM DUAL)");
}

// ---- types, stored procedures, empty schema ----

bool TqvOracleSyntaxProvider::IsVariablePrecisionType(const QString& ATypeName) const {
    return ATypeName.compare(QStringLiteral("number"), Qt::CaseInsensitive) == 0 ||
           TqvBaseSyntaxProvider::IsVariablePrecisionType(ATypeName);
}

int TqvOracleSyntaxProvider::GetDefaultTypePrecision(const QString& ATypeName) const {
    static constexpr int kNumberPrecision = 38;
    if (ATypeName.compare(QStringLiteral("number"), Qt::CaseInsensitive) == 0)
        return kNumberPrecision;
    return TqvBaseSyntaxProvider::GetDefaultTypePrecision(ATypeName);
}

bool TqvOracleSyntaxProvider::IsFixedSizeType(const QString& ATypeName) const {
    static const QStringList kVariableSize{QStringLiteral("char"),     QStringLiteral("nchar"),
                                           QStringLiteral("varchar"),  QStringLiteral("nvarchar"),
                                           QStringLiteral("varchar2"), QStringLiteral("nvarchar2"),
                                           QStringLiteral("raw")};
    return !kVariableSize.contains(ATypeName, Qt::CaseInsensitive);
}

QString TqvOracleSyntaxProvider::CreateWrapperForStoredProc(
    const QString& AStoredProcCallExpression) const {
    return QStringLiteral("TABLE(") + AStoredProcCallExpression + QStringLiteral(")");
}

void TqvOracleSyntaxProvider::BeginBuildWrapperForStoredProc(TSQLBuilder* ABuilder,
                                                             const TSQLBuilderSelectFormat*) const {
    ABuilder->WriteKeyword(QStringLiteral("Table"));
    ABuilder->WriteSymbol(QStringLiteral("("));
}

void TqvOracleSyntaxProvider::EndBuildWrapperForStoredProc(TSQLBuilder* ABuilder,
                                                           const TSQLBuilderSelectFormat*) const {
    ABuilder->WriteSymbol(QStringLiteral(")"));
}

std::unique_ptr<TastTokenIdentifier>
TqvOracleSyntaxProvider::GetEmptySchemaName(TqvBaseSQLContext* ASQLContext) {
    return TastTokenIdentifier::Create(ASQLContext, QStringLiteral("PUBLIC"), false);
}

// ---- date and time literals ----

QString TqvOracleSyntaxProvider::GetDateString(const QDateTime& ADate) const {
    return ToDate(ADate.toString(kDateFormat), kOracleDateFormat);
}

QString TqvOracleSyntaxProvider::GetTimeString(const QDateTime& ATime) const {
    return ToDate(ATime.toString(kTimeFormat), kOracleTimeFormat);
}

QString TqvOracleSyntaxProvider::GetDateTimeString(const QDateTime& ADateTime) const {
    if (ADateTime.time() == QTime(0, 0))
        return GetDateString(ADateTime);
    return ToDate(ADateTime.toString(kDateFormat + QLatin1Char(' ') + kTimeFormat),
                  kOracleDateFormat + QLatin1Char(' ') + kOracleTimeFormat);
}

QString TqvOracleSyntaxProvider::ToDateString(TSQLExpressionItem* AParsedExpression) {
    const auto* call = qvAstCast<TSQLExpressionFunction>(StripBrackets(AParsedExpression));
    if (!call || !call->Name() || call->Name()->Count() != 1 || !call->Params() ||
        call->Params()->Count() < 1)
        return QString();
    if (call->Name()->GetItems(0)->Token().compare(QStringLiteral("to_date"), Qt::CaseInsensitive))
        return QString();
    auto* first = qvAstCast<TSQLExpressionItem>(call->Params()->GetItems(0));
    const auto* constant = qvAstCast<TSQLExpressionConstant>(StripBrackets(first));
    if (!constant || constant->Count() != 1)
        return QString();
    const auto* text = qvAstCast<TastTokenString>(constant->GetItems(0));
    return text ? UnquoteStringLiteral(text->Token()) : QString();
}

QString TqvOracleSyntaxProvider::GetDate(TSQLExpressionItem* AParsedExpression) const {
    const QString text = ToDateString(AParsedExpression);
    return text.isNull() ? TqvBaseSyntaxProvider::GetDate(AParsedExpression) : text;
}

QString TqvOracleSyntaxProvider::GetTime(TSQLExpressionItem* AParsedExpression) const {
    const QString text = ToDateString(AParsedExpression);
    return text.isNull() ? TqvBaseSyntaxProvider::GetTime(AParsedExpression) : text;
}

QString TqvOracleSyntaxProvider::GetDateTime(TSQLExpressionItem* AParsedExpression) const {
    const QString text = ToDateString(AParsedExpression);
    return text.isNull() ? TqvBaseSyntaxProvider::GetDateTime(AParsedExpression) : text;
}
