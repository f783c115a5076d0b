/*
 * Writes Firebird's SELECT and the statement around it, placing the clauses held by the extenders
 * among the common ones. Each extender takes over the text of its node: it calls the node's own
 * builders for the common parts and adds its own parts between them, each skipped when its clause
 * is null. The order of the calls is the order of the clauses in the SQL. A binding table pairs
 * each node class with its extender class, and a helper prepares values for FIRST and SKIP.
 */
#include "dialects/firebird/firebird_nodes_extenders.h"

#include "core/metadata/metadata_field.h" // completes the source nodes
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/expressions/logical.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/builder_types.h"
#include "core/sql/builder/select_format.h"
#include "core/sql/builder/sql_builder.h"

#include <array>

QV_AST_CLASS_IMPL(TFirebirdSQLSelectStatementExtender, TastExtender)
QV_AST_CLASS_IMPL(TFirebirdSQLSubQuerySelectExpressionExtender, TastExtender)

namespace {

// A main part of its own: a line break or a blank before it.
void PartBreak(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    ABuilder->NewLineOrSpace(AFormat->MainPartsFromNewLine(), kqvBreakBetweenParts);
}

// A blank, AKeyword, a blank and AValue.
void WriteKeywordAndValue(const QString& AKeyword, TastNode* AValue, TSQLBuilder* ABuilder,
                          const TSQLBuilderSelectFormat* AFormat) {
    ABuilder->Space(kqvBreakInPart);
    ABuilder->WriteKeyword(AKeyword);
    ABuilder->Space(kqvBreakInPart);
    AValue->BuildSQL(ABuilder, AFormat);
}

} // namespace

// A statement is written without the global indent: the extender serves sub-queries too.
void TFirebirdSQLSelectStatementExtender::BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                                                          const TSQLBuilderSelectFormat* AFormat) {
    // Any other kind of node gets the inherited text. For a statement the inherited method is not
    // called, so only the parts listed below are written.
    auto* statement = qvAstCast<TSQLSubSelectStatement>(ANode);
    if (statement == nullptr) {
        TastExtender::BuildSQLForNode(ANode, ABuilder, AFormat);
        return;
    }
    statement->BuildWithClause(ABuilder, AFormat);
    statement->BuildSelects(ABuilder, AFormat);
    statement->BuildOrderByClause(ABuilder, AFormat);
    // Rows and For Update belong to the whole statement, so they follow the ORDER BY that closes
    // the union, in the order Firebird's grammar asks for.
    BuildRows(ABuilder, AFormat);
    BuildForUpdate(ABuilder, AFormat);
}

void TFirebirdSQLSelectStatementExtender::BuildRows(TSQLBuilder* ABuilder,
                                                    const TSQLBuilderSelectFormat* AFormat) {
    if (Rows() == nullptr)
        return;
    PartBreak(ABuilder, AFormat);
    Rows()->BuildSQL(ABuilder, AFormat);
}

void TFirebirdSQLSelectStatementExtender::BuildForUpdate(TSQLBuilder* ABuilder,
                                                         const TSQLBuilderSelectFormat* AFormat) {
    if (ForUpdate() == nullptr)
        return;
    PartBreak(ABuilder, AFormat);
    ForUpdate()->BuildSQL(ABuilder, AFormat);
}

