// Row limits of DB2: FETCH FIRST n ROWS ONLY for a count alone; with an offset, a
// ROW_NUMBER() column numbering the rows in the query's order, filtered by an outer
// select. The limit texts are checked before anything is built, so that a text that
// does not parse raises its parse error instead of leaving a clause without a count.

#include "dialects/db2/db2_syntax_provider.h"

#include "core/metadata/metadata_field.h" // completes the column nodes
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/expressions/logical.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/limits.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/sql_error.h"
#include "platform/runtime/exceptions.h"

namespace {

// The statement's one plain SELECT, or null.
TSQLSubQuerySelectExpression* OnlySelectOf(TSQLSubSelectStatement* AQuery) {
    if (AQuery->Count() != 1)
        return nullptr;
    return qvAstCast<TSQLSubQuerySelectExpression>(AQuery->GetItems(0));
}

// The limit text as an expression; none for an empty text, and the parse error for a
// text that does not parse.
std::unique_ptr<TSQLExpressionItem> ParsedLimit(TqvBaseSQLContext* AContext, const QString& AText) {
    if (AText.isEmpty())
        return nullptr;
    QStringList errors;
    std::unique_ptr<TSQLExpressionItem> limit = AContext->ParseExpression(AText, &errors);
    if (!limit)
        throw EqvSQLError(errors.isEmpty() ? QStringLiteral("Invalid row limit")
                                           : errors.join(QLatin1Char('\n')),
                          AText);
    return limit;
}

// The limit as an operand of the row-number condition: a constant as written, anything
// else in brackets, so that the text cannot change the condition around it.
QString OperandText(TqvBaseSQLContext* AContext, TSQLExpressionItem* ALimit) {
    const QString text = qvNodeSQL(ALimit, AContext->SQLBuilderExpression());
    return qvAstIsA<TSQLExpressionConstant>(ALimit)
               ? text
               : QStringLiteral("(") + text + QStringLiteral(")");
}

std::unique_ptr<TSQLExpressionItem> RowNumberCondition(TqvBaseSQLContext* AContext,
                                                       const QString& AText) {
    std::unique_ptr<TSQLExpressionItem> condition =
        AContext->ParseLogicalExpression(AText, true, false);
    QV_ASSERT_MSG(condition != nullptr, "the row-number condition must parse");
    return condition;
}

// One ORDER BY for the statement: the SELECT's (written before its FETCH FIRST) moves to
// the statement unless the statement has its own.
void LiftOrderBy(TSQLSubSelectStatement& AQuery, TSQLSubQuerySelectExpression& ASelect) {
    if (ASelect.OrderBy() && !AQuery.OrderBy())
        AQuery.SetOrderBy(ASelect.ExtractOrderBy());
}

void RemoveRowLimits(TSQLSubSelectStatement& AQuery, TSQLSubQuerySelectExpression& ASelect) {
    AQuery.SetResultOffset(nullptr);
    AQuery.SetFetchFirst(nullptr);
    ASelect.SetResultOffset(nullptr);
    ASelect.SetFetchFirst(nullptr);
}

void RefreshBinding(TastNodeBase& AQuery) {
    AQuery.RestoreColumnPrefixRecursive(true);
    AQuery.PrepareAndFixupRecursive();
}

const QString kRowNumberColumn = QStringLiteral("RNColumn");

} // namespace

bool TqvDB2SyntaxProvider::GetQueryLimits(TSQLSubSelectStatement* AQuery, QString& ALimitOffset,
                                          QString& ALimitCount) const {
    ALimitOffset.clear();
    ALimitCount.clear();
    TSQLSubQuerySelectExpression* select = AQuery ? OnlySelectOf(AQuery) : nullptr;
    TSQLFetchFirstClause* fetch = select ? select->FetchFirst() : nullptr;
    if (fetch == nullptr || fetch->Count() == nullptr)
        return false;
    ALimitCount = qvNodeSQL(fetch->Count(), AQuery->SQLContext()->SQLBuilderExpressionForServer());
    return true;
}

