#pragma once

#include "model/datasource_base.h"
#include "model/link_types.h"
#include "model/query_base.h"

#include <QList>
#include <QPoint>

#include <memory>

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi

class IqvUnionSubQueryControl;
class IqvUnionSubQueryNavButtonControl;
class TSQLBuilder;
class TSQLExpressionItem;
class TSQLSubQuerySelectExpression;
class TqvDatasourceGroup;
class TqvDatasourceQuery;
class TqvDataSourceObject;
class TqvMetadataObject;
class TSQLQualifiedName;
class TastTokenIdentifier;
class TqvMetadataField;
class TqvSelectList;
class IqvMenuItem;

// One SELECT of a query: an operand of a UNION, or the only SELECT. It is created by
// its union group with the root sub-query as owner, placed through ParentQuery and
// loaded with the SELECT node of its operand; it is registered in the root's flat list
// of union parts from construction to destruction.
//
// Loading hands the FROM clause to the FROM group (datasources, nested groups and the
// links of the ON conditions, and with the component's LoadJoinsFromWhereClause the
// join conditions of WHERE), and the select list, GROUP BY, WHERE and HAVING to the
// select list. The held node keeps the rest as parsed (select mode, set operator and
// ALL, window, offset and fetch clauses, dialect parts such as TOP), and the result
// SELECT is that node with the clauses rebuilt from the model.
// The class of the datasource a new FROM node becomes.
enum TqvDatasourceClassKind { dckDatasource, dckObject, dckQuery };

class TqvUnionSubQuery : public TqvQueryBase {
public:
    // AOwner is the root sub-query.
    TqvUnionSubQuery(TqvQueryBuilderControlOwner* AOwner, IqvQueryBuilder* AQueryBuilder);

    // Takes a TSQLSubQuerySelectExpression over and builds the part's model from it.
    void LoadFromAST(std::unique_ptr<TSQLSubQueryExpression> astQuery) override;
    // Removes every datasource and empties the select list, keeping the set operator.
    void Clear();
    // The SELECT node the part was last loaded from (not a copy).
    TSQLSubQuerySelectExpression* UnionSubQueryAST() const;
    // A fresh copy of the result SELECT; the caller owns it.
    std::unique_ptr<TSQLSubQuerySelectExpression> ResultQueryAST();
    TqvSelectList* SelectList() const { return fSelectList; }
    TqvDatasourceGroup* FromClause() const { return fFrom; }

    // ---- SQL text ----

    // The whole SELECT, with the select list's ORDER BY when it has none of its own.
    QString SQL();
    // Parses one SELECT (a blank text: all columns) and loads it in place of the current
    // one, keeping the set operator and the boxes that are still there. A text that does
    // not parse raises before the model changes.
    void SetSQL(const QString& AValue);
    // Clauses of the result SELECT without their keywords; empty when missing.
    QString SelectListString();
    QString FromClauseString();
    QString WhereClauseString();
    QString GroupByClauseString();
    QString HavingClauseString();
    QString OrderByClauseString();

    // ---- datasources being edited in the design pane ----

    const QList<TqvDatasource*>& DataSourcesSelection() const { return fDataSourcesSelection; }
    // The first end of a link being drawn field to field; not owned.
    TqvDatasource* StartFieldLinkDataSource() const { return fStartDataSource; }
    TqvMetadataField* StartFieldLinkField() const { return fStartField; }
    void SetStartFieldLink(TqvDatasource* ADataSource, TqvMetadataField* AField);
    // A datasource of the part is being freed: it leaves the selection and the link
    // being drawn.
    void DatasourceDestroyed(TqvDatasource* ADatasource);

    // ---- context of trees placed here ----

    // The part's FROM sources first (with AInclParentQueryFromSources), in FROM order,
    // then what the owner sub-query adds.
    void GatherPrepareAndFixupContext(TqvCteItemsList& ACTEList,
                                      TqvFromSourcesList& AFromSourcesList,
                                      bool AInclParentQueryFromSources) override;
    // The part's datasources in reverse FROM order, then those of the outer scopes.
    void CollectVisibleDatasources(TqvDatasourcesList& ADatasourcesList) override;

    // Controls: 0 the union page (created hidden), 1 the union button, 2 the operator.
    QObject* UnionPage() const { return Controls(0); }
    QObject* UnionButton() const { return Controls(1); }
    IqvUnionSubQueryControl* IUnionPage() const;
    IqvUnionSubQueryNavButtonControl* IUnionButton() const;

