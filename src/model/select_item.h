#pragma once

#include "core/sql/ast/expressions/functions.h"
#include "core/sql/ast/statements/clauses.h"
#include "model/control_owner.h"
#include "model/select_types.h"
#include "platform/runtime/format.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>
#include <vector>

class TastIdentifiersList;
class TastTokenIdentifier;
class TSQLAliasExpression;
class TSQLExpressionItem;
class TSQLFromSource;
class TSQLObjectColumn;
class TSQLQualifiedName;
class TSQLQualifiedNamesList;
class TSQLSelectItem;
class TqvMetadataField;
class TqvSelectList;

// One row of the select-list grid of a union part: an output expression of the SELECT
// (or a * or t.* item) with its alias, the aggregate applied to it, the output flag,
// its sorting and grouping, and a row of criteria cells. A criteria cell is a
// condition on the row's expression kept without its left operand ("> 10" on the row
// Price); the select list combines the cells of all rows into WHERE or HAVING.
//
// The row owns its expression, aggregate, alias, ORDER BY node and cells. Every tree it
// hands out (GetSelectItem, GetExpression, GetGroupByItem, GetOrderByItem,
// GetOccupiedColumnNames) is new and belongs to the caller; the accessors of the fields
// and GetASTCondition answer the row's own nodes.
//
// The plain setters below change this row (and the select list's ORDER BY and
// condition-order lists) only; the grid's editing rules build on them.
class TqvSelectItem : public TqvQueryBuilderControlOwner {
public:
    // An empty, unselected, unsorted, ungrouped row of type ctWhere without cells.
    TqvSelectItem(TqvSelectList* AOwner, IqvQueryBuilder* AQueryBuilder);

    TqvSelectList* SelectList() const { return fSelectList; }
    // The row's index in its select list.
    int Index() const;

    // ---- expression ----

    // A TSQLExpressionItem, or a * / t.* select-list node; null for an empty row.
    TastNode* Expression() const { return astExpression.get(); }
    // The expression as the context's expression builder writes it; empty without one.
    QString ExpressionString() const;
    // Parses the text into the row's expression (an alias typed with it becomes the
    // alias); a text that does not parse becomes a string constant, an empty text
    // empties the row. Raises without a syntax provider; does nothing while the grid
    // rebuilds its columns.
    void SetExpressionString(const QString& AValue);
    // The FROM source whose column (or t.*) the expression is; null otherwise.
    TSQLFromSource* ExpressionDatasourceAST() const { return fExpressionDatasourceAST; }
    TqvDatasource* ExpressionDatasource() const;
    // The column node when the expression is one column reference.
    TSQLObjectColumn* ExpressionColumnAST() const { return fExpressionColumnAST; }
    // The field of the source's field list that the column names; null when none.
    TqvMetadataField* ExpressionField() const;

    // ---- aggregate ----

    TSQLExpressionAggregate* Aggregate() const { return astAggregate.get(); }
    // Applies a copy of AValue (null removes the aggregate); the caller keeps AValue.
    void SetAggregate(const TSQLExpressionAggregate* AValue);
    TSQLQualifiedName* AggregateName() const;
    TSQLAggregateParamPrefix AggregatePrefix() const;
    void SetAggregatePrefix(TSQLAggregateParamPrefix AValue);
    // Fills the lists with the aggregates the expression allows (each list is cleared
    // first; any may be null).
    void GetAggregateNameList(TSQLQualifiedNamesList* AStarAggregates,
                              TSQLQualifiedNamesList* A1ParamAggregates,
                              TSQLQualifiedNamesList* APrefixed1ParamAggregates) const;

    // ---- output flag and alias ----

    bool Select() const { return fSelect; }
    // Raises qvQBCantSelectExpression when turning the flag on for a row that cannot be
    // selected.
    void SetSelect(bool AValue);
    TSQLAliasExpression* Alias() const { return astAlias.get(); }
    QString AliasString() const;
    void SetAliasString(const QString& AValue);
    // The alias as SQL (quoted where needed); setting reads the text as an identifier.
    QString AliasSql() const;
    void SetAliasSql(const QString& AValue);

    // ---- sorting ----

    TqvQueryBuilderItemSortType SortType() const { return fSortType; }
    void SetSortType(TqvQueryBuilderItemSortType AValue);
    TSQLOrderByNullOrdering SortNullOrdering() const { return fSortNullOrdering; }
    void SetSortNullOrdering(TSQLOrderByNullOrdering AValue);
    // The row's index in the select list's ORDER BY; -1 when unsorted.
    int SortOrder() const;
    // Moves the row to that place of ORDER BY (sorting it ascending first when needed);
    // a place outside ORDER BY raises the list's index error.
    void SetSortOrder(int AValue);
    // SortOrder + 1 while sorted, else empty.
    QString SortOrderString() const;

