// Row limits of the Oracle provider: OFFSET and FETCH from Oracle 12 on, a ROWNUM
// wrapper before it.

#include "dialects/oracle/oracle_syntax_provider.h"

#include "core/metadata/metadata_field.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/expressions/logical.h"
#include "core/sql/ast/expressions/operators.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/limits.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/sql_error.h"

#include <optional>

namespace {

// Must stay equal to the alias in the "RowNum as RNColumn" item that WrapWithRowNum adds, since
// the outer WHERE refers to that column by this name.
const QString kRowNumColumn = QStringLiteral("RNColumn");

// The limit's expression; none for an empty text. A text that does not parse raises
// the parse error rather than counting as no limit.
std::unique_ptr<TSQLExpressionItem> ParseLimit(TqvBaseSQLContext* AContext, const QString& AText) {
    // Null stands for "no limit" from here on, and the rewrites test for it before adding a clause
    // or condition.
    if (AText.isEmpty())
        return nullptr;
    QStringList errors;
    std::unique_ptr<TSQLExpressionItem> limit = AContext->ParseExpression(AText, &errors);
    if (!limit)
        throw EqvSQLError(
            errors.isEmpty() ? QStringLiteral("Invalid row limit") : errors.join('\n'), AText);
    return limit;
}

// The number of a constant that is one number token fitting 32 bits.
std::optional<qint64> SmallNumber(const TSQLExpressionItem* AExpression) {
    // Anything else, such as a parameter or a sum, gives no number, and UpperBound then writes the
    // addition into the SQL.
    const auto* constant = qvAstCast<TSQLExpressionConstant>(AExpression);
    if (!constant || constant->Count() != 1)
        return std::nullopt;
    const auto* number = qvAstCast<TastTokenNumber>(constant->GetItems(0));
    bool fits = false;
    // toInt clears the flag for text that is no 32-bit integer: "20" is accepted, "10.5" and
    // "3000000000" are not. A token that is no number leaves the flag false as well.
    const qint32 value = number ? number->Token().toInt(&fits) : 0;
    return fits ? std::optional<qint64>(value) : std::nullopt;
}

// The last row to keep: the count, after an offset their sum (computed when both are
// small numbers, in 64 bits so that it cannot overflow).
std::unique_ptr<TSQLExpressionItem> UpperBound(TqvBaseSQLContext* AContext,
                                               std::unique_ptr<TSQLExpressionItem> AOffset,
                                               std::unique_ptr<TSQLExpressionItem> ACount) {
    // ACount must not be null; WrapWithRowNum calls this only when a count was given.
    if (!AOffset)
        return ACount;
    const std::optional<qint64> offset = SmallNumber(AOffset.get());
    const std::optional<qint64> count = SmallNumber(ACount.get());
    if (offset && count) {
        std::unique_ptr<TSQLExpressionConstant> sum = TSQLExpressionConstant::Create(AContext);
        // Offset 20 and count 10 give 30. Two operands of 2147483647 give 4294967294, which only
        // the 64-bit sum can hold.
        sum->AddNumber(QString::number(*offset + *count));
        return sum;
    }
    // At least one operand is known only to the server, so the sum is left to it, as in :Skip +
    // 10.
    return TSQLExpressionOperatorBinary::Create(AContext, std::move(AOffset),
                                                TSQLOperator::Create(AContext, QStringLiteral("+")),
                                                std::move(ACount));
}

// A WHERE of the single comparison ALeft AOperator ARight.
std::unique_ptr<TSQLExpressionItem> SingleCondition(TqvBaseSQLContext* AContext,
                                                    std::unique_ptr<TSQLExpressionItem> ALeft,
                                                    const QString& AOperator,
                                                    std::unique_ptr<TSQLExpressionItem> ARight) {
    std::unique_ptr<TSQLExpressionAnd> where = TSQLExpressionAnd::Create(AContext);
    where->Add(TSQLExpressionOperatorBinary::Create(
        AContext, std::move(ALeft), TSQLOperator::Create(AContext, AOperator), std::move(ARight)));
    return where;
}

// Run after the query tree has been restructured and, in WrapWithRowNum, before the columns of the
// new level are expanded.
void Refresh(TastNodeBase& AQuery) {
    AQuery.RestoreColumnPrefixRecursive(true);
    AQuery.PrepareAndFixupRecursive();
}

} // namespace

bool TqvOracleSyntaxProvider::GetQueryLimits(TSQLSubSelectStatement*, QString& ALimitOffset,
                                             QString& ALimitCount) const {
    // Clearing both texts keeps a caller from reading values left over from an earlier call.
    ALimitOffset.clear();
    ALimitCount.clear();
    return false;
}

