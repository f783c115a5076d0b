#pragma once

#include "core/sql/ast/node_base.h"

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

    // One step: parameter, pre-visit, children, post-visit. The post-visit runs and the
    // parameter is freed also when an earlier step raises; the error then propagates.
    void VisitNode(TastNodeBase* ANode, TastNodeBase* AParentNode, TqvObject* AParentParam);

    // An empty list, with room from an earlier node when there is one: a walk allocates
    // no list per node.
    TastNodeBaseList TakeSpareList();

private:
    std::vector<TastNodeBaseList> fSpareLists;
};
