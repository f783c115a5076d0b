#pragma once

#include "model/query_base.h"

#include <QList>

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
class TqvMetadataField;
class TqvSelectList;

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

protected:
    void Destroy() override;
    std::unique_ptr<TastNode> BuildResultAST() override;
    QObject* CreateControlAt(int i) override;
    bool IsControlInitiallyVisible(int i) const override { return i != 0; }
    int GetControlsCount() const override { return 3; }
    QObject* GetUnionOperatorControl() const override { return Controls(2); }

private:
    TqvUnionSubQuery* NextActiveAfterRemoval() const;
    std::unique_ptr<TSQLSubQuerySelectExpression> NewSelectForSQL(const QString& AValue);
    // The text of a clause of the cached result SELECT.
    QString ClauseString(TastNode* (*AClause)(TSQLSubQuerySelectExpression*));
    QString ConditionText(TSQLExpressionItem* ACondition, bool AHaving);

    TqvSelectList* fSelectList = nullptr;
    TqvDatasourceGroup* fFrom = nullptr;
    QList<TqvDatasource*> fDataSourcesSelection;
    TqvDatasource* fStartDataSource = nullptr;
    TqvMetadataField* fStartField = nullptr;
};
