#pragma once

#include "core/sql/context/fast_thread_local.h"

#include <vector>

class TastNode;
class TqvBaseSQLContext;

// A node freed inside a freeing batch, waiting to leave its context's registry.
struct TqvHeldBackNode {
    TqvBaseSQLContext* Context;
    TastNode* Node;
    int Index;
};

// This thread's freeing batches: how many are open, and the freed nodes they hold back
// from their contexts' registries, in the order freed. Plain data, constant-initialised,
// so that reaching it costs no initialisation check.
class TastNodeBase;

// How many levels of a tree are freed, or copied, one inside the other on the stack;
// deeper nodes wait for the outermost level (see TastFieldSlot).
inline constexpr int kqvFreeDepthOnStack = 128;

struct TqvNodesFreeingState {
    static constexpr int kHeldBackLimit = 128;
    int OpenBatches;
    // Fields being freed one inside the other, and the nodes left for the outermost
    // one (null while none is freed). Both are set only while a batch is open.
    int FreeDepth;
    std::vector<TastNodeBase*>* Deferred;
    int HeldBack; // the first HeldBack entries of Nodes are in use
    // The open batches hold the registry of tqvHeldNodeRegistry (node_registry_hold.h).
    bool HoldsRegistry;
    TqvHeldBackNode Nodes[kHeldBackLimit];
};
QV_FAST_THREAD_LOCAL extern constinit thread_local TqvNodesFreeingState tqvNodesFreeing;

// Open around the freeing of a subtree. While a batch is open on a thread, the nodes
// that thread frees are taken out of their SQL context's registry of live nodes a
// group at a time, under one lock, instead of one lock per node: when the outermost
// batch closes, when the group is full, and before the thread's next registry
// operation or provider change on any context. Their slots are emptied in the order
// the nodes were freed, so the thread sees the registry exactly as if each node had
// left it on its own. Batches nest; they live on the stack of one thread.
//
// When the thread holds no registry, the first node freed in a batch makes the batch
// hold that node's registry (as TqvNodeRegistryHold does) until the outermost batch
// closes: the nodes of that context, the usual subtree, then leave it at once, without
// a lock or a group of their own, as long as no node of another context is held back.
class TqvNodesFreeingBatch {
public:
    TqvNodesFreeingBatch() noexcept { ++tqvNodesFreeing.OpenBatches; }
    ~TqvNodesFreeingBatch() {
        TqvNodesFreeingState& freeing = tqvNodesFreeing;
        if (--freeing.OpenBatches == 0 && (freeing.HeldBack > 0 || freeing.HoldsRegistry))
            Close();
    }
    TqvNodesFreeingBatch(const TqvNodesFreeingBatch&) = delete;
    TqvNodesFreeingBatch& operator=(const TqvNodesFreeingBatch&) = delete;

private:
    // The held-back nodes leave their registries, then the held registry is let go.
    static void Close();
};
