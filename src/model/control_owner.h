#pragma once

#include "core/sql/ast/node_base.h"
#include "model/model_types.h"
#include "model/query_builder_intf.h"
#include "platform/runtime/object.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class QObject;
class TastNode;
class TqvLogHelper;
class TqvNewFieldName;
class TqvNotificationEvent;
class TSQLBuilder;
template <typename TValue>
class TqvWideStringDictionary;

// Maps old field names to new ones when a datasource is replaced.
using TqvFieldRenames = TqvWideStringDictionary<TqvNewFieldName>;

// Base of every object of the query model. Each object
//  - has a place in the owner tree, whose root is the component's root query: the
//    owner frees its children;
//  - has its place in the update tree (UpdateParent), along which nested update
//    brackets raise the level of the whole tree and changes are announced once per
//    object, children before parents, when the outermost bracket closes;
//  - keeps the visual controls the component made for it;
//  - caches the result syntax tree of the part of the statement it stands for.
//
// Model objects are freed with Free (never with delete): Free runs the destruction
// steps of every class of the object while it is still whole, so that the steps may
// call virtual operations and reach objects that call back, and only then releases the
// memory. An object created with an owner belongs to the owner from its construction.
class TqvQueryBuilderControlOwner : public TqvObject {
public:
    TqvQueryBuilderControlOwner(TqvQueryBuilderControlOwner* AOwner,
                                TqvQueryBuilderControlOwner* AUpdateParent,
                                IqvQueryBuilder* AQueryBuilder);
    TqvQueryBuilderControlOwner(const TqvQueryBuilderControlOwner&) = delete;
    TqvQueryBuilderControlOwner& operator=(const TqvQueryBuilderControlOwner&) = delete;

    // Runs the destruction steps, then frees the object. A second call while the steps
    // run does nothing. An error raised by a step is passed on after the object is
    // freed and unlinked from its owner and update parent.
    void Free();

    // ---- life ----

    // The object counts as alive until the very end of its destruction.
    bool IsAlive() const { return fSQLContext != nullptr; }
    void CheckIsAlive() const;
    // True from the first step of Free.
    bool IsDestroying() const { return fDestroying; }

    TqvBaseSQLContext* SQLContext() const { return fSQLContext; }
    IqvQueryBuilder* QueryBuilder() const { return fQueryBuilder; }
    // The component's log helper.
    TqvLogHelper& Log() const;
    // Fired with the object when its destruction starts.
    TqvNotificationEvent& OnDestroyEvent() const { return *fOnDestroyEvent; }
    // Fired with the object after each announced change.
    TqvNotificationEvent& OnAfterUpdatedEvent() const { return *fOnAfterUpdatedEvent; }

    // ---- owner tree ----

    TqvQueryBuilderControlOwner* Owner() const { return fQvOwner; }
    int ChildCount() const { return int(fChildren.size()); }
    TqvQueryBuilderControlOwner* GetChild(int AIndex) const;
    TqvQueryBuilderControlOwner* Child(int AIndex) const { return GetChild(AIndex); }

    using TqvChildFilter = std::function<bool(TqvQueryBuilderControlOwner* AChild)>;
    // Appends the direct children that AMatches accepts, in child order.
    void CollectChildren(const TqvChildFilter& AMatches,
                         QList<TqvQueryBuilderControlOwner*>& AList) const;
    // Depth first in child order: each child is appended when it matches, then searched
    // itself, except that a sub-query is not entered unless ACrossSubQueriesBoundary.
    void CollectChildrenRecursive(const TqvChildFilter& AMatches,
                                  QList<TqvQueryBuilderControlOwner*>& AList,
                                  bool ACrossSubQueriesBoundary) const;
    // The same for the children of class T (or a descendant of it).
    template <class T>
    void CollectChildren(QList<T*>& AList) const;
    template <class T>
    void CollectChildrenRecursive(QList<T*>& AList, bool ACrossSubQueriesBoundary) const;
    template <class T>
    QList<T*> GetChildren() const;
    template <class T>
    QList<T*> GetChildrenRecursive(bool ACrossSubQueriesBoundary) const;

    // ---- update tree and brackets ----

