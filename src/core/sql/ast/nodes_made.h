#pragma once

#include "core/sql/context/fast_thread_local.h"

#include <cstdint>

// The nodes made on the thread so far, and the tokens among them. A token never has
// children, so the nodes a parse made less its tokens bound the depth of the tree it
// built: a parse of fewer inner nodes than the depth limit needs no walk to prove it.
struct TqvNodesMade {
    std::uint64_t Nodes;
    std::uint64_t Tokens;

    // The nodes made since ABefore that may have children.
    std::uint64_t InnerSince(const TqvNodesMade& ABefore) const {
        return (Nodes - ABefore.Nodes) - (Tokens - ABefore.Tokens);
    }
};

QV_FAST_THREAD_LOCAL extern constinit thread_local TqvNodesMade tqvNodesMade;