std::unique_ptr<TSQLSubSelectStatement> TqvOracleSyntaxProvider::TransformQueryLimits(
    TSQLSubSelectStatement* AQuery, const QString& ALimitOffset, const QString& ALimitCount) {
    if (!AQuery)
        return nullptr;
    TqvBaseSQLContext* context = AQuery->SQLContext();
    // All rewriting is done on a clone, so the caller's query keeps its form, and the caller owns
    // the result.
    std::unique_ptr<TSQLSubSelectStatement> query =
        qvAstDowncast<TSQLSubSelectStatement>(AQuery->Clone(context));
    query->RestoreColumnPrefixRecursive(true);
    if (ALimitOffset.isEmpty() && ALimitCount.isEmpty()) {
        query->PrepareAndFixupRecursive();
        return query;
    }
    // Both texts are parsed before the rewrite starts. If either one throws, only the clone is
    // lost.
    std::unique_ptr<TSQLExpressionItem> offset = ParseLimit(context, ALimitOffset);
    std::unique_ptr<TSQLExpressionItem> count = ParseLimit(context, ALimitCount);
    if (IsAtLeast(svOracle12))
        SetRowLimitingClauses(*query, std::move(offset), std::move(count));
    else
        query = WrapWithRowNum(std::move(query), std::move(offset), std::move(count));
    Refresh(*query);
    return query;
}

void TqvOracleSyntaxProvider::SetRowLimitingClauses(
    TSQLSubSelectStatement& AQuery, std::unique_ptr<TSQLExpressionItem> AOffset,
    std::unique_ptr<TSQLExpressionItem> ACount) const {
    TqvBaseSQLContext* context = AQuery.SQLContext();
    // The new limits replace the query's own as a pair: a query with OFFSET 5 that is given only
    // the count 10 ends up with FETCH alone.
    AQuery.SetResultOffset(nullptr);
    AQuery.SetFetchFirst(nullptr);
    if (AOffset) {
        std::unique_ptr<TSQLResultOffsetClause> clause = TSQLResultOffsetClause::Create(context);
        clause->SetCount(std::move(AOffset));
        AQuery.SetResultOffset(std::move(clause));
    }
    if (ACount) {
        std::unique_ptr<TSQLFetchFirstClause> clause = TSQLFetchFirstClause::Create(context);
        clause->SetCount(std::move(ACount));
        AQuery.SetFetchFirst(std::move(clause));
    }
}

// Offset 20 and count 10 give, in outline, select ... from (select ..., RowNum as RNColumn from
// (query) where RowNum <= 30) where RNColumn > 20, which is rows 21 to 30. The query sits
// innermost because Oracle assigns ROWNUM before it sorts, so an ORDER BY must be finished first.
// The offset needs a level of its own because ROWNUM advances only for accepted rows, and RowNum >
// 20 would never accept the first one.
std::unique_ptr<TSQLSubSelectStatement>
TqvOracleSyntaxProvider::WrapWithRowNum(std::unique_ptr<TSQLSubSelectStatement> AQuery,
                                        std::unique_ptr<TSQLExpressionItem> AOffset,
                                        std::unique_ptr<TSQLExpressionItem> ACount) const {
    TqvBaseSQLContext* context = AQuery->SQLContext();
    ExpandQueryColumns(AQuery->FirstUnionSubQuery());
    std::unique_ptr<TSQLSelectStatement> inner = WrapQuery(std::move(AQuery), false);
    Refresh(*inner);
    TSQLSubQuerySelectExpression* innerSelect = inner->FirstUnionSubQuery();
    // Done before RowNum is added, since Oracle does not accept a bare * next to other select
    // items.
    ExpandQueryColumns(innerSelect);
    // Added as the last item; the removal at the end of the method relies on that position.
    innerSelect->SelectItems()->Add(context->ParseSelectItem(QStringLiteral("RowNum as RNColumn")));
    if (ACount) {
        // The offset is needed twice, in the upper bound here and in the outer WHERE, and
        // UpperBound takes ownership of what it gets, hence the copy.
        std::unique_ptr<TSQLExpressionItem> offsetCopy =
            AOffset ? qvAstDowncast<TSQLExpressionItem>(AOffset->Clone(context)) : nullptr;
        std::unique_ptr<TSQLExpressionItem> bound =
            UpperBound(context, std::move(offsetCopy), std::move(ACount));
        innerSelect->SetWhere(SingleCondition(context,
                                              context->ParseExpression(QStringLiteral("RowNum")),
                                              QStringLiteral("<="), std::move(bound)));
    }
    // The outer level is built even without an offset, because it is also what hides RNColumn from
    // the result.
    std::unique_ptr<TSQLSelectStatement> outer = WrapQuery(std::move(inner), true);
    if (AOffset) {
        std::unique_ptr<TSQLObjectColumn> name = TSQLObjectColumn::Create(context);
        name->AddName(kRowNumColumn, false);
        outer->FirstUnionSubQuery()->SetWhere(
            SingleCondition(context, TSQLExpressionColumn::Create(context, std::move(name)),
                            QStringLiteral(">"), std::move(AOffset)));
    }
    Refresh(*outer);
    TSQLSubQuerySelectExpression* outerSelect = outer->FirstUnionSubQuery();
    ExpandQueryColumns(outerSelect);
    TSQLSelectItems* items = outerSelect->SelectItems();
    // The last item is RNColumn, which the caller did not ask for. With a single item nothing is
    // deleted, as the select list would be left empty.
    if (items->Count() > 1)
        items->Delete(items->Count() - 1);
    return outer;
}
