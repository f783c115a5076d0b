// Result types of the Oracle provider's aggregate and function calls.

#include "dialects/oracle/oracle_syntax_provider.h"

#include "core/sql/ast/expressions/functions.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"

#include <initializer_list>
#include <string_view>

namespace {

// A group of function names (lower case) with the type their calls give.
struct TqvFunctionTypeGroup {
    // The lookup compares a lower-cased call name with these exactly, so an entry holding a
    // capital letter would not match. The array behind the list lives as long as the group only
    // because the group is brace-initialised in place; a list assigned to it later would point to
    // an array already gone.
    std::initializer_list<std::string_view> Names;
    TFieldType DataType;
    // Read as Latin-1 when it is handed to an expression, so it must stay within that character
    // set.
    const char* DataTypeName;
};

// Scanned from the top, and the first group that holds the name decides, so a name entered twice
// takes the earlier type. Groups may share a data type and differ only in its name: CHARTOROWID
// and HEXTORAW both give ftVarBytes, the first as "Rowid" and the second as "Raw".
const TqvFunctionTypeGroup kFunctionTypes[] = {
    {{"acos",
      "asin",
      "atan",
      "atan2",
      "cos",
      "cosh",
      "exp",
      "ln",
      "log",
      "sin",
      "sinh",
      "tan",
      "tanh",
      "sqrt",
      "nanvl",
      "bin_to_num",
      "to_binary_double",
      "to_binary_float",
      "to_number",
      "cluster_probability",
      "prediction_cost",
      "prediction_probability"},
     ftFloat,
     "NUMBER"},
    {{"bitand",
      "ceil",
      "floor",
      "mod",
      "round",
      "sign",
      "width_bucket",
      "nls_charset_decl_len",
      "nls_charset_id",
      "ascii",
      "instr",
      "length",
      "regexp_instr",
      "months_between",
      "timestamp_to_scn",
      "cardinality",
      "cluster_id",
      "feature_id",
      "depth",
      "existsnode",
      "ora_hash",
      "vsize"},
     ftInteger,
     "Integer"},
    {{"chr",
      "concat",
      "initcap",
      "lower",
      "lpad",
      "ltrim",
      "nls_initcap",
      "nls_lower",
      "nlssort",
      "nls_upper",
      "regexp_replace",
      "regexp_substr",
      "replace",
      "rpad",
      "rtrim",
      "soundex",
      "substr",
      "translate",
      "treat",
      "trim",
      "upper",
      "nls_charset_name",
      "to_char",
      "to_nchar",
      "asciistr",
      "compose",
      "convert",
      "decompose",
      "rowidtochar",
      "rowidtonchar",
      "rawtohex",
      "rawtonhex",
      "to_multi_byte",
      "to_single_byte",
      "unistr",
      "sys_connect_by_path",
      "prediction_details",
      "extract",
      "extractvalue",
      "path",
      "sys_dburigen",
      "xmlcdata",
      "xmlcolattval",
      "xmlcomment",
      "xmlconcat",
      "xmldiff",
      "xmlelement",
      "appendchildxml",
      "deletexml",
      "insertchildxml",
      "insertxmlbefore",
      "sys_xmlgen",
      "updatexml",
      "xmlforest",
      "xmlparse",
      "xmlpatch",
      "xmlpi",
      "xmlquery",
      "xmlroot",
      "xmlsequence",
      "xmlserialize",
      "xmltable",
      "xmltransform",
      "dump",
      "sys_context",
      "sys_guid",
      "sys_typeid",
      "userenv"},
     ftString,
     "Varchar2"},
    {{"regexp_like", "lnnvl", "xmlexists"}, ftBoolean, "BOOLEAN"},
    {{"chartorowid"}, ftVarBytes, "Rowid"},
    {{"add_months", "last_day", "new_time", "next_day", "to_date"}, ftDate, "Date"},
    {{"tz_offset"}, ftTime, "Time"},
    {{"current_timestamp", "from_tz", "localtimestamp", "sys_extract_utc", "to_timestamp",
      "to_timestamp_tz", "scn_to_timestamp"},
     ftDateTime,
     "Timestamp"},
    {{"numtodsinterval", "numtoyminterval", "to_dsinterval", "to_yminterval"},
     ftOraInterval,
     "Interval"},
    {{"hextoraw"}, ftVarBytes, "Raw"},
    {{"to_clob", "to_nclob", "empty_clob"}, ftOraClob, "CLOB"},
    {{"to_lob", "empty_blob", "bfilename"}, ftOraBlob, "BLOB"},
    {{"powermultiset", "powermultiset_by_cardinality", "set"}, ftDataSet, "TABLE"},
    {{"cluster_set", "feature_set", "prediction_set"}, ftArray, "VARRAY"},
    {{"prediction_bounds", "value"}, ftObject, "Object"},
};

// The functions whose calls take the type of their first argument.
constexpr std::string_view kFirstArgumentTyped[] = {
    "abs",      "power", "remainder", "trunc",         "greatest",   "least",
    "coalesce", "nvl",   "nvl2",      "feature_value", "prediction", "nullif"};
// DECODE(key, search, result, ...) takes the type of its first result.
constexpr std::string_view kDecode = "decode";
// Counted from zero: in DECODE(a, 1, 'x') the key a is item 0, the search value 1 is item 1 and
// the result 'x' is item 2.
constexpr int kDecodeResultIndex = 2;

// The lower-cased text of a name of exactly one part; empty for any other name.
QString OnePartName(const TSQLQualifiedName* AName) {
    // A name with a schema or package in front, or with a database link, may be a user's own
    // function, so it must not take a built-in's type. The null string returned here counts as
    // empty, which is what both callers test for.
    if (!AName || AName->Count() != 1 || AName->DBLink())
        return QString();
    // Folding the case lets NVL, Nvl and nvl all match the lower-case tables.
    return AName->GetItems(0)->Token().toLower();
}

// The comparison is exact and case-sensitive, so both sides must already be lower case. The length
// is passed along because a string view does not promise a closing zero.
bool IsOneOf(const QString& AName, std::initializer_list<std::string_view> ANames) {
    for (std::string_view name : ANames)
        if (AName == QLatin1String(name.data(), qsizetype(name.size())))
            return true;
    return false;
}

// Type and type name are set together, so that an expression does not end up with a new type under
// an older name.
void SetType(TSQLExpressionItem* AExpr, TFieldType AType, const QString& ATypeName) {
    AExpr->SetDataType(AType);
    AExpr->SetDataTypeName(ATypeName);
}

} // namespace

