/*
 * Carries what the model's objects share: their place in two trees, their teardown and their
 * result syntax tree. The owner tree decides who frees whom, while the update tree is linked
 * separately and may join objects from elsewhere. Free runs Destroy, which frees the children and
 * then unlinks the object from both trees. Syntax trees are built on demand by BuildResultAST,
 * cached, and handed to others as clones. Searches for visible names climb the owners, while
 * changes to datasource references go down through the children.
 */
#include "model/control_owner.h"

#include "core/foundation/events.h"
#include "core/sql/ast/node.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "model/datasource.h"
#include "model/erase_from_back.h"
#include "model/first_error.h"
#include "model/query.h"
#include "model/sub_query_proxy.h"
#include "model/sub_query_stand_in.h"
#include "model/tree_operations.h"
#include "platform/runtime/exceptions.h"

// ---- construction and destruction ----

TqvQueryBuilderControlOwner::TqvQueryBuilderControlOwner(TqvQueryBuilderControlOwner* AOwner,
                                                         TqvQueryBuilderControlOwner* AUpdateParent,
                                                         IqvQueryBuilder* AQueryBuilder)
    : fOnDestroyEvent(std::make_unique<TqvNotificationEvent>())
    , fOnAfterUpdatedEvent(std::make_unique<TqvNotificationEvent>()) {
    QV_ASSERT(AQueryBuilder != nullptr);
    QV_ASSERT(AQueryBuilder->SQLContext() != nullptr);
    fQueryBuilder = AQueryBuilder;
    fSQLContext = AQueryBuilder->SQLContext();
    fQvOwner = AOwner;
    if (fQvOwner) {
        fQvOwner->fChildren.push_back(this);
        // A new child may bring column references, so the answers kept by the owner and the
        // sub-queries above it no longer hold.
        fQvOwner->ForgetColumnsBelowUpward();
    }
    // The destructor does not run for an object whose constructor raises, so the link made above
    // has to be undone by hand, or the owner would keep a dangling child.
    try {
        SetUpdateParent(AUpdateParent);
    } catch (...) {
        if (fQvOwner)
            qvEraseOnceFromBack(fQvOwner->fChildren, this);
        throw;
    }
}

TqvQueryBuilderControlOwner::~TqvQueryBuilderControlOwner() {
    // Reached without Free only when a descendant's constructor failed: undo what the
    // base part linked, so that no tree keeps a pointer to this object.
    if (fDestroyed)
        return;
    fDestroying = true;
    try {
        TqvQueryBuilderControlOwner::Destroy();
    } catch (...) {
        // The constructor's error is the one that goes on.
    }
}

// Destroys and deletes the object; a call that comes back during the teardown returns at once. An
// error of a step is raised only after the deletion, so the pointer is invalid even when Free
// raises.
void TqvQueryBuilderControlOwner::Free() {
    if (fDestroying)
        return;
    fDestroying = true;
    TqvFirstError errors;
    errors.Run([this] { Destroy(); });
    // A class whose steps failed may not have reached the base steps.
    if (!fDestroyed)
        errors.Run([this] { TqvQueryBuilderControlOwner::Destroy(); });
    // From here on only the local error collector may be used, no member.
    delete this;
    errors.Rethrow();
}

// The order matters: listeners hear of the end while control, children and links are still there,
// and the children go before this object leaves its trees. Each step runs on its own, so an error
// in one does not keep the next from running.
void TqvQueryBuilderControlOwner::Destroy() {
    TqvFirstError errors;
    errors.Run([this] { fOnDestroyEvent->Fire(this); });
    errors.Run([this] {
        if (fControlsCreated)
            DestroyControl();
    });
    errors.Run([this] { FreeChildren(); });
    errors.Run([this] { UnlinkFromTrees(); });
    errors.Rethrow();
}

// Each freed child erases itself from fChildren in UnlinkFromTrees, so the list shrinks during the
// walk.
void TqvQueryBuilderControlOwner::FreeChildren() {
    qvFreeEachLastFirst(fChildren);
}

