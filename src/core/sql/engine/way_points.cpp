#include "core/sql/engine/way_points.h"

#include "core/sql/engine/way_splices.h"

#include "platform/runtime/exceptions.h"
#include "platform/runtime/format.h"

#include <algorithm>

namespace qvWayPointStore {
thread_local constinit TqvWayPoint* FreeHead = nullptr;
thread_local constinit int LivePoints = 0;
thread_local constinit long long CreatedPoints = 0;
} // namespace qvWayPointStore

namespace {

using namespace qvWayPointStore;

// Way points live in slabs that belong to one thread: a parse allocates memory only
// when it keeps more points alive than any parse before it on that thread. The free
// list and the counts are plain thread-locals, valid until the thread is gone; the
// slabs are freed when the thread ends with no point alive.
constexpr std::size_t kSlabPoints = 16384;

thread_local bool tSlabsGone = false;

// The records of the thread's splices, indexed by -1 - Data of their point; the free
// ones are chained through NextFree. Plain thread-locals like the free list, so that a
// point released during the thread's teardown still finds its record.
struct TqvSpliceRecord {
    TqvWaySplice Splice;
    int NextFree;
};
constexpr int kNoSplice = -1;
constexpr int kFirstSpliceRecords = 64;
thread_local constinit TqvSpliceRecord* tSplices = nullptr;
thread_local constinit int tSpliceCapacity = 0;
thread_local constinit int tSplicesUsed = 0; // records ever handed out
thread_local constinit int tFreeSplice = kNoSplice;

int TakeSpliceRecord() {
    if (tFreeSplice != kNoSplice) {
        const int index = tFreeSplice;
        tFreeSplice = tSplices[index].NextFree;
        return index;
    }
    if (tSplicesUsed == tSpliceCapacity) {
        const int capacity = std::max(kFirstSpliceRecords, 2 * tSpliceCapacity);
        auto grown = std::make_unique<TqvSpliceRecord[]>(std::size_t(capacity));
        std::copy(tSplices, tSplices + tSplicesUsed, grown.get());
        delete[] tSplices;
        tSplices = grown.release();
        tSpliceCapacity = capacity;
    }
    return tSplicesUsed++;
}

struct TqvWayPointSlabs {
    std::vector<std::unique_ptr<TqvWayPoint[]>> Slabs;

    ~TqvWayPointSlabs() {
        tSlabsGone = true;
        if (LivePoints != 0) { // a list still holds points: leave their memory be
            for (auto& slab : Slabs)
                (void)slab.release();
            return;
        }
        FreeHead = nullptr;
        delete[] tSplices; // no point alive: no splice either
        tSplices = nullptr;
        tSpliceCapacity = tSplicesUsed = 0;
        tFreeSplice = kNoSplice;
    }
};
thread_local TqvWayPointSlabs tSlabs;

void Grow() {
    if (tSlabsGone) { // a parse during the thread's own teardown
        FreeHead = new TqvWayPoint;
        return;
    }
    tSlabs.Slabs.push_back(std::make_unique<TqvWayPoint[]>(kSlabPoints));
    TqvWayPoint* slab = tSlabs.Slabs.back().get();
    for (std::size_t i = kSlabPoints; i-- > 0;) {
        slab[i].Parent = FreeHead;
        FreeHead = &slab[i];
    }
}

void FreePoint(TqvWayPoint* point) {
    --LivePoints;
    point->Parent = FreeHead;
    FreeHead = point;
}

} // namespace

TqvWayPoint* qvWayPointStore::AllocateSlow() {
    Grow();
    return Allocate();
}

TqvWayPoint* NewWayPoint(TqvWayPoint* parent, int data) {
    TqvWayPoint* point = Allocate();
    point->Parent = parent;
    point->RefCount = 0;
    point->Data = data;
    if (parent != nullptr) {
        RetainWayPoint(parent);
        point->TokenNum = parent->TokenNum;
    } else {
        point->TokenNum = -1;
    }
    return point;
}

TqvWayPoint* qvWaySplices::New(TqvWayPoint* start, TqvWayPoint* last, const TqvWayPoint* origin) {
    QV_ASSERT(last != origin);
    const int index = TakeSpliceRecord();
    tSplices[index].Splice = {last, origin};
    RetainWayPoint(last);
    return NewWayPoint(start, -1 - index);
}

const TqvWaySplice& qvWaySplices::Of(const TqvWayPoint* splice) {
    return tSplices[-1 - splice->Data].Splice;
}

TqvWayPoint* qvWaySplices::Detach(TqvWayPoint* splice) {
    const int index = -1 - splice->Data;
    TqvWayPoint* last = tSplices[index].Splice.Last;
    tSplices[index].NextFree = tFreeSplice;
    tFreeSplice = index;
    splice->Data = 0;
    return last;
}

int ReleaseWayPoint(TqvWayPoint* point) {
    // The free list's head and the count stay local while a chain goes: a store
    // through a point's Parent could otherwise be the list's head for the compiler.
    TqvWayPoint* head = FreeHead;
    int freed = 0;
    while (point != nullptr && point->RefCount == 1) {
        TqvWayPoint* parent = point->Parent;
        TqvWayPoint* spliced =
            qvWaySplices::IsSplice(point) ? qvWaySplices::Detach(point) : nullptr;
        point->Parent = head;
        head = point;
        ++freed;
        if (Q_UNLIKELY(spliced != nullptr)) { // the spliced run goes too, unless shared
            FreeHead = head;
            LivePoints -= freed;
            freed = 0;
            ReleaseWayPoint(spliced);
            head = FreeHead;
        }
        point = parent;
    }
    FreeHead = head;
    LivePoints -= freed;
    if (point == nullptr)
        return 0;
    QV_ASSERT_MSG(point->RefCount > 0, "way point released more often than retained");
    return --point->RefCount;
}

