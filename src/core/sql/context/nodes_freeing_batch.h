#pragma once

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
struct TqvNodesFreeingState {
    static constexpr int kHeldBackLimit = 128;
    int OpenBatches;
    int HeldBack; // the first HeldBack entries of Nodes are in use
    TqvHeldBackNode Nodes[kHeldBackLimit];
};
extern constinit thread_local TqvNodesFreeingState tqvNodesFreeing;

// Open around the freeing of a subtree. While a batch is open on a thread, the nodes
// that thread frees are taken out of their SQL context's registry of live nodes a
// group at a time, under one lock, instead of one lock per node: when the outermost
// batch closes, when the group is full, and before the thread's next registry
// operation or provider change on any context. Their slots are emptied in the order
// the nodes were freed, so the thread sees the registry exactly as if each node had
// left it on its own. Batches nest; they live on the stack of one thread.
class TqvNodesFreeingBatch {
public:
    TqvNodesFreeingBatch() noexcept { ++tqvNodesFreeing.OpenBatches; }
    ~TqvNodesFreeingBatch() {
        if (--tqvNodesFreeing.OpenBatches == 0 && tqvNodesFreeing.HeldBack > 0)
            UnregisterHeldBackNodes();
    }
    TqvNodesFreeingBatch(const TqvNodesFreeingBatch&) = delete;
    TqvNodesFreeingBatch& operator=(const TqvNodesFreeingBatch&) = delete;

private:
    static void UnregisterHeldBackNodes();
};
