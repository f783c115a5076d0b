// Row limits of SQL Server: TOP n for a count alone; with an offset, OFFSET ... FETCH
// from SQL Server 2012 on, and below it a ROW_NUMBER() column filtered by an outer
// select. Every TOP, OFFSET and FETCH that the new limits replace is removed first,
// those of the statement as well as those of its select.

#include "dialects/mssql/mssql_syntax_provider.h"

#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/expressions/logical.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/limits.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "dialects/mssql/mssql_nodes.h"
#include "platform/runtime/exceptions.h"

namespace {

using V = TqvMSSQLServerVersions;

// The first version whose grammar reads OFFSET and FETCH.
constexpr TqvQBServerVersionMSSQL kFirstOffsetFetchVersion = V::svMSSQL2012;

// The statement's one plain select, or null.
TSQLSubQuerySelectExpression* SingleSelect(TSQLSubSelectStatement* AQuery) {
    // A union has more than one item and gives null, and so does a single item that is not a plain
    // select. Callers take null to mean that no one select can carry the limits.
    if (AQuery->Count() != 1)
        return nullptr;
    return qvAstCast<TSQLSubQuerySelectExpression>(AQuery->GetItems(0));
}

TMSSQLSubQuerySelectExpressionExtender* SelectExtender(TSQLSubQuerySelectExpression* ASelect) {
    // Accepts null, so the result of SingleSelect can be passed on unchecked. The extender is the
    // one that the provider's constructor binds to this node class.
    return ASelect ? ASelect->ExtenderAs<TMSSQLSubQuerySelectExpressionExtender>() : nullptr;
}

QString ExpressionText(TSQLExpressionItem* AExpression) {
    // Written for the server, so the text can be parsed again as part of a new limit. A missing
    // expression gives an empty string, which the limit code reads as "no limit".
    return AExpression
               ? qvNodeSQL(AExpression, AExpression->SQLContext()->SQLBuilderExpressionForServer())
               : QString();
}

// The counts of an OFFSET and a FETCH; answers whether there is either.
bool ReadOffsetFetch(TSQLResultOffsetClause* AOffset, TSQLFetchFirstClause* AFetch,
                     QString& ALimitOffset, QString& ALimitCount) {
    // Each text is written only when its clause exists, so the caller must clear both first. An
    // OFFSET 20 without a FETCH gives "20", leaves the count alone and answers true.
    if (AOffset == nullptr && AFetch == nullptr)
        return false;
    if (AOffset)
        ALimitOffset = ExpressionText(AOffset->Count());
    if (AFetch)
        ALimitCount = ExpressionText(AFetch->Count());
    return true;
}

// Removes the row limits of the statement and of its first select.
void RemoveLimits(TSQLSubSelectStatement* AStatement, TSQLSubQuerySelectExpression* ASelect) {
    // Both levels can hold limits, and an old one left behind would cut the rows a second time.
    // SQL Server also refuses TOP and OFFSET in the same select. ASelect must not be null.
    AStatement->SetResultOffset(nullptr);
    AStatement->SetFetchFirst(nullptr);
    ASelect->SetResultOffset(nullptr);
    ASelect->SetFetchFirst(nullptr);
    if (TMSSQLSubQuerySelectExpressionExtender* extender = SelectExtender(ASelect))
        extender->SetTop(nullptr);
}

} // namespace

// A TOP PERCENT limits no number of rows: it is not reported as a count.
bool TqvMSSQLSyntaxProvider::GetQueryLimits(TSQLSubSelectStatement* AQuery, QString& ALimitOffset,
                                            QString& ALimitCount) const {
    // Cleared before any return, so a false answer never leaves the texts of an earlier call.
    ALimitOffset.clear();
    ALimitCount.clear();
    if (AQuery == nullptr)
        return false;
    // The order of the checks sets the precedence: the clauses of the statement, then those of its
    // only select, then TOP. The first level that has an OFFSET or a FETCH ends the search.
    if (ReadOffsetFetch(AQuery->ResultOffset(), AQuery->FetchFirst(), ALimitOffset, ALimitCount))
        return true;
    TSQLSubQuerySelectExpression* select = SingleSelect(AQuery);
    if (select == nullptr)
        return false;
    if (ReadOffsetFetch(select->ResultOffset(), select->FetchFirst(), ALimitOffset, ALimitCount))
        return true;
    TMSSQLSubQuerySelectExpressionExtender* extender = SelectExtender(select);
    TSQLSubQueryTopPart* top = extender ? extender->Top() : nullptr;
    if (top == nullptr || qvAstIsA<TSQLSubQueryTopPercent>(top))
        return false;
    // For "select top 10 ..." the count is "10" and the offset stays empty.
    if (auto* rows = qvAstCast<TSQLSubQueryTopRows>(top))
        ALimitCount = ExpressionText(rows->Count());
    return true;
}

