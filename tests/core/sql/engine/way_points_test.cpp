#include "core/sql/engine/way_points.h"

#include "core/sql/engine/way_splices.h"

#include "platform/runtime/exceptions.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Every test must give back every point it made.
class WayPointsTest : public ::testing::Test {
protected:
    void SetUp() override { fLiveAtStart = TqvQBWayPointsCache::LivePoints(); }
    void TearDown() override { EXPECT_EQ(TqvQBWayPointsCache::LivePoints(), fLiveAtStart); }
    int Live() const { return TqvQBWayPointsCache::LivePoints() - fLiveAtStart; }

    // A chain root -> ... with the given decisions, each point held only by its child;
    // the newest point is returned retained once.
    static TqvWayPoint* Chain(std::initializer_list<int> decisions) {
        TqvWayPoint* point = nullptr;
        for (int data : decisions) {
            TqvWayPoint* child = GlobalWayPointsCache().Get(point, data);
            if (point)
                ReleaseWayPoint(point); // the child's reference is the only one left
            RetainWayPoint(child);
            point = child;
        }
        return point;
    }

    int fLiveAtStart = 0;
};

std::vector<int> Counts(const TqvWayPointsList& list) {
    std::vector<int> counts;
    for (const TqvWayPoint* point : list)
        counts.push_back(point->RefCount);
    return counts;
}

} // namespace

TEST_F(WayPointsTest, NewPointTakesItsParentsToken) {
    TqvWayPoint* root = GlobalWayPointsCache().Get(nullptr, 0);
    EXPECT_EQ(root->TokenNum, -1);
    EXPECT_EQ(root->RefCount, 0);
    EXPECT_EQ(root->Parent, nullptr);
    RetainWayPoint(root);
    root->TokenNum = 4;
    TqvWayPoint* child = GlobalWayPointsCache().Get(root, 7);
    EXPECT_EQ(child->Parent, root);
    EXPECT_EQ(child->TokenNum, 4);
    EXPECT_EQ(child->Data, 7);
    EXPECT_EQ(root->RefCount, 2);
    GlobalWayPointsCache().Put(child); // never retained: Put frees it, dropping the parent
    EXPECT_EQ(root->RefCount, 1);
    EXPECT_EQ(ReleaseWayPoint(root), 0);
}

TEST_F(WayPointsTest, ReleasingTheNewestPointFreesTheWholeChain) {
    TqvWayPoint* last = Chain({0, 1, 2, 3, 4});
    EXPECT_EQ(Live(), 5);
    EXPECT_EQ(ReleaseWayPoint(last), 0);
    EXPECT_EQ(Live(), 0);
}

TEST_F(WayPointsTest, LongChainsAreReleasedWithoutRecursion) {
    TqvWayPoint* point = nullptr;
    for (int i = 0; i < 200000; ++i) {
        TqvWayPoint* child = GlobalWayPointsCache().Get(point, i % 3);
        if (point)
            ReleaseWayPoint(point);
        RetainWayPoint(child);
        point = child;
    }
    EXPECT_EQ(ReleaseWayPoint(point), 0);
}

TEST_F(WayPointsTest, ReleasingOneBranchKeepsTheSharedPast) {
    TqvWayPoint* shared = Chain({0, 1});
    TqvWayPoint* left = GlobalWayPointsCache().Get(shared, 2);
    TqvWayPoint* right = GlobalWayPointsCache().Get(shared, 3);
    RetainWayPoint(left);
    RetainWayPoint(right);
    ReleaseWayPoint(shared); // now held by the two branches only
    EXPECT_EQ(shared->RefCount, 2);
    EXPECT_EQ(ReleaseWayPoint(left), 1);
    EXPECT_EQ(shared->RefCount, 1);
    EXPECT_EQ(Live(), 3);
    EXPECT_EQ(ReleaseWayPoint(right), 0);
}

TEST_F(WayPointsTest, ReleasingAnUnretainedPointIsAnError) {
    TqvWayPoint* root = GlobalWayPointsCache().Get(nullptr, 0);
    EXPECT_THROW(ReleaseWayPoint(root), EqvAssertionFailed);
    GlobalWayPointsCache().Put(root);
}

