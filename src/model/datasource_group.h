#pragma once

#include "model/datasource_base.h"
#include "model/indexed_list.h"
#include "model/link_types.h"
#include "model/links_by_owner.h"

class TSQLExpressionAnd;
class TSQLQualifiedName;
class TqvDataSourceObject;
class TqvMetadataObject;

// A FROM item holding other FROM items: the FROM clause of a union part, or a bracketed
// join group inside it. It lists its items in FROM order and the links whose owner is
// one of its items. Its FROM node keeps its own alias and join kind only: the items'
// nodes belong to the items.
//
// All items and links of a union part are model children of its FROM clause; the
// groups' lists refer to them. Freeing a group frees its items and links.
class TqvDatasourceGroup : public TqvDatasourceBase {
public:
    // The FROM clause of AOwner.
    TqvDatasourceGroup(TqvUnionSubQuery* AOwner, IqvQueryBuilder* AQueryBuilder);
    // A nested group; AOwner is the FROM clause, AUpdateParent the enclosing group.
    TqvDatasourceGroup(TqvDatasourceGroup* AOwner, TqvDatasourceGroup* AUpdateParent,
                       IqvQueryBuilder* AQueryBuilder);

    // The FROM clause of the union part; the FROM clause itself for the FROM clause.
    TqvDatasourceGroup* FromClause() const { return fFromClause; }

    // ---- items ----

    int Count() const { return int(fItems.size()); }
    TqvDatasourceBase* GetItems(int AIndex) const;
    int IndexOf(const TqvDatasourceBase* AItem) const;
    // Appends an item of this group that the list does not hold yet (an item created
    // with the group as update parent is listed already); answers its index. The group
    // gets an empty node when it has none. Announces a change.
    int Add(TqvDatasourceBase* AItem);
    // Moves an item of this group to AIndex; announces a change.
    void Insert(int AIndex, TqvDatasourceBase* AItem);
    // Free the item and announce a change.
    void Delete(int AIndex);
    int Remove(TqvDatasourceBase* AItem);

    // ---- links ----

    int LinksCount() const { return int(fLinks.size()); }
    TqvLink* GetLink(int AIndex) const;
    void GetLinks(TqvLinksList& AList) const;
    // The links that AOwner, an item of this group, owns, in the order of the links.
    const TqvLinksList& LinksOwnedBy(const TqvDatasourceBase* AOwner) const;
    // This group's links, then those of every nested group, depth first in item order.
    void GetLinksRecursive(TqvLinksList& AList) const;

    // ---- finders ----

    // The item at any depth whose FROM node is ANode; this group for its own node.
    TqvDatasourceBase* FindDatasourceByAST(const TSQLFromSource* ANode);
    TqvDatasource* FindDatasourceByMetadataObject(const TqvMetadataObject* AObject);
    TqvDatasourcesList FindDatasourcesByMetadataObject(const TqvMetadataObject* AObject);
    // The object datasources at any depth that stand for ATableName: for the metadata
    // object of that name when the container knows it, else by the name as written.
    void FindTablesByDBName(const TSQLQualifiedName* ATableName,
                            QList<TqvDataSourceObject*>& AList);
    // The simple link with exactly these ends, here or in a nested group; else null.
    TqvLink* FindLink(const TqvDatasource* ALeftDatasource, const TSQLQualifiedName* ALeftField,
                      const TqvDatasource* ARightDatasource, const TSQLQualifiedName* ARightField);
    TqvLink* FindLink(const TqvDatasource* ALeftDatasource, const QString& ALeftField,
                      const TqvDatasource* ARightDatasource, const QString& ARightField);

    // ---- links from conditions and back ----

