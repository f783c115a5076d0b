/*
 * Writes CASE and If ... EndIf expressions as SQL text, laid out by the select format's
 * ConditionalOperatorsFormat. Both writers first anchor the block at the current position if the
 * builder has dynamic indents, then alternate keywords, breaks and child expressions. A CASE hands
 * each branch to its own node, which writes the When and Then parts, while the If form writes both
 * of its branches through BuildBranch. Indents are state kept in the shared builder, so each
 * AddIndent has to be matched by an EndIndent before the construct returns.
 */
#include "core/sql/ast/expressions/conditional.h"

#include "core/sql/builder/piped_builder.h"
#include "core/sql/builder/select_format.h"
#include "core/sql/builder/sql_builder.h"

QV_AST_CLASS_IMPL(TSQLCaseFunctionItem, TastNode)
QV_AST_CLASS_IMPL(TSQLExpressionCaseFunction, TSQLExpressionItemWithList)
QV_AST_CLASS_IMPL(TSQLExpressionIfExpression, TSQLExpressionItem)

namespace {

// Saves the position and, with dynamic indents, anchors an indent of 0 at it so the
// whole construct lines up with its first keyword; answers whether it did.
bool BeginAnchoredBlock(TSQLBuilder* ABuilder) {
    const int position = ABuilder->SavePosition();
    const bool dynamic = IsDynamicIndentsBuilder(ABuilder);
    if (dynamic)
        ABuilder->AddIndent(0, position);
    // The caller must keep this answer and call EndIndent once more after its last keyword when it
    // is true; without dynamic indents nothing was opened here.
    return dynamic;
}

// Keyword, indent, line break or space, expression, end of indent.
void BuildIndentedPart(TastNode* AOwner, const QString& AKeyword, TastNode* AExpression,
                       bool ANewLineAfter, int AIndent, TSQLBuilder* ABuilder,
                       const TSQLBuilderSelectFormat* AFormat) {
    ABuilder->WriteKeyword(AKeyword);
    // Opened before the break, so that an expression put on a new line already starts at the
    // indent.
    ABuilder->AddIndent(AIndent, -1);
    ABuilder->NewLineOrSpace(ANewLineAfter, kqvBreakBetweenParts);
    AOwner->BuildSQLChild(AExpression, ABuilder, AFormat, false);
    ABuilder->EndIndent();
}

} // namespace

// ---- TSQLCaseFunctionItem ----

void TSQLCaseFunctionItem::BuildSQLDirect(TSQLBuilder* ABuilder,
                                          const TSQLBuilderSelectFormat* AFormat) {
    const TSQLConditionalOperatorsFormat* layout = AFormat->ConditionalOperatorsFormat();
    if (layout->NewLineBeforeWhen())
        ABuilder->NewLine();
    BuildIndentedPart(this, QStringLiteral("When"), fTest.get(), layout->NewLineAfterWhen(),
                      layout->IndentExpressions(), ABuilder, AFormat);
    // The indent of the When part has ended by now, so a Then on its own line goes back to the
    // level of When, not to that of the test.
    ABuilder->NewLineOrSpace(layout->NewLineBeforeThen(), kqvBreakBetweenParts);
    BuildIndentedPart(this, QStringLiteral("Then"), fResult.get(), layout->NewLineAfterThen(),
                      layout->IndentExpressions(), ABuilder, AFormat);
}

// ---- TSQLExpressionCaseFunction ----

TSQLCaseFunctionItem* TSQLExpressionCaseFunction::GetItems(int AIndex) const {
    // Narrows the inherited item to a branch. The writer below calls the base version instead,
    // since it needs no more than a node to write.
    return qvAstCast<TSQLCaseFunctionItem>(TSQLExpressionItemWithList::GetItems(AIndex));
}

