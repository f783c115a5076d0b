#pragma once

#include "core/sql/ast/fixup/from_source_scope.h"
#include "core/sql/ast/visitor.h"

#include <QString>

#include <memory>
#include <unordered_set>
#include <vector>

class QObject;
class TSQLDatabaseObject;
class TSQLExpressionColumn;
class TSQLExpressionParameter;
class TSQLFromFunction;
class TSQLFromObject;
class TSQLFromSource;
class TSQLObjectColumn;
class TSQLSelectItemExpression;
class TSQLSubQuerySelectExpression;
class TSQLWithClauseItem;

// The scope in which the fix-up visits one node: the CTEs and FROM sources visible
// there, in the order they became visible, the select items a GROUP BY or ORDER BY may
// name by their alias, and the group of conditions the node belongs to. A parameter
// with a parent shares its parent's lists; a scope node (a statement or query block)
// cuts them back to their length at its start when it is done, so what a sub-query
// adds is invisible after it.
class TqvPrepareAndFixupParam : public TqvObject {
public:
    // AParentParam null: a root parameter with lists of its own.
    TqvPrepareAndFixupParam(TqvPrepareAndFixupParam* AParentParam, TastNodeBase* ANode);
    ~TqvPrepareAndFixupParam() override;
    TqvPrepareAndFixupParam(const TqvPrepareAndFixupParam&) = delete;
    TqvPrepareAndFixupParam& operator=(const TqvPrepareAndFixupParam&) = delete;
    // Ends the parameter's node as freeing it would (cutting the lists back), so that
    // it can serve another node after Reset.
    void Finish();
    // Serves ANode as a parameter made for it would.
    void Reset(TqvPrepareAndFixupParam* AParentParam, TastNodeBase* ANode);

    TqvPrepareAndFixupParam* ParentParam() const { return fParentParam; }
    TastNodeBase* Node() const { return fNode; }
    const TSQLWithClauseItemsList& CTEItems() const { return *fCTEItems; }
    const TSQLFromSourcesList& FROMItems() const { return fFROMItems->Sources(); }
    // The same sources with their index by name.
    const TqvFromSourceScope& FROMScope() const { return *fFROMItems; }
    // Null until LoadExpressionAliases.
    const std::vector<TSQLSelectItemExpression*>* AliasedSelectItems() const {
        return fAliasedSelectItems.get();
    }
    int ParamGroup() const { return fParamGroup; }

    void AddCTEItem(TSQLWithClauseItem* AItem) { fCTEItems->push_back(AItem); }
    void AddFROMItem(TSQLFromSource* ASource) { fFROMItems->Add(ASource); }
    void AddCTEItemsFrom(const TSQLWithClauseItemsList& AItems);
    void AddFROMItemsFrom(const TSQLFromSourcesList& ASources);
    // Remembers the lengths of both lists; the parameter cuts them back when freed.
    void SaveCounters();
    void RestoreCounters();
    // The items of ABlock's select list that have an identifier alias, in order.
    void LoadExpressionAliases(TSQLSubQuerySelectExpression* ABlock);
    // A new group number from the process-wide counter (the first is 1).
    void BeginParamGroup();

private:
    TqvPrepareAndFixupParam* fParentParam;
    TastNodeBase* fNode;
    bool fCountersStored = false;
    size_t fCTEItemsCount = 0;
    size_t fFROMItemsCount = 0;
    std::unique_ptr<TSQLWithClauseItemsList> fOwnCTEItems;
    std::unique_ptr<TqvFromSourceScope> fOwnFROMItems;
    TSQLWithClauseItemsList* fCTEItems;
    TqvFromSourceScope* fFROMItems;
    std::unique_ptr<std::vector<TSQLSelectItemExpression*>> fAliasedSelectItems;
    int fParamGroup = 0;
};

// The query fix-up: binds a freshly parsed tree's names. Every FROM source gets the CTE
// or schema object it names and the fields it offers, every column and table
// reference (the t of t.*) the FROM source it belongs to, and every query block and
// CTE its output fields. GROUP BY and ORDER BY entries that name a select-list alias
// stay unbound, and every query parameter records the comparison it stands in and its
// group of conditions. Names that match nothing stay unbound; that is no error.
//
// One visitor serves one pass; it runs on the thread that owns the tree.
class TqvPrepareAndFixupVisitor : public TastNodeVisitor {
public:
    // AConnection is handed to field loading; it may be null.
    explicit TqvPrepareAndFixupVisitor(QObject* AConnection);
    ~TqvPrepareAndFixupVisitor() override;

    QObject* Connection() const { return fConnection; }

