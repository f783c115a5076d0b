#pragma once

#include "core/foundation/dictionaries.h"
#include "core/sql/ast/class_info.h"
#include "core/sql/ast/node_children.h"
#include "core/sql/ast/node_memory.h"
#include "core/sql/ast/nodes_made.h"
#include "core/sql/context/nodes_freeing_batch.h"
#include "platform/runtime/object.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

class QObject;
class TastNodeBase;
class TqvBaseSQLContext;
class TqvNewFieldName;
class TqvStatsColumns;
class TqvStatsObjects;
class TSQLFromSource;
class TSQLObjectColumn;
class TSQLWithClauseItem;

// The nodes a traversal visits; the list does not own them.
using TastNodeBaseList = std::vector<TastNodeBase*>;
// FROM sources, common table expressions and columns a pass collects (not owned).
using TSQLFromSourcesList = std::vector<TSQLFromSource*>;
using TSQLWithClauseItemsList = std::vector<TSQLWithClauseItem*>;
using TSQLObjectColumnsList = std::vector<TSQLObjectColumn*>;
// The new names of renamed fields, keyed by the old name as the dialect spells it.
using TqvFieldRenames = TqvWideStringDictionary<TqvNewFieldName>;
// Visits one node of a traversal.
using TastNodeProc = std::function<void(TastNodeBase* ANode)>;

// Decides, for each child of a node being copied (possibly null), whether it is copied.
using TastCloneFilter = std::function<bool(const TastNodeBase* ANode)>;
// Reports each node copied through ConditionalClone together with its copy.
using TastCloneMapping = std::function<void(const TastNodeBase* ASource, TastNodeBase* ACopy)>;

class TastFieldSlot;
class TastFieldsList;

#ifndef NDEBUG
// Debug builds check that a node class declares every child field it has. While the
// factory makes the first node of a class, a census is open on the thread, and every
// child field made meanwhile notes its address in it. The factory then compares the
// fields noted inside the new node with those its DeclareASTFields lists: a field left
// out, which the generic copy, traversal and freeing would never reach, fails the first
// node made of its class. Release builds note and check nothing.
class TastFieldsCensus {
public:
    // Open: the thread's census until it is closed; the census open before resumes then.
    TastFieldsCensus();
    ~TastFieldsCensus() { Close(); }
    TastFieldsCensus(const TastFieldsCensus&) = delete;
    TastFieldsCensus& operator=(const TastFieldsCensus&) = delete;

    void Close();
    // Notes AField in the thread's open census; nothing when none is open.
    static void Note(const TastFieldSlot* AField);
    // Raises EqvAssertionFailed naming the node's class when a field noted inside the
    // ASize bytes of ANode is missing from ADeclared.
    void Check(const TastNodeBase* ANode, std::size_t ASize, const TastFieldsList& ADeclared) const;

private:
    std::vector<const TastFieldSlot*> fNoted;
    TastFieldsCensus* fResumed = nullptr; // the census open before this one
    bool fOpen = true;
};
#endif

// One declared sub-node field: a member of a node that owns the child node held in it.
// Node classes declare their children with QV_AST_CHILDREN (node_children.h), which
// makes the TastField<T> members and lists them in DeclareASTFields; the generic copy,
// traversal and destruction reach them through this untyped slot.
class TastFieldSlot {
public:
    TastFieldSlot() { NoteInCensus(); }
    ~TastFieldSlot();
    TastFieldSlot(const TastFieldSlot&) = delete;
    TastFieldSlot& operator=(const TastFieldSlot&) = delete;

