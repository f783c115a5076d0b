#pragma once

#include "model/control_owner.h"
#include "model/select_row_index.h"
#include "model/select_types.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class IqvSelectListControl;
class TastNodeBase;
class TastTokenIdentifier;
class TSQLExpressionItem;
class TSQLGroupByList;
class TSQLOrderByClause;
class TSQLQualifiedName;
class TSQLSelectItem;
class TSQLSelectItems;
class TqvSelectItem;
class TqvUnionSubQuery;

using TqvSelectItemsList = QList<TqvSelectItem*>;

// The select list of a union part: the rows of the select-list grid (TqvSelectItem) in
// grid order, and with them everything of a SELECT that the grid edits. It loads the
// SELECT list, GROUP BY, WHERE, HAVING and ORDER BY of a parsed SELECT into the rows and
// gives back the select items, conditions, GROUP BY and ORDER BY of the result tree.
//
// The criteria grid: WHERE is the OR, over the criteria columns, of the AND of the cells
// in that column of every row of type ctWhere, each cell with its row's expression put
// back in; HAVING is the same over the rows of type ctHaving, with the row's aggregate
// applied to the expression.
//
// After every outermost update the last row is the only trailing row without an
// expression.
class TqvSelectList : public TqvQueryBuilderControlOwner {
public:
    // Starts with one empty row.
    TqvSelectList(TqvUnionSubQuery* AOwner, IqvQueryBuilder* AQueryBuilder);

    TqvUnionSubQuery* UnionSubQuery() const { return fUnionSubQuery; }
    // The grid, or null.
    QObject* SelectListControl() const { return Controls(0); }
    IqvSelectListControl* ISelectListControl() const;
    // True while the grid rebuilds its columns.
    bool IsListLoading() const { return fIsListLoading; }

    // ---- rows ----

    int Count() const { return int(fItems.size()); }
    TqvSelectItem* GetItems(int AIndex) const;
    int IndexOf(const TqvSelectItem* AItem) const { return int(fItems.indexOf(AItem)); }
    void Move(int OldIndex, int NewIndex);
    // Empties every row (the rows stay).
    void Clear();

    // Each fills a row and answers it: the last row when it is empty (Add...), else a new
    // one at the end or at AIndex (Insert...).
    TqvSelectItem* AddField(TqvDatasource* Datasource, const TSQLQualifiedName* FieldName);
    // Raises qvQBBadFieldName when the text is no field name.
    TqvSelectItem* AddField(TqvDatasource* Datasource, const QString& FieldName);
    TqvSelectItem* InsertField(int AIndex, TqvDatasource* ADatasource,
                               const TSQLQualifiedName* AFieldName);
    TqvSelectItem* AddExpression(const QString& Expression);
    TqvSelectItem* InsertExpression(int AIndex, const QString& AExpression);
    // The node's expression and alias go to the row (see TqvSelectItem::LoadFromAST).
    TqvSelectItem* AddASTExpression(TSQLSelectItem* AExpression);
    TqvSelectItem* InsertASTExpression(int AIndex, TSQLSelectItem* AExpression);
    // Unselects the rows of that field (all fields for a null name); those without
    // criteria are emptied and moved behind the last filled row.
    void RemoveFields(TqvDatasource* Datasource, const TSQLQualifiedName* FieldName);
    TqvSelectItem* FindField(TqvDatasource* Datasource, const TSQLQualifiedName* FieldName) const;

    // ---- aliases and the shape of the query ----

    bool IsAliasAssigned(const TastTokenIdentifier* AAlias) const;
    // No selected row other than AForSelectItem outputs a column of that name.
    bool IsUniqueColumnName(const TastTokenIdentifier* AAlias,
                            const TqvSelectItem* AForSelectItem) const;
    // APrefix, or APrefix followed by a number from AStartIndex on (the bare prefix only
    // for a start of 0 or less): the first that no output column and no alias uses.
    std::unique_ptr<TastTokenIdentifier> CreateUniqueAlias(const QString& APrefix,
                                                           int AStartIndex) const;
    void AssignAliasesToDuplicateColumnNames();
    bool IsQueryWithGrouping() const;
    bool IsQueryWithAggregates() const;
    // The number of criteria columns.
    int GetMaxConditionCount();

    // ---- loading; each operation takes the node over ----

    void LoadSelectListFromAST(std::unique_ptr<TSQLSelectItems> sl);
    void StartConditionsLoading();
    void LoadGroupByListFromAST(std::unique_ptr<TSQLGroupByList> gl);
    // Group is ctWhere or ctHaving.
    void LoadConditionFromAST(std::unique_ptr<TSQLExpressionItem> w, TqvConditionsType Group);
    void FinalizeLoading();
    // With ADoFixup the clause's expressions are first fixed up where they stand.
    void LoadOrderByListFromAST(std::unique_ptr<TSQLOrderByClause> ob, bool ADoFixup);

    // ---- result trees, each new and owned by the caller ----