void TqvQBWayPointsCache::Put(TqvWayPoint* point) {
    if (qvWaySplices::IsSplice(point))
        ReleaseWayPoint(qvWaySplices::Detach(point));
    if (TqvWayPoint* parent = point->Parent) {
        point->Parent = nullptr;
        ReleaseWayPoint(parent);
    }
    FreePoint(point);
}

int TqvQBWayPointsCache::LivePoints() {
    return qvWayPointStore::LivePoints;
}

long long TqvQBWayPointsCache::CreatedPoints() {
    return qvWayPointStore::CreatedPoints;
}

TqvQBWayPointsCache& GlobalWayPointsCache() {
    static TqvQBWayPointsCache cache;
    return cache;
}

// --- TqvWayPointsList ---

void TqvWayPointsList::RaiseIndexError(int index) {
    throw EqvListError(qvFormat(QStringLiteral("List index out of bounds (%d)"), {index}));
}

void TqvWayPointsList::CheckIndex(int index, int limit) const {
    if (index < 0 || index >= limit)
        RaiseIndexError(index);
}

void TqvWayPointsList::SetItemRaw(int index, TqvWayPoint* point) {
    CheckIndex(index, Count());
    fItems[std::size_t(index)] = point;
}

int TqvWayPointsList::Add(TqvWayPoint* point) {
    fItems.push_back(point);
    RetainWayPoint(point);
    return Count() - 1;
}

void TqvWayPointsList::Insert(int index, TqvWayPoint* point) {
    CheckIndex(index, Count() + 1);
    fItems.insert(fItems.begin() + index, point);
    RetainWayPoint(point);
}

void TqvWayPointsList::Delete(int index) {
    CheckIndex(index, Count());
    TqvWayPoint* point = fItems[std::size_t(index)];
    fItems.erase(fItems.begin() + index);
    ReleaseWayPoint(point);
}

void TqvWayPointsList::ReleaseAll() {
    while (!fItems.empty()) {
        TqvWayPoint* point = fItems.back();
        fItems.pop_back();
        if (point != nullptr)
            ReleaseWayPoint(point);
    }
}

void TqvWayPointsList::AddFrom(const TqvWayPointsList& source) {
    const std::size_t n = source.fItems.size();
    fItems.reserve(fItems.size() + n);
    for (std::size_t i = 0; i < n; ++i) {
        TqvWayPoint* point = source.fItems[i];
        if (point == nullptr)
            continue;
        fItems.push_back(point);
        RetainWayPoint(point);
    }
}

void TqvWayPointsList::CopyFrom(const TqvWayPointsList& source) {
    if (&source == this)
        return;
    Clear();
    AddFrom(source);
}

void TqvWayPointsList::MoveFrom(TqvWayPointsList& source) {
    if (&source == this)
        return;
    Clear();
    // Swapping hands this list's (empty) storage to the source, so neither allocates.
    fItems.swap(source.fItems);
}

void TqvWayPointsList::AppendMoved(TqvWayPointsList& source) {
    if (&source == this)
        return;
    if (fItems.empty()) {
        fItems.swap(source.fItems);
        return;
    }
    fItems.insert(fItems.end(), source.fItems.begin(), source.fItems.end());
    source.fItems.clear();
}

void TqvWayPointsList::RemoveEmptySlots() {
    std::size_t kept = 0;
    for (TqvWayPoint* point : fItems)
        if (point != nullptr)
            fItems[kept++] = point;
    fItems.resize(kept);
}

// --- TqvQBWayPointListsCache ---

std::unique_ptr<TqvWayPointsList> TqvQBWayPointListsCache::Get() {
    {
        std::lock_guard guard(fLock);
        if (!fPool.empty()) {
            std::unique_ptr<TqvWayPointsList> list = std::move(fPool.back());
            fPool.pop_back();
            return list;
        }
    }
    return std::make_unique<TqvWayPointsList>();
}

TqvWayPointsList& TqvWayListStack::TakeNew() {
    fLists.push_back(std::make_unique<TqvWayPointsList>());
    return *fLists[fUsed++];
}

void TqvQBWayPointListsCache::Put(std::unique_ptr<TqvWayPointsList> list) {
    if (!list)
        return;
    list->Clear();
    std::lock_guard guard(fLock);
    fPool.push_back(std::move(list));
}

int TqvQBWayPointListsCache::PooledCount() const {
    std::lock_guard guard(fLock);
    return int(fPool.size());
}

// Never destroyed. A parser gives its list back when it is freed, and an object of static
// storage that holds a parser (a context kept for the whole run, with its reused
// parsers) may be destroyed at exit after a cache made on first use, since that cache
// came into being later than the object. The pooled lists stay reachable through it.
TqvQBWayPointListsCache& GlobalWayPointListsCache() {
    static TqvQBWayPointListsCache* const cache = new TqvQBWayPointListsCache;
    return *cache;
}
