/*
 * Binds the names in a query tree to the FROM sources and CTEs they refer to, and gives parameters
 * their condition group. The visitor makes a scope record for a node in CreateParam, orders its
 * children in CreateChildrenList and does most of the binding in PostVisit, after the children.
 * The records under one root share its list of visible CTEs and its list of visible sources;
 * statements and query blocks note the lengths on entry and cut the lists back on release. CTEs
 * and grouped sources are visited twice, and two sets of the visitor tell the first visit from the
 * second. Old bindings must be cleared before a pass starts.
 */
#include "core/sql/ast/fixup/query_fixup.h"

#include "core/metadata/metadata_field.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/expressions/logical.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/node_walk.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "platform/runtime/exceptions.h"

#include <algorithm>
#include <atomic>
#include <unordered_set>

namespace {

// The groups of conditions are numbered across all passes of the process.
std::atomic<int> gParamGroupCounter{0};

// An unchecked cast: parameters that reach this visitor must be TqvPrepareAndFixupParam records.
// Null stays null, as for a record without a parent.
TqvPrepareAndFixupParam* AsParam(TqvObject* AParam) {
    return static_cast<TqvPrepareAndFixupParam*>(AParam);
}

// The other nodes keep their order: [a, b, c] with c becomes [c, a, b]. A node the list does not
// hold changes nothing, so callers may pass a clause that is absent.
void MoveToFront(TastNodeBaseList& AList, const TastNodeBase* ANode) {
    const auto it = std::find(AList.begin(), AList.end(), ANode);
    if (it != AList.end())
        std::rotate(AList.begin(), it, it + 1);
}

// The counterpart of MoveToFront: [a, b, c] with a becomes [b, c, a].
void MoveToEnd(TastNodeBaseList& AList, const TastNodeBase* ANode) {
    const auto it = std::find(AList.begin(), AList.end(), ANode);
    if (it != AList.end())
        std::rotate(it, it + 1, AList.end());
}

// Takes out every occurrence, while the two moves above touch only the first.
void Remove(TastNodeBaseList& AList, const TastNodeBase* ANode) {
    AList.erase(std::remove(AList.begin(), AList.end(), ANode), AList.end());
}

// The query block whose select-list aliases a GROUP BY or ORDER BY under ANode may
// name: ANode itself, or the one block of a statement; null when there is none.
TSQLSubQuerySelectExpression* AliasBlock(TastNodeBase* ANode) {
    if (auto* block = qvAstCast<TSQLSubQuerySelectExpression>(ANode))
        return block->SelectItems() ? block : nullptr;
    // A statement with two items, such as a union, has no single select list to take aliases from,
    // so it gives null.
    auto* statement = qvAstCast<TSQLSubSelectStatement>(ANode);
    if (!statement || !TSQLSubSelectStatementProxy::IsReplaceable(statement) ||
        statement->Count() != 1)
        return nullptr;
    auto* block = qvAstCast<TSQLSubQuerySelectExpression>(statement->GetItems(0));
    return block && block->SelectItems() ? block : nullptr;
}

// Clears the binding an earlier pass left on a name.
void ClearBinding(TastNodeBase* ANode) {
    if (auto* column = qvAstCast<TSQLObjectColumn>(ANode))
        column->SetDatasource(nullptr);
    else if (auto* name = qvAstCast<TSQLDatabaseObject>(ANode))
        name->Datasource = nullptr;
}

// Clears the bindings an earlier pass left on every name of the tree.
void ClearBindings(TastNodeBase* ARoot) {
    // A leftover binding would do harm: PostVisit leaves a database object alone when its
    // Datasource is already set, so the name would keep pointing at the source of the earlier
    // pass.
    qvWalkTree(ARoot, [](TastNodeBase* ANode) { ClearBinding(ANode); });
}

// The child whose prefix RestoreColumnPrefixRecursive leaves as it is: the name of a
// table or function source.
const TastNodeBase* NameKeptAsIs(const TastNodeBase* ANode) {
    if (const auto* object = qvAstCast<TSQLFromObject>(ANode))
        return object->SourceName();
    if (const auto* function = qvAstCast<TSQLFromFunction>(ANode))
        return function->SourceName();
    return nullptr;
}

void RestorePrefixesAndClear(TastNodeBase* ARoot, TSQLFromSourcesList* AReferenced) {
    // A node's prefix is restored unless its parent keeps it as it is.
    qvWalkTree(ARoot, [&](TastNodeBase* ANode, const TastNodeBase* AParent) {
        // Without a list to fill, the tree is neither simplified nor searched for datasources;
        // prefixes are restored and bindings cleared either way.
        if (AReferenced) {
            ANode->SimplifyTree();
            ANode->GetReferencedDatasources(*AReferenced);
        }
        // When the walk starts at the name of a table source itself, there is no parent to protect
        // it and its prefix is restored.
        if (AParent == nullptr || ANode != NameKeptAsIs(AParent))
            ANode->RestoreColumnPrefix();
        // Clearing comes last, so that the calls above still see the binding.
        ClearBinding(ANode);
    });
}

} // namespace

