#pragma once

#include "model/control_owner.h"

#include <memory>

class TSQLOrderByClause;
class TqvUnionSubQuery;

// The select list of a union part. So far it holds the part's ORDER BY: the sub-query
// hands the statement's ORDER BY to its first SELECT's select list and takes it back
// when the result statement is built. Select items, conditions and grouping join it.
class TqvSelectList : public TqvQueryBuilderControlOwner {
public:
    TqvSelectList(TqvUnionSubQuery* AOwner, IqvQueryBuilder* AQueryBuilder);

    // Takes the clause over (null clears it); with ADoFixup it is first fixed up against
    // what is visible at the select list.
    void LoadOrderByListFromAST(std::unique_ptr<TSQLOrderByClause> AOrderBy, bool ADoFixup);
    // A fresh copy of the ORDER BY clause; null when there is none.
    std::unique_ptr<TSQLOrderByClause> GetOrderByClause() const;
    void Clear();

    void GetASTChildren(TastNodeBaseList& AList) const override;

protected:
    ~TqvSelectList() override;

private:
    std::unique_ptr<TSQLOrderByClause> fOrderBy;
};
