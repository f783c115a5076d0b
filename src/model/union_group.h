#pragma once

#include "model/query_base.h"

#include <QList>

#include <memory>

class IqvControl;
class TSQLSubQueryExpressions;
class TSQLSubQuerySelectExpression;
class TqvUnionSubQuery;

// One sequence of set-operation operands: an ordered list of union parts, each a
// SELECT (TqvUnionSubQuery) or a nested bracketed group. A sub-query (TqvSubQuery) is
// the top group of its own sequence, so the union structure of a sub-query is a tree of
// groups with union sub-queries as leaves.
//
// Every item has this group as ParentQuery and update parent. The first item's own
// operator is not written. The group's node keeps only the group's own operator and
// ALL flag (toward the part before the group); the operands went to the parts.
class TqvUnionGroup : public TqvQueryBase {
public:
    TqvUnionGroup(TqvQueryBuilderControlOwner* AOwner, IqvQueryBuilder* AQueryBuilder);

    int Count() const { return int(fItems.size()); }
    TqvQueryBase* GetItems(int i) const;
    TqvQueryBase* Items(int i) const { return GetItems(i); }
    int IndexOf(const TqvQueryBase* AItem) const;
    // Takes the live part AItem out of the list without freeing it; answers its former
    // index, or -1 when the list does not hold it.
    int Remove(const TqvQueryBase* AItem);
    // Takes the entry out of the list without freeing it.
    void Delete(int AIndex);
    // Moves an entry and announces the change.
    void Move(int CurIndex, int NewIndex);

    // A new empty union sub-query at the end; null while the group is being freed.
    // Raises when the dialect refuses a further union part.
    TqvUnionSubQuery* Add();
    // A new empty bracketed group at the end; null while the group is being freed.
    // Raises when the dialect refuses brackets here.
    TqvUnionGroup* AddGroup();
    // The same at AIndex (0 .. Count); another index raises EqvListError first.
    TqvUnionSubQuery* Insert(int AIndex);
    TqvUnionGroup* InsertGroup(int AIndex);
    // Frees all items.
    virtual void Clear();

    // Takes the group node over and builds the part tree from its operands: one union
    // sub-query per SELECT, one nested group per bracketed operand.
    void LoadFromAST(std::unique_ptr<TSQLSubQueryExpression> astQuery) override;
    TqvUnionSubQuery* AddUnionSubQueryFromAST(std::unique_ptr<TSQLSubQuerySelectExpression> ANode);
    TqvUnionGroup* AddUnionGroupFromAST(std::unique_ptr<TSQLSubQueryExpressions> ANode);

    // Every union sub-query of the tree, depth first in item order.
    void GatherUnionSubQueries(QList<TqvUnionSubQuery*>& AToList) const;
    QList<TqvUnionSubQuery*> GetUnionSubQueriesList() const;

    // The bracket moves; each runs in a bracket on the parent group and keeps the root's
    // flat list of union parts in tree order.
    // AQuery is a sibling before the group: it and the siblings between join the front.
    void MoveLeftBracketBefore(TqvQueryBase* AQuery);
    // AQuery is a sibling after the group: it and the siblings between join the end.
    void MoveRightBracketAfter(TqvQueryBase* AQuery);
    // AQuery is an item: it and the items before it leave to stand before the group.
    void MoveLeftBracketAfter(TqvQueryBase* AQuery);
    // AQuery is an item: it and the items after it leave to stand after the group.
    void MoveRightBracketBefore(TqvQueryBase* AQuery);
    // The group's items take its place in the parent group, the first taking the
    // group's operator; the group is freed.
    void RemoveBrackets();

    QObject* GetPopupMenu(QObject* AForControl) override;
    QObject* LeftBracketPopupMenu(QObject* AForControl);
    QObject* RightBracketPopupMenu(QObject* AForControl);

    TSQLSubQueryExpressions* UnionGroupAST() const;
    QObject* LeftBracket() const { return Controls(0); }
    QObject* RightBracket() const { return Controls(1); }
    IqvControl* ILeftBracket() const;
    IqvControl* IRightBracket() const;

protected:
    void Destroy() override;
    std::unique_ptr<TastNode> BuildResultAST() override;
    QObject* CreateControlAt(int i) override;
    int GetControlsCount() const override { return 3; }
    QObject* GetUnionOperatorControl() const override { return Controls(2); }

    // Builds the parts from the operands of the group node held, inside a bracket.
    void LoadItemsFromAST();
    // Frees every item, the last first.
    void FreeItems();
    // Raise unless the dialect allows another union part / a bracket group here.
    void CheckUnionsSupported() const;
    void CheckBracketsSupported() const;

private:
    friend class TqvQueryBase;

    TqvUnionSubQuery* NewEmptyUnionSubQuery();
    TqvUnionGroup* NewEmptyGroup();
    void CheckInsertIndex(int AIndex) const;
    template <class TPart>
    TPart* InsertPart(int AIndex, void (TqvUnionGroup::*ACheck)() const,
                      TPart* (TqvUnionGroup::*AAdd)());
    // Places a new part, created as the root's child, in this group and loads ANode.
    template <class TPart, class TNode>
    TPart* AddPartFromAST(std::unique_ptr<TNode> ANode);
    void PlaceMovedPart(TqvQueryBase* APart, int AIndex);
    // Whether the list holds APart (a live part).
    bool Holds(const TqvQueryBase* APart) const;
    // Appends APart, which stands in no list.
    void List(TqvQueryBase* APart);
    // Takes APart out of the list if the list holds it.
    void Unlist(TqvQueryBase* APart);
    void TakeOutAt(int AIndex);
    void FinishBracketCommand();

    void RemoveBracketsClick(IqvMenuItem* Sender);
    void LeftBracketMoveLeftClick(IqvMenuItem* Sender);
    void LeftBracketMoveRightClick(IqvMenuItem* Sender);
    void RightBracketMoveLeftClick(IqvMenuItem* Sender);
    void RightBracketMoveRightClick(IqvMenuItem* Sender);
    bool IsFirstInParent() const;
    bool IsLastInParent() const;

    QList<TqvQueryBase*> fItems;
};
