// Row limits of MS Access: TOP n of a statement's one query block, a union wrapped as a derived
// table first; Access has no row offset. And the INTO test of a statement's first block.

#include "dialects/msaccess/msaccess_syntax_provider.h"

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/statements/limits.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/sql_error.h"
#include "dialects/msaccess/msaccess_nodes.h"
#include "platform/runtime/exceptions.h"

namespace {

// The statement's one plain block, or null.
TSQLSubQuerySelectExpression* SingleSelect(TSQLSubSelectStatement* AQuery) {
    if (AQuery->Count() != 1)
        return nullptr;
    return qvAstCast<TSQLSubQuerySelectExpression>(AQuery->GetItems(0));
}

TAccessSubQuerySelectExpressionExtender* SelectExtender(TSQLSubQuerySelectExpression* ASelect) {
    return ASelect ? ASelect->ExtenderAs<TAccessSubQuerySelectExpressionExtender>() : nullptr;
}

// The extender of a block this provider made, which holds its TOP.
TAccessSubQuerySelectExpressionExtender&
BoundSelectExtender(TSQLSubQuerySelectExpression& ASelect) {
    TAccessSubQuerySelectExpressionExtender* extender = SelectExtender(&ASelect);
    if (extender == nullptr)
        throw EqvException(
            QStringLiteral("The query was not made for MS Access: its TOP has nowhere to go"));
    return *extender;
}

QString ExpressionText(TSQLExpressionItem* AExpression) {
    return AExpression
               ? qvNodeSQL(AExpression, AExpression->SQLContext()->SQLBuilderExpressionForServer())
               : QString();
}

// The counts of an OFFSET and a FETCH FIRST left in the tree; answers whether there is either.
bool ReadOffsetFetch(TSQLResultOffsetClause* AOffset, TSQLFetchFirstClause* AFetch,
                     QString& ALimitOffset, QString& ALimitCount) {
    if (AOffset == nullptr && AFetch == nullptr)
        return false;
    if (AOffset)
        ALimitOffset = ExpressionText(AOffset->Count());
    if (AFetch)
        ALimitCount = ExpressionText(AFetch->Count());
    return true;
}

// The row count as an expression; none for an empty text. A count that does not parse raises
// its parse error rather than leave the query without its limit.
std::unique_ptr<TSQLExpressionItem> ParsedCount(TqvBaseSQLContext& AContext, const QString& ACount) {
    if (ACount.isEmpty())
        return nullptr;
    QStringList errors;
    std::unique_ptr<TSQLExpressionItem> count = AContext.ParseExpression(ACount, &errors);
    if (!count)
        throw EqvSQLError(errors.join(QLatin1Char('\n')), ACount);
    return count;
}

} // namespace

bool TqvMSAccessSyntaxProvider::GetQueryLimits(TSQLSubSelectStatement* AQuery,
                                               QString& ALimitOffset, QString& ALimitCount) const {
    ALimitOffset.clear();
    ALimitCount.clear();
    if (AQuery == nullptr)
        return false;
    if (ReadOffsetFetch(AQuery->ResultOffset(), AQuery->FetchFirst(), ALimitOffset, ALimitCount))
        return true;
    TSQLSubQuerySelectExpression* select = SingleSelect(AQuery);
    if (select == nullptr)
        return false;
    if (ReadOffsetFetch(select->ResultOffset(), select->FetchFirst(), ALimitOffset, ALimitCount))
        return true;
    TAccessSubQuerySelectExpressionExtender* extender = SelectExtender(select);
    auto* rows = qvAstCast<TSQLSubQueryTopRows>(extender ? extender->Top() : nullptr);
    // A TOP PERCENT limits no number of rows.
    if (rows == nullptr || qvAstIsA<TSQLSubQueryTopPercent>(rows))
        return false;
    ALimitCount = ExpressionText(rows->Count());
    return true;
}

std::unique_ptr<TSQLSubSelectStatement> TqvMSAccessSyntaxProvider::TransformQueryLimits(
    TSQLSubSelectStatement* AQuery, const QString& /*ALimitOffset*/, const QString& ALimitCount) {
    if (AQuery == nullptr)
        return nullptr;
    TqvBaseSQLContext* context = AQuery->SQLContext();
    std::unique_ptr<TSQLSubSelectStatement> query = AQuery->Clone(context);
    query->RestoreColumnPrefixRecursive(true);
    if (SingleSelect(query.get()) == nullptr) {
        if (!IsSupportDerivedTables())
            throw EqvException(QStringLiteral(
                "JET 3 reads no derived table: the row limit of a union cannot be applied"));
        ExpandQueryColumns(query->FirstUnionSubQuery());
        query = WrapQuery(std::move(query), true);
    }
    TAccessSubQuerySelectExpressionExtender& extender =
        BoundSelectExtender(*SingleSelect(query.get()));
    std::unique_ptr<TSQLExpressionItem> count = ParsedCount(*context, ALimitCount);
    std::unique_ptr<TSQLSubQueryTopRows> top;
    if (count) {
        top = TSQLSubQueryTopRows::Create(context);
        top->SetCount(std::move(count));
    }
    extender.SetTop(std::move(top));
    query->PrepareAndFixupRecursive();
    return query;
}

bool TqvMSAccessSyntaxProvider::IsUnionSubQueryWithInto(
    TSQLSubQuerySelectExpression* AUnionSubQuery) {
    TAccessSubQuerySelectExpressionExtender* extender = SelectExtender(AUnionSubQuery);
    return extender != nullptr && extender->Into() != nullptr;
}

bool TqvMSAccessSyntaxProvider::IsQueryWithIntoClause(TSQLSelectStatement* AQuery) const {
    if (AQuery == nullptr)
        return false;
    return TqvBaseSyntaxProvider::IsQueryWithIntoClause(AQuery) ||
           IsUnionSubQueryWithInto(AQuery->FirstUnionSubQuery());
}
