#include "core/sql/context/tree_depth.h"

#include "core/sql/ast/tokens.h"
#include "core/sql/engine/nesting_limit.h"
#include "core/sql/engine/sql_error.h"
#include "core/sql/engine/tokens.h"
#include "platform/runtime/exceptions.h"

#include <algorithm>
#include <vector>

namespace {

struct TDepthEntry {
    TastNodeBase* Node;
    std::uint64_t Depth;
};

// The first node found deeper than the limit, or null. A path down from a node not yet
// reached has inner nodes only the walk has not reached, and a leaf at most after them:
// once the deepest node reached plus those inner nodes cannot pass the limit, no node can.
TastNodeBase* FirstTooDeep(TastNodeBase* ARoot, std::uint64_t AInnerNodes) {
    constexpr auto kLimit = std::uint64_t(kqvMaxTreeDepth);
    std::vector<TDepthEntry> pending{{ARoot, 1}};
    TastNodeBaseList children;
    std::uint64_t deepestReached = 1;
    std::uint64_t innerReached = 0;
    while (!pending.empty()) {
        const std::uint64_t innerLeft = AInnerNodes - std::min(innerReached, AInnerNodes);
        if (deepestReached + innerLeft <= kLimit)
            return nullptr;
        const TDepthEntry entry = pending.back();
        pending.pop_back();
        if (entry.Depth > kLimit)
            return entry.Node;
        children.clear();
        entry.Node->GetMyChildren(children);
        if (children.empty())
            continue;
#ifndef NDEBUG
        QV_ASSERT_MSG(!qvAstCast<TastToken>(entry.Node), "A token has no children");
#endif
        ++innerReached;
        deepestReached = std::max(deepestReached, entry.Depth + 1);
        for (TastNodeBase* child : children)
            pending.push_back({child, entry.Depth + 1});
    }
    return nullptr;
}

// The token of the subtree met first when its last children are taken first, among those
// read from the text (a token made by the parser itself has no line).
const TastToken* LastPlacedToken(TastNodeBase* ANode) {
    TastNodeBaseList pending{ANode};
    while (!pending.empty()) {
        TastNodeBase* node = pending.back();
        pending.pop_back();
        if (const auto* token = qvAstCast<TastToken>(node); token && token->Position().line > 0)
            return token;
        node->GetMyChildren(pending);
    }
    return nullptr;
}

} // namespace

void qvRefuseTooDeepTree(TastNodeBase* ARoot, std::uint64_t AInnerNodes,
                         const TqvToken& AFallback) {
    TastNodeBase* tooDeep = FirstTooDeep(ARoot, AInnerNodes);
    if (tooDeep == nullptr)
        return;
    const TastToken* token = LastPlacedToken(tooDeep);
    qvRaiseNestingTooDeep(token ? token->Token() : AFallback.val,
                          token ? token->Position() : AFallback.pos);
}
