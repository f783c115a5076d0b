/*
 * Writes a whole single SELECT in Sybase's clause order, placing the extender's row limit between
 * the select mode and the list and leaving the other clauses to the select node itself.
 */
#include "dialects/sybase/sybase_nodes.h"

#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/select_format.h"
#include "core/sql/builder/sql_builder.h"

QV_AST_CLASS_IMPL(TSybaseSubQuerySelectExpressionExtender, TastExtender)

// The select mode comes before the row limit: Select Distinct Top 10 Start At 5 a.
void TSybaseSubQuerySelectExpressionExtender::BuildSQLForNode(
    TastNode* ANode, TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    // The cast is unchecked; it holds because the syntax provider registers this extender for
    // TSQLSubQuerySelectExpression.
    auto* select = static_cast<TSQLSubQuerySelectExpression*>(ANode);
    ABuilder->WriteKeyword(QStringLiteral("Select"));
    ABuilder->AddIndent(AFormat->IndentInPart(), -1);
    select->BuildSelectMode(ABuilder, AFormat);
    // Without a row limit there is no child, and no separating space is written either.
    if (Top()) {
        ABuilder->Space(kqvBreakInPart);
        Top()->BuildSQL(ABuilder, AFormat);
    }
    if (AFormat->NewLineAfterPartKeywords())
        ABuilder->NewLine();
    select->BuildSelectListItems(ABuilder, AFormat);
    ABuilder->EndIndent();
    select->BuildFromClause(ABuilder, AFormat);
    select->BuildWhereClause(ABuilder, AFormat);
    select->BuildGroupByClause(ABuilder, AFormat);
    select->BuildHavingClause(ABuilder, AFormat);
    select->BuildOrderByClause(ABuilder, AFormat);
}
