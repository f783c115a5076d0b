#include "model/query_layout.h"

#include "model/select_list.h"
#include "model/union_sub_query.h"

std::unique_ptr<TqvLayoutItem> TqvLayout::GetLayout(TqvQueryBuilderControlOwner* AObject) {
    TqvLayoutItemType type = qvliSubQuery;
    if (dynamic_cast<TqvUnionSubQuery*>(AObject))
        type = qvliUnionSubQuery;
    else if (dynamic_cast<TqvSelectList*>(AObject))
        type = qvliSelectList;
    return std::make_unique<TqvLayoutItem>(type);
}

void TqvLayout::SetLayout(TqvQueryBuilderControlOwner*, TqvLayoutItem*) {}