    TastNodeBase* Node() const { return fNode; }
    // Frees the node held so far and takes ANode over.
    void ResetNode(std::unique_ptr<TastNodeBase> ANode = nullptr) {
        // Swap first, then free the old node: freeing may reach code that reads this field.
        TastNodeBase* old = std::exchange(fNode, ANode.release());
        if (old)
            FreeDetached(old);
    }
    // Hands the node over to the caller; the field becomes null.
    std::unique_ptr<TastNodeBase> ReleaseNode() {
        return std::unique_ptr<TastNodeBase>(std::exchange(fNode, nullptr));
    }
    // For a dying node's field: inside the freeing of a tree, the node held is freed after
    // the dying node rather than inside it (see TSQLExpressionExpressionItem).
    void FreeAfterOwner() {
        const TqvNodesFreeingState& freeing = tqvNodesFreeing;
        if (fNode != nullptr && freeing.FreeDepth > 0)
            DeferFree(std::exchange(fNode, nullptr));
    }

protected:
    // Owned. A plain pointer: the destructor frees the node itself, and a smart pointer
    // would test the field once more after every node freed.
    TastNodeBase* fNode = nullptr;

private:
    // Frees a subtree no field holds any more, in one freeing batch.
    static void FreeDetached(TastNodeBase* ANode);
    // Frees a subtree as the outermost field being freed on the thread: then the nodes
    // left waiting deeper down.
    static void FreeOutermost(TastNodeBase* ANode);
    // Leaves a node to the outermost field being freed.
    static void DeferFree(TastNodeBase* ANode);
    // Debug builds note every field made in the census open on the thread, if any.
    void NoteInCensus() {
#ifndef NDEBUG
        TastFieldsCensus::Note(this);
#endif
    }
};

// A typed declared field. The generic copy only ever stores a clone of the field of the
// same declaring class and index into it, so the node held is always a T.
template <class T>
class TastField : public TastFieldSlot {
public:
    T* get() const { return static_cast<T*>(fNode); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return fNode != nullptr; }
    void reset(std::unique_ptr<T> ANode = nullptr) { ResetNode(std::move(ANode)); }
    std::unique_ptr<T> release() {
        return std::unique_ptr<T>(static_cast<T*>(ReleaseNode().release()));
    }
};

// The declared sub-node fields of one node, in declaration order (root class first),
// each with the class that declared it, as DeclareASTFields fills it. The first few
// entries live in the list itself, so a typical list is a single allocation.
class TastFieldsList {
public:
    TastFieldsList() = default;
    TastFieldsList(const TastFieldsList&) = delete;
    TastFieldsList& operator=(const TastFieldsList&) = delete;

    int Count() const { return fCount; }
    // A new list has room for 4 fields; Add doubles the room when the list is full.
    int Capacity() const { return fCapacity; }
    void SetCapacity(int AValue);

    // Appends a field and its declaring class; answers its index.
    int Add(TastFieldSlot* AField, const TastClassInfo* AType);
    TastFieldSlot* GetASTFields(int AIndex) const;
    void SetASTFields(int AIndex, TastFieldSlot* AValue);
    const TastClassInfo* GetASTTypes(int AIndex) const;
    void SetASTTypes(int AIndex, const TastClassInfo* AValue);

private:
    struct TEntry {
        TastFieldSlot* Field = nullptr;
        const TastClassInfo* Type = nullptr;
    };
    static constexpr int kInlineFields = 8;

    void CheckIndex(int AIndex) const;
    TEntry* Entries() { return fMore.empty() ? fInline : fMore.data(); }
    const TEntry* Entries() const { return fMore.empty() ? fInline : fMore.data(); }

    TEntry fInline[kInlineFields];
    std::vector<TEntry> fMore; // every entry, once the capacity outgrows fInline
    int fCount = 0;
    int fCapacity = 4;
};

// The declared fields of every node of one C++ class: each field's place inside the
// node and its declaring class. A class declares the same members for each of its
// nodes, so the layout is learnt once, from the list that DeclareASTFields fills for
// the first node made, and shared by all nodes of the class afterwards.
class TastFieldsLayout {
public:
    TastFieldsLayout(const TastNodeBase* ANode, const TastFieldsList& AList);
    TastFieldsLayout(const TastFieldsLayout&) = delete;
    TastFieldsLayout& operator=(const TastFieldsLayout&) = delete;

    int Count() const { return int(fEntries.size()); }
    TastFieldSlot* Field(const TastNodeBase* ANode, int AIndex) const {
        // The field is a member of ANode itself (see DeclareASTFields).
        auto* node = reinterpret_cast<char*>(const_cast<TastNodeBase*>(ANode));
        return reinterpret_cast<TastFieldSlot*>(node + fEntries[std::size_t(AIndex)].Offset);
    }
    const TastClassInfo* Type(int AIndex) const { return fEntries[std::size_t(AIndex)].Type; }
    // The class record of the class's nodes, what their ClassInfo() answers: node set-up
    // asks it of the layout at hand rather than of the node through a virtual call.
    const TastClassInfo* Class() const { return fClass; }

private:
    struct TEntry {
        std::ptrdiff_t Offset; // from the node's TastNodeBase part
        const TastClassInfo* Type;
    };
    std::vector<TEntry> fEntries;
    const TastClassInfo* fClass;
};

