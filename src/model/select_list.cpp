#include "model/select_list.h"

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/select_items.h"
#include "model/tree_operations.h"
#include "model/union_sub_query.h"

TqvSelectList::TqvSelectList(TqvUnionSubQuery* AOwner, IqvQueryBuilder* AQueryBuilder)
    : TqvQueryBuilderControlOwner(AOwner, AOwner, AQueryBuilder) {}

TqvSelectList::~TqvSelectList() = default;

void TqvSelectList::LoadOrderByListFromAST(std::unique_ptr<TSQLOrderByClause> AOrderBy,
                                           bool ADoFixup) {
    if (AOrderBy && ADoFixup) {
        TqvCteItemsList ctes;
        TqvFromSourcesList sources;
        GatherPrepareAndFixupContext(ctes, sources, true);
        qvPrepareAndFixupRecursive(AOrderBy.get(), ctes, sources);
    }
    fOrderBy = std::move(AOrderBy);
    NotifySQLUpdated();
}

std::unique_ptr<TSQLOrderByClause> TqvSelectList::GetOrderByClause() const {
    return fOrderBy ? fOrderBy->Clone(SQLContext()) : nullptr;
}

void TqvSelectList::Clear() {
    fOrderBy.reset();
    ClearHeldClauses();
    NotifySQLUpdated();
}

void TqvSelectList::GetASTChildren(TastNodeBaseList& AList) const {
    if (fOrderBy)
        AList.push_back(fOrderBy.get());
    AppendHeldClauses(AList);
}