    // ---- grouping and criteria ----

    bool Grouping() const { return fGrouping; }
    void SetGrouping(bool AValue);
    TqvConditionsType ConditionsType() const { return fConditionsType; }
    void SetConditionsType(TqvConditionsType AValue);
    // Number of cells, empty ones included.
    int ConditionsCount() const { return int(astConditions.size()); }
    // The cell's own node; null for an empty cell or an index past the cells.
    TSQLExpressionItem* GetASTCondition(int AIndex) const;
    QString GetConditionString(int AIndex) const;
    // Puts ACondition (without left operand) into cell AIndex, growing the row as needed;
    // null empties the cell and drops trailing empty cells.
    void SetCondition(int AIndex, std::unique_ptr<TSQLExpressionItem> ACondition);
    // Drops the empty cells at the end.
    void TrimConditions();
    bool HasNoConditions() const { return astConditions.empty(); }

    // ---- loading (called by the select list) ----

    // Empties the row: expression, aggregate, alias, cells and sorting; Select and
    // SortNullOrdering stay.
    void Clear();
    // A TSQLSelectItemExpression hands its expression and alias over (the caller frees
    // the emptied node); a * or t.* node and a bare expression are copied, the latter
    // then fixed up. ADoFixup is kept for the callers' sake: expressions are always
    // fixed up, select-list nodes never.
    void LoadFromAST(TastNode* a, bool ADoFixup);
    // Takes the expression over as the row's expression and fixes it up.
    void LoadExpression(std::unique_ptr<TSQLExpressionItem> AExpression);
    void SetASTExpression(TSQLSelectItem* AExpression);
    // The field FieldName of the datasource; a null name selects all its fields (t.*).
    void SetFieldExpression(TqvDatasource* ds, const TSQLQualifiedName* FieldName);
    // Takes the node over as the row's ORDER BY data; its expression is dropped.
    void LoadOrderByItemFromAST(std::unique_ptr<TSQLOrderByItem> AOrderByItem);
    void StartConditionsLoading();
    // Puts a loaded condition into column AIndex, combined with what the cell holds by
    // AND, or by OR in OR mode.
    void AddCondition(int AIndex, std::unique_ptr<TSQLExpressionItem> ACondition, bool AOrMode);
    // Splits an aggregate call into aggregate and expression and settles ctNone.
    void FinalizeLoading();

    // ---- result pieces ----

    // The row's select-list node (its Data is this row); null for an empty row.
    std::unique_ptr<TSQLSelectItem> GetSelectItem() const;
    // A copy of the expression, with the aggregate applied when asked.
    std::unique_ptr<TSQLExpressionItem> GetExpression(bool AApplyAggregate) const;
    // Puts the expression, aggregate applied when asked, back where the condition lacks it.
    void RestoreExpressionInto(TSQLExpressionItem* ACondition, bool AApplyAggregate) const;
    // How many syntax-tree nodes RestoreExpressionInto handed to conditions to copy on
    // this thread so far; a nested sub-query counts as one, built for the copy (a copy
    // made first would count all its levels, at each level of a nesting).
    static long long RestoredExpressionNodesCount();
    std::unique_ptr<TSQLExpressionItem> GetGroupByItem() const;
    std::unique_ptr<TSQLOrderByItem> GetOrderByItem() const;

    // ---- tests ----

    bool IsCanSelect() const;
    bool IsCanSort() const;
    bool IsSupportsAlias() const;
    bool IsCanGrouping() const;
    bool IsSupportConditions() const;
    bool IsAggregatedExpression() const;
    // Drops trailing empty cells; True when no cell is left.
    bool IsExpressionOnly();
    // The row's expression, aggregate applied, writes the same server text as ANode.
    bool IsExpressionEqual(const TastNode* ANode) const;
    // The server text by which IsExpressionEqual compares (qvExpressionKey); null when
    // the row has no expression to compare.
    QString ExpressionKey() const;

    // ---- output names and aliases ----

    // The output column names the row produces; the caller owns the list.
    std::unique_ptr<TastIdentifiersList> GetOccupiedColumnNames() const;
    bool IsUnnamedColumn() const;
    bool IsColumnNamesConflict() const;
    QString GetAliasBaseName() const;
    int GetAliasStartIndex() const;
    // An alias not used by any output column: Column1, Price1, Sum_Price and so on.
    void CreateUniqueAlias();
    void CreateAliasFromFieldName();
    // Sub-queries in the expression refresh their tab captions.
    void UpdateSubQueryCaptions();

    // ---- model object ----

    void GetASTChildren(TastNodeBaseList& AList) const override;
    bool RemoveDatasourceRefs(TqvDatasource* ADatasource) override;
    void ReplaceDatasourceRefs(TqvQueryBuilderControlOwner* AExcept, TqvDatasource* ADatasource,
                               TqvFieldRenames* AFieldRenames) override;

