#pragma once

#include "model/control_owner.h"

#include <memory>

class IqvUnionOperatorControl;
class TSQLSubQueryExpression;
class TqvSubQuery;
class TqvUnionGroup;

// Everything that can stand in a chain of set operations (UNION, EXCEPT, INTERSECT and
// the dialects' variants): one SELECT (TqvUnionSubQuery) or a bracketed group of such
// operands (TqvUnionGroup). A part knows the group it stands in, the sub-query it
// belongs to, and the syntax-tree node it was loaded from, which carries the set
// operator joining it to the part before it and the ALL flag.
//
// Every union part and nested group of a sub-query is a model child of that sub-query;
// the bracket structure lives only in the groups' item lists and the parts' ParentQuery.
class TqvQueryBase : public TqvQueryBuilderControlOwner {
public:
    // AOwner is the owner and the first update parent.
    TqvQueryBase(TqvQueryBuilderControlOwner* AOwner, IqvQueryBuilder* AQueryBuilder);

    // The sub-query the part belongs to; the sub-query itself for a TqvSubQuery.
    TqvSubQuery* RootQuery() const { return fRootQuery; }
    // The group whose item list holds the part; null while the part is not placed.
    TqvUnionGroup* ParentQuery() const { return fParentQuery; }
    // Moves the part to the end of AValue's items (or out of every group), making the
    // group its update parent.
    void SetParentQuery(TqvUnionGroup* AValue);

    // The set operator as stored, without ALL.
    QString UnionOperator() const;
    // A text equal to the current one ignoring case changes nothing; every " ALL" is
    // removed from it.
    void SetUnionOperator(const QString& AValue);
    bool UnionAllFlag() const;
    void SetUnionAllFlag(bool AValue);
    // The operator as the context's expression builder writes it, ALL included.
    QString UnionOperatorFull();
    // "Union All" in any letter case sets the word and the ALL flag; the word alone
    // clears the flag.
    void SetUnionOperatorFull(const QString& AValue);

    QObject* UnionOperatorControl() const { return GetUnionOperatorControl(); }
    IqvUnionOperatorControl* IUnionOperatorControl() const;
    // The control shows the operator exactly when the part has a node and a group and is
    // not the group's first item.
    void UpdateUnionOperatorControl();

    // Drops of one union button onto another: move AQuery into this part's group just
    // before (after) this part; answer its new index.
    int InsertQueryBefore(TqvQueryBase* AQuery);
    int InsertQueryAfter(TqvQueryBase* AQuery);
    // Click of an item of the operator control's menu: the item's caption becomes the
    // full operator.
    void UnionOperatorMenuClick(IqvMenuItem* Sender);

    // Takes the node over (the one held so far is freed) and refreshes the operator
    // control. Each kind of part loads the node class it stands for; another class
    // raises an error naming both.
    virtual void LoadFromAST(std::unique_ptr<TSQLSubQueryExpression> astQuery);

    void GetASTChildren(TastNodeBaseList& AList) const override;

protected:
    ~TqvQueryBase() override;
    void Destroy() override;
    virtual QObject* GetUnionOperatorControl() const = 0;

    TSQLSubQueryExpression* QueryBaseAST() const { return astQueryBase.get(); }
    void SetRootQuery(TqvSubQuery* AValue) { fRootQuery = AValue; }
    // Frees the node now (destruction of a sub-query frees its WITH clause early).
    void FreeQueryBaseAST();

private:
    friend class TqvUnionGroup;
    // The group is being freed while this part still stands in it.
    void ParentQueryDestroyed(TqvUnionGroup* AGroup);
    int MoveWithinParent(TqvQueryBase* AQuery, bool AAfter);

    TqvUnionGroup* fParentQuery = nullptr;
    // Whether fParentQuery's item list holds this part. Remove and Delete take a part out
    // of the list while it keeps its group; a part that then leaves the group has nothing
    // to search for there. Only the group's list operations change it.
    bool fListedInParent = false;
    TqvSubQuery* fRootQuery = nullptr;
    std::unique_ptr<TSQLSubQueryExpression> astQueryBase;
};
