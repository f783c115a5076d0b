// The clauses a select list gives to the result tree of its union part.

#include "model/select_list.h"

#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/expressions/logical.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/take_items.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "model/select_item.h"

namespace {

// Adds one operand to a criteria column's conjunction. AND is associative: a nested AND,
// bracketed or not, gives its operands, and brackets go from every operand but an OR.
// Reading the written text back loads each operand of the column on its own, without its
// brackets, so the text written from a loaded condition must already be written so.
void AddConjunct(TSQLExpressionAnd* AConjunction, std::unique_ptr<TSQLExpressionItem> AItem) {
    if (!qvAstCast<TSQLExpressionOr>(StripBrackets(AItem.get())))
        AItem = ExtractFromBrackets(std::move(AItem));
    if (auto* nested = qvAstCast<TSQLExpressionAnd>(AItem.get())) {
        for (std::unique_ptr<TSQLExpressionItem>& item : qvTakeAllItems(nested))
            AddConjunct(AConjunction, std::move(item));
        return;
    }
    AConjunction->Add(std::move(AItem));
}

void FlattenConjuncts(TSQLExpressionAnd* AConjunction) {
    for (std::unique_ptr<TSQLExpressionItem>& item : qvTakeAllItems(AConjunction))
        AddConjunct(AConjunction, std::move(item));
}

} // namespace

std::unique_ptr<TastNode> TqvSelectList::BuildResultAST() {
    TqvBaseSQLContext* context = SQLContext();
    std::unique_ptr<TSQLSelectItems> result =
        astSelectList ? astSelectList->Clone(context) : TSQLSelectItems::Create(context);
    for (TqvSelectItem* item : fItems)
        if (item->Select() && item->Expression())
            if (std::unique_ptr<TastNode> node = item->ResultASTForParent())
                result->Add(qvAstDowncast<TSQLSelectItem>(std::move(node)));
    // Nothing selected reads as all columns, but for a list read without items.
    if (result->Count() == 0 && !fReadWithoutItems)
        result->Add(TSQLSelectItemAllColumns::Create(context));
    return result;
}

void TqvSelectList::GetSelectItemsWithConditionsOfTypeInColumn(int AColumnIndex,
                                                               TqvConditionsTypes AConditionTypes,
                                                               TqvSelectItemsList& AResult) const {
    AResult.clear();
    const auto matches = [&](const TqvSelectItem* AItem) {
        return AConditionTypes.Contains(AItem->ConditionsType()) &&
               AItem->GetASTCondition(AColumnIndex) != nullptr;
    };
    const TqvSelectItemsList* loaded = nullptr;
    if (AConditionTypes == TqvConditionsTypes{ctWhere})
        loaded = &fWhereItemsOrder;
    else if (AConditionTypes == TqvConditionsTypes{ctHaving})
        loaded = &fHavingItemsOrder;
    if (loaded)
        for (TqvSelectItem* item : *loaded)
            if (matches(item))
                AResult.append(item);
    for (TqvSelectItem* item : fItems)
        if (matches(item) && !AResult.contains(item))
            AResult.append(item);
}

std::unique_ptr<TSQLExpressionItem>
TqvSelectList::GetConditionTree(TqvConditionsTypes AConditionTypes) {
    const int columns = GetConditionsCountOfTypes(AConditionTypes);
    if (columns == 0)
        return nullptr;
    TqvBaseSQLContext* context = SQLContext();
    // HAVING compares the aggregated expression, WHERE the plain one.
    const bool applyAggregate = !AConditionTypes.Contains(ctWhere);
    std::unique_ptr<TSQLExpressionOr> disjunction = TSQLExpressionOr::Create(context);
    TqvSelectItemsList items;
    for (int column = 0; column < columns; ++column) {
        GetSelectItemsWithConditionsOfTypeInColumn(column, AConditionTypes, items);
        if (items.isEmpty())
            continue;
        std::unique_ptr<TSQLExpressionAnd> conjunction = TSQLExpressionAnd::Create(context);
        for (TqvSelectItem* item : items) {
            std::unique_ptr<TSQLExpressionItem> cell =
                item->GetASTCondition(column)->Clone(context);
            if (qvAstCast<TSQLExpressionOr>(cell.get()))
                cell = TSQLExpressionBrackets::Create(context, std::move(cell));
            item->RestoreExpressionInto(cell.get(), applyAggregate);
            if (auto* cellAnd = qvAstCast<TSQLExpressionAnd>(cell.get()))
                conjunction->TakeItemsFrom(cellAnd, false);
            else
                conjunction->Add(std::move(cell));
        }
        FlattenConjuncts(conjunction.get());
        disjunction->Add(std::move(conjunction));
    }
    return SimplifyBooleanComparison(std::move(disjunction));
}

std::unique_ptr<TSQLGroupByList> TqvSelectList::GetGroupByTree() const {
    TqvBaseSQLContext* context = SQLContext();
    std::unique_ptr<TSQLGroupByList> result =
        astGroupBy ? astGroupBy->Clone(context) : TSQLGroupByList::Create(context);
    const TqvBaseSyntaxProvider* provider = context->SyntaxProvider();
    bool allFine = false;
    // A dialect without GROUP BY * never gets one, also when the loaded clause had it:
    // the rows it grouped are listed instead.
    result->GroupByStar = false;
    if (provider && provider->IsSupportGroupByStar()) {
        // GROUP BY * stands for exactly the selected rows that are not aggregated.
        allFine = true;
        bool anyGrouping = false;
        for (const TqvSelectItem* item : fItems) {
            const bool fine = item->Select() ? item->Grouping() || item->IsAggregatedExpression()
                                             : !item->Grouping();
            if (!fine) {
                allFine = false;
                break;
            }
            anyGrouping = anyGrouping || item->Grouping();
        }
        result->GroupByStar = allFine && anyGrouping;
    }
    if (!allFine)
        for (const TqvSelectItem* item : fItems)
            if (item->Grouping())
                if (std::unique_ptr<TSQLExpressionItem> expression = item->GetGroupByItem())
                    result->Add(std::move(expression));
    if (result->Count() == 0 && !result->GroupByStar)
        return nullptr;
    return result;
}

std::unique_ptr<TSQLOrderByClause> TqvSelectList::GetOrderByClause() const {
    if (fOrderByItems.isEmpty())
        return nullptr;
    TqvBaseSQLContext* context = SQLContext();
    std::unique_ptr<TSQLOrderByClause> result =
        astOrderBy ? astOrderBy->Clone(context) : TSQLOrderByClause::Create(context);
    for (const TqvSelectItem* item : fOrderByItems)
        result->Add(item->GetOrderByItem());
    return result;
}
