/*
 * Writes select statements and query blocks with the InterBase clauses in their places. Each
 * BuildSQLForNode casts the node to the class it extends, calls that node's own clause builders
 * one by one and puts the extender's clauses between them; a node of another class goes to the
 * TastExtender version. The order of these calls is the order of the clauses in the text, so
 * moving a call moves its clause. qvIBExtenders lists which extender belongs to which node class.
 */
#include "dialects/interbase/interbase_nodes_extenders.h"

#include "core/metadata/metadata_field.h" // completes the source nodes
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/builder_types.h"
#include "core/sql/builder/select_format.h"
#include "core/sql/builder/sql_builder.h"

#include <array>

QV_AST_CLASS_IMPL(TIBSQLSelectStatementExtender, TastExtender)
QV_AST_CLASS_IMPL(TIBSQLSubQuerySelectExpressionExtender, TastExtender)

namespace {

// A main part of its own: a line break or a blank before it.
void PartBreak(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    ABuilder->NewLineOrSpace(AFormat->MainPartsFromNewLine(), kqvBreakBetweenParts);
}

} // namespace

// Writes WITH, the selects, ORDER BY, ROWS and FOR UPDATE in that order. The last two come from
// the extender's own fields and write nothing, not even a break, when null.
void TIBSQLSelectStatementExtender::BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                                                    const TSQLBuilderSelectFormat* AFormat) {
    auto* statement = qvAstCast<TSQLSelectStatement>(ANode);
    if (statement == nullptr) {
        TastExtender::BuildSQLForNode(ANode, ABuilder, AFormat);
        return;
    }
    ABuilder->AddIndent(AFormat->IndentGlobal(), -1);
    try {
        statement->BuildWithClause(ABuilder, AFormat);
        statement->BuildSelects(ABuilder, AFormat);
        statement->BuildOrderByClause(ABuilder, AFormat);
        BuildRowsClause(ABuilder, AFormat);
        BuildForUpdate(ABuilder, AFormat);
    } catch (...) {
        // Ends the indent opened above before passing the exception on, so that AddIndent and
        // EndIndent stay paired on this path as well.
        ABuilder->EndIndent();
        throw;
    }
    ABuilder->EndIndent();
}

void TIBSQLSelectStatementExtender::BuildRowsClause(TSQLBuilder* ABuilder,
                                                    const TSQLBuilderSelectFormat* AFormat) {
    if (Rows() == nullptr)
        return;
    PartBreak(ABuilder, AFormat);
    Rows()->BuildSQL(ABuilder, AFormat);
}

void TIBSQLSelectStatementExtender::BuildForUpdate(TSQLBuilder* ABuilder,
                                                   const TSQLBuilderSelectFormat* AFormat) {
    if (ForUpdate() == nullptr)
        return;
    PartBreak(ABuilder, AFormat);
    ForUpdate()->BuildSQL(ABuilder, AFormat);
}

void TIBSQLSubQuerySelectExpressionExtender::BuildSQLForNode(
    TastNode* ANode, TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    auto* select = qvAstCast<TSQLSubQuerySelectExpression>(ANode);
    if (select == nullptr) {
        TastExtender::BuildSQLForNode(ANode, ABuilder, AFormat);
        return;
    }
    ABuilder->WriteKeyword(QStringLiteral("Select"));
    // This indent covers the transaction, the select mode and the select list; it ends before
    // FROM, so the clauses that follow return to the outer level.
    ABuilder->AddIndent(AFormat->IndentInPart(), -1);
    // The transaction name comes before the select mode and the list, as in "Select Transaction T"
    // followed by the columns.
    if (Transaction() != nullptr) {
        ABuilder->Space(kqvBreakInPart);
        ABuilder->WriteKeyword(QStringLiteral("Transaction"));
        ABuilder->Space(kqvBreakInPart);
        select->BuildSQLChild(Transaction(), ABuilder, AFormat, false);
    }
    select->BuildSelectMode(ABuilder, AFormat);
    if (AFormat->NewLineAfterPartKeywords())
        ABuilder->NewLine();
    select->BuildSelectListItems(ABuilder, AFormat);
    ABuilder->EndIndent();
    select->BuildFromClause(ABuilder, AFormat);
    select->BuildWhereClause(ABuilder, AFormat);
    select->BuildGroupByClause(ABuilder, AFormat);
    select->BuildHavingClause(ABuilder, AFormat);
    // PLAN has to come after HAVING and before the block's ORDER BY, which is why the clauses are
    // written singly here.
    BuildPlan(ABuilder, AFormat);
    select->BuildOrderByClause(ABuilder, AFormat);
}

// Writes the word Plan once for the whole clause; the expression below it writes only its access
// words, brackets and items.
void TIBSQLSubQuerySelectExpressionExtender::BuildPlan(TSQLBuilder* ABuilder,
                                                       const TSQLBuilderSelectFormat* AFormat) {
    if (Plan() == nullptr)
        return;
    PartBreak(ABuilder, AFormat);
    ABuilder->WriteKeyword(QStringLiteral("Plan"));
    ABuilder->Space(kqvBreakInPart);
    Plan()->BuildSQL(ABuilder, AFormat);
}

// The array is static, so the returned span stays valid after the call. Its size is spelled out
// and has to grow along with a new binding.
std::span<const TIBExtenderBinding> qvIBExtenders() {
    static const std::array<TIBExtenderBinding, 2> bindings = {{
        {TSQLSelectStatement::StaticClassInfo(), TIBSQLSelectStatementExtender::StaticClassInfo()},
        {TSQLSubQuerySelectExpression::StaticClassInfo(),
         TIBSQLSubQuerySelectExpressionExtender::StaticClassInfo()},
    }};
    return bindings;
}