    // The root must be given, and its context must have a syntax provider and a
    // metadata container.
    void Fixup(TastNodeBase* ARoot);
    // With the scope of an enclosing query visible to the tree, for a part of a query
    // fixed up on its own.
    void FixupInContext(TastNodeBase* ARoot, const TSQLWithClauseItemsList& ACTEItems,
                        const TSQLFromSourcesList& AFromSources);
    // FixupInContext of a tree whose bindings are clear already
    // (qvRestorePrefixesAndClearBindings): one walk fewer.
    void FixupClearedInContext(TastNodeBase* ARoot, const TSQLWithClauseItemsList& ACTEItems,
                               const TSQLFromSourcesList& AFromSources);

protected:
    TastNodeBaseList CreateChildrenList(TastNodeBase* ANode, TqvObject* AParam,
                                        TastNodeBase* AParentNode,
                                        TqvObject* AParentParam) override;
    std::unique_ptr<TqvObject> CreateParam(TastNodeBase* ANode, TastNodeBase* AParentNode,
                                           TqvObject* AParentParam) override;
    void ReleaseParam(std::unique_ptr<TqvObject> AParam) override;
    void PreVisit(TastNodeBase* ANode, TqvObject* AParam, TastNodeBase* AParentNode,
                  TqvObject* AParentParam) override;
    void PostVisit(TastNodeBase* ANode, TqvObject* AParam, TastNodeBase* AParentNode,
                   TqvObject* AParentParam) override;

private:
    // ---- order of visiting and scopes (query_fixup.cpp) ----
    void OrderFromSourceChildren(TSQLFromSource* ASource, TastNodeBaseList& AList) const;
    // Whether a query block is visited with its children: both passes over a CTE.
    bool IsBlockVisitedWithChildren(TSQLSubQuerySelectExpression* ABlock,
                                    TqvPrepareAndFixupParam* AParam) const;
    void NoteAliasReferences(TastNodeBase* ANode, TastNodeBase* AParentNode,
                             TqvPrepareAndFixupParam* AParam,
                             TqvPrepareAndFixupParam* AParentParam);
    bool IsSelectListAlias(const TSQLObjectColumn* AColumn,
                           const TqvPrepareAndFixupParam* AParentParam) const;

    // ---- sources and names (query_fixup_binding.cpp) ----
    void CompleteFromSource(TSQLFromSource* ASource, TqvPrepareAndFixupParam* AParam);
    void ResolveFromObject(TSQLFromObject* ASource, TqvPrepareAndFixupParam* AParam);
    void ResolveFromFunction(TSQLFromFunction* ASource, TqvPrepareAndFixupParam* AParam);
    void BindColumn(TSQLObjectColumn* AColumn, const TqvPrepareAndFixupParam* AParam);
    void BindTableReference(TSQLDatabaseObject* AName, const TqvPrepareAndFixupParam* AParam);

    // ---- output fields (query_fixup_fields.cpp) ----
    void CalcSourceFields(TSQLFromSource* ASource, const TqvPrepareAndFixupParam* AParam);
    void CalcCTEFields(TSQLWithClauseItem* AItem);
    void CalcBlockFields(TSQLSubQuerySelectExpression* ABlock);

    // ---- query parameters (query_fixup_parameters.cpp) ----
    void RecordParameterInfo(TastNodeBase* ANode, const TqvPrepareAndFixupParam* AParam);
    void FillParameterInfo(TSQLExpressionParameter* AParameter, const QString& AOperator,
                           TSQLExpressionColumn* AColumn, const TqvPrepareAndFixupParam* AParam);

    QObject* fConnection;
    std::unordered_set<const TSQLWithClauseItem*> fWithClauseItemsList;
    std::unordered_set<const TSQLFromSource*> fFromSourcesList;
    std::unordered_set<const TSQLObjectColumn*> fGroupByAlias;
    std::unordered_set<const TSQLObjectColumn*> fOrderByAlias;
    // Parameters of finished nodes, handed out again: a pass allocates about as many
    // as the tree is deep.
    std::vector<std::unique_ptr<TqvPrepareAndFixupParam>> fSpareParams;
};

// What RestoreColumnPrefixRecursive(true) and then the clearing of bindings that opens a
// fix-up do, in one walk of ARoot's tree: each node, before its children are taken, has
// its prefix restored (but the name of a table or function source) and its binding
// cleared. Given AReferenced, each node is first simplified and the sources it is bound
// to appended, each once and in tree order, as SimplifyTreeRecursive and then
// GetReferencedDatasourcesRecursive would: a node's own hooks read only its own fields.
void qvRestorePrefixesAndClearBindings(TastNodeBase* ARoot,
                                       TSQLFromSourcesList* AReferenced = nullptr);