void TSQLExpressionCaseFunction::BuildSQLDirect(TSQLBuilder* ABuilder,
                                                const TSQLBuilderSelectFormat* AFormat) {
    const TSQLConditionalOperatorsFormat* layout = AFormat->ConditionalOperatorsFormat();
    const bool anchored = BeginAnchoredBlock(ABuilder);
    ABuilder->WriteKeyword(QStringLiteral("Case"));
    ABuilder->Space(kqvBreakInPart);
    // Stays open over the value, all branches and Else, and is closed only before End.
    ABuilder->AddIndent(layout->IndentBranch(), -1);
    BuildSQLChild(fValue.get(), ABuilder, AFormat, false);
    for (int i = 0; i < Count(); ++i) {
        ABuilder->Space(kqvBreakBest);
        BuildSQLChild(TSQLExpressionItemWithList::GetItems(i), ABuilder, AFormat, false);
        ABuilder->GoodNewLinePos(kqvBreakBest);
    }
    if (fElseExpression) {
        // Else has no settings of its own. It gets a new line if either When or Then does: with a
        // break before When but none before Then, it still starts a line, as the branches do.
        ABuilder->NewLineOrSpace(layout->NewLineBeforeThen() || layout->NewLineBeforeWhen(),
                                 kqvBreakBest);
        BuildIndentedPart(this, QStringLiteral("Else"), fElseExpression.get(),
                          layout->NewLineAfterThen(), layout->IndentExpressions(), ABuilder,
                          AFormat);
        ABuilder->GoodNewLinePos(kqvBreakBest);
    }
    ABuilder->Space(kqvBreakBest);
    // Must come before the line break, or an End on its own line would be indented like the
    // branches instead of lining up with Case.
    ABuilder->EndIndent();
    if (layout->NewLineBeforeEnd())
        ABuilder->NewLine();
    ABuilder->WriteKeyword(QStringLiteral("End"));
    if (anchored)
        ABuilder->EndIndent();
}

// ---- TSQLExpressionIfExpression ----

// The THEN or ELSE keyword and its value. With THEN anchored (a line break after it
// but none before) and dynamic indents, the value lines up one past the keyword's
// position APosition.
void TSQLExpressionIfExpression::BuildBranch(const QString& AKeyword,
                                             TSQLExpressionItem* AExpression, int APosition,
                                             TSQLBuilder* ABuilder,
                                             const TSQLBuilderSelectFormat* AFormat) {
    const TSQLConditionalOperatorsFormat* layout = AFormat->ConditionalOperatorsFormat();
    // Example: with a break after Then but none before it, Then stays behind the condition and its
    // value goes below it. With breaks on both sides this is false and the ordinary expression
    // indent applies.
    const bool thenAnchored = layout->NewLineAfterThen() && !layout->NewLineBeforeThen();
    ABuilder->WriteKeyword(AKeyword);
    if (thenAnchored && IsDynamicIndentsBuilder(ABuilder))
        ABuilder->AddIndent(1, APosition);
    else
        ABuilder->AddIndent(layout->IndentExpressions(), -1);
    ABuilder->NewLineOrSpace(layout->NewLineAfterThen(), kqvBreakBetweenParts);
    BuildSQLChild(AExpression, ABuilder, AFormat, true);
    ABuilder->EndIndent();
}

void TSQLExpressionIfExpression::BuildSQLDirect(TSQLBuilder* ABuilder,
                                                const TSQLBuilderSelectFormat* AFormat) {
    const TSQLConditionalOperatorsFormat* layout = AFormat->ConditionalOperatorsFormat();
    const bool anchored = BeginAnchoredBlock(ABuilder);
    ABuilder->WriteKeyword(QStringLiteral("If"));
    ABuilder->AddIndent(layout->IndentExpressions(), -1);
    ABuilder->NewLineOrSpace(layout->NewLineAfterWhen(), kqvBreakBetweenParts);
    BuildSQLChild(fCondition.get(), ABuilder, AFormat, true);
    // Ended before the break below, so that Then does not inherit the indent of the condition.
    ABuilder->EndIndent();
    if (layout->NewLineBeforeThen())
        ABuilder->NewLine();
    // Taken after the optional break and before the keyword, so it is where Then starts. Else
    // receives the same position, which puts its value under that of Then when the anchored layout
    // is used.
    const int position = ABuilder->SavePosition();
    BuildBranch(QStringLiteral("Then"), fThenExpression.get(), position, ABuilder, AFormat);
    if (fElseExpression) {
        if (layout->NewLineBeforeThen())
            ABuilder->NewLine();
        BuildBranch(QStringLiteral("Else"), fElseExpression.get(), position, ABuilder, AFormat);
    }
    if (layout->NewLineBeforeEnd())
        ABuilder->NewLine();
    ABuilder->WriteKeyword(QStringLiteral("EndIf"));
    if (anchored)
        ABuilder->EndIndent();
}