std::unique_ptr<TSQLSubSelectStatement> TqvMSSQLSyntaxProvider::TransformQueryLimits(
    TSQLSubSelectStatement* AQuery, const QString& ALimitOffset, const QString& ALimitCount) {
    QV_ASSERT_MSG(AQuery != nullptr, "TransformQueryLimits needs a query");
    TqvBaseSQLContext* context = AQuery->SQLContext();
    // All changes are made on a copy; the caller's query stays as it was.
    std::unique_ptr<TSQLSubSelectStatement> query = AQuery->Clone(context);
    query->RestoreColumnPrefixRecursive(true);
    // A TOP placed in one select of a union would limit that select alone. The union is therefore
    // wrapped in an outer select, with its columns written out first, and the limits then apply to
    // the whole result.
    if (SingleSelect(query.get()) == nullptr) {
        ExpandQueryColumns(query->FirstUnionSubQuery());
        query = WrapQuery(std::move(query), true);
    }
    // Needs the single select that the wrapping above provides, and must run before the new limits
    // are set, or it would remove them too.
    RemoveLimits(query.get(), SingleSelect(query.get()));

    if (ALimitOffset.isEmpty()) {
        // With both texts empty the result is the query without its former limits. The same holds
        // when the count gives no expression.
        std::unique_ptr<TSQLExpressionItem> count =
            ALimitCount.isEmpty() ? nullptr : context->ParseExpression(ALimitCount);
        if (count) {
            std::unique_ptr<TSQLSubQueryTopRows> top = TSQLSubQueryTopRows::Create(context);
            top->SetCount(std::move(count));
            SelectExtender(SingleSelect(query.get()))->SetTop(std::move(top));
        }
    } else if (fServerVersion < kFirstOffsetFetchVersion && fServerVersion != V::svMSSQLAuto) {
        // Taken only for a concrete setting below svMSSQL2012. svMSSQLAuto goes to OFFSET and
        // FETCH although its enumerator is lower, in line with the major version 14 that the
        // parser gets for it.
        query = RowNumberLimits(std::move(query), ALimitOffset, ALimitCount);
    } else {
        OffsetFetchLimits(*query, ALimitOffset, ALimitCount);
    }
    // The tree has new nodes by now, so it is prepared once more before the caller receives it.
    query->PrepareAndFixupRecursive();
    return query;
}

std::unique_ptr<TSQLSubSelectStatement>
TqvMSSQLSyntaxProvider::RowNumberLimits(std::unique_ptr<TSQLSubSelectStatement> AQuery,
                                        const QString& ALimitOffset,
                                        const QString& ALimitCount) const {
    // Taken before AQuery is moved into the wrapper below. For offset 20 and count 10 the outer
    // select keeps the rows with RNColumn > 20 and RNColumn <= 20 + 10, which are rows 21 to 30.
    TqvBaseSQLContext* context = AQuery->SQLContext();
    AQuery->RestoreColumnPrefixRecursive(true);
    AQuery->PrepareAndFixupRecursive();
    // The columns are written out before the row number is added, so that RNColumn follows the
    // real ones.
    ExpandQueryColumns(AQuery->FirstUnionSubQuery());
    // The ORDER BY node writes its items; the words come first.
    const QString order =
        QStringLiteral("order by ") +
        (AQuery->OrderBy() ? qvNodeSQL(AQuery->OrderBy(), context->SQLBuilderExpression())
                           : QStringLiteral("@@version"));
    // OVER needs an ORDER BY. The query's own order is reused; without one, @@version stands in,
    // which is the same for every row and so promises no particular numbering.
    std::unique_ptr<TSQLSelectItem> rowNumber = context->ParseSelectItem(
        QStringLiteral("ROW_NUMBER() OVER (") + order + QStringLiteral(") as RNColumn"));
    QV_ASSERT(rowNumber != nullptr);
    // It must be the last item, because the end of this method removes the last column of the
    // outer select.
    AQuery->FirstUnionSubQuery()->SelectItems()->Add(std::move(rowNumber));

    // AQuery is empty after this move; from here on only the wrapper may be used.
    std::unique_ptr<TSQLSelectStatement> wrapper = WrapQuery(std::move(AQuery), true);
    TSQLSubQuerySelectExpression* outer = wrapper->FirstUnionSubQuery();
    std::unique_ptr<TSQLExpressionAnd> condition = TSQLExpressionAnd::Create(context);
    if (auto after = context->ParseLogicalExpression(
            QStringLiteral("(RNColumn > ") + ALimitOffset + QStringLiteral(")"), true, false))
        condition->Add(std::move(after));
    // Without a count only the lower bound is set, and all rows after the offset are returned.
    if (!ALimitCount.isEmpty())
        if (auto upTo = context->ParseLogicalExpression(QStringLiteral("(RNColumn <= ") +
                                                            ALimitOffset + QStringLiteral(" + ") +
                                                            ALimitCount + QStringLiteral(")"),
                                                        true, false))
            condition->Add(std::move(upTo));
    // If neither bound could be parsed, no empty WHERE is attached.
    if (condition->Count() > 0)
        outer->SetWhere(std::move(condition));
    wrapper->RestoreColumnPrefixRecursive(true);
    wrapper->PrepareAndFixupRecursive();
    // Replaces the wrapper's columns with an explicit list, from which the row number can be taken
    // out. The fixup before it has to come first, so that the new condition and the inner columns
    // are resolved.
    ExpandQueryColumns(outer);
    TSQLSelectItems* items = outer->SelectItems();
    // Drops RNColumn, the last column of the inner query. A list with a single item is left alone,
    // since a select cannot have an empty list.
    if (items->Count() > 1)
        items->Delete(items->Count() - 1);
    return wrapper;
}

