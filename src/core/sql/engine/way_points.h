#pragma once

#include <QtGlobal>

#include <memory>
#include <mutex>
#include <vector>

// One decision on a way through the grammar. A way is the chain from its newest point
// back to the root through Parent; ways with a common past share its points.
struct TqvWayPoint {
    TqvWayPoint* Parent = nullptr; // the previous decision, none for a root
    qint32 RefCount = 0;           // lists, child points and callers holding it
    int TokenNum = -1;             // index of the last token the way consumed
    int Data = 0;                  // the decision recorded here
};
using PqvWayPoint = TqvWayPoint*;

// A new point with count 0. A parent is retained and its TokenNum copied; a root
// starts at token -1.
TqvWayPoint* NewWayPoint(TqvWayPoint* parent, int data);

// Where way points come from. Points never cross threads, so freed points wait on a
// per-thread free list (linked through Parent) and are handed out again without
// allocating; the counters serve leak checks and tests that bound the lookahead's work.
namespace qvWayPointStore {
extern thread_local constinit TqvWayPoint* FreeHead;
extern thread_local constinit int LivePoints;
extern thread_local constinit long long CreatedPoints;
// Refills the free list; answers a point taken from it.
TqvWayPoint* AllocateSlow();

inline TqvWayPoint* Allocate() {
    TqvWayPoint* point = FreeHead;
    if (point == nullptr)
        return AllocateSlow();
    FreeHead = point->Parent;
    ++LivePoints;
    ++CreatedPoints;
    return point;
}
} // namespace qvWayPointStore

// A child of point recording data, which takes over the caller's reference to point
// as its parent link and comes back with one reference, the caller's: recording a
// decision on a way held alone changes no count.
inline TqvWayPoint* AdvanceWayPoint(TqvWayPoint* point, int data) {
    TqvWayPoint* child = qvWayPointStore::Allocate();
    child->Parent = point;
    child->RefCount = 1;
    child->TokenNum = point->TokenNum;
    child->Data = data;
    return child;
}

inline int RetainWayPoint(TqvWayPoint* point) {
    return ++point->RefCount;
}

// Drops one reference. A point whose last reference goes is freed and drops its
// reference to its parent in turn, in a loop (chains are as long as a statement has
// decisions). Returns the count left at the first point that survives, 0 when the
// whole chain was freed.
int ReleaseWayPoint(TqvWayPoint* point);

// Where way points are created and freed. Points never cross threads, so freed
// points wait on a per-thread free list and are handed out again without allocating.
class TqvQBWayPointsCache {
public:
    TqvWayPoint* Get(TqvWayPoint* parent, int data) { return NewWayPoint(parent, data); }
    // Drops the point's reference to its parent (when it still has one), then frees it.
    void Put(TqvWayPoint* point);

    // Points created and not yet freed on the calling thread (for leak checks).
    static int LivePoints();
    // Points ever created on the calling thread: the lookahead's work, for tests that
    // bound how it grows.
    static long long CreatedPoints();
};

TqvQBWayPointsCache& GlobalWayPointsCache();

// An ordered list of ways (their newest points); each slot holds one reference.
// Filters delete from the last way to the first, so survivors keep their order.
class TqvWayPointsList {
public:
    TqvWayPointsList() = default;
    TqvWayPointsList(const TqvWayPointsList&) = delete;
    TqvWayPointsList& operator=(const TqvWayPointsList&) = delete;
    ~TqvWayPointsList() { Clear(); }

    int Count() const { return int(fItems.size()); }
    bool Empty() const { return fItems.empty(); }
    // The slot of the first way; the list must not be empty. Writing it replaces the
    // way without retaining or releasing anything.
    TqvWayPoint*& Front() {
        Q_ASSERT(!fItems.empty());
        return fItems.front();
    }
    // Checked read; EqvListError outside 0..Count-1.
    TqvWayPoint* operator[](int index) const {
        if (unsigned(index) >= fItems.size())
            RaiseIndexError(index);
        return fItems[std::size_t(index)];
    }
    TqvWayPoint* Items(int index) const { return (*this)[index]; }
    // Replaces a slot without retaining or releasing anything.
    void SetItemRaw(int index, TqvWayPoint* point);

    int Add(TqvWayPoint* point);
    void Insert(int index, TqvWayPoint* point);
    void Delete(int index);
    // Releases every slot from the last to the first; keeps the capacity.
    void Clear() {
        if (!fItems.empty())
            ReleaseAll();
    }

    // Appends the source's points in order, each retained; source unchanged.
    void AddFrom(const TqvWayPointsList& source);
    // Clear, then AddFrom.
    void CopyFrom(const TqvWayPointsList& source);
    // Clear, then takes over the source's points and their references; source empty.
    void MoveFrom(TqvWayPointsList& source);
    // Appends the source's points with their references (AddFrom, then clearing the
    // source, without touching a count); source empty.
    void AppendMoved(TqvWayPointsList& source);