// The step may free its child and others too, so the index is checked again before each use. With
// three children, if the step at index 2 frees two of them, index 1 is skipped and index 0 still
// visited.
template <class TStep>
void TqvQueryBuilderControlOwner::ForEachChildLastFirst(TStep&& AStep) {
    for (int i = ChildCount() - 1; i >= 0; --i)
        if (i < ChildCount())
            AStep(fChildren[std::size_t(i)]);
}

void TqvQueryBuilderControlOwner::UnlinkFromTrees() {
    TqvFirstError errors;
    errors.Run([this] { SetUpdateParent(nullptr); });
    // An update child that outlives its update parent (it may stand elsewhere in the
    // owner tree) would keep a pointer to this object: it is detached.
    while (!fUpdateChildren.empty()) {
        TqvQueryBuilderControlOwner* child = fUpdateChildren.back();
        errors.Run([child] { child->SetUpdateParent(nullptr); });
        // Makes the list shrink even when SetUpdateParent raised before it unlinked the child;
        // otherwise the loop might not end.
        qvEraseOnceFromBack(fUpdateChildren, child);
    }
    fResultAST.reset();
    // The owner pointer is needed both to leave its list and to drop the kept column answers, so
    // it is cleared only afterwards.
    if (fQvOwner) {
        qvEraseOnceFromBack(fQvOwner->fChildren, this);
        fQvOwner->ForgetColumnsBelowUpward();
    }
    fQvOwner = nullptr;
    // The proxies may live on in syntax trees, so they are told that their loader is gone. The
    // list must not change during this loop.
    for (TqvSubSelectStatementProxy* proxy : std::as_const(fSubQueryProxies))
        proxy->LoaderDestroyed();
    fSubQueryProxies.clear();
    // Set before the collected errors are raised, so that Free does not run the base steps twice
    // and the destructor returns at once.
    fDestroyed = true;
    fSQLContext = nullptr;
    errors.Rethrow();
}

// ---- life ----

void TqvQueryBuilderControlOwner::CheckIsAlive() const {
    QV_ASSERT_MSG(IsAlive(), "TqvQueryBuilderControlOwner descendant already freed.");
}

TqvLogHelper& TqvQueryBuilderControlOwner::Log() const {
    return fQueryBuilder->Log();
}

bool TqvQueryBuilderControlOwner::IsRootQuery() const {
    return fQueryBuilder->Query() == this;
}

// ---- owner tree ----

TqvQueryBuilderControlOwner* TqvQueryBuilderControlOwner::GetChild(int AIndex) const {
    CheckIsAlive();
    qvAstCheckListIndex(AIndex, ChildCount());
    return fChildren[std::size_t(AIndex)];
}

void TqvQueryBuilderControlOwner::CollectChildren(
    const TqvChildFilter& AMatches, QList<TqvQueryBuilderControlOwner*>& AList) const {
    for (TqvQueryBuilderControlOwner* child : fChildren)
        if (AMatches(child))
            AList.append(child);
}

void TqvQueryBuilderControlOwner::CollectChildrenRecursive(
    const TqvChildFilter& AMatches, QList<TqvQueryBuilderControlOwner*>& AList,
    bool ACrossSubQueriesBoundary) const {
    for (TqvQueryBuilderControlOwner* child : fChildren) {
        // A nested sub-query is itself tested and may be listed; without ACrossSubQueriesBoundary
        // only its inside is left out.
        if (AMatches(child))
            AList.append(child);
        if (!ACrossSubQueriesBoundary && dynamic_cast<TqvSubQuery*>(child))
            continue;
        child->CollectChildrenRecursive(AMatches, AList, ACrossSubQueriesBoundary);
    }
}

// ---- result syntax tree ----

std::unique_ptr<TastNode> TqvQueryBuilderControlOwner::BuildResultAST() {
    // Null means that the object has no syntax tree of its own, and the callers here pass it on as
    // null or an empty text.
    return nullptr;
}

