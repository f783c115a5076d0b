#pragma once

#include "core/sql/context/fast_thread_local.h"

class TqvBaseSQLContext;

// The context whose registry of live nodes this thread holds, or null.
QV_FAST_THREAD_LOCAL extern constinit thread_local const TqvBaseSQLContext* tqvHeldNodeRegistry;
// The context whose registry this thread changes at once, without a lock or a delay:
// the one it holds while it holds no freed node back (TqvNodesFreeingBatch), else null.
// One test on the path of every node made and freed.
QV_FAST_THREAD_LOCAL extern constinit thread_local const TqvBaseSQLContext* tqvDirectNodeRegistry;

// Open around work that makes and frees nodes by the thousand, such as a parse: the
// context's registry lock is taken once, when the hold opens, and the thread's
// registrations and unregistrations in that context skip it until the hold closes,
// instead of taking it for every node. Other threads that register or free nodes of the
// context wait for the hold to close. Inside an open hold (of any context) a new hold
// does nothing. Holds live on the stack of one thread.
class TqvNodeRegistryHold {
public:
    explicit TqvNodeRegistryHold(const TqvBaseSQLContext* AContext);
    ~TqvNodeRegistryHold();
    TqvNodeRegistryHold(const TqvNodeRegistryHold&) = delete;
    TqvNodeRegistryHold& operator=(const TqvNodeRegistryHold&) = delete;

private:
    const TqvBaseSQLContext* fContext; // null when the hold does nothing
};