    TqvQueryBuilderControlOwner* UpdateParent() const { return fUpdateParent; }
    // Re-parents in the update tree, carrying the object's open brackets over. The new
    // parent must be the owner or a model object below it.
    void SetUpdateParent(TqvQueryBuilderControlOwner* AValue);
    // ATag only names the bracket in the component's diagnostic update log.
    void BeginUpdate(const QString& ATag = QString());
    void EndUpdate(const QString& ATag = QString());
    bool IsUpdating() const { return fSQLUpdating > 0; }
    // Marks the SQL of this object and of its update ancestors as changed; outside a
    // bracket the change is announced before the call returns.
    void NotifySQLUpdated();
    // The same, also for every update descendant.
    void NotifySQLUpdatedRecursive();

    // ---- result syntax tree ----

    // The cached tree, built on first use; owned by the object.
    TastNode* GetCachedResultAST();
    void ClearResultAST();
    // A copy of the cached tree in ASQLContext, or null; the caller owns it.
    std::unique_ptr<TastNode> CloneResultAST(TqvBaseSQLContext* ASQLContext);
    // CloneResultAST in the object's own context.
    std::unique_ptr<TastNode> ResultAST();
    // The same tree for a caller that builds on it: a copy of the cached tree when there
    // is one, else a tree built for the caller alone, which leaves the cache empty. After
    // an edit, a parent rebuilding its tree then copies the unchanged parts once rather
    // than once more for every level in between.
    std::unique_ptr<TastNode> ResultASTForParent();
    // The tree the cache would hold, for a caller that changes it and keeps it: a copy
    // of the cached tree when there is one, else the tree built as the cache builds it
    // (whole nested statements), which the object does not keep. A long tree is then
    // built once and never copied right after.
    std::unique_ptr<TastNode> TakeResultAST();
    std::unique_ptr<TastNode> ConditionalCloneResultAST(TqvBaseSQLContext* ASQLContext,
                                                        const TastCloneFilter& ACallback,
                                                        const TastCloneMapping& AMappingCallback);
    // The cached tree's text (default builder: the context's SQLBuilderExpression);
    // empty without a tree.
    QString GetResultSQL(TSQLBuilder* ABuilder = nullptr);

    // ---- controls ----

    bool ControlsCreated() const { return fControlsCreated; }
    int ControlsCount() const { return GetControlsCount(); }
    // The control at index i; null outside the array (also while no controls exist).
    QObject* GetControls(int i) const;
    QObject* Controls(int i) const { return GetControls(i); }
    // Creates the controls of this object, then those of all children.
    virtual void CreateControl();
    // Destroys the controls of all children, then those of this object.
    virtual void DestroyControl();
    // When the controls exist: each control takes its settings from the object again,
    // then the same for every child.
    void UpdateControlsRecursive();
    // True when the owner's controls exist.
    virtual bool IsOwnerControlsCreated() const;

    // ---- syntax-tree children, visible names and the fix-up context ----

    // Appends the syntax trees the object keeps.
    virtual void GetASTChildren(TastNodeBaseList& AList) const;
    // The column references found in the object's syntax trees; the caller owns the list.
    TqvColumnsList GetReferencedColumns() const;
    // True when a syntax tree kept by this object or by a model object below it refers
    // to a column. A sub-query keeps its answer until its result tree is dropped, which
    // every change below it causes, or an object joins or leaves below it: otherwise
    // each level of a nesting would search every level below it again.
    bool ReferencesColumnsBelow();
    // How many objects ReferencesColumnsBelow has searched on this thread so far.
    static long long ColumnsSearchedObjectsCount();
    // How many objects change notices have marked on this thread so far, and how many
    // steps update brackets have climbed up update chains.
    static long long NoticeStepsCount();
    static long long BracketClimbStepsCount();
    // The CTE items and FROM sources the fix-up pass needs for a tree placed here.
    virtual void GatherPrepareAndFixupContext(TqvCteItemsList& ACTEList,
                                              TqvFromSourcesList& AFromSourcesList,
                                              bool AInclParentQueryFromSources);
    // Datasources visible from this object, innermost scope first.
    virtual void CollectVisibleDatasources(TqvDatasourcesList& ADatasourcesList);
    TqvDatasourcesList GetVisibleDatasources();
    // Common table expressions visible from this object, outermost scope first.
    virtual void CollectVisibleCte(TqvCteItemsList& ACteList);
    TqvCteItemsList GetVisibleCte();