    // Layout pieces: one "UnionSubQuery" element below the sub-query's element, holding
    // the datasources' elements.
    void SaveLayout(pugi::xml_document& ADocument, pugi::xml_node ASubQuery, TSQLBuilder* ABuilder);
    void LoadLayout(pugi::xml_node AUnionSubQuery, TSQLBuilder* ABuilder);

    // ---- adding datasources ----
    // The At forms place the box's top-left corner at APos (design-pane coordinates);
    // the others pass (0, 0), which lets the design pane find a free place. Every form
    // answers null when the host refused the new FROM item.

    TqvDataSourceObject* AddObject(const QString& AName, const QString& AAlias = QString());
    TqvDataSourceObject* AddObjectAt(const QString& AName, const QString& AAlias, QPoint APos);
    TqvDataSourceObject* AddObject(const TSQLQualifiedName* AName,
                                   const TastTokenIdentifier* AAlias);
    TqvDataSourceObject* AddObjectAt(const TSQLQualifiedName* AName,
                                     const TastTokenIdentifier* AAlias, QPoint APos);
    TqvDatasource* AddObject(TqvMetadataObject* AMetadataObject, const TastTokenIdentifier* AAlias);
    TqvDatasource* AddObjectAt(TqvMetadataObject* AMetadataObject,
                               const TastTokenIdentifier* AAlias, QPoint APos);
    // AddObject, then the links of the schema's relations and, when the component asks
    // for them, of equal field names.
    TqvDataSourceObject* AddObjectWithFK(const QString& AName, const QString& AAlias = QString());
    TqvDataSourceObject* AddObjectWithFKAt(const QString& AName, const QString& AAlias,
                                           QPoint APos);
    // Any FROM item written as text; raises "Invalid FROM object expression".
    TqvDatasource* AddFromExpression(const QString& AExpression, const QString& AAlias = QString());
    TqvDatasource* AddFromExpressionAt(const QString& AExpression, const QString& AAlias,
                                       QPoint APos);
    TqvDatasource* AddFromExpressionAt(std::unique_ptr<TSQLFromSource> AFromSource,
                                       const TastTokenIdentifier* AAlias, QPoint APos);
    // A stored procedure called with its parameters (Null each, unless the host gives
    // the call text); raises "Invalid object name" for a name that does not parse.
    TqvDatasource* AddStoredProc(const QString& AName, const QString& AAlias = QString());
    TqvDatasource* AddStoredProcAt(const QString& AName, const QString& AAlias, QPoint APos);
    TqvDatasource* AddStoredProcAt(const TSQLQualifiedName* AName,
                                   const TastTokenIdentifier* AAlias, QPoint APos);
    // A new empty derived table named after AAlias and the component's query counter.
    TqvDatasourceQuery* AddDerivedTable(const QString& AAlias);
    TqvDatasourceQuery* AddDerivedTableAt(const QString& AAlias, QPoint APos);
    // A derived table written as text; text that is no derived table is refused before
    // anything is added.
    TqvDatasourceQuery* AddDerivedTable(const QString& AExpression, const QString& AAlias);
    TqvDatasourceQuery* AddDerivedTableAt(const QString& AExpression, const QString& AAlias,
                                          QPoint APos);
    // The road of the add-object dialog and the schema tree: adds to the active union
    // part of the active sub-query with the component's link, check and alias options.
    TqvDatasource* AddObjectUI(TqvMetadataObject* AMetadataObject, QPoint APoint);
    // The one road by which a FROM node becomes a datasource of this part: fix-up,
    // unique alias, the host's OnBeforeAddDatasource, creation and its box.
    TqvDatasource* AddDatasourceHelper(std::unique_ptr<TSQLFromSource> AFromSource, QPoint& APos,
                                       TqvDatasourceClassKind AClass);

    // ---- links ----

