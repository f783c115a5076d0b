/*
 * Copies and writes the Informix expression nodes. ConditionalAssign lets the base copy its part,
 * then adds the node's own texts when the source is of the same class. The writing methods put the
 * Informix spelling around what the base classes write. A field added to one of these nodes has to
 * be handled in both places, or clones lose it or the SQL lacks it.
 */
#include "dialects/informix/informix_nodes.h"

#include "core/sql/builder/builder_types.h"
#include "core/sql/builder/sql_builder.h"

// The second name in each line is the direct base and must agree with the class declaration in the
// header.
QV_AST_CLASS_IMPL(TinfSQLSubstringOperator, TSQLExpressionOperation)
QV_AST_CLASS_IMPL(TinfSQLConctructorExpression, TSQLExpressionItemWithList)
QV_AST_CLASS_IMPL(TinfSQLCollectionSubquery, TSQLExpressionSelect)
QV_AST_CLASS_IMPL(TinfSQLCastOperator, TSQLExpressionCastOperator)

void TinfSQLSubstringOperator::ConditionalAssign(const TastNodeBase* ASource,
                                                 const TastCloneFilter& AFilter,
                                                 const TastCloneMapping& AMapping) {
    TSQLExpressionOperation::ConditionalAssign(ASource, AFilter, AMapping);
    // A source of another class gives null here, and First and Last then keep their values.
    if (const auto* source = qvAstCast<TinfSQLSubstringOperator>(ASource)) {
        First = source->First;
        Last = source->Last;
    }
}

void TinfSQLSubstringOperator::BuildSQLDirect(TSQLBuilder* ABuilder,
                                              const TSQLBuilderSelectFormat* AFormat) {
    // The operand has to come before the bracket. With First "1" and Last "3" on the column a, the
    // whole text is a[1,3].
    BuildSQLExpression(ABuilder, AFormat);
    ABuilder->WriteSymbol(QStringLiteral("["));
    // The bounds are texts and are written as they were read, with no conversion or check of their
    // order.
    ABuilder->WriteNumber(First);
    ABuilder->WriteSymbol(QStringLiteral(","));
    ABuilder->WriteNumber(Last);
    ABuilder->WriteSymbol(QStringLiteral("]"));
}

void TinfSQLConctructorExpression::ConditionalAssign(const TastNodeBase* ASource,
                                                     const TastCloneFilter& AFilter,
                                                     const TastCloneMapping& AMapping) {
    TSQLExpressionItemWithList::ConditionalAssign(ASource, AFilter, AMapping);
    if (const auto* source = qvAstCast<TinfSQLConctructorExpression>(ASource))
        Name = source->Name;
}

void TinfSQLConctructorExpression::BuildSQLDirect(TSQLBuilder* ABuilder,
                                                  const TSQLBuilderSelectFormat* AFormat) {
    // The brackets are written here, around the base's item list, so a constructor without items
    // still gets its pair: Set().
    ABuilder->WriteKeyword(Name);
    ABuilder->WriteSymbol(QStringLiteral("("));
    TSQLExpressionItemWithList::BuildSQLDirect(ABuilder, AFormat);
    ABuilder->WriteSymbol(QStringLiteral(")"));
}

void TinfSQLCollectionSubquery::ConditionalAssign(const TastNodeBase* ASource,
                                                  const TastCloneFilter& AFilter,
                                                  const TastCloneMapping& AMapping) {
    TSQLExpressionSelect::ConditionalAssign(ASource, AFilter, AMapping);
    if (const auto* source = qvAstCast<TinfSQLCollectionSubquery>(ASource))
        Name = source->Name;
}

void TinfSQLCollectionSubquery::BuildSQLDirect(TSQLBuilder* ABuilder,
                                               const TSQLBuilderSelectFormat* AFormat) {
    // No brackets are added here, unlike in the constructor above: the sub-query's own, written by
    // the base, complete MultiSet(select ...).
    ABuilder->WriteKeyword(Name);
    TSQLExpressionSelect::BuildSQLDirect(ABuilder, AFormat);
}

void TinfSQLCastOperator::BuildSQLAfterOperand(TSQLBuilder* ABuilder,
                                               const TSQLBuilderSelectFormat* AFormat) {
    // The blank must be written before the base adds "::" and the type. The column price cast to
    // int becomes "price ::int"; without the blank, "price:" would scan as a database prefix.
    ABuilder->Space(kqvBreakInPart);
    TSQLExpressionCastOperator::BuildSQLAfterOperand(ABuilder, AFormat);
}
