#pragma once

#include "model/control_owner.h"

#include <QList>

#include <functional>
#include <memory>

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi

struct TastClassInfo;
class TSQLExpressionItem;
class TSQLFromSource;
class TSQLJoinKind;
class TqvDatasourceGroup;
class TqvLink;
class TqvUnionSubQuery;

class TqvDatasourceBase;
// Answers whether a FROM item is of the class asked for.
using TqvDatasourceClassTest = std::function<bool(const TqvDatasourceBase* AItem)>;
using TqvDatasourceItemsList = QList<TqvDatasourceBase*>;
using TqvLinksList = QList<TqvLink*>;

// One item of the FROM clause of a SELECT: a datasource (a box of the design pane) or a
// group of items (the FROM clause itself, or a bracketed join group inside it). The item
// holds its FROM node, whose join kind tells how it joins the items before it, and,
// between loading and LoadJoins, the ON condition read from the text.
//
// Every item of a union part has the part's FROM clause as model owner and its group as
// update parent; the FROM clause itself belongs to the union part. The FROM node's Data
// points back to the item (as a TqvObject).
class TqvDatasourceBase : public TqvQueryBuilderControlOwner {
public:
    // AOwner and AUpdateParent are both the union part (the FROM clause), or the FROM
    // clause and the item's group.
    TqvDatasourceBase(TqvQueryBuilderControlOwner* AOwner,
                      TqvQueryBuilderControlOwner* AUpdateParent, IqvQueryBuilder* AQueryBuilder);

    // The group whose item list holds the item; null for the FROM clause.
    TqvDatasourceGroup* Group() const { return fGroup; }
    // Moves the item to the end of AValue's items (or out of every group) without
    // announcing a change.
    void SetGroup(TqvDatasourceGroup* AValue);
    TqvUnionSubQuery* ParentUnionSubQuery() const { return fParentUnionSubQuery; }
    TqvUnionSubQuery* Query() const { return fParentUnionSubQuery; }
    // The FROM node; owned.
    TSQLFromSource* FromSource() const { return astFromSource.get(); }
    QString DataSourceName() { return GetDataSourceName(); }

    // How the item joins the items before it; null for none.
    TSQLJoinKind* JoinKind() const;
    // Takes AValue over and lets the links of the item follow it (outer sides, and the
    // turning around of a RIGHT join where the dialect has none).
    void SetJoinKind(std::unique_ptr<TSQLJoinKind> AValue);
    const TastClassInfo* JoinKindClass() const;
    // A new join kind of the class with the current one's settings; nothing when the
    // item already has a kind of exactly that class.
    void SetJoinKindClass(const TastClassInfo* AValue);
    // Frees the join kind and stores AValue, leaving the links alone.
    void ReplaceJoinKind(std::unique_ptr<TSQLJoinKind> AValue);

    // Takes the node over; answers whether it (or, for a group, any item at any depth)
    // is joined with a join keyword.
    virtual bool LoadFromAST(std::unique_ptr<TSQLFromSource> fs);
    // Turns the ON condition kept since loading into links.
    virtual void LoadJoins();
    // Turns an ON condition into links owned by this item: one simple link per conjunct
    // that joins a column of an earlier item with one of this item, one more link for
    // the rest. Raises before any change when the item is the first of its group.
    TqvLinksList AddLinksFromExpression(std::unique_ptr<TSQLExpressionItem> AExpression);

    // Re-lays every link line that touches this item.
    void RealignLinks();
    // Repaints the lines of the links of its own group that touch this item.
    void InvalidateLinks();

    // Appends the datasources of the item (itself, or those of a group).
    virtual void GetDatasources(TqvDatasourcesList& AList);
    // Puts the FROM sources of GetDatasources in front of AList, in the same order,
    // without a list of their own: the fix-up context of a deep nesting gathers them
    // at every level.
    virtual void PrependFromSources(TqvFromSourcesList& AList);
    // Appends the items of the class, this one and those inside a group.
    virtual void GetDatasourceByClass(const TqvDatasourceClassTest& AIsOfClass,
                                      TqvDatasourceItemsList& AList);
    // True when ADatasource is this item (or, for a group, one of its items, and with
    // ARecursive one at any depth).
    virtual bool ContainsDatasource(const TqvDatasourceBase* ADatasource, bool ARecursive);
    // Derives the check marks of the boxes from the select list.
    virtual void UpdateChecks();
    virtual void SaveLayoutXML(pugi::xml_document& ADocument, pugi::xml_node AParent,
                               TSQLBuilder* ABuilder);
    virtual void LoadLayoutXML(pugi::xml_node AParent, TSQLBuilder* ABuilder);

    void GetASTChildren(TastNodeBaseList& AList) const override;

protected:
    ~TqvDatasourceBase() override;
    void Destroy() override;
    std::unique_ptr<TastNode> BuildResultAST() override;
    // The item's result SQL as the expression builder writes it.
    virtual QString GetDataSourceName();
    // After the SQL context switched its dialect.
    virtual void SyntaxProviderChanged(TqvObject* Sender);

private:
    // SetGroup for an object under construction, which no group holds yet.
    void JoinGroupAsNewItem(TqvDatasourceGroup* AGroup);
    void ProviderChanged(TqvObject* Sender);
    void LetLinksFollowJoinKind();
    void TurnRightJoinAround();

    TqvDatasourceGroup* fGroup = nullptr;
    TqvUnionSubQuery* fParentUnionSubQuery = nullptr;
    // The ON condition read at loading; held until LoadJoins.
    std::unique_ptr<TSQLExpressionItem> ftmpJoin;
    std::unique_ptr<TSQLFromSource> astFromSource;
    bool fSubscribed = false;
};

// The model item a FROM node belongs to (its Data), or null.
TqvDatasourceBase* qvDatasourceOfSource(const TSQLFromSource* ASource);
