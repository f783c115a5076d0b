/*
 * Writes data types and the cast notations back as SQL. The function-like forms open through
 * BuildCallStart, and each BuildSQLDirect closes the bracket itself, so the two ends have to be
 * changed together. The value comes from the inherited BuildSQLExpression and the type from
 * CastToType; the forms differ in the order of the two and in what stands between them. The
 * operator form supplies only what follows its operand.
 */
#include "core/sql/ast/expressions/casts.h"

#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/sql_builder.h"

// These parents decide class tests: a TSQLExpressionCastWithParams also passes as a
// TSQLExpressionCast, while TSQLExpressionConvertReverse does not pass as TSQLExpressionConvert,
// since both descend directly from TSQLExpressionTypeCast.
QV_AST_CLASS_IMPL(TSQLType, TastNode)
QV_AST_CLASS_IMPL(TSQLTypeUser, TSQLType)
QV_AST_CLASS_IMPL(TSQLTypeStandard, TSQLType)
QV_AST_CLASS_IMPL(TSQLExpressionTypeCast, TSQLExpressionOperation)
QV_AST_CLASS_IMPL(TSQLExpressionCast, TSQLExpressionTypeCast)
QV_AST_CLASS_IMPL(TSQLExpressionCastWithParams, TSQLExpressionCast)
QV_AST_CLASS_IMPL(TSQLExpressionCastOperator, TSQLExpressionTypeCast)
QV_AST_CLASS_IMPL(TSQLExpressionConvert, TSQLExpressionTypeCast)
QV_AST_CLASS_IMPL(TSQLExpressionConvertReverse, TSQLExpressionTypeCast)

namespace {

// AFunctionName when set, else the keyword ADefault; then "(".
void BuildCallStart(TastNode* AOwner, TastNode* AFunctionName, const QString& ADefault,
                    TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    if (AFunctionName)
        AOwner->BuildSQLChild(AFunctionName, ABuilder, AFormat, false);
    else
        ABuilder->WriteKeyword(ADefault);
    // The bracket stays open for the caller, which still has its arguments to write.
    ABuilder->WriteSymbol(QStringLiteral("("));
}

} // namespace

// ---- types ----

void TSQLTypeUser::BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    BuildSQLChild(fTypeName.get(), ABuilder, AFormat, false);
}

void TSQLTypeStandard::BuildSQLDirect(TSQLBuilder* ABuilder,
                                      const TSQLBuilderSelectFormat* AFormat) {
    BuildSQLChild(fTokens.get(), ABuilder, AFormat, false);
}

// ---- casts ----

void TSQLExpressionCast::BuildCastHead(TSQLBuilder* ABuilder,
                                       const TSQLBuilderSelectFormat* AFormat) {
    // For value a and type Integer this method leaves "Cast(a As Integer" in the builder.
    BuildCallStart(this, fFunctionName.get(), QStringLiteral("Cast"), ABuilder, AFormat);
    BuildSQLExpression(ABuilder, AFormat);
    ABuilder->Space(kqvBreakInPart);
    ABuilder->WriteKeyword(QStringLiteral("As"));
    ABuilder->Space(kqvBreakInPart);
    BuildSQLChild(CastToType(), ABuilder, AFormat, false);
}

void TSQLExpressionCast::BuildSQLDirect(TSQLBuilder* ABuilder,
                                        const TSQLBuilderSelectFormat* AFormat) {
    BuildCastHead(ABuilder, AFormat);
    ABuilder->WriteSymbol(QStringLiteral(")"));
}

void TSQLExpressionCastWithParams::BuildSQLDirect(TSQLBuilder* ABuilder,
                                                  const TSQLBuilderSelectFormat* AFormat) {
    BuildCastHead(ABuilder, AFormat);
    // No separator is written between the type and fParams, so one that is needed has to come from
    // fParams itself.
    BuildSQLChild(fParams.get(), ABuilder, AFormat, false);
    ABuilder->WriteSymbol(QStringLiteral(")"));
}

void TSQLExpressionCastOperator::BuildSQLAfterOperand(TSQLBuilder* ABuilder,
                                                      const TSQLBuilderSelectFormat* AFormat) {
    // The operand is already written at this point: a and Integer give a::Integer.
    ABuilder->WriteSymbol(QStringLiteral("::"));
    BuildSQLChild(CastToType(), ABuilder, AFormat, false);
}

// ---- conversions ----

void TSQLExpressionConvert::BuildSQLDirect(TSQLBuilder* ABuilder,
                                           const TSQLBuilderSelectFormat* AFormat) {
    BuildCallStart(this, fFunctionName.get(), QStringLiteral("Convert"), ABuilder, AFormat);
    // The type comes before the value here: type Integer, value a and style 1 give
    // Convert(Integer,a,1).
    BuildSQLChild(CastToType(), ABuilder, AFormat, false);
    ABuilder->WriteSymbol(QStringLiteral(","));
    BuildSQLExpression(ABuilder, AFormat);
    // The second comma belongs to the style; without one neither is written, so no comma is left
    // dangling.
    if (fStyle) {
        ABuilder->WriteSymbol(QStringLiteral(","));
        fStyle->BuildSQL(ABuilder, AFormat);
    }
    ABuilder->WriteSymbol(QStringLiteral(")"));
}

void TSQLExpressionConvertReverse::BuildSQLDirect(TSQLBuilder* ABuilder,
                                                  const TSQLBuilderSelectFormat* AFormat) {
    // The null name makes BuildCallStart fall back to the keyword Convert.
    BuildCallStart(this, nullptr, QStringLiteral("Convert"), ABuilder, AFormat);
    BuildSQLExpression(ABuilder, AFormat);
    // Value first, then type: a and Integer give Convert(a, Integer).
    ABuilder->WriteSymbol(QStringLiteral(","));
    ABuilder->Space(kqvBreakInPart);
    BuildSQLChild(CastToType(), ABuilder, AFormat, false);
    ABuilder->WriteSymbol(QStringLiteral(")"));
}