// The declared fields of one node, read through its class's layout: the fields in
// declaration order, each with its declaring class.
class TastNodeFields {
public:
    TastNodeFields(const TastNodeBase* ANode, const TastFieldsLayout* ALayout)
        : fNode(ANode)
        , fLayout(ALayout) {}

    int Count() const { return fLayout->Count(); }
    TastFieldSlot* GetASTFields(int AIndex) const {
        CheckIndex(AIndex);
        return fLayout->Field(fNode, AIndex);
    }
    const TastClassInfo* GetASTTypes(int AIndex) const {
        CheckIndex(AIndex);
        return fLayout->Type(AIndex);
    }
    // For loops over 0 .. Count() - 1, which need no check of the index: every walk of
    // a tree takes each node's fields this way.
    TastFieldSlot* FieldInRange(int AIndex) const { return fLayout->Field(fNode, AIndex); }
    const TastClassInfo* TypeInRange(int AIndex) const { return fLayout->Type(AIndex); }

private:
    void CheckIndex(int AIndex) const;

    const TastNodeBase* fNode;
    const TastFieldsLayout* fLayout;
};

// Root of syntax-tree nodes and dialect extenders. Gives every class, from the fields
// it declares, a deep copy, a filtered deep copy and its list of children. A node owns
// the nodes in its declared fields; it holds no reference to its parent.
class TastNodeBase : public TqvPersistent {
public:
    using TqvAstOwnClass = TastNodeBase;
    static const TastClassInfo kqvAstClassRecord;
    static const TastClassInfo* StaticClassInfo() { return &kqvAstClassRecord; }
    virtual const TastClassInfo* ClassInfo() const;

    // The declared fields are members of the classes that declare them, so they are
    // freed before this runs. Inline, so that a node's destructor makes no call for it.
    ~TastNodeBase() override { fFieldsLayout = nullptr; }
    TastNodeBase(const TastNodeBase&) = delete;
    TastNodeBase& operator=(const TastNodeBase&) = delete;

    // Nodes and extenders live in the node memory (node_memory.h).
    static void* operator new(std::size_t ASize) { return qvAstAllocateNode(ASize); }
    static void operator delete(void* ABlock, std::size_t ASize) noexcept {
        qvAstFreeNode(ABlock, ASize);
    }

    // The context the node was created in; it never changes.
    TqvBaseSQLContext* SQLContext() const { return fSQLContext; }
    // True from creation until destruction starts.
    bool IsAlive() const { return fFieldsLayout != nullptr; }
    TastNodeFields ASTFieldsList() const { return TastNodeFields(this, fFieldsLayout); }

    // Free for the owner of the tree; copied by assignment, never owned. Null until set.
    void* Data() const { return fExtras ? fExtras->Data : nullptr; }
    void SetData(void* AValue);

