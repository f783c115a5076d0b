#pragma once

#include "core/sql/ast/node_base.h"

#include <cstddef>
#include <utility>

// The children of the nodes on the path of a whole-tree walk, on one stack per thread:
// a walk that recurses through qvForEachChild allocates no list per node once the
// stack has grown to the widest path, and its children stay close together in memory.
// Walks may nest (a per-node hook may start another walk): each call takes and gives
// back the top of the stack only.
struct TastChildStack {
    TastNodeBaseList Nodes;
    // GetMyChildren fills an empty list: the children are collected here first.
    TastNodeBaseList Scratch;
};

inline thread_local TastChildStack gqvChildStack;

// Calls AVisit for each of ANode's children, in GetMyChildren's order, on the list
// taken before the first call (as a copy of the list would be).
template <class TVisit>
void qvForEachChild(const TastNodeBase* ANode, TVisit&& AVisit) {
    TastChildStack& stack = gqvChildStack;
    stack.Scratch.clear();
    ANode->GetMyChildren(stack.Scratch);
    if (stack.Scratch.empty())
        return;
    const std::size_t first = stack.Nodes.size();
    stack.Nodes.insert(stack.Nodes.end(), stack.Scratch.begin(), stack.Scratch.end());
    const std::size_t last = stack.Nodes.size();
    struct TGiveBack {
        TastNodeBaseList& Nodes;
        std::size_t Size;
        ~TGiveBack() { Nodes.resize(Size); }
    } giveBack{stack.Nodes, first};
    for (std::size_t i = first; i < last; ++i)
        AVisit(stack.Nodes[i]);
}