    // ---- references to datasources ----

    // True asks the caller to free this object.
    virtual bool RemoveDatasourceRefs(TqvDatasource* ADatasource);
    virtual void ReplaceDatasourceRefs(TqvQueryBuilderControlOwner* AExcept,
                                       TqvDatasource* ADatasource, TqvFieldRenames* AFieldRenames);
    // Inside a bracket: True when this object must be freed by the caller; children
    // that must go are freed here.
    bool RemoveDatasourceRefsRecursive(TqvDatasource* ADatasource);
    void ReplaceDatasourceRefsRecursive(TqvQueryBuilderControlOwner* AExcept,
                                        TqvDatasource* ADatasource, TqvFieldRenames* AFieldRenames);

    // ---- sub-queries kept in syntax trees ----

    // Turns every sub-select below ANode into a proxy standing for a sub-query of the
    // model owned by this object.
    virtual void LoadSubQueriesFromAST(TastNode* ANode);
    // The proxies created with this object as their loader; they add and remove
    // themselves.
    const TqvSubQueryProxiesList& SubQueryProxies() const { return fSubQueryProxies; }
    void AddSubQueryProxy(TqvSubSelectStatementProxy* AProxy);
    void RemoveSubQueryProxy(TqvSubSelectStatementProxy* AProxy);
    // Appends every sub-query proxy below ANode, in the order found.
    static void CollectSubQueryProxies(TqvSubQueryProxiesList& AList, TastNode* ANode);
    static int GetSubQueryProxiesCount(TastNode* ANode);

    // ---- dialogs and menus ----

    virtual void EditProps(TqvFormPosition APosition);
    // "Properties..." of every popup menu; also the design pane's double click.
    void EditPropsHandler(IqvMenuItem* Sender);
    // "Remove" of datasources, links and select items: frees the object.
    void RemoveHandler(IqvMenuItem* Sender);
    // The popup menu for this object, or null.
    virtual QObject* GetPopupMenu(QObject* AForControl);
    // One top-level item of the component's popup menu per proxy, showing its SQL.
    void AddSubQueriesMenuItems(const TqvSubQueryProxiesList& AProxies);
    // Click of such an item: activates the proxy's sub-query.
    void SubQueryMenuItemClick(IqvMenuItem* Sender);

protected:
    // The memory goes with Free (or, for a failed construction, with the constructor's
    // unwinding).
    ~TqvQueryBuilderControlOwner() override;

    // The destruction steps of the class; each override runs its own steps first and
    // then the inherited ones.
    virtual void Destroy();

    virtual std::unique_ptr<TastNode> BuildResultAST();
    virtual QObject* CreateControlAt(int i);
    // For CreateControlAt: the component's control of the kind listed at index i; null
    // for an index past the list.
    QObject* CreateControlOfKind(int i, std::initializer_list<TqvControlKind> AKinds);
    virtual bool IsControlInitiallyVisible(int i) const;
    virtual int GetControlsCount() const;
    virtual void DoSQLUpdated();
    // Announces the change to the model owner.
    virtual void DoAfterUpdated();

private:
    void BeginParentUpdate();
    void BeginSQLUpdate();
    void EndParentUpdate();
    void EndSQLUpdate();
    void AnnounceChanges();
    bool IsUpdateParentAllowed(const TqvQueryBuilderControlOwner* AValue) const;
    bool IsRootQuery() const;
    bool SearchColumnsBelow();
    // Starts a new notice stamp: every mark of a pending change is void.
    static void ForgetNoticeMarks();
    bool IsNoticedIn(std::uint64_t AStamp) const;
    // Drops the kept answer of ReferencesColumnsBelow here and up the owner chain.
    void ForgetColumnsBelowUpward();
    void MarkControlsDestroying();
    void ReleaseControl(int AIndex);
    void FreeChildren();
    void UnlinkFromTrees();
    // Calls AStep with every child, from the last to the first; children freed on the
    // way are skipped.
    template <class TStep>
    void ForEachChildLastFirst(TStep&& AStep);