    // From another node: ConditionalAssign without filter and mapping. A node of this
    // very tree (even a descendant of this node) is a valid source. Anything that is
    // not a node raises the platform's assignment error and changes nothing.
    void Assign(const TqvPersistent* ASource) override;
    // Copies the source's declared fields that match this node's by index and
    // declaring class (clones, or filtered clones), frees the others, then lets each
    // class copy its own scalar members. The filter decides for the children only.
    virtual void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                                   const TastCloneMapping& AMapping);

    // A deep copy made in ASQLContext.
    std::unique_ptr<TastNodeBase> Clone(TqvBaseSQLContext* ASQLContext) const;
    // A deep copy of the children that AFilter accepts; AMapping is told about every
    // node copied this way, descendants before ancestors.
    virtual std::unique_ptr<TastNodeBase> ConditionalClone(TqvBaseSQLContext* ASQLContext,
                                                           const TastCloneFilter& AFilter,
                                                           const TastCloneMapping& AMapping) const;

    // Appends the children (non-null declared fields; list items) to the empty AList.
    virtual void GetMyChildren(TastNodeBaseList& AList) const;

    // ---- statistics: the database objects and columns this subtree uses ----

    // Null until the first PrepareStatistics (or assignment from a node that has them).
    TqvStatsObjects* UsedDatabaseObjects() const {
        return fExtras ? fExtras->Objects.get() : nullptr;
    }
    TqvStatsColumns* UsedDatabaseObjectColumns() const {
        return fExtras ? fExtras->Columns.get() : nullptr;
    }
    // Creates the missing collections in the node's context, then clears both.
    void PrepareStatistics();

    // ---- per-node hooks of the whole-tree passes (node_tree.cpp) ----

    // Nothing in the base.
    virtual void SimplifyTree() {}
    virtual void RestoreColumnPrefix() {}
    // Merges every child's statistics into the node's own; answers the entries added.
    virtual int CalcStatistics();
    // Replaces each declared field that holds a sub-select by a proxy of AProxyClass
    // (a class descending from TSQLSubSelectStatementProxy) that takes it over.
    virtual void MoveSubQueryInProxy(TqvObject* AParam, const TastClassInfo* AProxyClass);
    // Add the FROM sources, or the columns, this very node refers to; nothing here.
    virtual void GetReferencedDatasources(TSQLFromSourcesList& /*AList*/) {}
    virtual void GetReferencedColumns(TSQLObjectColumnsList& /*AList*/) {}
    // Re-points references to AFrom at ATo; True when the node referred to AFrom.
    virtual bool ReplaceReferencesToDatasource(TSQLFromSource* AFrom, TSQLFromSource* ATo,
                                               const TqvFieldRenames* AFieldRenames);
    // Frees every declared field whose subtree refers to ASource.
    virtual void RemoveDirectReferencesToDatasource(TSQLFromSource* ASource);

    // ---- whole-tree operations (node_tree.cpp) ----

    void SimplifyTreeRecursive();
    // The hook on this node when ARestore is set, then on every descendant.
    virtual void RestoreColumnPrefixRecursive(bool ARestore);
    // Binds the tree's names to CTEs, FROM sources and schema objects and fills the
    // output fields (the query fix-up). With a CTE and a FROM-source list: the scope of
    // an enclosing query, visible to the tree.
    void PrepareAndFixupRecursive(QObject* AConnection = nullptr);
    virtual void PrepareAndFixupRecursive(const TSQLWithClauseItemsList& ACTEItems,
                                          const TSQLFromSourcesList& AFromSources,
                                          QObject* AConnection);
    // Prepare once, then repeat CalcStatisticsRecursive until it answers 0.
    void PrepareCalcStatisticsRecursive();
    virtual int CalcStatisticsRecursive();
    // The node's own references first, then those of every child in order.
    void GetReferencedDatasourcesRecursive(TSQLFromSourcesList& AList);
    void GetReferencedColumnsRecursive(TSQLObjectColumnsList& AList);
    // The subtree of AFrom itself is left untouched.
    bool ReplaceReferencesToDatasourceRecursive(TSQLFromSource* AFrom, TSQLFromSource* ATo,
                                                const TqvFieldRenames* AFieldRenames);
    // Bottom-up; True when the subtree no longer refers to ASource.
    bool RemoveReferencesToDatasource(TSQLFromSource* ASource);
    void MoveSubQueryInProxyRecursive(TqvObject* AParam, const TastClassInfo* AProxyClass);
    // Each node's children as one block, before the blocks of their descendants; with
    // ALookAtSubqueries off a sub-select is listed but not entered.
    void GetMyChildrenRecursive(TastNodeBaseList& AList, bool ALookAtSubqueries);
    // Pre-order over the descendants (not the node itself).
    void TraverseASTTreeDepthFirst(const TastNodeProc& AProc);
    // The children first, then each child's descendants depth first.
    void TraverseASTTreeSiblingFirst(const TastNodeProc& AProc);

