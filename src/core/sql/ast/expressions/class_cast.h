#pragma once

#include "core/sql/ast/class_info.h"
#include "core/sql/ast/node_base.h"

#include <type_traits>
#include <utility>

// ANode as a T when it is one, else null: the answer of qvAstCast, told by the node's
// class record (a walk up its parent chain) instead of a dynamic cast, which costs many
// times more, most of all when it fails. For the writers, which test the classes of
// nodes at every node they write.
//
// A node class without its own class record reports its parent's, so T must declare
// its own (QV_AST_CLASS); a node of a class without one is still told right, as an
// instance of the nearest class that has one.
template <class T, class TNode>
T* qvAstAs(TNode* ANode) {
    using TClass = std::remove_const_t<T>;
    static_assert(std::is_same_v<decltype(std::declval<const TClass&>().Clone(nullptr)),
                                 std::unique_ptr<TClass>>,
                  "qvAstAs needs a class that declares its own class record");
    static const TastClassInfo* const target = TClass::StaticClassInfo();
    if (!ANode)
        return nullptr;
    for (const TastClassInfo* c = ANode->ClassInfo(); c; c = c->Parent)
        if (c == target)
            return static_cast<T*>(ANode);
    return nullptr;
}