    // Null when there is no condition of these types.
    std::unique_ptr<TSQLExpressionItem> GetConditionTree(TqvConditionsTypes AConditionTypes);
    // Null when nothing is grouped.
    std::unique_ptr<TSQLGroupByList> GetGroupByTree() const;
    // Null when no row is sorted.
    std::unique_ptr<TSQLOrderByClause> GetOrderByClause() const;
    // The rows of those types with a cell in the column: first those whose conditions
    // were loaded, in loading order, then the others in grid order.
    void GetSelectItemsWithConditionsOfTypeInColumn(int AColumnIndex,
                                                    TqvConditionsTypes AConditionTypes,
                                                    TqvSelectItemsList& AResult) const;
    int GetConditionsCountOfTypes(TqvConditionsTypes ATypes);

    // ---- ORDER BY and kept clause nodes ----

    int OrderByItemsCount() const { return int(fOrderByItems.size()); }
    TqvSelectItem* GetOrderByItems(int AIndex) const;
    TSQLGroupByList* GroupByAST() const { return astGroupBy.get(); }

    void GetASTChildren(TastNodeBaseList& AList) const override;

protected:
    ~TqvSelectList() override;
    void Destroy() override;
    std::unique_ptr<TastNode> BuildResultAST() override;
    QObject* CreateControlAt(int i) override;
    int GetControlsCount() const override { return 1; }
    void DoAfterUpdated() override;

private:
    friend class TqvSelectItem;

    TqvSelectItem* AppendItem();
    TqvSelectItem* InsertItem(int NewIndex);
    void DeleteLastItem();
    // The last row when it is empty, else a new one.
    TqvSelectItem* LastOrNewItem();
    void RefreshControl();
    bool IsFieldRow(const TqvSelectItem* AItem, TSQLFromSource* ASource,
                    const TSQLQualifiedName* AFieldName) const;

    // Row bookkeeping of the rows themselves.
    void ItemDestroyed(TqvSelectItem* AItem);
    void AddOrderByItem(TqvSelectItem* AItem);
    void RemoveOrderByItem(TqvSelectItem* AItem);
    void MoveOrderByItem(TqvSelectItem* AItem, int ANewIndex);
    void RemoveConditionOrder(TqvSelectItem* AItem);
    void AddConditionOrder(TqvConditionsType AGroup, TqvSelectItem* AItem);

    // Condition loading.
    bool LoadOrOperand(TqvConditionsType Group, int AColumn,
                       std::unique_ptr<TSQLExpressionItem> AOperand);
    bool LoadConditionItem(TqvConditionsType Group, int AColumn,
                           std::unique_ptr<TSQLExpressionItem> ACondition, bool AOrMode);
    bool PlaceCondition(TqvConditionsType Group, int AColumn, TSQLExpressionItem* ALeft,
                        std::unique_ptr<TSQLExpressionItem> ACondition, bool AOrMode);
    int FindPackedColumn(TqvConditionsType Group, int AColumn, TSQLExpressionItem* ALeft) const;
    int FindItemByExpression(int AStart, const TastNode* ANode, TqvConditionsTypes ATypes) const;
    // True when no row can write as ANode, known without writing it.
    bool CannotMatchAnyRow(const TastNode* ANode) const;
    TqvSelectItem* LoadIntoFreeItem(TastNode* AExpression, TqvConditionsType AType, bool ADoFixup);
    // LoadIntoFreeItem for an expression the row takes over.
    TqvSelectItem* MoveIntoFreeItem(std::unique_ptr<TSQLExpressionItem> AExpression,
                                    TqvConditionsType AType);
    // A free row (a new one when none is), filled by ALoad, given the conditions type.
    TqvSelectItem* FillFreeItem(TqvConditionsType AType,
                                const std::function<void(TqvSelectItem*)>& ALoad);
    TqvSelectItem* FindOrAddItemForExpression(TastNode* AExpression, TqvConditionsTypes ATypes,
                                              TqvConditionsType AType, bool ADoFixup);
    // The first sortable row outputting a column of that name that is not in ORDER BY
    // yet; null when none.
    TqvSelectItem* FindRowByColumnName(const TastTokenIdentifier* AName) const;
    TqvSelectItem* FindOrderByRow(TSQLExpressionItem* AExpression, bool ADoFixup);
    TqvSelectItem* FindRowByPosition(int APosition);

    TqvUnionSubQuery* fUnionSubQuery;
    TqvSelectItemsList fItems;
    TqvSelectItemsList fWhereItemsOrder;
    TqvSelectItemsList fHavingItemsOrder;
    bool fIsListLoading = false;
    std::unique_ptr<TSQLSelectItems> astSelectList;
    // The statement read had a select list without items (SELECT FROM t): written so
    // again, not as *, until a row is selected.
    bool fReadWithoutItems = false;
    std::unique_ptr<TSQLGroupByList> astGroupBy;
    std::unique_ptr<TSQLOrderByClause> astOrderBy;
    TqvSelectItemsList fOrderByItems;
    // While a clause loads, the rows by expression and by output name (null otherwise).
    std::unique_ptr<TqvSelectRowIndex> fRowIndex;

    // Keeps fRowIndex for the life of the outermost loader that opened it.
    class TRowIndexScope {
    public:
        explicit TRowIndexScope(TqvSelectList* AList);
        ~TRowIndexScope();
        TRowIndexScope(const TRowIndexScope&) = delete;
        TRowIndexScope& operator=(const TRowIndexScope&) = delete;

    private:
        TqvSelectList* fList;
        bool fOpened;
    };
};
