#pragma once

#include "core/sql/ast/node_base.h"

#include <exception>
#include <memory>
#include <vector>

// Base of passes that walk a tree from a root, depth first, carrying a parameter object
// from each node down to its children. The visitor owns the parameter CreateParam makes
// for a node and frees it when the node is done; the root's parent parameter stays the
// caller's. Keeps no state between calls but spare lists and parameters for reuse.
class TastNodeVisitor : public TqvObject {
public:
    void Visit(TastNodeBase* ARoot, TqvObject* AParam);

protected:
    // The children to visit, taken after PreVisit; default: the node's GetMyChildren.
    virtual TastNodeBaseList CreateChildrenList(TastNodeBase* ANode, TqvObject* AParam,
                                                TastNodeBase* AParentNode, TqvObject* AParentParam);
    virtual std::unique_ptr<TqvObject> CreateParam(TastNodeBase* ANode, TastNodeBase* AParentNode,
                                                   TqvObject* AParentParam) = 0;
    // Takes a node's parameter when the node is done; the default frees it. A visitor
    // may keep it to hand out again from CreateParam.
    virtual void ReleaseParam(std::unique_ptr<TqvObject> AParam);
    virtual void PreVisit(TastNodeBase* ANode, TqvObject* AParam, TastNodeBase* AParentNode,
                          TqvObject* AParentParam);
    virtual void PostVisit(TastNodeBase* ANode, TqvObject* AParam, TastNodeBase* AParentNode,
                           TqvObject* AParentParam);

    // The walk below ANode: for each node its parameter, pre-visit, children and
    // post-visit. The post-visit runs and the parameter is freed also when an earlier step
    // raises (a child's error included); the node's remaining children are then skipped
    // and the error propagates. The nodes being visited are kept on a stack of frames, not
    // by recursion, so the walk fits the stack however deeply the tree nests.
    void VisitNode(TastNodeBase* ANode, TastNodeBase* AParentNode, TqvObject* AParentParam);

    // An empty list, with room from an earlier node when there is one: a walk allocates
    // no list per node.
    TastNodeBaseList TakeSpareList();

private:
    struct TFrame;
    // Makes the node's frame and runs its parameter, pre-visit and children list; answers
    // false, with the error handed to the parent frame or to AEscaping, when making the
    // parameter raises.
    bool Enter(std::vector<TFrame>& AFrames, TastNodeBase* ANode, TastNodeBase* AParentNode,
               TqvObject* AParentParam, std::exception_ptr& AEscaping);
    // Post-visits the top frame's node, frees its parameter and pops it; its error goes
    // to the parent frame, or to AEscaping at the bottom.
    void Leave(std::vector<TFrame>& AFrames, std::exception_ptr& AEscaping);

    std::vector<TastNodeBaseList> fSpareLists;
};