// ---- TqvPrepareAndFixupParam ----

TqvPrepareAndFixupParam::TqvPrepareAndFixupParam(TqvPrepareAndFixupParam* AParentParam,
                                                 TastNodeBase* ANode) {
    Reset(AParentParam, ANode);
}

// Cuts the shared lists back even when the record goes away without ReleaseParam, for instance
// through an exception. Spare records were finished before, so for them this does nothing; it must
// stay so, because their list pointers may refer to a root that no longer exists.
TqvPrepareAndFixupParam::~TqvPrepareAndFixupParam() {
    Finish();
}

// May be called repeatedly: the flag lets the lists be cut back once for each SaveCounters.
void TqvPrepareAndFixupParam::Finish() {
    if (fCountersStored)
        RestoreCounters();
    fCountersStored = false;
}

// Serves new and reused records alike. A record with a parent borrows the parent's lists, and one
// without a parent owns new ones. The parameter group is copied, so a new group begun in a child
// does not reach its parent or siblings. Saved counters are dropped here without being applied, so
// Finish must come first.
void TqvPrepareAndFixupParam::Reset(TqvPrepareAndFixupParam* AParentParam, TastNodeBase* ANode) {
    fParentParam = AParentParam;
    fNode = ANode;
    fCountersStored = false;
    fCTEItemsCount = 0;
    fFROMItemsCount = 0;
    // Aliases are not inherited: NoteAliasReferences uses their presence to recognise a direct
    // child of GROUP BY or ORDER BY. A reused record that kept them would also fail the assertion
    // in LoadExpressionAliases.
    fAliasedSelectItems.reset();
    if (AParentParam) {
        fOwnCTEItems.reset();
        fOwnFROMItems.reset();
        fCTEItems = AParentParam->fCTEItems;
        fFROMItems = AParentParam->fFROMItems;
        fParamGroup = AParentParam->fParamGroup;
        return;
    }
    fOwnCTEItems = std::make_unique<TSQLWithClauseItemsList>();
    fOwnFROMItems = std::make_unique<TqvFromSourceScope>();
    fCTEItems = fOwnCTEItems.get();
    fFROMItems = fOwnFROMItems.get();
    fParamGroup = 0;
}

void TqvPrepareAndFixupParam::AddCTEItemsFrom(const TSQLWithClauseItemsList& AItems) {
    fCTEItems->insert(fCTEItems->end(), AItems.begin(), AItems.end());
}

void TqvPrepareAndFixupParam::AddFROMItemsFrom(const TSQLFromSourcesList& ASources) {
    fFROMItems->AddAll(ASources);
}

// If two sources are visible when a sub-query is entered and it adds three, RestoreCounters cuts
// the five back to the outer two.
void TqvPrepareAndFixupParam::SaveCounters() {
    fCTEItemsCount = fCTEItems->size();
    fFROMItemsCount = fFROMItems->Sources().size();
    fCountersStored = true;
}

void TqvPrepareAndFixupParam::RestoreCounters() {
    // The minimum matters because resize would pad a shorter list with null entries; Truncate only
    // ever shrinks.
    fCTEItems->resize(std::min(fCTEItems->size(), fCTEItemsCount));
    fFROMItems->Truncate(fFROMItemsCount);
}