protected:
    // The factory has checked the context: no test here, which would make the compiler
    // keep this class's dispatch table in every node made on the way to its own.
    explicit TastNodeBase(TqvBaseSQLContext* ASQLContext)
        : fSQLContext(ASQLContext) {
        ++tqvNodesMade.Nodes;
    }

    // Each class appends its own fields after calling the inherited declaration. The
    // fields are members of the node, and a class declares the same ones for every
    // node: the declaration runs for the first node of a class only.
    virtual void DeclareASTFields(TastFieldsList& AList);
    // Runs after the constructor (TastNodeFactory), which names the fields layout of
    // the node's C++ class: binds the layout. Node classes hide it with their own step
    // (TastNode); the factory calls the one of the class it makes, so no virtual
    // dispatch is needed.
    void InitializeNode(const TastFieldsLayout* ALayout) { fFieldsLayout = ALayout; }
    // A copy as part of a copy under way: fields deep down may still wait to be copied
    // when it returns (Clone answers once they are made). By default a new node of the
    // class that ConditionalAssign fills.
    virtual std::unique_ptr<TastNodeBase> DoClone(TqvBaseSQLContext* ASQLContext) const;

    // Number of non-null fields declared before the first field of the node's own class:
    // where list classes put their items among the children.
    int GetInheritedChildrenCount() const;
    void FreeField(int AIndex);

private:
    friend class TastNodeFactory;
    [[noreturn]] static void RaiseNoContext();
    bool IsInSubtree(const TastNodeBase* ANode) const;
    // Runs ACopy, which copies a subtree, and then the copies its fields left waiting
    // (past kqvFreeDepthOnStack levels), so that the caller gets a whole copy.
    template <class Copy>
    static void CopyWhole(Copy ACopy);
    // The layout of the node's C++ class, learnt from this node, kept in AKnown unless
    // another thread has kept one first; answers the one kept.
    [[gnu::noinline]] const TastFieldsLayout*
    LearnFieldsLayout(std::atomic<const TastFieldsLayout*>& AKnown);
#ifndef NDEBUG
    // Raises EqvAssertionFailed when a child field that ACensus noted inside the node (of
    // ASize bytes) is missing from what DeclareASTFields lists.
    void CheckDeclaredFields(const TastFieldsCensus& ACensus, std::size_t ASize);
#endif

    const TastFieldsLayout* fFieldsLayout = nullptr; // null until made and once dying
    TqvBaseSQLContext* fSQLContext;
    // What few nodes have: the owner's data, and both statistics collections (made
    // together, so either both or none). One pointer, so that a node without them (every
    // node a parse makes) is smaller, and is made and freed with a single test.
    struct TExtras {
        void* Data = nullptr;
        std::unique_ptr<TqvStatsObjects> Objects;
        std::unique_ptr<TqvStatsColumns> Columns;
    };
    // Freed out of line, so that the inline constructor and destructor need the
    // collections' names only.
    struct TExtrasDelete {
        void operator()(TExtras* AExtras) const noexcept;
    };
    // Made on first need.
    TExtras& Extras();
    std::unique_ptr<TExtras, TExtrasDelete> fExtras;
};

// The field is null before the subtree goes. Inside the batch of a tree being freed (most
// fields are), no batch of its own: a plain delete, kept free of the batch's unwinding.
// Freeing recurses once per level of the tree; past kqvFreeDepthOnStack levels a node
// waits for the outermost field being freed on the thread, which frees it after its own
// subtree, so a chain of a hundred thousand operators never holds more levels than that
// on the stack.
inline TastFieldSlot::~TastFieldSlot() {
    // Most fields are empty: those cost a test, no store.
    if (TastNodeBase* node = fNode) {
        fNode = nullptr;
        TqvNodesFreeingState& freeing = tqvNodesFreeing;
        // Levels are counted only inside the freeing of a tree, which a batch holds open:
        // one test tells a level with room on the stack from both the outermost field
        // (no level yet) and one past the room.
        const int depth = freeing.FreeDepth;
        if (unsigned(depth - 1) < unsigned(kqvFreeDepthOnStack - 1)) [[likely]] {
            freeing.FreeDepth = depth + 1;
            delete node;
            freeing.FreeDepth = depth;
            return;
        }
        if (depth >= kqvFreeDepthOnStack) [[unlikely]] {
            DeferFree(node);
            return;
        }
        FreeOutermost(node);
    }
}

// Raises EqvListError for an index outside a list of ALimit items.
[[noreturn]] void qvAstRaiseListIndex(int AIndex);
// Raises EqvListError unless 0 <= AIndex < ALimit (lists of nodes and of names).
inline void qvAstCheckListIndex(int AIndex, int ALimit) {
    if (AIndex < 0 || AIndex >= ALimit) [[unlikely]]
        qvAstRaiseListIndex(AIndex);
}

