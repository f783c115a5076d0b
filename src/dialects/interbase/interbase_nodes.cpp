/*
 * Copies the InterBase-only nodes and writes them back as SQL. A ConditionalAssign here runs the
 * base copy first and then carries over the flag or enum of its own class, while BuildSQLDirect
 * writes the node's text through the builder, from left to right. The list nodes share
 * WriteCommaSeparated for their items, and optional words go through WriteSpacedKeyword, whose
 * blank comes first, so a word left out leaves no double blank. A plain field added to one of
 * these classes has to be copied in its ConditionalAssign too, or clones lose it.
 */
#include "dialects/interbase/interbase_nodes.h"

#include "core/sql/ast/statements/statement_helpers.h"
#include "core/sql/builder/builder_types.h"
#include "core/sql/builder/sql_builder.h"

QV_AST_CLASS_IMPL(TIBSQLPlanExpression, TastNodeWithList)
QV_AST_CLASS_IMPL(TIBSQLPlanItem, TastNodeWithList)
QV_AST_CLASS_IMPL(TIBSQLForUpdateClause, TastNodeWithList)
QV_AST_CLASS_IMPL(TSQLExpressionContaining, TSQLExpressionOperationExpression)
QV_AST_CLASS_IMPL(TSQLExpressionStarting, TSQLExpressionOperationExpression)

namespace {

// The items of AList from the first on, each after a comma and a blank but the first.
void WriteCommaSeparated(TastNodeWithList* AList, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) {
    // An empty list writes nothing: a plan expression without items comes out as "()", while the
    // plan item and FOR UPDATE return before this call when Count() is 0.
    for (int i = 0; i < AList->Count(); ++i) {
        if (i > 0) {
            ABuilder->WriteSymbol(QStringLiteral(","));
            ABuilder->Space(kqvBreakInPart);
        }
        AList->BuildSQLChild(AList->GetItems(i), ABuilder, AFormat, false);
    }
}

// A blank, then AKeyword.
void WriteSpacedKeyword(TSQLBuilder* ABuilder, const QString& AKeyword) {
    ABuilder->Space(kqvBreakInPart);
    ABuilder->WriteKeyword(AKeyword);
}

} // namespace

// ---- PLAN ----

void TIBSQLPlanExpression::ConditionalAssign(const TastNodeBase* ASource,
                                             const TastCloneFilter& AFilter,
                                             const TastCloneMapping& AMapping) {
    TastNodeWithList::ConditionalAssign(ASource, AFilter, AMapping);
    // ASource may be a node of another class; the cast then gives null and PlanType keeps its
    // present value.
    if (const auto* source = qvAstCast<TIBSQLPlanExpression>(ASource))
        PlanType = source->PlanType;
}

// Writes the access word, if there is one, and then the bracketed items: ptSortMerge over two
// natural items A and B gives "Sort Merge (A Natural, B Natural)", ptNone gives "(A Natural, B
// Natural)". The word PLAN is left to the query block's extender, so an expression nested among
// the items doesn't repeat it.
void TIBSQLPlanExpression::BuildSQLDirect(TSQLBuilder* ABuilder,
                                          const TSQLBuilderSelectFormat* AFormat) {
    switch (PlanType) {
    case ptNone:
        break;
    case ptJoin:
        ABuilder->WriteKeyword(QStringLiteral("Join"));
        break;
    case ptMerge:
        ABuilder->WriteKeyword(QStringLiteral("Merge"));
        break;
    case ptSort:
        ABuilder->WriteKeyword(QStringLiteral("Sort"));
        break;
    case ptSortMerge:
        ABuilder->WriteKeyword(QStringLiteral("Sort"));
        WriteSpacedKeyword(ABuilder, QStringLiteral("Merge"));
        break;
    }
    // The blank only parts the word from the bracket; with ptNone the bracket is the first thing
    // written.
    if (PlanType != ptNone)
        ABuilder->Space(kqvBreakInPart);
    ABuilder->WriteSymbol(QStringLiteral("("));
    WriteCommaSeparated(this, ABuilder, AFormat);
    ABuilder->WriteSymbol(QStringLiteral(")"));
}

void TIBSQLPlanItem::ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                                       const TastCloneMapping& AMapping) {
    TastNodeWithList::ConditionalAssign(ASource, AFilter, AMapping);
    // Without this copy a cloned Index or Order item would go back to the default piNatural and
    // lose its index names when written.
    if (const auto* source = qvAstCast<TIBSQLPlanItem>(ASource))
        PlanItemType = source->PlanItemType;
}