// The tree stays owned by this object and is valid until the cache is cleared. A null result is
// not remembered, so the next call builds again.
TastNode* TqvQueryBuilderControlOwner::GetCachedResultAST() {
    if (!fResultAST) {
        const TqvSubQueryStandInPause wholeStatements;
        fResultAST = BuildResultAST();
        if (fResultAST && fSQLUpdated)
            ForgetNoticeMarks();
    }
    return fResultAST.get();
}

void TqvQueryBuilderControlOwner::ClearResultAST() {
    fResultAST.reset();
    // ReferencesColumnsBelow stores an answer only in a sub-query, so for other objects this drops
    // just the tree.
    if (fColumnsBelow != TqvColumnsBelow::Unknown)
        ForgetColumnsBelowUpward();
}

std::unique_ptr<TastNode>
TqvQueryBuilderControlOwner::CloneResultAST(TqvBaseSQLContext* ASQLContext) {
    CheckIsAlive();
    TastNode* tree = GetCachedResultAST();
    return tree ? qvAstDowncast<TastNode>(tree->Clone(ASQLContext)) : nullptr;
}

std::unique_ptr<TastNode> TqvQueryBuilderControlOwner::ResultAST() {
    return CloneResultAST(fSQLContext);
}

std::unique_ptr<TastNode> TqvQueryBuilderControlOwner::ResultASTForParent() {
    CheckIsAlive();
    // Cached trees hold whole nested statements, which a copy with stand-ins leaves out.
    return fResultAST && !qvSubQueriesStandIn() ? ResultAST() : BuildResultAST();
}

// Saves the clone when nothing is cached: the fresh tree goes straight to the caller and the cache
// stays empty.
std::unique_ptr<TastNode> TqvQueryBuilderControlOwner::TakeResultAST() {
    CheckIsAlive();
    if (fResultAST)
        return ResultAST();
    // No answer is kept, so no notice mark needs forgetting.
    const TqvSubQueryStandInPause wholeStatements;
    return BuildResultAST();
}

std::unique_ptr<TastNode>
TqvQueryBuilderControlOwner::ConditionalCloneResultAST(TqvBaseSQLContext* ASQLContext,
                                                       const TastCloneFilter& ACallback,
                                                       const TastCloneMapping& AMappingCallback) {
    CheckIsAlive();
    TastNode* tree = GetCachedResultAST();
    return tree ? qvAstDowncast<TastNode>(
                      tree->ConditionalClone(ASQLContext, ACallback, AMappingCallback))
                : nullptr;
}

QString TqvQueryBuilderControlOwner::GetResultSQL(TSQLBuilder* ABuilder) {
    TastNode* tree = GetCachedResultAST();
    // An object without a tree gives an empty text. With a null ABuilder the context's expression
    // builder writes it.
    if (!tree)
        return QString();
    return tree->SimpleSQL(ABuilder ? ABuilder : fSQLContext->SQLBuilderExpression());
}

// ---- syntax-tree children, visible names and the fix-up context ----

void TqvQueryBuilderControlOwner::GetASTChildren(TastNodeBaseList&) const {}

// Covers the object's own trees, not those of its children. The base GetASTChildren adds none, so
// the list is empty unless a descendant class supplies some.
TqvColumnsList TqvQueryBuilderControlOwner::GetReferencedColumns() const {
    TastNodeBaseList trees;
    GetASTChildren(trees);
    TqvColumnsList columns;
    for (TastNodeBase* tree : trees)
        qvGetReferencedColumnsRecursive(tree, columns);
    return columns;
}

namespace {

// Counts the objects SearchColumnsBelow visits, separately for each thread. Nothing resets it, so
// the cost of one search is the difference between two readings.
thread_local long long tColumnsSearchedObjects = 0;

} // namespace

long long TqvQueryBuilderControlOwner::ColumnsSearchedObjectsCount() {
    return tColumnsSearchedObjects;
}