// Gives AExpr the type of one of its arguments. The argument's own type is worked out first and
// then copied: for NVL(salary, 0) the column salary is typed, and the call takes its type and type
// name. When the argument is no expression or its type can't be found, the result is false and
// AExpr gets no type here.
bool TqvOracleSyntaxProvider::TypeOfArgument(TSQLExpressionItem* AExpr, TastNode* AArgument) {
    auto* argument = qvAstCast<TSQLExpressionItem>(AArgument);
    if (!argument || !CalcExpressionType(argument))
        return false;
    SetType(AExpr, argument->DataType(), argument->DataTypeName());
    return true;
}

// The base provider is asked first, and the Oracle rules fill in only what it leaves untyped. True
// means that a type has been set.
bool TqvOracleSyntaxProvider::CalcAggregateExpressionType(TSQLExpressionAggregate* AExpr) {
    if (TqvBaseSyntaxProvider::CalcAggregateExpressionType(AExpr))
        return true;
    const QString name = OnePartName(AExpr->Name());
    if (name.isEmpty())
        return false;
    if (name == QLatin1String("collect")) {
        SetType(AExpr, ftDataSet, QStringLiteral("TABLE"));
        return true;
    }
    // The groups from here down to the parameter test have a fixed result type, so they are
    // answered without looking at the arguments.
    if (IsOneOf(name, {"grouping", "grouping_id"})) {
        SetType(AExpr, ftInteger, QStringLiteral("Integer"));
        return true;
    }
    if (IsOneOf(name, {"xmlagg", "sys_xmlagg"})) {
        SetType(AExpr, ftString, QStringLiteral("Varchar2"));
        return true;
    }
    if (IsOneOf(name, {"stddev", "variance", "median", "stddev_pop", "stddev_samp", "var_pop",
                       "var_samp"})) {
        SetType(AExpr, ftFloat, QStringLiteral("Number"));
        return true;
    }
    // From here on the result depends on an argument, so a missing list and an empty one both end
    // without a type.
    TSQLExpressionsList* params = AExpr->Params();
    if (!params || params->Count() == 0)
        return false;
    // The name is tested first, so the argument of an aggregate that isn't listed is not typed for
    // nothing. SUM(price) takes the type of price.
    return IsOneOf(name, {"stats_mode", "min", "sum"}) &&
           TypeOfArgument(AExpr, params->GetItems(0));
}

// Tries the base provider, then the fixed types, then the functions typed by their first argument
// and last DECODE. The first rule that knows the name settles the answer.
bool TqvOracleSyntaxProvider::CalcFunctionExpressionType(TSQLExpressionFunction* AExpr) {
    if (TqvBaseSyntaxProvider::CalcFunctionExpressionType(AExpr))
        return true;
    const QString name = OnePartName(AExpr->Name());
    if (name.isEmpty())
        return false;
    for (const TqvFunctionTypeGroup& group : kFunctionTypes) {
        if (IsOneOf(name, group.Names)) {
            SetType(AExpr, group.DataType, QString::fromLatin1(group.DataTypeName));
            return true;
        }
    }
    TastNodeWithList* params = AExpr->Params();
    // A missing list counts as zero arguments, so the count tests below also guard the use of
    // params.
    const int count = params ? params->Count() : 0;
    // A name found here ends the search even when no type results: COALESCE without arguments
    // returns false at once.
    for (std::string_view typed : kFirstArgumentTyped)
        if (name == QLatin1String(typed.data(), qsizetype(typed.size())))
            return count > 0 && TypeOfArgument(AExpr, params->GetItems(0));
    // DECODE(a, 1) has two arguments and so no item 2, which gives false; with three or more, item
    // 2 exists and is typed.
    if (name == QLatin1String(kDecode.data(), qsizetype(kDecode.size())))
        return count > kDecodeResultIndex &&
               TypeOfArgument(AExpr, params->GetItems(kDecodeResultIndex));
    return false;
}