// Works once per record. The list is created even if no item qualifies, so afterwards
// AliasedSelectItems is not null, merely empty.
void TqvPrepareAndFixupParam::LoadExpressionAliases(TSQLSubQuerySelectExpression* ABlock) {
    QV_ASSERT(!fAliasedSelectItems);
    QV_ASSERT(fNode != nullptr);
    fAliasedSelectItems = std::make_unique<std::vector<TSQLSelectItemExpression*>>();
    for (int i = 0; i < ABlock->SelectItems()->Count(); ++i) {
        auto* item = qvAstCast<TSQLSelectItemExpression>(ABlock->SelectItems()->GetItems(i));
        // Of "SELECT a AS x, b" only the first item is kept. IsSelectListAlias casts these aliases
        // to identifiers without a check, so this test must not be loosened alone.
        if (item && item->Alias() && qvAstCast<TastTokenIdentifier>(item->Alias()->Alias()))
            fAliasedSelectItems->push_back(item);
    }
}

void TqvPrepareAndFixupParam::BeginParamGroup() {
    // The first number handed out is 1, which leaves 0 for parameters outside any AND or OR. The
    // atomic increment keeps numbers distinct when several threads run passes.
    fParamGroup = ++gParamGroupCounter;
}

// ---- TqvPrepareAndFixupVisitor: entry points ----

TqvPrepareAndFixupVisitor::TqvPrepareAndFixupVisitor(QObject* AConnection)
    : fConnection(AConnection) {}

TqvPrepareAndFixupVisitor::~TqvPrepareAndFixupVisitor() = default;

// The entry for a whole query, with nothing visible from outside. The context needs a syntax
// provider and a metadata container.
void TqvPrepareAndFixupVisitor::Fixup(TastNodeBase* ARoot) {
    QV_ASSERT(ARoot != nullptr);
    QV_ASSERT(ARoot->SQLContext()->SyntaxProvider() != nullptr);
    QV_ASSERT(ARoot->SQLContext()->MetadataContainer() != nullptr);
    FixupInContext(ARoot, TSQLWithClauseItemsList(), TSQLFromSourcesList());
}

// The entry for a part of a query: the caller passes the CTEs and sources that are visible around
// it.
void TqvPrepareAndFixupVisitor::FixupInContext(TastNodeBase* ARoot,
                                               const TSQLWithClauseItemsList& ACTEItems,
                                               const TSQLFromSourcesList& AFromSources) {
    QV_ASSERT(ARoot != nullptr);
    ClearBindings(ARoot);
    FixupClearedInContext(ARoot, ACTEItems, AFromSources);
}

// For a tree whose bindings are already null, as qvRestorePrefixesAndClearBindings leaves them;
// this saves the walk that clears them.
void TqvPrepareAndFixupVisitor::FixupClearedInContext(TastNodeBase* ARoot,
                                                      const TSQLWithClauseItemsList& ACTEItems,
                                                      const TSQLFromSourcesList& AFromSources) {
    QV_ASSERT(ARoot != nullptr);
    // This record owns the lists that the records below it point to, so it has to live until Visit
    // returns.
    TqvPrepareAndFixupParam root(nullptr, ARoot);
    root.AddCTEItemsFrom(ACTEItems);
    root.AddFROMItemsFrom(AFromSources);
    Visit(ARoot, &root);
}

void qvRestorePrefixesAndClearBindings(TastNodeBase* ARoot, TSQLFromSourcesList* AReferenced) {
    QV_ASSERT(ARoot != nullptr);
    RestorePrefixesAndClear(ARoot, AReferenced);
}

// ---- order of visiting ----