void TFirebirdSQLSubQuerySelectExpressionExtender::BuildSQLForNode(
    TastNode* ANode, TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    auto* select = qvAstCast<TSQLSubQuerySelectExpression>(ANode);
    if (select == nullptr) {
        TastExtender::BuildSQLForNode(ANode, ABuilder, AFormat);
        return;
    }
    ABuilder->WriteKeyword(QStringLiteral("Select"));
    // This indent covers the part from the keyword Select to the last select item. It must be
    // closed before the From clause, or the following main parts would be indented with the list.
    ABuilder->AddIndent(AFormat->IndentInPart(), -1);
    if (Transaction() != nullptr)
        WriteKeywordAndValue(QStringLiteral("Transaction"), Transaction(), ABuilder, AFormat);
    // Firebird reads FIRST and SKIP before DISTINCT, so they have to come ahead of the select
    // mode, as in Select First 10 Skip 20 Distinct.
    BuildFirst(ABuilder, AFormat);
    select->BuildSelectMode(ABuilder, AFormat);
    if (AFormat->NewLineAfterPartKeywords())
        ABuilder->NewLine();
    select->BuildSelectListItems(ABuilder, AFormat);
    ABuilder->EndIndent();
    select->BuildFromClause(ABuilder, AFormat);
    select->BuildWhereClause(ABuilder, AFormat);
    select->BuildGroupByClause(ABuilder, AFormat);
    select->BuildHavingClause(ABuilder, AFormat);
    // Firebird expects PLAN after HAVING and before ORDER BY, so the call cannot move to the end
    // with the other additions.
    BuildPlan(ABuilder, AFormat);
    select->BuildOrderByClause(ABuilder, AFormat);
}

// An offset without a count is written as SKIP alone, which the server reads, rather than
// as a bare FIRST, which it does not.
void TFirebirdSQLSubQuerySelectExpressionExtender::BuildFirst(
    TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    if (First() == nullptr)
        return;
    // Count and skip are tested separately: 10 and 20 give First 10 Skip 20, and a count alone
    // gives First 10.
    if (First()->Count() != nullptr)
        WriteKeywordAndValue(QStringLiteral("First"), First()->Count(), ABuilder, AFormat);
    if (First()->Skip() != nullptr)
        WriteKeywordAndValue(QStringLiteral("Skip"), First()->Skip(), ABuilder, AFormat);
}

void TFirebirdSQLSubQuerySelectExpressionExtender::BuildPlan(
    TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    if (Plan() == nullptr)
        return;
    PartBreak(ABuilder, AFormat);
    ABuilder->WriteKeyword(QStringLiteral("Plan"));
    ABuilder->AddIndent(AFormat->IndentInPart(), -1);
    if (AFormat->NewLineAfterPartKeywords())
        ABuilder->NewLine();
    else
        ABuilder->Space(kqvBreakInPart);
    // The plan is indented under its keyword, and the indent opened above is closed right after it
    // so that the ORDER BY starts at the outer level.
    Plan()->BuildSQL(ABuilder, AFormat);
    ABuilder->EndIndent();
}

// Makes a value fit to stand after FIRST or SKIP. Firebird needs brackets around a compound
// expression there: 10 comes back unchanged, 5 + 5 becomes (5 + 5). A value already in brackets is
// not wrapped twice, and null is passed through, so an absent count stays absent. Ownership goes
// in with the argument and out with the result.
std::unique_ptr<TSQLExpressionItem>
qvFirebirdFirstSkipTerm(TqvBaseSQLContext* AContext, std::unique_ptr<TSQLExpressionItem> AValue) {
    if (AValue == nullptr || qvAstIsA<TSQLExpressionConstant>(AValue.get()) ||
        qvAstIsA<TSQLExpressionColumn>(AValue.get()) ||
        qvAstIsA<TSQLExpressionParameter>(AValue.get()) ||
        qvAstIsA<TSQLExpressionBrackets>(AValue.get()))
        return AValue;
    std::unique_ptr<TSQLExpressionBrackets> brackets = TSQLExpressionBrackets::Create(AContext);
    brackets->SetLExpression(std::move(AValue));
    return brackets;
}

std::span<const TFirebirdExtenderBinding> qvFirebirdExtenders() {
    // The table is static because the returned span only points to it; a local array would be gone
    // when the caller reads it. It is filled on the first call, with the node class first and its
    // extender class second in each pair.
    static const std::array<TFirebirdExtenderBinding, 2> bindings = {{
        {TSQLSubSelectStatement::StaticClassInfo(),
         TFirebirdSQLSelectStatementExtender::StaticClassInfo()},
        {TSQLSubQuerySelectExpression::StaticClassInfo(),
         TFirebirdSQLSubQuerySelectExpressionExtender::StaticClassInfo()},
    }};
    return bindings;
}