    // Visits the ways from the last to the first; deletes (releases) those for which
    // drop answers true and keeps the rest in order. Returns whether any remain.
    template <class Drop>
    bool DeleteWhere(Drop&& drop);

    TqvWayPoint* const* begin() const { return fItems.data(); }
    TqvWayPoint* const* end() const { return fItems.data() + fItems.size(); }

    // EqvListError for an index outside a list.
    [[noreturn]] static void RaiseIndexError(int index);

private:
    void CheckIndex(int index, int limit) const;
    void ReleaseAll();
    void RemoveEmptySlots();

    std::vector<TqvWayPoint*> fItems;
};

// The process-wide, locked pool of idle, empty way lists. Every Get is matched by a
// Put (use TqvPooledWayList); the pool keeps as many lists as were ever in use at once.
class TqvQBWayPointListsCache {
public:
    TqvQBWayPointListsCache() = default;
    TqvQBWayPointListsCache(const TqvQBWayPointListsCache&) = delete;
    TqvQBWayPointListsCache& operator=(const TqvQBWayPointListsCache&) = delete;

    // The most recently pooled list, or a new empty one.
    std::unique_ptr<TqvWayPointsList> Get();
    // Clears the list (releasing its points) and pools it.
    void Put(std::unique_ptr<TqvWayPointsList> list);

    int PooledCount() const;

private:
    mutable std::mutex fLock;
    std::vector<std::unique_ptr<TqvWayPointsList>> fPool;
};

TqvQBWayPointListsCache& GlobalWayPointListsCache();

// A list borrowed from a pool for one scope and given back when the scope ends,
// also when an exception passes.
class TqvPooledWayList {
public:
    explicit TqvPooledWayList(TqvQBWayPointListsCache& cache = GlobalWayPointListsCache())
        : fCache(cache)
        , fList(cache.Get()) {}
    TqvPooledWayList(const TqvPooledWayList&) = delete;
    TqvPooledWayList& operator=(const TqvPooledWayList&) = delete;
    ~TqvPooledWayList() { fCache.Put(std::move(fList)); }

    TqvWayPointsList& operator*() const { return *fList; }
    TqvWayPointsList* operator->() const { return fList.get(); }
    operator TqvWayPointsList&() const { return *fList; }

private:
    TqvQBWayPointListsCache& fCache;
    std::unique_ptr<TqvWayPointsList> fList;
};

// The way lists of one parser. Group code borrows a list for one scope through
// TqvScopedWayList; scopes end in reverse order, so the lists form a stack that is
// reused from parse to parse without locking and, once grown, without allocating.
class TqvWayListStack {
public:
    TqvWayPointsList& Take() {
        if (fUsed == fLists.size()) [[unlikely]]
            return TakeNew();
        return *fLists[fUsed++];
    }
    // Gives back the list taken last, emptied.
    void Give() { fLists[--fUsed]->Clear(); }

private:
    // Take when every list made so far is in use: out of line, so that taking one made
    // earlier stays small wherever it is inlined.
    TqvWayPointsList& TakeNew();

    std::vector<std::unique_ptr<TqvWayPointsList>> fLists;
    std::size_t fUsed = 0;
};

class TqvScopedWayList {
public:
    explicit TqvScopedWayList(TqvWayListStack& stack)
        : fStack(stack)
        , fList(stack.Take()) {}
    TqvScopedWayList(const TqvScopedWayList&) = delete;
    TqvScopedWayList& operator=(const TqvScopedWayList&) = delete;
    ~TqvScopedWayList() { fStack.Give(); }

    TqvWayPointsList& operator*() const { return fList; }
    TqvWayPointsList* operator->() const { return &fList; }
    operator TqvWayPointsList&() const { return fList; }

private:
    TqvWayListStack& fStack;
    TqvWayPointsList& fList;
};

// Holds one reference to a point for one scope (the root of a parse).
class TqvRetainedWayPoint {
public:
    explicit TqvRetainedWayPoint(TqvWayPoint* point)
        : fPoint(point) {
        RetainWayPoint(fPoint);
    }
    TqvRetainedWayPoint(const TqvRetainedWayPoint&) = delete;
    TqvRetainedWayPoint& operator=(const TqvRetainedWayPoint&) = delete;
    ~TqvRetainedWayPoint() { ReleaseWayPoint(fPoint); }

    TqvWayPoint* Get() const { return fPoint; }

private:
    TqvWayPoint* fPoint;
};

template <class Drop>
bool TqvWayPointsList::DeleteWhere(Drop&& drop) {
    std::size_t dropped = 0;
    try {
        for (std::size_t i = fItems.size(); i-- > 0;) {
            if (drop(fItems[i])) {
                ReleaseWayPoint(fItems[i]);
                fItems[i] = nullptr;
                ++dropped;
            }
        }
    } catch (...) {
        if (dropped != 0)
            RemoveEmptySlots();
        throw;
    }
    if (dropped != 0)
        RemoveEmptySlots();
    return !fItems.empty();
}
