#pragma once

#include "model/control_owner.h"
#include "model/select_types.h"

#include <memory>

class TSQLExpressionItem;
class TSQLGroupByList;
class TSQLOrderByClause;
class TSQLSelectItems;
class TqvUnionSubQuery;

// The select list of a union part. So far it holds the part's ORDER BY: the sub-query
// hands the statement's ORDER BY to its first SELECT's select list and takes it back
// when the result statement is built. Select items, conditions and grouping join it.
class TqvSelectList : public TqvQueryBuilderControlOwner {
public:
    TqvSelectList(TqvUnionSubQuery* AOwner, IqvQueryBuilder* AQueryBuilder);

    // ---- loading; each operation takes the node over ----

    void LoadSelectListFromAST(std::unique_ptr<TSQLSelectItems> sl);
    void StartConditionsLoading();
    void LoadGroupByListFromAST(std::unique_ptr<TSQLGroupByList> gl);
    // Group is ctWhere or ctHaving.
    void LoadConditionFromAST(std::unique_ptr<TSQLExpressionItem> w, TqvConditionsType Group);
    void FinalizeLoading();
    // Null when there is no condition of these types.
    std::unique_ptr<TSQLExpressionItem> GetConditionTree(TqvConditionsTypes AConditionTypes);
    // Null when nothing is grouped.
    std::unique_ptr<TSQLGroupByList> GetGroupByTree() const;

    // Takes the clause over (null clears it); with ADoFixup it is first fixed up against
    // what is visible at the select list.
    void LoadOrderByListFromAST(std::unique_ptr<TSQLOrderByClause> AOrderBy, bool ADoFixup);
    // A fresh copy of the ORDER BY clause; null when there is none.
    std::unique_ptr<TSQLOrderByClause> GetOrderByClause() const;
    void Clear();

    void GetASTChildren(TastNodeBaseList& AList) const override;

protected:
    ~TqvSelectList() override;
    std::unique_ptr<TastNode> BuildResultAST() override;

private:
    // Until the rows take the clauses over, the loaded clauses are kept as they are.
    void ClearHeldClauses();
    void AppendHeldClauses(TastNodeBaseList& AList) const;

    std::unique_ptr<TSQLOrderByClause> fOrderBy;
    std::unique_ptr<TSQLSelectItems> fHeldSelectItems;
    std::unique_ptr<TSQLGroupByList> fHeldGroupBy;
    std::unique_ptr<TSQLExpressionItem> fHeldWhere;
    std::unique_ptr<TSQLExpressionItem> fHeldHaving;
};