    TqvLink* AddLink(TqvDatasource* ALeftDatasource, const TSQLQualifiedName* ALeftField,
                     TqvDatasource* ARightDatasource, const TSQLQualifiedName* ARightField);
    TqvLink* AddLink(TqvDatasource* ALeftDatasource, const TSQLQualifiedName* ALeftField,
                     TqvDatasource* ARightDatasource, const TSQLQualifiedName* ARightField,
                     TqvQueryBuilderLinkPlace APlace);
    TqvLink* AddLink(TqvDatasource* ALeftDatasource, const QString& ALeftField,
                     TqvDatasource* ARightDatasource, const QString& ARightField);
    TqvLink* AddLink(TqvDatasource* ALeftDatasource, const QString& ALeftField,
                     TqvDatasource* ARightDatasource, const QString& ARightField,
                     TqvQueryBuilderLinkPlace APlace);
    // A link of any join condition; its ends follow from the condition's columns.
    TqvLink* AddLink(TqvDatasource* ALeftDatasource, TqvDatasource* ARightDatasource,
                     const QString& AExpression);
    TqvLink* AddLink(TqvDatasource* ALeftDatasource, TqvDatasource* ARightDatasource,
                     const QString& AExpression, TqvQueryBuilderLinkPlace APlace);
    TqvLink* AddLink(TqvDatasource* ALeftDatasource, TqvDatasource* ARightDatasource,
                     std::unique_ptr<TSQLExpressionItem> AParsedExpression,
                     TqvQueryBuilderLinkPlace APlace);
    // Links from a condition, held by whichever of the two datasources' items stands
    // later in the group that holds both.
    TqvLinksList AddLinksFromExpression(TqvDatasource* ALeftDatasource,
                                        TqvDatasource* ARightDatasource,
                                        const QString& AExpression);
    TqvLinksList AddLinksFromExpression(TqvDatasource* ALeftDatasource,
                                        TqvDatasource* ARightDatasource,
                                        std::unique_ptr<TSQLExpressionItem> AParsedExpression);
    // Links of the schema's relations between ADatasource and the other object
    // datasources; answers the matching relations plus the links made.
    int AddFKLinksForObject(TqvDataSourceObject* ADatasource);
    // Links between fields of equal names where one of them is a key; answers the links
    // made.
    int AddIdenticalFieldsLinksForObject(TqvDataSourceObject* ADatasource);
    // Ends a link drawn field to field at AField of ADataSource.
    TqvLink* CreateFieldLink(TqvDatasource* ADataSource, TqvMetadataField* AField);
    // Whether a new link goes to FROM (True) or to WHERE.
    bool UseANSIJoins();
    bool HaveAnsiJoins() const;
    bool HaveWhereJoins() const;
    TqvLink* FindLink(const TqvDatasource* ALeft, const TSQLQualifiedName* ALeftField,
                      const TqvDatasource* ARight, const TSQLQualifiedName* ARightField) const;
    void FindTablesByDBName(const TSQLQualifiedName* AName, QList<TqvDataSourceObject*>& ATables);
    // Forgets the datasource as the start of a link being drawn and drops the held
    // node's references to it; the part itself stays (False).
    bool RemoveDatasourceRefs(TqvDatasource* ADatasource) override;

    // ---- restructuring ----

    // Replaces the datasource by a derived table selecting from it, in the same place;
    // every reference follows. Null, with nothing changed, when the host refuses the
    // derived table.
    TqvDatasourceQuery* ConvertDatasourceToDerivedTable(TqvDatasource* ADatasource);
    // Moves the datasources (all of one union part) and the simple links among them into
    // one new derived table named after AAliasBase, at APos, in the place of the first of
    // them in FROM. Columns read from outside are selected by it, a name two of them share
    // under "<name in query>_<column>" aliases; every reference follows. On return the
    // list holds just the derived table. Null, with nothing changed, when the host
    // refuses the derived table.
    TqvDatasourceQuery* WrapInSubQuery(TqvDatasourcesList& ADatasources, const QString& AAliasBase,
                                       QPoint APos);
    // Appends a union part loaded from this part's SQL, with the boxes in the same
    // places, and makes it the active part.
    void CopyToNewUnionSubQuery();
    void CopyToNewUnionSubQueryClick(IqvMenuItem* Sender);
    // Re-points the held node's references from AExcept (the datasource that goes) to
    // ADatasource.
    void ReplaceDatasourceRefs(TqvQueryBuilderControlOwner* AExcept, TqvDatasource* ADatasource,
                               TqvFieldRenames* AFieldRenames) override;

    // ---- selection and menus ----