void TqvMSSQLSyntaxProvider::OffsetFetchLimits(TSQLSubSelectStatement& AQuery,
                                               const QString& ALimitOffset,
                                               const QString& ALimitCount) const {
    TqvBaseSQLContext* context = AQuery.SQLContext();
    // An offset that gives no expression sets no clause.
    if (std::unique_ptr<TSQLExpressionItem> offset = context->ParseExpression(ALimitOffset)) {
        std::unique_ptr<TSQLResultOffsetClause> clause = TSQLResultOffsetClause::Create(context);
        clause->SetCount(std::move(offset));
        AQuery.SetResultOffset(std::move(clause));
    }
    // An empty count leaves out FETCH, so the query returns every row after the offset.
    if (std::unique_ptr<TSQLExpressionItem> count =
            ALimitCount.isEmpty() ? nullptr : context->ParseExpression(ALimitCount)) {
        std::unique_ptr<TSQLFetchFirstClause> clause = TSQLFetchFirstClause::Create(context);
        clause->SetCount(std::move(count));
        AQuery.SetFetchFirst(std::move(clause));
    }
    // SQL Server accepts OFFSET and FETCH only after an ORDER BY. One on the statement or on its
    // first select is enough; otherwise an order by @@version is added, which meets the syntax
    // without sorting the rows, as its value is the same for each.
    if (AQuery.OrderBy() == nullptr && AQuery.FirstUnionSubQuery()->OrderBy() == nullptr) {
        std::unique_ptr<TSQLOrderByItem> item = TSQLOrderByItem::Create(context);
        item->SetExpression(context->ParseExpression(QStringLiteral("@@version")));
        std::unique_ptr<TSQLOrderByClause> orderBy = TSQLOrderByClause::Create(context);
        orderBy->Add(std::move(item));
        AQuery.SetOrderBy(std::move(orderBy));
    }
}

bool TqvMSSQLSyntaxProvider::IsQueryWithForClause(TSQLSubSelectStatement* AQuery) {
    // A null query has no FOR clause, so the answer is false.
    auto* extender = AQuery ? AQuery->ExtenderAs<TMSSQLSubSelectStatementExtender>() : nullptr;
    return extender != nullptr && extender->ForClause() != nullptr;
}

bool TqvMSSQLSyntaxProvider::IsUnionSubQueryWithInto(TSQLSubQuerySelectExpression* AUnionSubQuery) {
    TMSSQLSubQuerySelectExpressionExtender* extender = SelectExtender(AUnionSubQuery);
    return extender != nullptr && extender->Into() != nullptr;
}

bool TqvMSSQLSyntaxProvider::IsQueryWithIntoClause(TSQLSelectStatement* AQuery) const {
    if (AQuery == nullptr)
        return false;
    // In a union the INTO stands in the first select, so only that one is examined besides the
    // base's own check.
    return TqvBaseSyntaxProvider::IsQueryWithIntoClause(AQuery) ||
           IsUnionSubQueryWithInto(AQuery->FirstUnionSubQuery());
}

bool TqvMSSQLSyntaxProvider::IsQueryTransformable(TSQLSelectStatement* AQuery) const {
    // A FOR clause rules out the rewriting even where the base would allow it.
    return TqvBaseSyntaxProvider::IsQueryTransformable(AQuery) && !IsQueryWithForClause(AQuery);
}