// For a table T with items I1 and I2, piIndex gives "T Index (I1, I2)"; with I1 alone, piOrder
// gives "T Order I1"; piNatural gives "T Natural".
void TIBSQLPlanItem::BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    // The blank belongs to the table name, so an item without one starts right at its access word.
    if (ObjectName() != nullptr) {
        BuildSQLChild(ObjectName(), ABuilder, AFormat, false);
        ABuilder->Space(kqvBreakInPart);
    }
    switch (PlanItemType) {
    case piNatural:
        ABuilder->WriteKeyword(QStringLiteral("Natural"));
        // Returns rather than breaks: a natural scan names no index, so items the node may still
        // hold are not written.
        return;
    case piIndex:
        ABuilder->WriteKeyword(QStringLiteral("Index"));
        break;
    case piOrder:
        ABuilder->WriteKeyword(QStringLiteral("Order"));
        break;
    }
    // Index or Order without names ends at the keyword, with neither a trailing blank nor empty
    // brackets.
    if (Count() == 0)
        return;
    ABuilder->Space(kqvBreakInPart);
    // ORDER names its one index without brackets.
    const bool bracketed = PlanItemType == piIndex;
    if (bracketed)
        ABuilder->WriteSymbol(QStringLiteral("("));
    WriteCommaSeparated(this, ABuilder, AFormat);
    if (bracketed)
        ABuilder->WriteSymbol(QStringLiteral(")"));
}

// ---- FOR UPDATE ----

void TIBSQLForUpdateClause::BuildSQLDirect(TSQLBuilder* ABuilder,
                                           const TSQLBuilderSelectFormat* AFormat) {
    qvWriteKeywords(ABuilder, {QStringLiteral("FOR"), QStringLiteral("UPDATE")});
    // OF is written only when a column follows it; without columns the clause is just FOR UPDATE.
    if (Count() == 0)
        return;
    WriteSpacedKeyword(ABuilder, QStringLiteral("OF"));
    ABuilder->Space(kqvBreakInPart);
    WriteCommaSeparated(this, ABuilder, AFormat);
}

// ---- CONTAINING and STARTING ----

std::unique_ptr<TSQLExpressionContaining>
TSQLExpressionContaining::Create(TqvBaseSQLContext* ASQLContext,
                                 std::unique_ptr<TSQLExpressionItem> ALExpression) {
    // The one-argument Create makes the bare node, which then takes ownership of the left operand.
    // The right operand and the negation are left for the caller to set.
    std::unique_ptr<TSQLExpressionContaining> node = Create(ASQLContext);
    node->SetLExpression(std::move(ALExpression));
    return node;
}

void TSQLExpressionContaining::ConditionalAssign(const TastNodeBase* ASource,
                                                 const TastCloneFilter& AFilter,
                                                 const TastCloneMapping& AMapping) {
    TSQLExpressionOperationExpression::ConditionalAssign(ASource, AFilter, AMapping);
    // The negation has to travel with the clone, since losing it would turn the condition into its
    // opposite.
    if (const auto* source = qvAstCast<TSQLExpressionContaining>(ASource))
        SetHaveNot(source->HaveNot());
}

// The base writes its part first, then come the optional Not, the keyword and the right operand,
// as in "NAME Not Containing 'x'". A missing right operand is skipped, and the text then ends
// after the keyword and its blank.
void TSQLExpressionContaining::BuildSQLDirect(TSQLBuilder* ABuilder,
                                              const TSQLBuilderSelectFormat* AFormat) {
    BuildSQLExpression(ABuilder, AFormat);
    if (HaveNot())
        WriteSpacedKeyword(ABuilder, QStringLiteral("Not"));
    WriteSpacedKeyword(ABuilder, QStringLiteral("Containing"));
    ABuilder->Space(kqvBreakInPart);
    if (RExpression() != nullptr)
        BuildSQLChild(RExpression(), ABuilder, AFormat, false);
}

std::unique_ptr<TSQLExpressionStarting>
TSQLExpressionStarting::Create(TqvBaseSQLContext* ASQLContext,
                               std::unique_ptr<TSQLExpressionItem> ALExpression) {
    // Built like the CONTAINING node: only the left operand is handed over, and HaveWith stays
    // false until the caller sets it.
    std::unique_ptr<TSQLExpressionStarting> node = Create(ASQLContext);
    node->SetLExpression(std::move(ALExpression));
    return node;
}

void TSQLExpressionStarting::ConditionalAssign(const TastNodeBase* ASource,
                                               const TastCloneFilter& AFilter,
                                               const TastCloneMapping& AMapping) {
    TSQLExpressionOperationExpression::ConditionalAssign(ASource, AFilter, AMapping);
    if (const auto* source = qvAstCast<TSQLExpressionStarting>(ASource)) {
        SetHaveNot(source->HaveNot());
        // Copied so that a clone is written with the same spelling, with or without With, as its
        // source.
        HaveWith = source->HaveWith;
    }
}

// Not and With are independent of each other, so four forms are possible, from "a Starting b" to
// "a Not Starting With b".
void TSQLExpressionStarting::BuildSQLDirect(TSQLBuilder* ABuilder,
                                            const TSQLBuilderSelectFormat* AFormat) {
    BuildSQLExpression(ABuilder, AFormat);
    if (HaveNot())
        WriteSpacedKeyword(ABuilder, QStringLiteral("Not"));
    WriteSpacedKeyword(ABuilder, QStringLiteral("Starting"));
    if (HaveWith)
        WriteSpacedKeyword(ABuilder, QStringLiteral("With"));
    ABuilder->Space(kqvBreakInPart);
    if (RExpression() != nullptr)
        BuildSQLChild(RExpression(), ABuilder, AFormat, false);
}