    bool IsDataSourceSelected(const TqvDatasource* ADataSource) const;
    // The design pane rewrites the selection: emptied, or changed one datasource at a
    // time; a datasource is selected at most once.
    void ClearDataSourcesSelection() { fDataSourcesSelection.clear(); }
    void SelectDataSource(TqvDatasource* ADataSource);
    void DeselectDataSource(TqvDatasource* ADataSource);
    // Frees every selected datasource.
    void DeleteSelectionDataSources();
    // Lets every box show its selection state again.
    void UpdateDataSourcesSelectionUI();
    // Repaints the link lines of every datasource of the part.
    void UpdateLinks();
    // The union button's menu.
    QObject* GetPopupMenu(QObject* AForControl) override;
    // The menu of the design pane's empty area.
    QObject* GetPopupMenuWA(QObject* AForControl);
    // New, copy, brackets and remove, under AParent (null: the top level).
    void AddUnionMenuItems(IqvMenuItem* AParent);
    void NewUnionSubQueryClick(IqvMenuItem* Sender);
    void EncloseInBracketsClick(IqvMenuItem* Sender);
    void RemoveClick(IqvMenuItem* Sender);
    void MoveLeftClick(IqvMenuItem* Sender);
    void MoveRightClick(IqvMenuItem* Sender);
    void HideUnusedFieldsClick(IqvMenuItem* Sender);
    void ShowUnusedFieldsClick(IqvMenuItem* Sender);
    void AddObjectClick(IqvMenuItem* Sender);
    void AddDerivedTableClick(IqvMenuItem* Sender);
    // A new CTE next to the one this part belongs to (appended when it belongs to none)
    // and a datasource that refers to it.
    void AddNewCTEClick(IqvMenuItem* Sender);
    // A datasource referring to the CTE whose WITH item is the sender's data.
    void AddCTEReferenceClick(IqvMenuItem* Sender);

    // ---- aliases and places of new boxes ----

    bool IsUniqueAlias(const TastTokenIdentifier* AAlias);
    // ADataSource (may be null) is left out of the comparison.
    bool IsUniqueAliasFor(const TastTokenIdentifier* AAlias, const TqvDatasource* ADataSource);
    std::unique_ptr<TastTokenIdentifier> CreateUniqueAlias(const QString& APrefix);
    std::unique_ptr<TastTokenIdentifier> CreateUniqueAliasFor(const QString& APrefix,
                                                              const TqvDatasource* ADataSource);
    // The first character of every word, in lower case.
    static QString GenerateShortAlias1Char(const QString& AName);
    // An alias of about four characters made of the word starts.
    static QString GenerateShortAlias4Chars(const QString& AName);
    // Gives the datasource a short unique alias.
    void AssignShortAlias(TqvDatasource* ADatasource);
    // The name under which a FROM node is known, or null.
    std::unique_ptr<TastTokenIdentifier> GetFromSourceNameToken(const TSQLFromSource* ANode) const;
    // A free top-left corner in the design pane for the datasource's box.
    QPoint FindPos(TqvDatasource* ADatasource);

protected:
    void Destroy() override;
    std::unique_ptr<TastNode> BuildResultAST() override;
    QObject* CreateControlAt(int i) override;
    bool IsControlInitiallyVisible(int i) const override { return i != 0; }
    int GetControlsCount() const override { return 3; }
    QObject* GetUnionOperatorControl() const override { return Controls(2); }

private:
    // Editing helpers.
    void CreateAndUpdateLinkControl(TqvLink* ALink);
    std::unique_ptr<TSQLExpressionItem> ParseLinkExpression(const QString& AText);
    int AddRelationLinks(TqvDataSourceObject* AKey, TqvDataSourceObject* AChild);
    TqvDataSourceObject* AddCTEReference(const TastTokenIdentifier* AName);
    TqvUnionSubQuery* NextActiveAfterRemoval() const;
    std::unique_ptr<TSQLSubQuerySelectExpression> NewSelectForSQL(const QString& AValue);
    // The text of a clause of the cached result SELECT.
    QString ClauseString(TastNode* (*AClause)(TSQLSubQuerySelectExpression*));
    QString ConditionText(TSQLExpressionItem* ACondition, bool AHaving);

    TqvSelectList* fSelectList = nullptr;
    TqvDatasourceGroup* fFrom = nullptr;
    // Read with FROM and nothing after it: a statement still being written, written back
    // so (a dialect that requires FROM would not read it without).
    bool fReadWithEmptyFrom = false;
    QList<TqvDatasource*> fDataSourcesSelection;
    TqvDatasource* fStartDataSource = nullptr;
    TqvMetadataField* fStartField = nullptr;
};