// A sub-query keeps its answer until ForgetColumnsBelowUpward drops it; any other object searches
// anew on each call.
bool TqvQueryBuilderControlOwner::ReferencesColumnsBelow() {
    const bool keepsAnswer = dynamic_cast<TqvSubQuery*>(this) != nullptr;
    if (keepsAnswer && fColumnsBelow != TqvColumnsBelow::Unknown)
        return fColumnsBelow == TqvColumnsBelow::Some;
    const bool found = SearchColumnsBelow();
    if (keepsAnswer) {
        fColumnsBelow = found ? TqvColumnsBelow::Some : TqvColumnsBelow::None;
        if (fSQLUpdated)
            ForgetNoticeMarks();
    }
    return found;
}

// Depth first. Every nested sub-query gives its answer, so that each keeps one: a
// sub-query without an answer then never stands below one with an answer, and dropping
// answers up the owner chain may stop at the first sub-query without one.
bool TqvQueryBuilderControlOwner::SearchColumnsBelow() {
    bool found = false;
    std::vector<TqvQueryBuilderControlOwner*> pending{this};
    while (!pending.empty()) {
        TqvQueryBuilderControlOwner* object = pending.back();
        pending.pop_back();
        ++tColumnsSearchedObjects;
        if (object != this && dynamic_cast<TqvSubQuery*>(object)) {
            // The call stands on the left so that it runs even when a column is already found. The
            // other way round, short-circuiting would leave later sub-queries without an answer.
            found = object->ReferencesColumnsBelow() || found;
            continue;
        }
        // Once a column is found the objects' own trees are no longer gathered, but the walk goes
        // on to reach the remaining sub-queries.
        if (!found && !object->GetReferencedColumns().isEmpty())
            found = true;
        // Pushed last to first, so the first child is popped first: for a and b, b goes in before
        // a and a comes out next.
        for (int i = object->ChildCount() - 1; i >= 0; --i)
            pending.push_back(object->Child(i));
    }
    return found;
}

// With sub-queries Q1 over Q2 over Q3 and no answer in Q2, a start at Q3 clears Q3 and stops at
// Q2, since Q1 cannot have one either. Plain objects hold no answer at all, so the walk stops only
// at sub-queries. The starting object does not stop it.
void TqvQueryBuilderControlOwner::ForgetColumnsBelowUpward() {
    for (TqvQueryBuilderControlOwner* object = this; object; object = object->fQvOwner) {
        if (object->fColumnsBelow != TqvColumnsBelow::Unknown)
            object->fColumnsBelow = TqvColumnsBelow::Unknown;
        else if (object != this && dynamic_cast<TqvSubQuery*>(object))
            return;
    }
}

void TqvQueryBuilderControlOwner::GatherPrepareAndFixupContext(TqvCteItemsList& ACTEList,
                                                               TqvFromSourcesList& AFromSourcesList,
                                                               bool AInclParentQueryFromSources) {
    // The base adds nothing itself and only passes the lists up; at the top of the tree they stay
    // as they are.
    if (fQvOwner)
        fQvOwner->GatherPrepareAndFixupContext(ACTEList, AFromSourcesList,
                                               AInclParentQueryFromSources);
}

void TqvQueryBuilderControlOwner::CollectVisibleDatasources(TqvDatasourcesList& ADatasourcesList) {
    CheckIsAlive();
    if (!fQvOwner)
        return;
    // The climb has to come first, because it is what may add the derived table that is removed
    // next.
    fQvOwner->CollectVisibleDatasources(ADatasourcesList);
    // Inside a derived table the derived table itself is not visible.
    if (auto* derivedTable = dynamic_cast<TqvDatasource*>(fQvOwner))
        ADatasourcesList.removeAll(derivedTable);
}

TqvDatasourcesList TqvQueryBuilderControlOwner::GetVisibleDatasources() {
    TqvDatasourcesList list;
    CollectVisibleDatasources(list);
    return list;
}