std::unique_ptr<TSQLSubSelectStatement> TqvDB2SyntaxProvider::TransformQueryLimits(
    TSQLSubSelectStatement* AQuery, const QString& ALimitOffset, const QString& ALimitCount) {
    QV_ASSERT_MSG(AQuery != nullptr, "TransformQueryLimits needs a query");
    TqvBaseSQLContext* context = AQuery->SQLContext();
    std::unique_ptr<TSQLExpressionItem> offset = ParsedLimit(context, ALimitOffset);
    std::unique_ptr<TSQLExpressionItem> count = ParsedLimit(context, ALimitCount);

    std::unique_ptr<TSQLSubSelectStatement> query = AQuery->Clone(context);
    query->RestoreColumnPrefixRecursive(true);
    if (OnlySelectOf(query.get()) == nullptr) {
        ExpandQueryColumns(query->FirstUnionSubQuery());
        query = WrapQuery(std::move(query), true);
    }
    TSQLSubQuerySelectExpression* select = OnlySelectOf(query.get());
    RemoveRowLimits(*query, *select);
    LiftOrderBy(*query, *select);

    if (offset) {
        query = NumberedRows(std::move(query), *offset, count.get());
    } else if (count) {
        // The rows kept are the first ones in the query's order.
        select->SetOrderBy(query->ExtractOrderBy());
        std::unique_ptr<TSQLFetchFirstClause> fetch = TSQLFetchFirstClause::Create(context);
        fetch->SetCount(std::move(count));
        select->SetFetchFirst(std::move(fetch));
    }
    RefreshBinding(*query);
    return query;
}

std::unique_ptr<TSQLSubSelectStatement>
TqvDB2SyntaxProvider::NumberedRows(std::unique_ptr<TSQLSubSelectStatement> AQuery,
                                   TSQLExpressionItem& AOffset, TSQLExpressionItem* ACount) const {
    TqvBaseSQLContext* context = AQuery->SQLContext();
    RefreshBinding(*AQuery);
    ExpandQueryColumns(AQuery->FirstUnionSubQuery());
    const QString order = AQuery->OrderBy()
                              ? QStringLiteral("ORDER BY ") +
                                    qvNodeSQL(AQuery->OrderBy(), context->SQLBuilderExpression())
                              : QString();
    std::unique_ptr<TSQLSelectItem> rowNumber = context->ParseSelectItem(
        QStringLiteral("ROW_NUMBER() OVER (") + order + QStringLiteral(") as ") + kRowNumberColumn);
    QV_ASSERT_MSG(rowNumber != nullptr, "the row-number column must parse");
    AQuery->FirstUnionSubQuery()->SelectItems()->Add(std::move(rowNumber));

    std::unique_ptr<TSQLSelectStatement> wrapper = WrapQuery(std::move(AQuery), true);
    TSQLSubQuerySelectExpression* outer = wrapper->FirstUnionSubQuery();
    const QString offsetText = OperandText(context, &AOffset);
    std::unique_ptr<TSQLExpressionAnd> condition = TSQLExpressionAnd::Create(context);
    condition->Add(RowNumberCondition(context, QStringLiteral("(") + kRowNumberColumn +
                                                   QStringLiteral(" > ") + offsetText +
                                                   QStringLiteral(")")));
    if (ACount)
        condition->Add(RowNumberCondition(
            context, QStringLiteral("(") + kRowNumberColumn + QStringLiteral(" <= ") + offsetText +
                         QStringLiteral("+") + OperandText(context, ACount) + QStringLiteral(")")));
    outer->SetWhere(std::move(condition));
    RefreshBinding(*wrapper);
    ExpandQueryColumns(outer);
    TSQLSelectItems* items = outer->SelectItems();
    if (items->Count() > 1)
        items->Delete(items->Count() - 1);
    return wrapper;
}