    // ---- grid editing: the rules of a user's edit ----

    // Reads the typed text into criteria cell AIndex (an empty text empties it).
    void SetConditionString(int AIndex, const QString& AValue);
    void SetExpressionStringUI(const QString& AValue);
    void SetSelectUI(bool AValue);
    // The aggregate as the grid shows it: its name, then " Distinct" or " Unique".
    QString AggregateString() const;
    void SetAggregateString(const QString& AValue);
    void SetAggregateStringUI(const QString& AValue);
    void SetAggregateName(const TSQLQualifiedName* AValue);
    // The grid's aggregate choices: an empty text, then every name the row allows.
    void GetAggregateStringList(QStringList& AList) const;
    void SetAliasStringUI(const QString& AValue);
    QString SortTypeString() const;
    void SetSortTypeString(const QString& AValue);
    void SetSortOrderString(const QString& AValue);
    static QString GetSortTypeText(TqvQueryBuilderItemSortType ASortType);
    void SetGroupingUI(bool AValue);
    void SetConditionsTypeUI(TqvConditionsType AValue);
    // The single Group By cell: Where, Group By, Having or the aggregate.
    QString GroupingTypeString() const;
    void SetGroupingTypeString(const QString& AValue);
    void GetGroupingTypeStringList(QStringList& AList) const;

    // ---- row commands ----

    bool CanAcceptInsertEvent() const;
    bool CanAcceptMoveUpEvent() const;
    bool CanAcceptMoveDownEvent() const;
    bool CanAcceptRemoveEvent() const;
    // The component's popup menu filled for this row.
    QObject* GetPopupMenu(QObject* AForControl) override;
    void MoveUpHandler(IqvMenuItem* Sender);
    void MoveDownHandler(IqvMenuItem* Sender);
    void InsertEmptyItemHandler(IqvMenuItem* Sender);
    void GroupByHandler(IqvMenuItem* Sender);
    void OrderByHandler(IqvMenuItem* Sender);

protected:
    ~TqvSelectItem() override;
    void Destroy() override;
    std::unique_ptr<TastNode> BuildResultAST() override;
    void DoSQLUpdated() override;

private:
    friend class TqvSelectList;

    // One debug line of a grid edit, naming the row (only while the log is active).
    void LogEdit(const QString& AFormat, std::initializer_list<TqvFormatArg> AArgs) const;
    void ResolveNameClash();
    void AliasUnnamedColumn();

    // The expression as an expression item; null for an empty or * / t.* row.
    TSQLExpressionItem* ExpressionItem() const;
    bool IsLogicalExpression() const;
    bool IsUniversalProvider() const;
    bool IsAggregateCall() const;
    // Whether the row selects a table's row as t.*, which stands for the table's columns.
    bool IsTableRow() const;
    // The item with the row's direction and null ordering.
    std::unique_ptr<TSQLOrderByItem> SortedAs(std::unique_ptr<TSQLOrderByItem> AItem) const;
    void UpdateExpressionSource();
    void FixupExpression(TastNode* ANode);
    void SetExpressionNode(std::unique_ptr<TastNode> AExpression);
    void TakeExpression(std::unique_ptr<TSQLExpressionItem> AExpression);
    // The text as expression and alias; False when it does not parse.
    bool ParseExpressionText(const QString& AText, std::unique_ptr<TastNode>& AExpression,
                             std::unique_ptr<TSQLAliasExpression>& AAlias);
    std::unique_ptr<TastNode> StringConstant(const QString& AText) const;
    void DropAggregateNotAllowed();
    void SetAliasToken(std::unique_ptr<TastTokenIdentifier> AToken);
    void FreeAlias();
    // Joins the select list's ORDER BY (at the end) or leaves it.
    void JoinOrderBy();
    void LeaveOrderBy();
    void ClearConditions();

    TqvSelectList* fSelectList;
    bool fSelect = false;
    std::unique_ptr<TastNode> astExpression;
    TSQLFromSource* fExpressionDatasourceAST = nullptr;
    TSQLObjectColumn* fExpressionColumnAST = nullptr;
    std::unique_ptr<TSQLExpressionAggregate> astAggregate;
    std::unique_ptr<TSQLAliasExpression> astAlias;
    TqvQueryBuilderItemSortType fSortType = stNone;
    TSQLOrderByNullOrdering fSortNullOrdering = obnDefault;
    std::unique_ptr<TSQLOrderByItem> astOrderByItem;
    bool fGrouping = false;
    TqvConditionsType fConditionsType = ctWhere;
    std::vector<std::unique_ptr<TSQLExpressionItem>> astConditions;
};

// The server text of ANode by which rows and expressions compare; never null.
QString qvExpressionKey(TqvBaseSQLContext* AContext, const TastNode* ANode);
