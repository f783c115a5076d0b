#pragma once

#include "core/sql/ast/node_base.h"

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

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

// The nodes a qvWalkTree has still to visit, with their parents, on one stack per thread.
struct TastWalkStack {
    struct TPending {
        TastNodeBase* Node;
        TastNodeBase* Parent;
    };
    std::vector<TPending> Pending;
    TastNodeBaseList Scratch;
};

inline thread_local TastWalkStack gqvWalkStack;

// Hands ARoot and every node below it to AVisit, each node before its children and the
// children in GetMyChildren's order, taken once AVisit has returned. The walk keeps the
// nodes still to visit on a stack of its own and does not recurse, however deeply the
// tree nests: a chain of a hundred thousand operators nests as deeply. AVisit takes the
// node, or the node and its parent (null for the root); it may start another walk.
template <class TVisit>
void qvWalkTree(TastNodeBase* ARoot, TVisit&& AVisit) {
    TastWalkStack& stack = gqvWalkStack;
    const std::size_t base = stack.Pending.size();
    struct TGiveBack {
        std::vector<TastWalkStack::TPending>& Pending;
        std::size_t Size;
        ~TGiveBack() { Pending.resize(Size); }
    } giveBack{stack.Pending, base};
    stack.Pending.push_back({ARoot, nullptr});
    while (stack.Pending.size() > base) {
        const TastWalkStack::TPending next = stack.Pending.back();
        stack.Pending.pop_back();
        if constexpr (std::is_invocable_v<TVisit&, TastNodeBase*, TastNodeBase*>)
            AVisit(next.Node, next.Parent);
        else
            AVisit(next.Node);
        stack.Scratch.clear();
        next.Node->GetMyChildren(stack.Scratch);
        for (std::size_t i = stack.Scratch.size(); i-- > 0;)
            stack.Pending.push_back({stack.Scratch[i], next.Node});
    }
}