    // Turns the join conditions of a WHERE condition (equalities of columns of two
    // datasources of the union part) into links placed in WHERE; answers what remains:
    // null, the single remaining conjunct, or the reduced AND.
    std::unique_ptr<TSQLExpressionItem> LoadWhereJoins(std::unique_ptr<TSQLExpressionItem> AWhere);
    // A new link in the group of ADatasourceOwner; null ADatasourceOwner: the latest
    // item, in FROM order, that holds a datasource the condition refers to.
    TqvLink* AddLinkAST(TqvDatasourceBase* ADatasourceOwner,
                        std::unique_ptr<TSQLExpressionItem> AST, TqvQueryBuilderLinkPlace APlace,
                        bool ANewFlag);
    // The WHERE condition to write: the conditions of the links placed in WHERE first,
    // then AWhere.
    std::unique_ptr<TSQLExpressionItem>
    AddWhereJoinConditions(std::unique_ptr<TSQLExpressionItem> AWhere);
    // A new link held by this group, bound to AOwner and AExpression; nothing stays
    // behind when the binding raises.
    TqvLink* NewLink(TqvDatasourceBase* AOwner, std::unique_ptr<TSQLExpressionItem> AExpression,
                     TqvQueryBuilderLinkPlace APlace, bool ANewFlag);

    // ---- the raw lists (no notification) ----

    void AddItemInternal(TqvDatasourceBase* AItem);
    // For an item made just now, which no list holds yet: appended without a search.
    void AppendNewItemInternal(TqvDatasourceBase* AItem);
    void InsertItemInternal(int AIndex, TqvDatasourceBase* AItem);
    // Delete and remove free the item; extract takes it out only.
    void DeleteItemInternal(int AIndex);
    void RemoveItemInternal(TqvDatasourceBase* AItem);
    void ExtractItemInternal(TqvDatasourceBase* AItem);
    void AddLinkInternal(TqvLink* ALink);
    void ExtractLinkInternal(TqvLink* ALink);
    // ALink, a link of this group, changed its owner from AOld.
    void LinkOwnerChangedInternal(TqvLink* ALink, const TqvDatasourceBase* AOld);
    // True when an item standing before AItem in this group contains ADatasource.
    bool IsInPrecedingItem(const TqvDatasourceBase* ADatasource,
                           const TqvDatasourceBase* AItem) const;
    // Schedules a regrouping of the FROM clause at the end of the outermost update.
    void RequestReorder();
    // Whether the items and links are out of step: a link not yet regrouped, an ON
    // condition on an item that cannot carry one, a join kind without condition, lone
    // or empty brackets, or a join kind that disagrees with its links' outer sides.
    bool NeedsRegrouping() const;

    // ---- overrides ----

    bool LoadFromAST(std::unique_ptr<TSQLFromSource> fs) override;
    void LoadJoins() override;
    void GetDatasources(TqvDatasourcesList& AList) override;
    void PrependFromSources(TqvFromSourcesList& AList) override;
    void GetDatasourceByClass(const TqvDatasourceClassTest& AIsOfClass,
                              TqvDatasourceItemsList& AList) override;
    bool ContainsDatasource(const TqvDatasourceBase* ADatasource, bool ARecursive) override;
    void UpdateChecks() override;
    void SaveLayoutXML(pugi::xml_document& ADocument, pugi::xml_node AParent,
                       TSQLBuilder* ABuilder) override;
    void LoadLayoutXML(pugi::xml_node AParent, TSQLBuilder* ABuilder) override;

protected:
    ~TqvDatasourceGroup() override;
    void Destroy() override;
    std::unique_ptr<TastNode> BuildResultAST() override;
    void DoSQLUpdated() override;
    void SyntaxProviderChanged(TqvObject* Sender) override;
    // Rearranges the items into join chains and comma-separated sources after the links
    // changed; the regrouping of the FROM clause joins here.
    virtual void RegroupDatasources();
    // The regrouping proper, once it is known to be needed.
    void RegroupItems();
    void PlaceUnattachedLinksInWhere();

private:
    TqvDatasourceBase* NewItemFor(TSQLFromSource* ANode);
    void LoadItemsFromAST(TSQLFromSource* ANode, bool& AJoined);
    void CollectWhereLinkConditions(TSQLExpressionAnd* AAnd) const;
    TqvDatasourceBase* CalcLinkOwner(TSQLExpressionItem* AExpression) const;
    void ConvertFromLinksToWhere();

    TqvDatasourceGroup* fFromClause = nullptr;
    bool fReorderNeeded = false;
    TqvIndexedList<TqvDatasourceBase> fItems;
    TqvIndexedList<TqvLink> fLinks;
    TqvLinksByOwner fLinksByOwner;
};