TastNodeBaseList TqvPrepareAndFixupVisitor::CreateChildrenList(TastNodeBase* ANode,
                                                               TqvObject* AParam,
                                                               TastNodeBase* AParentNode,
                                                               TqvObject* AParentParam) {
    TastNodeBaseList list =
        TastNodeVisitor::CreateChildrenList(ANode, AParam, AParentNode, AParentParam);
    if (auto* statement = qvAstCast<TSQLSubSelectStatement>(ANode)) {
        // The second move lands in front of the first, so the order is ORDER BY, then WITH, then
        // the rest. WITH precedes the query blocks because they may name its CTEs.
        MoveToFront(list, statement->WithClause());
        MoveToFront(list, statement->OrderBy());
    } else if (auto* block = qvAstCast<TSQLSubQuerySelectExpression>(ANode)) {
        // In this pass nothing inside the block is visited; the other visit of the CTE takes care
        // of it.
        if (!IsBlockVisitedWithChildren(block, AsParam(AParam)))
            return {};
        // FROM goes first, so that the block's sources are visible when its other clauses are
        // bound.
        MoveToFront(list, block->From());
        MoveToEnd(list, block->OrderBy());
    } else if (auto* with = qvAstCast<TSQLWithClause>(ANode)) {
        // Every CTE is visited twice: first its anchor, then its recursive parts.
        for (int i = with->Count() - 1; i >= 0; --i)
            MoveToFront(list, with->GetItems(i));
        // With CTEs a and b the list starts with a, b and ends with a, b; moving from the last to
        // the first kept their order in front. The recursive parts thus begin only when every CTE
        // of the clause is visible.
        for (int i = 0; i < with->Count(); ++i)
            list.push_back(with->GetItems(i));
    } else if (auto* source = qvAstCast<TSQLFromSource>(ANode)) {
        OrderFromSourceChildren(source, list);
    }
    return list;
}

// A source is bound and made visible on its first visit; on its second it visits its
// ON condition, when it and every source before it are visible. A group therefore
// lists each of its sources twice in a row.
void TqvPrepareAndFixupVisitor::OrderFromSourceChildren(TSQLFromSource* ASource,
                                                        TastNodeBaseList& AList) const {
    // A source without an ON condition has nothing left to visit the second time.
    if (fFromSourcesList.count(ASource)) {
        AList.clear();
        if (ASource->JoinOn())
            AList.push_back(ASource->JoinOn());
        return;
    }
    // In "a JOIN b ON a.x = b.x" the condition must wait, since b is not yet visible while its own
    // children are visited.
    Remove(AList, ASource->JoinOn());
    auto* group = qvAstCast<TSQLFromGroup>(ASource);
    if (!group || group->Count() == 0)
        return;
    // The group's sources come first, in the group's order, then the other children as
    // they came; one pass each, so that a long FROM list is ordered in linear time.
    const std::unordered_set<const TastNodeBase*> children(AList.begin(), AList.end());
    // Serves two ends: it drops a source the group names twice, and it keeps the loop over the
    // remaining children from adding sources again.
    std::unordered_set<const TastNodeBase*> sources;
    TastNodeBaseList ordered;
    ordered.reserve(AList.size());
    for (int i = 0; i < group->Count(); ++i) {
        TSQLFromSource* source = group->GetItems(i);
        if (children.count(source) && sources.insert(source).second)
            ordered.push_back(source);
    }
    for (TastNodeBase* child : AList)
        if (!sources.count(child))
            ordered.push_back(child);
    // For sources a and b and another child h this gives a, a, b, b, h. The ON condition of b,
    // reached on its second visit, then finds both a and b.
    TastNodeBaseList doubled;
    doubled.reserve(ordered.size() * 2);
    for (TastNodeBase* child : ordered) {
        doubled.push_back(child);
        if (qvAstCast<TSQLFromSource>(child))
            doubled.push_back(child);
    }
    AList = std::move(doubled);
}

// The query blocks of a CTE are visited in two passes: before the CTE is complete only
// its first union part is bound, so that the CTE becomes visible with the anchor's
// fields; afterwards only the other (recursive) parts, with the CTE in scope.
bool TqvPrepareAndFixupVisitor::IsBlockVisitedWithChildren(TSQLSubQuerySelectExpression* ABlock,
                                                           TqvPrepareAndFixupParam* AParam) const {
    // Climbs from the block's own record towards the root, through query blocks and sub-query
    // expressions only. A node of another class on the way, such as a FROM source, shows that the
    // block is nested deeper than the CTE's own union parts, and it is visited normally.
    TSQLWithClauseItem* cte = nullptr;
    for (TqvPrepareAndFixupParam* p = AParam; p; p = p->ParentParam()) {
        if ((cte = qvAstCast<TSQLWithClauseItem>(p->Node())))
            break;
        if (!qvAstCast<TSQLSubQuerySelectExpression>(p->Node()) &&
            !qvAstCast<TSQLSubQueryExpressions>(p->Node()))
            return true;
    }
    // The climb can also run out of records without meeting a CTE.
    if (!cte || !cte->SubQuery())
        return true;
    const bool anchor = cte->SubQuery()->FirstUnionSubQuery() == ABlock;
    // PostVisit adds the CTE to the set at the end of its first visit. For the parts A UNION ALL B
    // the first visit therefore takes A and refuses B, and the second does the reverse.
    return fWithClauseItemsList.count(cte) ? !anchor : anchor;
}