// Raises EqvException naming both classes: a node of an unexpected class reached a
// place that needs another one.
[[noreturn]] void qvAstRaiseWrongClass(const TastClassInfo* AExpected, const TastClassInfo* AFound);
// Reports a class test whose answer differs from the language's own (a class record
// whose parent is not its class's nearest recorded base).
[[noreturn]] void qvAstRaiseBadClassRecord(const TastClassInfo* AClass,
                                           const TastClassInfo* AFound);

// True when the node (not null) is a T. The class record answers for classes with a
// record of their own, without the language's run-time type search; builds with
// assertions check every answer against dynamic_cast.
template <class T>
bool qvAstIsA(const TastNodeBase* ANode) {
    if constexpr (std::is_same_v<T, TastNodeBase>) {
        return true;
    } else if constexpr (kqvAstOwnClassRecord<T>) {
        const bool answer = ANode->ClassInfo()->InheritsFrom(T::StaticClassInfo());
#ifndef NDEBUG
        if (answer != (dynamic_cast<const T*>(ANode) != nullptr))
            qvAstRaiseBadClassRecord(T::StaticClassInfo(), ANode->ClassInfo());
#endif
        return answer;
    } else {
        return dynamic_cast<const T*>(ANode) != nullptr;
    }
}

// Answers ANode as a T when it is one, else null.
template <class T>
T* qvAstCast(TastNodeBase* ANode) {
    return ANode && qvAstIsA<T>(ANode) ? static_cast<T*>(ANode) : nullptr;
}
template <class T>
const T* qvAstCast(const TastNodeBase* ANode) {
    return ANode && qvAstIsA<T>(ANode) ? static_cast<const T*>(ANode) : nullptr;
}

// Hands ANode over as a T; a node of another class is an error, never a bad cast.
template <class T>
std::unique_ptr<T> qvAstDowncast(std::unique_ptr<TastNodeBase> ANode) {
    if (ANode && !qvAstIsA<T>(ANode.get()))
        qvAstRaiseWrongClass(T::StaticClassInfo(), ANode->ClassInfo());
    return std::unique_ptr<T>(static_cast<T*>(ANode.release()));
}

// In line: a dialect's extenders are made through it, one for each node of their classes.
inline std::unique_ptr<TastNodeBase>
TastClassInfo::NewInstance(TqvBaseSQLContext* ASQLContext) const {
    QV_ASSERT(Factory != nullptr);
    return std::unique_ptr<TastNodeBase>(Factory(ASQLContext));
}

template <class T>
const TastFieldsLayout* TastNodeFactory::FieldsLayoutOf(T& ANode) {
    const TastFieldsLayout* layout = fLayoutOf<T>.load(std::memory_order_acquire);
    return layout ? layout : ANode.LearnFieldsLayout(fLayoutOf<T>);
}

template <class T, class... TArgs>
Q_ALWAYS_INLINE std::unique_ptr<T> TastNodeFactory::New(TqvBaseSQLContext* ASQLContext,
                                                        TArgs&&... AArgs) {
    if (ASQLContext == nullptr) [[unlikely]]
        TastNodeBase::RaiseNoContext();
#ifndef NDEBUG
    if (fLayoutOf<T>.load(std::memory_order_acquire) == nullptr)
        return NewCounted<T>(ASQLContext, std::forward<TArgs>(AArgs)...);
#endif
    std::unique_ptr<T> node(new T(ASQLContext, std::forward<TArgs>(AArgs)...));
    // The step of T's nearest class that declares one: TastNode's for nodes.
    node->InitializeNode(FieldsLayoutOf(*node));
    return node;
}

#ifndef NDEBUG
template <class T, class... TArgs>
std::unique_ptr<T> TastNodeFactory::NewCounted(TqvBaseSQLContext* ASQLContext, TArgs&&... AArgs) {
    TastFieldsCensus census;
    std::unique_ptr<T> node(new T(ASQLContext, std::forward<TArgs>(AArgs)...));
    census.Close();
    node->CheckDeclaredFields(census, sizeof(T));
    node->InitializeNode(FieldsLayoutOf(*node));
    return node;
}
#endif
