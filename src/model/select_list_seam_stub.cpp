// Stand-ins for the select list's loading and result operations until the select list
// takes the clauses over: the select list, GROUP BY, WHERE and HAVING are kept as they
// were loaded and given back as they are, and their sub-selects stand for sub-queries
// owned by the union part, as before.

#include "model/select_list.h"

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/select_items.h"
#include "model/union_sub_query.h"

namespace {

template <class T>
std::unique_ptr<T> CloneOrNull(const std::unique_ptr<T>& ANode, TqvBaseSQLContext* AContext) {
    return ANode ? ANode->Clone(AContext) : nullptr;
}

} // namespace

void TqvSelectList::LoadSelectListFromAST(std::unique_ptr<TSQLSelectItems> sl) {
    if (auto* part = dynamic_cast<TqvUnionSubQuery*>(Owner()); part && sl)
        part->LoadSubQueriesFromAST(sl.get());
    fHeldSelectItems = std::move(sl);
    NotifySQLUpdated();
}

void TqvSelectList::StartConditionsLoading() {}

void TqvSelectList::LoadGroupByListFromAST(std::unique_ptr<TSQLGroupByList> gl) {
    if (auto* part = dynamic_cast<TqvUnionSubQuery*>(Owner()); part && gl)
        part->LoadSubQueriesFromAST(gl.get());
    fHeldGroupBy = std::move(gl);
    NotifySQLUpdated();
}

void TqvSelectList::LoadConditionFromAST(std::unique_ptr<TSQLExpressionItem> w,
                                         TqvConditionsType Group) {
    if (auto* part = dynamic_cast<TqvUnionSubQuery*>(Owner()); part && w)
        part->LoadSubQueriesFromAST(w.get());
    (Group == ctHaving ? fHeldHaving : fHeldWhere) = std::move(w);
    NotifySQLUpdated();
}

void TqvSelectList::FinalizeLoading() {}

std::unique_ptr<TSQLExpressionItem>
TqvSelectList::GetConditionTree(TqvConditionsTypes AConditionTypes) {
    return CloneOrNull(AConditionTypes.Contains(ctHaving) ? fHeldHaving : fHeldWhere, SQLContext());
}

std::unique_ptr<TSQLGroupByList> TqvSelectList::GetGroupByTree() const {
    return CloneOrNull(fHeldGroupBy, SQLContext());
}

std::unique_ptr<TastNode> TqvSelectList::BuildResultAST() {
    if (fHeldSelectItems && fHeldSelectItems->Count() > 0)
        return fHeldSelectItems->Clone(SQLContext());
    std::unique_ptr<TSQLSelectItems> items = TSQLSelectItems::Create(SQLContext());
    items->Add(TSQLSelectItemAllColumns::Create(SQLContext()));
    return items;
}

void TqvSelectList::ClearHeldClauses() {
    fHeldSelectItems.reset();
    fHeldGroupBy.reset();
    fHeldWhere.reset();
    fHeldHaving.reset();
}

void TqvSelectList::AppendHeldClauses(TastNodeBaseList& AList) const {
    for (TastNode* node :
         {static_cast<TastNode*>(fHeldSelectItems.get()),
          static_cast<TastNode*>(fHeldGroupBy.get()), static_cast<TastNode*>(fHeldWhere.get()),
          static_cast<TastNode*>(fHeldHaving.get())})
        if (node)
            AList.push_back(node);
}
