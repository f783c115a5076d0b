/*
 * Writes one query block as Access SQL, with TOP between the select mode and the items, and INTO
 * between the items and FROM. The extender writes the two clauses it holds and calls back into the
 * select node for all other parts, so the order of calls in BuildSQLForNode is the order of the
 * clauses in the text.
 */
#include "dialects/msaccess/msaccess_nodes.h"

#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/builder_types.h"
#include "core/sql/builder/select_format.h"
#include "core/sql/builder/sql_builder.h"

QV_AST_CLASS_IMPL(TAccessSubQuerySelectExpressionExtender, TastExtender)

void TAccessSubQuerySelectExpressionExtender::BuildSQLForNode(
    TastNode* ANode, TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    // The cast is unchecked. It relies on the provider registering this extender for
    // TSQLSubQuerySelectExpression, so binding it to another node class would make the cast
    // invalid.
    auto* select = static_cast<TSQLSubQuerySelectExpression*>(ANode);
    ABuilder->WriteKeyword(QStringLiteral("Select"));
    ABuilder->AddIndent(AFormat->IndentInPart(), -1);
    select->BuildSelectMode(ABuilder, AFormat);
    BuildTopClause(ABuilder, AFormat);
    if (AFormat->NewLineAfterPartKeywords())
        ABuilder->NewLine();
    select->BuildSelectListItems(ABuilder, AFormat);
    // Closes the indent opened after "Select", so that INTO and FROM start at the block's own
    // level instead of the level of the items.
    ABuilder->EndIndent();
    BuildIntoClause(ABuilder, AFormat);
    select->BuildFromClause(ABuilder, AFormat);
    select->BuildWhereClause(ABuilder, AFormat);
    select->BuildGroupByClause(ABuilder, AFormat);
    select->BuildHavingClause(ABuilder, AFormat);
    select->BuildOrderByClause(ABuilder, AFormat);
}

void TAccessSubQuerySelectExpressionExtender::BuildTopClause(
    TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    if (!Top())
        return;
    // The space is written only once a TOP is known to exist, so a block without one gets no stray
    // gap after its select mode.
    ABuilder->Space(kqvBreakInPart);
    Top()->BuildSQL(ABuilder, AFormat);
}

void TAccessSubQuerySelectExpressionExtender::BuildIntoClause(
    TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    if (!Into())
        return;
    ABuilder->NewLineOrSpace(AFormat->MainPartsFromNewLine(), 0);
    ABuilder->WriteKeyword(QStringLiteral("Into"));
    ABuilder->AddIndent(AFormat->IndentInPart(), -1);
    ABuilder->NewLineOrSpace(AFormat->NewLineAfterPartKeywords(), 1);
    Into()->BuildSQL(ABuilder, AFormat);
    ABuilder->EndIndent();
}
