#pragma once

#include "model/sub_queries_list.h"
#include "model/union_group.h"

#include <QList>

#include <memory>

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi

class IqvSubQueryControl;
class TSQLBuilder;
class TSQLBuilderFast;
class TqvBaseSQLContext;
class TSQLSubSelectStatement;
class TSQLWithClause;
class TSQLWithClauseItem;
class TqvDatasourceQuery;
class TqvMetadataFieldsList;
class TqvSelectItem;
class TastTokenIdentifier;
class IqvMenuItem;

// A statement or a SELECT nested in it: the main statement (TqvQuery), a common table
// expression, a derived table, a sub-query of a select-list expression, or any other
// sub-select found in a syntax tree a model object keeps. It is the top union group of
// its own union tree, holds the statement node with its WITH clause, knows its output
// fields, keeps every union part in a flat list in tree order and the part that is
// shown, and has one tab page in the component.
//
// After loading, the statement node holds the WITH clause (its items hold proxies in
// place of their sub-selects) but no operands and no statement-level ORDER BY: those
// went to the parts and to the first SELECT's select list.
class TqvSubQuery : public TqvUnionGroup {
public:
    TqvSubQuery(TqvQueryBuilderControlOwner* AOwner, IqvQueryBuilder* AQueryBuilder);

    // ---- statement ----

    // Takes a TSQLSubSelectStatement over: its WITH clause becomes sub-queries, its
    // operands the union tree, its ORDER BY goes to the first SELECT's select list.
    void LoadFromAST(std::unique_ptr<TSQLSubQueryExpression> astQuery) override;
    // Frees the union parts and the WITH clause with every CTE sub-query.
    void Clear() override;
    TSQLSubSelectStatement* SubQueryAST() const;
    // The text of a fresh copy of the result statement.
    QString SQL();
    // Parses the text (a blank text gives one SELECT of all columns) and loads it in
    // place of the current statement. A text that does not parse raises before the
    // model changes.
    void SetSQL(const QString& AValue);
    // The text to preview the sub-query's rows, written for the server.
    QString GetSqlForDataPreview();

    // ---- union parts ----

    // The first union sub-query, through the first items of groups; null when an empty
    // group is met.
    TqvUnionSubQuery* FirstSelect() const;
    // False when there is at most one item and item 0 is a union sub-query.
    bool IsQueryWithUnions() const;
    TqvUnionSubQuery* ActiveUnionSubquery() const { return fActiveUnionSubquery; }
    void SetActiveUnionSubquery(TqvUnionSubQuery* AValue);
    // Every union sub-query of the union tree, in tree order.
    const QList<TqvUnionSubQuery*>& PlainUnionSubQueries() const { return fPlainUnionSubQueries; }
    void AddPlainUnionSubQuery(TqvUnionSubQuery* AUnionSubQuery);
    void RemovePlainUnionSubQuery(TqvUnionSubQuery* AUnionSubQuery);
    // Brings the flat list back into tree order.
    void SortPlainUnionSubQueries();
    // Realigns the union navigation bar of the page, when there is one.
    void RealignQueryPage();

    // ---- role ----

    bool IsSubQuery() const { return GetIsSubQuery(); }
    bool IsMainQuery() const { return !GetIsSubQuery(); }
    bool IsSubQueryCTE() const { return fWithClauseItem != nullptr; }
    bool IsSubQueryDerivedTable() const { return fDerivedTable != nullptr; }
    TqvDatasourceQuery* SubQueryDerivedTable() const { return fDerivedTable; }
    TqvSelectItem* SubQuerySelectItem() const { return fSelectItem; }
    TSQLWithClauseItem* SubQueryCTEItemAST() const { return fWithClauseItem; }
    // The WITH clause of the owner sub-query's statement that holds this CTE; null when
    // the sub-query is no CTE.
    TSQLWithClause* SubQueryCTEClauseAST() const;
    int SubQueryCTEIndex() const;
    // The nearest sub-query above this one; null for the main query.
    TqvSubQuery* OwnerSubQuery() const { return fOwnerSubquery; }
    // The sub-queries whose OwnerSubQuery is this one, in creation order.
    const TqvSubQueriesList& SubQueries() const { return *fSubQueries; }
    // The output columns, refreshed by the sub-query's proxy.
    TqvMetadataFieldsList* Fields() const { return fFields.get(); }
    // Takes ANewFields when their names, types or type names differ from Fields, and
    // then drops the cached result tree.
    void RefreshFields(const TqvMetadataFieldsList* ANewFields);

    // ---- page ----

    QString Caption();
    QObject* QueryPage() const { return Controls(0); }
    IqvSubQueryControl* IQueryPage() const;
    // Sets the page's caption from Caption when the page exists.
    void UpdatePageCaption();

    // ---- context of trees placed here ----

    void GatherPrepareAndFixupContext(TqvCteItemsList& ACTEList,
                                      TqvFromSourcesList& AFromSourcesList,
                                      bool AInclParentQueryFromSources) override;
    void CollectVisibleCte(TqvCteItemsList& ACteList) override;
    bool IsOwnerControlsCreated() const override;
    // A sub-query has no brackets of its own to offer; the commands of common table
    // expressions and derived tables make its menu.
    QObject* GetPopupMenu(QObject* AForControl) override;