// ---- scopes ----

std::unique_ptr<TqvObject> TqvPrepareAndFixupVisitor::CreateParam(TastNodeBase* ANode,
                                                                  TastNodeBase* AParentNode,
                                                                  TqvObject* AParentParam) {
    TqvPrepareAndFixupParam* parentParam = AsParam(AParentParam);
    std::unique_ptr<TqvPrepareAndFixupParam> param;
    // Released records are used again, which saves an allocation for each node of a large tree.
    if (fSpareParams.empty()) {
        param = std::make_unique<TqvPrepareAndFixupParam>(parentParam, ANode);
    } else {
        param = std::move(fSpareParams.back());
        fSpareParams.pop_back();
        param->Reset(parentParam, ANode);
    }
    // Only these two open a scope. What other nodes add stays visible until the enclosing block or
    // statement is released, which is how a source found under FROM reaches the WHERE clause.
    if (qvAstCast<TSQLSubSelectStatement>(ANode) || qvAstCast<TSQLSubQuerySelectExpression>(ANode))
        param->SaveCounters();
    else if (auto* object = qvAstCast<TSQLFromObject>(ANode)) {
        // The source's own name is bound to the source in advance, so that PostVisit does not look
        // it up as a reference to some other table.
        if (object->FromObj())
            object->FromObj()->Datasource = object;
    } else if (auto* function = qvAstCast<TSQLFromFunction>(ANode)) {
        if (function->Name())
            function->Name()->Datasource = function;
    } else if (!qvAstCast<TSQLFromSource>(ANode)) {
        // This runs before the node's children are visited, so an alias is noted before PostVisit
        // reaches the column inside it.
        NoteAliasReferences(ANode, AParentNode, param.get(), parentParam);
    }
    return param;
}

// Finish has to be called here, because the record lives on as a spare and its destructor does not
// run. Otherwise the sources of a finished sub-query would remain visible to the query around it.
void TqvPrepareAndFixupVisitor::ReleaseParam(std::unique_ptr<TqvObject> AParam) {
    std::unique_ptr<TqvPrepareAndFixupParam> param(AsParam(AParam.release()));
    param->Finish();
    fSpareParams.push_back(std::move(param));
}

// GROUP BY and ORDER BY load the select-list aliases of their block; an entry that
// names one of them is no column of a source and is left unbound.
void TqvPrepareAndFixupVisitor::NoteAliasReferences(TastNodeBase* ANode, TastNodeBase* AParentNode,
                                                    TqvPrepareAndFixupParam* AParam,
                                                    TqvPrepareAndFixupParam* AParentParam) {
    // Fixup asserts a provider, but the entry points that take a context do not, so null is
    // possible here and means that no aliases are noted.
    const TqvBaseSyntaxProvider* provider = ANode->SQLContext()->SyntaxProvider();
    if (!provider)
        return;
    // True only for direct children of the list or clause. In "GROUP BY x + 1" the parent of x is
    // the addition, whose record has no aliases, so x is bound as a column.
    const bool parentHasAliases = AParentParam && AParentParam->AliasedSelectItems();
    const auto loadAliases = [&] {
        if (TSQLSubQuerySelectExpression* block = AParentNode ? AliasBlock(AParentNode) : nullptr)
            AParam->LoadExpressionAliases(block);
    };
    if (qvAstCast<TSQLGroupByList>(ANode) && provider->IsSupportGroupByAlias()) {
        loadAliases();
    } else if (auto* column = qvAstCast<TSQLExpressionColumn>(ANode);
               column && provider->IsSupportGroupByAlias() && parentHasAliases) {
        // A column under ORDER BY has the item as its parent, and the item's record holds no
        // aliases, so only a GROUP BY list can be the parent here.
        QV_ASSERT(qvAstCast<TSQLGroupByList>(AParentNode) != nullptr);
        if (IsSelectListAlias(column->Column(), AParentParam))
            fGroupByAlias.insert(column->Column());
    } else if (provider->IsSupportOrderByAlias()) {
        if (qvAstCast<TSQLOrderByClause>(ANode)) {
            loadAliases();
        } else if (auto* item = qvAstCast<TSQLOrderByItem>(ANode); item && parentHasAliases) {
            QV_ASSERT(qvAstCast<TSQLOrderByClause>(AParentNode) != nullptr);
            // Here the alias check looks one level down, from the item to its expression. For
            // "ORDER BY x DESC" that is the column x; for "ORDER BY x + 1" the cast gives null and
            // nothing is noted.
            auto* expression = qvAstCast<TSQLExpressionColumn>(item->Expression());
            if (expression && IsSelectListAlias(expression->Column(), AParentParam))
                fOrderByAlias.insert(expression->Column());
        }
    }
}

