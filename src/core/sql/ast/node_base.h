#pragma once

#include "core/sql/ast/class_info.h"
#include "platform/runtime/object.h"

#include <functional>
#include <memory>
#include <vector>

class TastNodeBase;
class TqvBaseSQLContext;

// The nodes a traversal visits; the list does not own them.
using TastNodeBaseList = std::vector<TastNodeBase*>;

// Decides, for each child of a node being copied (possibly null), whether it is copied.
using TastCloneFilter = std::function<bool(const TastNodeBase* ANode)>;
// Reports each node copied through ConditionalClone together with its copy.
using TastCloneMapping = std::function<void(const TastNodeBase* ASource, TastNodeBase* ACopy)>;

// One declared sub-node field: a member of a node that owns the child node held in it.
// Node classes declare TastField<T> members and list them in DeclareASTFields; the
// generic copy, traversal and destruction reach them through this untyped slot.
class TastFieldSlot {
public:
    TastFieldSlot() = default;
    TastFieldSlot(const TastFieldSlot&) = delete;
    TastFieldSlot& operator=(const TastFieldSlot&) = delete;

    TastNodeBase* Node() const { return fNode.get(); }
    // Frees the node held so far and takes ANode over.
    void ResetNode(std::unique_ptr<TastNodeBase> ANode = nullptr);
    // Hands the node over to the caller; the field becomes null.
    std::unique_ptr<TastNodeBase> ReleaseNode() { return std::move(fNode); }

protected:
    std::unique_ptr<TastNodeBase> fNode;
};

// A typed declared field. The generic copy only ever stores a clone of the field of the
// same declaring class and index into it, so the node held is always a T.
template <class T>
class TastField : public TastFieldSlot {
public:
    T* get() const { return static_cast<T*>(fNode.get()); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return fNode != nullptr; }
    void reset(std::unique_ptr<T> ANode = nullptr) { ResetNode(std::move(ANode)); }
    std::unique_ptr<T> release() { return std::unique_ptr<T>(static_cast<T*>(fNode.release())); }
};

// The declared sub-node fields of one node, in declaration order (root class first),
// each with the class that declared it. Built once when the node is created.
class TastFieldsList {
public:
    TastFieldsList();

    int Count() const { return fCount; }
    int Capacity() const { return int(fFields.size()); }
    void SetCapacity(int AValue);

    // Appends a field and its declaring class; answers its index.
    int Add(TastFieldSlot* AField, const TastClassInfo* AType);
    TastFieldSlot* GetASTFields(int AIndex) const;
    void SetASTFields(int AIndex, TastFieldSlot* AValue);
    const TastClassInfo* GetASTTypes(int AIndex) const;
    void SetASTTypes(int AIndex, const TastClassInfo* AValue);

private:
    void CheckIndex(int AIndex) const;

    std::vector<TastFieldSlot*> fFields;
    std::vector<const TastClassInfo*> fTypes;
    int fCount = 0;
};

// Root of syntax-tree nodes and dialect extenders. Gives every class, from the fields
// it declares, a deep copy, a filtered deep copy and its list of children. A node owns
// the nodes in its declared fields; it holds no reference to its parent.
class TastNodeBase : public TqvPersistent {
public:
    static const TastClassInfo* StaticClassInfo();
    virtual const TastClassInfo* ClassInfo() const;

    ~TastNodeBase() override;
    TastNodeBase(const TastNodeBase&) = delete;
    TastNodeBase& operator=(const TastNodeBase&) = delete;

    // The context the node was created in; it never changes.
    TqvBaseSQLContext* SQLContext() const { return fSQLContext; }
    // True from creation until destruction starts.
    bool IsAlive() const { return fASTFieldsList != nullptr; }
    const TastFieldsList& ASTFieldsList() const { return *fASTFieldsList; }

    // Free for the owner of the tree; copied by assignment, never owned.
    void* Data = nullptr;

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

    // Per-node hooks of the whole-tree passes; nothing in the base.
    virtual void SimplifyTree() {}
    virtual void RestoreColumnPrefix() {}

protected:
    explicit TastNodeBase(TqvBaseSQLContext* ASQLContext);

    // Each class appends its own fields after calling the inherited declaration.
    virtual void DeclareASTFields(TastFieldsList& AList);
    // Runs after the constructor (TastNodeFactory): builds the fields list.
    virtual void InitializeNode();
    virtual std::unique_ptr<TastNodeBase> DoClone(TqvBaseSQLContext* ASQLContext) const;

    // Number of non-null fields declared before the first field of the node's own class:
    // where list classes put their items among the children.
    int GetInheritedChildrenCount() const;
    void FreeField(int AIndex);

private:
    friend class TastNodeFactory;
    bool IsInSubtree(const TastNodeBase* ANode) const;

    std::unique_ptr<TastFieldsList> fASTFieldsList;
    TqvBaseSQLContext* fSQLContext;
};

// Raises EqvListError unless 0 <= AIndex < ALimit (lists of nodes and of names).
void qvAstCheckListIndex(int AIndex, int ALimit);

// Answers ANode as a T when it is one, else null.
template <class T>
T* qvAstCast(TastNodeBase* ANode) {
    return dynamic_cast<T*>(ANode);
}
template <class T>
const T* qvAstCast(const TastNodeBase* ANode) {
    return dynamic_cast<const T*>(ANode);
}

// Raises EqvException naming both classes: a node of an unexpected class reached a
// place that needs another one.
[[noreturn]] void qvAstRaiseWrongClass(const TastClassInfo* AExpected, const TastClassInfo* AFound);

// Hands ANode over as a T; a node of another class is an error, never a bad cast.
template <class T>
std::unique_ptr<T> qvAstDowncast(std::unique_ptr<TastNodeBase> ANode) {
    if (ANode && !dynamic_cast<T*>(ANode.get()))
        qvAstRaiseWrongClass(T::StaticClassInfo(), ANode->ClassInfo());
    return std::unique_ptr<T>(static_cast<T*>(ANode.release()));
}

template <class T>
std::unique_ptr<T> TastNodeFactory::New(TqvBaseSQLContext* ASQLContext) {
    std::unique_ptr<T> node(new T(ASQLContext));
    static_cast<TastNodeBase*>(node.get())->InitializeNode();
    return node;
}