TEST_F(WayPointsTest, ListOperationsMoveReferencesExactly) {
    TqvWayPoint* a = Chain({0});
    TqvWayPoint* b = Chain({1});
    {
        TqvWayPointsList source;
        source.Add(a);
        source.Add(b);
        ReleaseWayPoint(a);
        ReleaseWayPoint(b);
        EXPECT_EQ(Counts(source), (std::vector<int>{1, 1}));

        TqvWayPointsList copy;
        copy.Add(b);
        copy.CopyFrom(source); // the old content is released
        EXPECT_EQ(copy.Count(), 2);
        EXPECT_EQ(copy[0], a);
        EXPECT_EQ(Counts(source), (std::vector<int>{2, 2}));

        copy.AddFrom(source);
        EXPECT_EQ(copy.Count(), 4);
        EXPECT_EQ(copy[2], a);
        EXPECT_EQ(Counts(source), (std::vector<int>{3, 3}));

        copy.AddFrom(copy); // appending a list to itself doubles it
        EXPECT_EQ(copy.Count(), 8);
        EXPECT_EQ(Counts(source), (std::vector<int>{5, 5}));

        TqvWayPointsList moved;
        moved.MoveFrom(copy);
        EXPECT_TRUE(copy.Empty());
        EXPECT_EQ(moved.Count(), 8);
        EXPECT_EQ(Counts(source), (std::vector<int>{5, 5}));
        moved.MoveFrom(moved);
        EXPECT_EQ(moved.Count(), 8);

        moved.Delete(0);
        EXPECT_EQ(a->RefCount, 4);
        moved.Insert(0, b);
        EXPECT_EQ(moved[0], b);
        EXPECT_EQ(b->RefCount, 6);
        EXPECT_THROW(moved.Delete(8), EqvListError);
        EXPECT_THROW((void)moved[-1], EqvListError);

        moved.Clear();
        EXPECT_EQ(Counts(source), (std::vector<int>{1, 1}));
    }
    EXPECT_EQ(Live(), 0);
}

TEST_F(WayPointsTest, AppendMovedHandsOverReferences) {
    TqvWayPoint* a = Chain({0});
    TqvWayPoint* b = Chain({1});
    {
        TqvWayPointsList target, source;
        target.Add(a);
        source.Add(b);
        source.Add(a);
        target.AppendMoved(source);
        EXPECT_TRUE(source.Empty());
        EXPECT_EQ(target.Count(), 3);
        EXPECT_EQ(target[1], b);
        EXPECT_EQ(Counts(target), (std::vector<int>{3, 2, 3}));
        source.AppendMoved(target); // into an empty list
        EXPECT_EQ(source.Count(), 3);
        EXPECT_TRUE(target.Empty());
    }
    ReleaseWayPoint(a);
    ReleaseWayPoint(b);
    EXPECT_EQ(Live(), 0);
}

// A parser's lists are borrowed and given back in reverse order, emptied.
TEST_F(WayPointsTest, ScopedListsAreReusedAsAStack) {
    TqvWayListStack stack;
    TqvWayPointsList* outer = nullptr;
    TqvWayPointsList* inner = nullptr;
    TqvWayPoint* a = Chain({0});
    {
        TqvScopedWayList first(stack);
        TqvScopedWayList second(stack);
        outer = &*first;
        inner = &*second;
        EXPECT_NE(outer, inner);
        second->Add(a);
    }
    EXPECT_EQ(a->RefCount, 1);
    try {
        TqvScopedWayList first(stack);
        EXPECT_EQ(&*first, outer);
        TqvScopedWayList second(stack);
        EXPECT_EQ(&*second, inner);
        EXPECT_TRUE(second->Empty());
        second->Add(a);
        throw EqvException(QStringLiteral("group failed"));
    } catch (const EqvException&) {
    }
    EXPECT_EQ(a->RefCount, 1);
    ReleaseWayPoint(a);
    EXPECT_EQ(Live(), 0);
}