// AParentParam must have its aliases loaded, as its list is dereferenced without a test.
bool TqvPrepareAndFixupVisitor::IsSelectListAlias(
    const TSQLObjectColumn* AColumn, const TqvPrepareAndFixupParam* AParentParam) const {
    // An alias has one part, so a qualified t.x always means a column of a source.
    if (!AColumn || AColumn->Count() != 1)
        return false;
    const auto* part = qvAstCast<TastTokenIdentifier>(AColumn->GetItems(0));
    if (!part)
        return false;
    const std::vector<TSQLSelectItemExpression*>& items = *AParentParam->AliasedSelectItems();
    TqvBaseSQLContext* context = AColumn->SQLContext();
    // Names are compared by the context's rules for identifiers, not as plain text.
    return std::any_of(items.rbegin(), items.rend(), [&](const TSQLSelectItemExpression* AItem) {
        return context->IsIdentifiersEqual(
            static_cast<const TastTokenIdentifier*>(AItem->Alias()->Alias()), part);
    });
}

// ---- visiting ----

void TqvPrepareAndFixupVisitor::PreVisit(TastNodeBase* ANode, TqvObject* AParam,
                                         TastNodeBase* AParentNode, TqvObject* AParentParam) {
    // The group is set on the operand's own record, and the records below copy it when they are
    // made. In "a = :p AND b = :q" the two parameters so get different numbers.
    TastNodeVisitor::PreVisit(ANode, AParam, AParentNode, AParentParam);
    // Each operand of an AND or OR starts a group of conditions of its own.
    if (qvAstCast<TSQLExpressionOr>(AParentNode) || qvAstCast<TSQLExpressionAnd>(AParentNode))
        AsParam(AParam)->BeginParamGroup();
}

// Runs after the children, so the fields of a block or CTE are worked out when the names inside it
// have been dealt with.
void TqvPrepareAndFixupVisitor::PostVisit(TastNodeBase* ANode, TqvObject* AParam,
                                          TastNodeBase* AParentNode, TqvObject* AParentParam) {
    TastNodeVisitor::PostVisit(ANode, AParam, AParentNode, AParentParam);
    TqvPrepareAndFixupParam* param = AsParam(AParam);
    if (qvAstCast<TSQLSubSelectStatement>(ANode))
        return;
    if (auto* block = qvAstCast<TSQLSubQuerySelectExpression>(ANode)) {
        CalcBlockFields(block);
    } else if (auto* cte = qvAstCast<TSQLWithClauseItem>(ANode)) {
        // The insert succeeds on the first visit only. The CTE gets its fields from the anchor and
        // enters the scope once; the second visit adds no duplicate.
        if (fWithClauseItemsList.insert(cte).second) {
            CalcCTEFields(cte);
            param->AddCTEItem(cte);
        }
    } else if (auto* source = qvAstCast<TSQLFromSource>(ANode)) {
        // A source that its group lists twice comes here after both visits.
        CompleteFromSource(source, param);
    } else if (auto* column = qvAstCast<TSQLObjectColumn>(ANode)) {
        BindColumn(column, param);
    } else if (auto* name = qvAstCast<TSQLDatabaseObject>(ANode)) {
        if (!name->Datasource)
            BindTableReference(name, param);
    } else if (auto* parameter = qvAstCast<TSQLExpressionParameter>(ANode)) {
        // This is the number of the nearest AND or OR operand around the parameter, or 0 if there
        // is none.
        parameter->SetGroup(param->ParamGroup());
    } else {
        RecordParameterInfo(ANode, param);
    }
}