    // ---- common table expressions and derived tables as named objects ----

    // False when an item of this sub-query's own WITH clause has that name.
    bool IsUniqueCTEName(const TastTokenIdentifier* AName) const;
    // APrefix, else APrefix followed by 1, 2, ...: the first unique CTE name.
    std::unique_ptr<TastTokenIdentifier> CreateUniqueCTEName(const QString& APrefix) const;
    // Appends a CTE to this sub-query's WITH clause (made when missing): a copy of
    // ASubquery, or one empty SELECT for null. The text forms raise the parse error
    // before any change.
    TSQLWithClauseItem* AddNewCTE(const QString& ASubQuery, const QString& AAlias);
    TSQLWithClauseItem* AddNewCTE(const TSQLSubSelectStatement* ASubquery,
                                  const TastTokenIdentifier* AAlias);
    TSQLWithClauseItem* InsertNewCTE(int AIndex, const QString& ASubQuery, const QString& AAlias);
    TSQLWithClauseItem* InsertNewCTE(int AIndex, const TSQLSubSelectStatement* ASubquery,
                                     const TastTokenIdentifier* AAlias);
    // Whether this CTE may take the name: no item of its WITH clause bears it and every
    // SELECT using the CTE without alias can take it as alias. True for another
    // sub-query.
    bool CanRenameCTETo(const TastTokenIdentifier* ANewName);
    // Renames this CTE and every FROM reference to it.
    void RenameCTE(const TastTokenIdentifier* ANewName);
    // The union parts that use this CTE in FROM, in model order.
    QList<TqvUnionSubQuery*> GetCTEUsages() const;
    // Commands of the tab's menu; they ask through the user-interaction boxes.
    void RenameCTEClick(IqvMenuItem* Sender);
    void DeleteCTEClick(IqvMenuItem* Sender);
    void AddCTEToCurrentSubQueryClick(IqvMenuItem* Sender);
    void CTEUsageClick(IqvMenuItem* Sender);
    void RenameDerivedTableClick(IqvMenuItem* Sender);

    // ---- layout pieces ----

    // The text builder whose SQL the layout pieces are saved and matched by: the
    // context's server builder without expansion of virtual fields and objects.
    static std::unique_ptr<TSQLBuilderFast> CreateLayoutBuilder(TqvBaseSQLContext* AContext);

    // A "SubQuery" element with the result SQL, holding one element per union part.
    void SaveLayoutXML(pugi::xml_document& ADocument, pugi::xml_node AParent,
                       TSQLBuilder* ABuilder);
    // Finds the "SubQuery" element whose SQL is the current one and hands its children
    // to the union parts in flat order; a changed sub-query finds none.
    void LoadLayoutXML(pugi::xml_node AParent, TSQLBuilder* ABuilder);

protected:
    ~TqvSubQuery() override;
    void Destroy() override;
    virtual bool GetIsSubQuery() const { return true; }
    std::unique_ptr<TastNode> BuildResultAST() override;
    QObject* CreateControlAt(int i) override;
    bool IsControlInitiallyVisible(int) const override { return false; }
    int GetControlsCount() const override { return 1; }
    void DoAfterUpdated() override;
    QObject* GetUnionOperatorControl() const override { return nullptr; }
    // The menus of a CTE's and a derived table's tab; null for another sub-query.
    QObject* GetNamedSubQueryPopupMenu(QObject* AForControl);

private:
    friend class TqvDatasourceQuery;
    friend class TqvSubSelectStatementProxy;
    friend class TqvUnionSubQuery;

    void SetWithClauseItem(TSQLWithClauseItem* AValue) { fWithClauseItem = AValue; }
    // The active part is being freed.
    void ActiveUnionSubQueryFreed(TqvUnionSubQuery* AUnionSubQuery);
    void ShowActiveUnionSubquery();
    void LoadStatementOrderBy(TSQLSubSelectStatement* AStatement);
    // LoadItemsFromAST with the flat list of union parts sorted once, at the end.
    void LoadItemsInOneSort();
    std::unique_ptr<TSQLSubSelectStatement> NewStatementForSQL(const QString& AValue);
    // Copies the output fields to the CTE item whenever they change.
    void FieldsChanged(TqvObject* Sender);
    void UnregisterSubQuery();

    TqvSubQuery* fOwnerSubquery = nullptr;
    std::unique_ptr<TqvSubQueriesList> fSubQueries;
    TqvUnionSubQuery* fActiveUnionSubquery = nullptr;
    QList<TqvUnionSubQuery*> fPlainUnionSubQueries;
    // While above zero, sorting the flat list waits (fSortPending) for the end of a load.
    int fSortDeferrals = 0;
    bool fSortPending = false;
    std::unique_ptr<TqvMetadataFieldsList> fFields;
    TSQLWithClauseItem* fWithClauseItem = nullptr;
    TqvDatasourceQuery* fDerivedTable = nullptr;
    TqvSelectItem* fSelectItem = nullptr;
    bool fRegistered = false;
};