TEST_F(WayPointsTest, DeleteWhereKeepsTheOrderOfTheRest) {
    TqvWayPointsList list;
    for (int i = 0; i < 6; ++i)
        list.Add(GlobalWayPointsCache().Get(nullptr, i));
    std::vector<int> visited;
    EXPECT_TRUE(list.DeleteWhere([&](const TqvWayPoint* point) {
        visited.push_back(point->Data);
        return point->Data % 2 == 0;
    }));
    EXPECT_EQ(visited, (std::vector<int>{5, 4, 3, 2, 1, 0}));
    std::vector<int> left;
    for (const TqvWayPoint* point : list)
        left.push_back(point->Data);
    EXPECT_EQ(left, (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(Live(), 3);
    EXPECT_FALSE(list.DeleteWhere([](const TqvWayPoint*) { return true; }));
    EXPECT_EQ(Live(), 0);
}

TEST_F(WayPointsTest, DeleteWhereStaysConsistentWhenTheTestThrows) {
    TqvWayPointsList list;
    for (int i = 0; i < 4; ++i)
        list.Add(GlobalWayPointsCache().Get(nullptr, i));
    EXPECT_THROW(list.DeleteWhere([](const TqvWayPoint* point) {
        if (point->Data == 1)
            throw EqvException(QStringLiteral("boom"));
        return point->Data == 3;
    }),
                 EqvException);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list[2]->Data, 2);
}

TEST_F(WayPointsTest, ListPoolHandsBackTheSameListEmpty) {
    TqvQBWayPointListsCache pool;
    std::unique_ptr<TqvWayPointsList> first = pool.Get();
    ASSERT_NE(first, nullptr);
    TqvWayPointsList* raw = first.get();
    first->Add(Chain({0, 1}));
    ReleaseWayPoint((*first)[0]);
    pool.Put(std::move(first));
    EXPECT_EQ(Live(), 0);
    EXPECT_EQ(pool.PooledCount(), 1);
    std::unique_ptr<TqvWayPointsList> again = pool.Get();
    EXPECT_EQ(again.get(), raw);
    EXPECT_TRUE(again->Empty());
    EXPECT_EQ(pool.PooledCount(), 0);
    pool.Put(std::move(again));
}

TEST_F(WayPointsTest, PooledListGoesBackAlsoOnAnException) {
    TqvQBWayPointListsCache pool;
    try {
        TqvPooledWayList list(pool);
        list->Add(GlobalWayPointsCache().Get(nullptr, 0));
        throw EqvException(QStringLiteral("fail"));
    } catch (const EqvException&) {
    }
    EXPECT_EQ(pool.PooledCount(), 1);
    EXPECT_EQ(Live(), 0);
}

TEST_F(WayPointsTest, ThreadsShareTheListPool) {
    TqvQBWayPointListsCache pool;
    auto work = [&pool] {
        for (int i = 0; i < 2000; ++i) {
            TqvPooledWayList outer(pool);
            TqvPooledWayList inner(pool);
            TqvWayPoint* root = GlobalWayPointsCache().Get(nullptr, 0);
            outer->Add(root);
            inner->Add(GlobalWayPointsCache().Get(root, 1));
            inner->AddFrom(*outer);
        }
        EXPECT_EQ(TqvQBWayPointsCache::LivePoints(), 0);
    };
    std::thread t1(work), t2(work), t3(work);
    t1.join();
    t2.join();
    t3.join();
    EXPECT_LE(pool.PooledCount(), 6);
    EXPECT_GE(pool.PooledCount(), 2);
}

namespace {

// Splices on top of the point store; the base fixture checks that every point goes.
class WaySplicesTest : public WayPointsTest {
protected:
    // Decisions recorded on from point (retained once, as a way list holds it); the
    // newest point comes back retained once, point's reference handed over to it.
    static TqvWayPoint* Extend(TqvWayPoint* point, std::initializer_list<int> decisions) {
        for (int data : decisions)
            point = AdvanceWayPoint(point, data);
        return point;
    }
    static TqvWayPoint* Way(std::initializer_list<int> decisions) {
        TqvWayPoint* root = NewWayPoint(nullptr, 0);
        RetainWayPoint(root);
        return Extend(root, decisions);
    }
    // A splice on start (whose reference it takes over) of the run from origin to last.
    static TqvWayPoint* Splice(TqvWayPoint* start, TqvWayPoint* last, const TqvWayPoint* origin) {
        TqvWayPoint* splice = qvWaySplices::New(start, last, origin);
        RetainWayPoint(splice);
        ReleaseWayPoint(start);
        return splice;
    }
    static std::vector<int> Decisions(const TqvWayPoint* last, const TqvWayPoint* stop = nullptr) {
        std::vector<int> decisions;
        qvVisitDecisions(last, stop,
                         [&](const TqvWayPoint* point) { decisions.push_back(point->Data); });
        return decisions;
    }
};

} // namespace

// A replayed run reads as the way it was replayed on followed by the run's decisions,
// also when the run itself holds a replay (a bracket inside a bracket).
TEST_F(WaySplicesTest, SplicesReadAsTheRecordedDecisionsInPlace) {
    TqvWayPoint* origin = Way({5});
    RetainWayPoint(origin); // the memo's hold on where the run started
    TqvWayPoint* last = Extend(origin, {6, 7});

    TqvWayPoint* way = Extend(Splice(Way({9}), last, origin), {8});
    EXPECT_EQ(Decisions(way), (std::vector<int>{8, 7, 6, 9, 0}));

    // a second run, from another origin, that replays the first inside it
    TqvWayPoint* outerOrigin = Way({1});
    RetainWayPoint(outerOrigin);
    TqvWayPoint* outerLast = Extend(Splice(outerOrigin, last, origin), {4});
    TqvWayPoint* outer = Splice(Way({2}), outerLast, outerOrigin);
    EXPECT_EQ(Decisions(outer), (std::vector<int>{4, 7, 6, 2, 0}));

    for (TqvWayPoint* held : {origin, last, way, outerOrigin, outerLast, outer})
        ReleaseWayPoint(held);
    EXPECT_EQ(Live(), 0);
}

// A walk may stop at a point of the way: past a splice, inside none; a stop the way
// does not pass through is never met.
TEST_F(WaySplicesTest, WalksStopAtAPointOfTheWay) {
    TqvWayPoint* origin = Way({5});
    RetainWayPoint(origin);
    TqvWayPoint* last = Extend(origin, {6, 7});
    TqvWayPoint* start = Way({9});
    RetainWayPoint(start);
    TqvWayPoint* way = Extend(Splice(start, last, origin), {8});

    EXPECT_EQ(Decisions(way, start), (std::vector<int>{8, 7, 6}));
    EXPECT_TRUE(qvVisitDecisions(way, start, [](const TqvWayPoint*) {}));
    EXPECT_TRUE(qvVisitDecisions(start, start, [](const TqvWayPoint*) {}));
    EXPECT_FALSE(qvVisitDecisions(way, origin, [](const TqvWayPoint*) {}))
        << "the recorded origin is not on the replayed way";

    for (TqvWayPoint* held : {origin, last, start, way})
        ReleaseWayPoint(held);
}

// The spliced run lives as long as a splice reads it, after the memo forgot it, and
// goes with the last splice; a run shared with a live way stays.
TEST_F(WaySplicesTest, ASpliceHoldsItsRunUntilItGoes) {
    TqvWayPoint* origin = Way({5});
    RetainWayPoint(origin);
    TqvWayPoint* last = Extend(origin, {6, 7});
    TqvWayPoint* way = Splice(Way({9}), last, origin);
    RetainWayPoint(way);
    TqvWayPoint* other = Splice(Way({3}), last, origin);

    const int runAndWays = Live();
    ReleaseWayPoint(origin); // the memo forgets the run; the splices still read it
    ReleaseWayPoint(last);
    EXPECT_EQ(Live(), runAndWays);
    EXPECT_EQ(Decisions(way), (std::vector<int>{7, 6, 9, 0}));

    ReleaseWayPoint(other); // the run stays for the other splice
    EXPECT_EQ(Decisions(way), (std::vector<int>{7, 6, 9, 0}));
    EXPECT_EQ(ReleaseWayPoint(way), 1);
    EXPECT_EQ(ReleaseWayPoint(way), 0);
    EXPECT_EQ(Live(), 0);
}