    TqvBaseSQLContext* fSQLContext = nullptr;
    TqvQueryBuilderControlOwner* fQvOwner = nullptr;
    // Owned; each child takes itself out when freed.
    std::vector<TqvQueryBuilderControlOwner*> fChildren;
    IqvQueryBuilder* fQueryBuilder = nullptr;
    std::unique_ptr<TqvNotificationEvent> fOnDestroyEvent;
    TqvSubQueryProxiesList fSubQueryProxies;
    std::unique_ptr<TastNode> fResultAST;
    enum class TqvColumnsBelow : std::uint8_t { Unknown, None, Some };
    TqvColumnsBelow fColumnsBelow = TqvColumnsBelow::Unknown;
    bool fControlsCreated = false;
    // The component owns the controls; the array only refers to them.
    std::vector<QObject*> fControls;
    TqvQueryBuilderControlOwner* fUpdateParent = nullptr;
    int fUserSQLUpdating = 0;
    std::vector<TqvQueryBuilderControlOwner*> fUpdateChildren;
    int fParentSQLUpdating = 0;
    int fChildUpdating = 0;
    int fSQLUpdating = 0;
    // Brackets that reached this object as the top of its update tree while the whole
    // tree was raised already: they would raise and lower every object of the tree by
    // one level without announcing anything, so they are only counted here. Without
    // this every bracket of a load walked the whole model, and loading grew with the
    // square of the model's size.
    int fTopOnlyLevels = 0;
    // Inside EndSQLUpdate: objects below may stand at a lower level than this one, so a
    // bracket opened meanwhile must raise them for real.
    int fLowering = 0;
    bool fSQLUpdated = false;
    // The notice stamp in which a change notice passed this object on its way to the top.
    std::uint64_t fNoticedAt = 0;
    std::unique_ptr<TqvNotificationEvent> fOnAfterUpdatedEvent;
    bool fDestroying = false;
    bool fDestroyed = false;
};

// Frees a model object through Free; for owning pointers such as the component's
// hold on its root query. An error of a destruction step cannot leave a deleter; the
// object is freed all the same.
struct TqvFreeModelObject {
    void operator()(TqvQueryBuilderControlOwner* AObject) const noexcept {
        if (!AObject)
            return;
        try {
            AObject->Free();
        } catch (...) {
        }
    }
};
template <class T>
using TqvModelPtr = std::unique_ptr<T, TqvFreeModelObject>;

// An update bracket on a model object for the lifetime of the scope. Closing it may
// announce changes and so raise; when the scope is left by an exception, an error of
// the closing is dropped and the first one goes on.
class TqvModelUpdateScope {
public:
    explicit TqvModelUpdateScope(TqvQueryBuilderControlOwner* AObject,
                                 const QString& ATag = QString());
    TqvModelUpdateScope(const TqvModelUpdateScope&) = delete;
    TqvModelUpdateScope& operator=(const TqvModelUpdateScope&) = delete;
    ~TqvModelUpdateScope() noexcept(false);

private:
    TqvQueryBuilderControlOwner* fObject;
    QString fTag;
    int fUncaught;
};

template <class T>
void TqvQueryBuilderControlOwner::CollectChildren(QList<T*>& AList) const {
    for (TqvQueryBuilderControlOwner* child : fChildren)
        if (T* typed = dynamic_cast<T*>(child))
            AList.append(typed);
}

template <class T>
void TqvQueryBuilderControlOwner::CollectChildrenRecursive(QList<T*>& AList,
                                                           bool ACrossSubQueriesBoundary) const {
    QList<TqvQueryBuilderControlOwner*> found;
    CollectChildrenRecursive(
        [](TqvQueryBuilderControlOwner* AChild) { return dynamic_cast<T*>(AChild) != nullptr; },
        found, ACrossSubQueriesBoundary);
    for (TqvQueryBuilderControlOwner* child : found)
        AList.append(static_cast<T*>(child));
}

template <class T>
QList<T*> TqvQueryBuilderControlOwner::GetChildren() const {
    QList<T*> list;
    CollectChildren(list);
    return list;
}

template <class T>
QList<T*> TqvQueryBuilderControlOwner::GetChildrenRecursive(bool ACrossSubQueriesBoundary) const {
    QList<T*> list;
    CollectChildrenRecursive(list, ACrossSubQueriesBoundary);
    return list;
}
