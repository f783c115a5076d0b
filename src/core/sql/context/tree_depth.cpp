#include "core/sql/context/tree_depth.h"

#include "core/sql/ast/tokens.h"
#include "core/sql/engine/nesting_limit.h"
#include "core/sql/engine/sql_error.h"
#include "core/sql/engine/tokens.h"

#include <vector>

namespace {

struct TDepthEntry {
    TastNodeBase* Node;
    int Depth;
};

// The first node found deeper than the limit, or null.
TastNodeBase* FirstTooDeep(TastNodeBase* ARoot) {
    std::vector<TDepthEntry> pending{{ARoot, 1}};
    TastNodeBaseList children;
    while (!pending.empty()) {
        const TDepthEntry entry = pending.back();
        pending.pop_back();
        if (entry.Depth > kqvMaxTreeDepth)
            return entry.Node;
        children.clear();
        entry.Node->GetMyChildren(children);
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

void qvRefuseTooDeepTree(TastNodeBase* ARoot, const TqvToken& AFallback) {
    TastNodeBase* tooDeep = FirstTooDeep(ARoot);
    if (tooDeep == nullptr)
        return;
    const TastToken* token = LastPlacedToken(tooDeep);
    qvRaiseNestingTooDeep(token ? token->Token() : AFallback.val,
                          token ? token->Position() : AFallback.pos);
}