void TqvQueryBuilderControlOwner::CollectVisibleCte(TqvCteItemsList& ACteList) {
    if (fQvOwner)
        fQvOwner->CollectVisibleCte(ACteList);
}

TqvCteItemsList TqvQueryBuilderControlOwner::GetVisibleCte() {
    TqvCteItemsList list;
    CollectVisibleCte(list);
    return list;
}

// ---- references to datasources ----

bool TqvQueryBuilderControlOwner::RemoveDatasourceRefs(TqvDatasource*) {
    // True would tell the recursive removal that this object cannot stay without the datasource
    // and has to be freed.
    return false;
}

void TqvQueryBuilderControlOwner::ReplaceDatasourceRefs(TqvQueryBuilderControlOwner*,
                                                        TqvDatasource*, TqvFieldRenames*) {}

// On True the object itself is to be freed by the caller, and its children are not visited because
// they go with it. Otherwise children that answer True are freed here, and the result is False.
bool TqvQueryBuilderControlOwner::RemoveDatasourceRefsRecursive(TqvDatasource* ADatasource) {
    TqvModelUpdateScope update(this, QStringLiteral("RemoveDatasourceRefsRecursive"));
    if (RemoveDatasourceRefs(ADatasource))
        return true;
    ForEachChildLastFirst([this, ADatasource](TqvQueryBuilderControlOwner* AChild) {
        if (AChild->RemoveDatasourceRefsRecursive(ADatasource)) {
            AChild->Free();
            // Raised on this object, as the child no longer exists after Free.
            NotifySQLUpdated();
        }
    });
    return false;
}

void TqvQueryBuilderControlOwner::ReplaceDatasourceRefsRecursive(
    TqvQueryBuilderControlOwner* AExcept, TqvDatasource* ADatasource,
    TqvFieldRenames* AFieldRenames) {
    TqvModelUpdateScope update(this, QStringLiteral("ReplaceDatasourceRefsRecursive"));
    ReplaceDatasourceRefs(AExcept, ADatasource, AFieldRenames);
    ForEachChildLastFirst(
        [AExcept, ADatasource, AFieldRenames](TqvQueryBuilderControlOwner* AChild) {
            // AExcept is left out together with everything below it.
            if (AChild != AExcept)
                AChild->ReplaceDatasourceRefsRecursive(AExcept, ADatasource, AFieldRenames);
        });
}

// ---- sub-queries kept in syntax trees ----

void TqvQueryBuilderControlOwner::LoadSubQueriesFromAST(TastNode* ANode) {
    if (!ANode)
        return;
    TInternalSubqueriesLoader loader;
    loader.Loader = this;
    loader.RootNode = ANode;
    loader.QueryBuilder = fQueryBuilder;
    qvMoveSubQueryInProxyRecursive(ANode, loader);
}

void TqvQueryBuilderControlOwner::AddSubQueryProxy(TqvSubSelectStatementProxy* AProxy) {
    // A proxy is listed once however often it is added, so it hears of the loader's end once.
    if (!fSubQueryProxies.contains(AProxy))
        fSubQueryProxies.append(AProxy);
}

void TqvQueryBuilderControlOwner::RemoveSubQueryProxy(TqvSubSelectStatementProxy* AProxy) {
    fSubQueryProxies.removeAll(AProxy);
}

// Appends to AList without clearing it; a null node adds nothing.
void TqvQueryBuilderControlOwner::CollectSubQueryProxies(TqvSubQueryProxiesList& AList,
                                                         TastNode* ANode) {
    if (!ANode)
        return;
    TastNodeBaseList descendants;
    qvGetMyChildrenRecursive(ANode, descendants, true);
    for (TastNodeBase* node : descendants)
        if (auto* proxy = dynamic_cast<TqvSubSelectStatementProxy*>(node))
            AList.append(proxy);
}

int TqvQueryBuilderControlOwner::GetSubQueryProxiesCount(TastNode* ANode) {
    TqvSubQueryProxiesList proxies;
    CollectSubQueryProxies(proxies, ANode);
    return int(proxies.size());
}
