#include "core/foundation/events.h"

#include "platform/runtime/exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A handler object that logs its id when called and may then run an action.
class Listener : public TqvObject {
public:
    void Handle(TqvObject*) {
        log->push_back(id);
        if (action)
            action();
    }
    TNotifyEvent Handler() { return TNotifyEvent(this, &Listener::Handle); }

    int id = 0;
    std::vector<int>* log = nullptr;
    std::function<void()> action;
};

class EventTest : public ::testing::Test {
protected:
    EventTest()
        : listeners(40) {
        for (int i = 0; i < int(listeners.size()); ++i) {
            listeners[i].id = i;
            listeners[i].log = &calls;
        }
    }

    TNotifyEvent H(int i) { return listeners[i].Handler(); }
    void AddRange(int first, int last) {
        for (int i = first; i <= last; ++i)
            event.AddHandler(H(i));
    }
    std::vector<int> FireAndTakeLog() {
        calls.clear();
        event.Fire(nullptr);
        return std::exchange(calls, {});
    }

    TqvNotificationEvent event;
    std::vector<int> calls;
    std::vector<Listener> listeners;
};

using Ids = std::vector<int>;

TEST_F(EventTest, FirstAddAllocatesSixteenSlotsAndTheSeventeenthDoubles) {
    EXPECT_EQ(event.Capacity(), 0);
    EXPECT_EQ(event.AddHandler(H(0)), 0);
    EXPECT_EQ(event.Capacity(), 16);
    AddRange(1, 15);
    EXPECT_EQ(event.Capacity(), 16);
    EXPECT_EQ(event.AddHandler(H(16)), 16);
    EXPECT_EQ(event.Capacity(), 32);
    EXPECT_EQ(event.Count(), 17);
}

TEST_F(EventTest, FiresLiveHandlersInSlotOrderWithTheSender) {
    TqvObject sender;
    TqvObject* seen = nullptr;
    listeners[5].action = [&] { seen = &sender; };
    AddRange(3, 5);
    event.Fire(&sender);
    EXPECT_EQ(calls, (Ids{3, 4, 5}));
    EXPECT_EQ(seen, &sender);
}

TEST_F(EventTest, RemovingTheLastSlotShrinksAnyOtherLeavesADeadSlot) {
    AddRange(0, 3);
    event.RemoveHandler(H(3));
    EXPECT_EQ(event.Count(), 3);
    EXPECT_EQ(event.DeadSlotCount(), 0);

    event.RemoveHandler(H(1));
    EXPECT_EQ(event.Count(), 3);
    EXPECT_EQ(event.DeadSlotCount(), 1);

    // The last slot goes, the blank slot before it stays counted.
    event.RemoveHandler(H(2));
    EXPECT_EQ(event.Count(), 2);
    EXPECT_EQ(event.DeadSlotCount(), 1);

    event.RemoveHandler(H(30)); // absent: nothing happens
    EXPECT_EQ(event.Count(), 2);
    EXPECT_EQ(FireAndTakeLog(), (Ids{0}));
}

TEST_F(EventTest, FindHandlerTriesTheHintThenTheLowestSlot) {
    EXPECT_EQ(event.FindHandler(H(0), -1), -1);
    AddRange(0, 2);
    event.AddHandler(H(0));
    struct Case {
        int handler, hint, expected;
    } cases[] = {
        {0, -1, 3}, // -1 tries the last used slot first
        {0, 99, 3}, // beyond the used range: the same
        {0, 1, 0},  // hint misses: lowest slot
        {0, 0, 0},  {2, 2, 2}, {1, -1, 1}, {30, -1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(event.FindHandler(H(c.handler), c.hint), c.expected)
            << "handler " << c.handler << " hint " << c.hint;
    EXPECT_EQ(event.FindHandler(TNotifyEvent(), -1), -1);
}

TEST_F(EventTest, DuplicateHandlerIsCalledTwiceAndRemovedOneCopyAtATime) {
    // Later copy in the last used slot: that copy goes.
    event.AddHandler(H(0));
    event.AddHandler(H(0));
    EXPECT_EQ(FireAndTakeLog(), (Ids{0, 0}));
    event.RemoveHandler(H(0));
    EXPECT_EQ(event.Count(), 1);
    EXPECT_EQ(event.DeadSlotCount(), 0);

    // Later copy not in the last slot: the copy in the lowest slot goes.
    event.AddHandler(H(0));
    event.AddHandler(H(1));
    event.RemoveHandler(H(0));
    EXPECT_EQ(event.FindHandler(H(0), 0), 1);
    EXPECT_EQ(event.DeadSlotCount(), 1);
    EXPECT_EQ(FireAndTakeLog(), (Ids{0, 1}));
}

TEST_F(EventTest, FullArrayWithNineDeadSlotsCompactsOutsideAFireAndGrowsDuringOne) {
    AddRange(0, 15);
    for (int i = 1; i <= 9; ++i)
        event.RemoveHandler(H(i));
    ASSERT_EQ(event.DeadSlotCount(), 9);
    ASSERT_EQ(event.Count(), 16);

    // Outside a fire: compaction makes room, no growth, order kept.
    EXPECT_EQ(event.AddHandler(H(20)), 7);
    EXPECT_EQ(event.Capacity(), 16);
    EXPECT_EQ(event.DeadSlotCount(), 0);
    EXPECT_EQ(FireAndTakeLog(), (Ids{0, 10, 11, 12, 13, 14, 15, 20}));
}

TEST_F(EventTest, AddDuringAFireGrowsAndTheEndOfTheFireCompacts) {
    AddRange(0, 15);
    for (int i = 1; i <= 9; ++i)
        event.RemoveHandler(H(i));
    listeners[0].action = [&] {
        event.AddHandler(H(20));
        EXPECT_EQ(event.Capacity(), 32);
        EXPECT_EQ(event.Count(), 17);
        EXPECT_EQ(event.DeadSlotCount(), 9);
    };
    EXPECT_EQ(FireAndTakeLog(), (Ids{0, 10, 11, 12, 13, 14, 15, 20}));
    EXPECT_EQ(event.Capacity(), 32);
    EXPECT_EQ(event.Count(), 8);
    EXPECT_EQ(event.DeadSlotCount(), 0);
}

TEST_F(EventTest, HandlersChangedDuringAFireAreNeitherSkippedNorRepeated) {
    AddRange(0, 12);
    // Handler 0 removes handlers not reached yet (not called) and adds one (called).
    listeners[0].action = [&] {
        listeners[0].action = nullptr;
        for (int i = 1; i <= 9; ++i)
            event.RemoveHandler(H(i));
        event.AddHandler(H(20));
    };
    EXPECT_EQ(FireAndTakeLog(), (Ids{0, 10, 11, 12, 20}));
    // The nine dead slots were reclaimed at the end of the fire, order kept.
    EXPECT_EQ(event.DeadSlotCount(), 0);
    EXPECT_EQ(event.Count(), 5);
    EXPECT_EQ(FireAndTakeLog(), (Ids{0, 10, 11, 12, 20}));
}

TEST_F(EventTest, LastHandlerReplacingItselfDuringAFireStillReachesTheNewOne) {
    // Giving the last slot back during the fire would put the new handler into the
    // slot the fire has just passed.
    AddRange(0, 2);
    listeners[2].action = [&] {
        listeners[2].action = nullptr;
        event.RemoveHandler(H(2));
        event.AddHandler(H(21));
    };
    EXPECT_EQ(FireAndTakeLog(), (Ids{0, 1, 2, 21}));
    EXPECT_EQ(event.Count(), 4);
    EXPECT_EQ(event.DeadSlotCount(), 1);
    EXPECT_EQ(FireAndTakeLog(), (Ids{0, 1, 21}));
}

TEST_F(EventTest, NestedFireDoesNotCompactUnderTheOuterFire) {
    // Slots: 0..9, trigger 10, then 11..13. The trigger kills nine slots before
    // itself and fires the event again; the end of that nested fire must not
    // move slots, or the outer fire would stop early or call handlers twice.
    AddRange(0, 13);
    bool nested = false;
    listeners[10].action = [&] {
        if (nested)
            return;
        nested = true;
        for (int i = 0; i <= 8; ++i)
            event.RemoveHandler(H(i));
        event.Fire(nullptr);
        EXPECT_TRUE(event.IsFiring());
        EXPECT_EQ(event.Count(), 14);
        event.AddHandler(H(20));
    };
    calls.clear();
    event.Fire(nullptr);
    EXPECT_EQ(calls, (Ids{0,
                          1,
                          2,
                          3,
                          4,
                          5,
                          6,
                          7,
                          8,
                          9,
                          10,
                          /*nested*/ 9,
                          10,
                          11,
                          12,
                          13,
                          /*outer again*/ 11,
                          12,
                          13,
                          20}));
    EXPECT_FALSE(event.IsFiring());
    EXPECT_EQ(event.DeadSlotCount(), 0);
    EXPECT_EQ(FireAndTakeLog(), (Ids{9, 10, 11, 12, 13, 20}));
}

TEST_F(EventTest, RaisingHandlerStopsTheFireAndLeavesTheEventUsable) {
    AddRange(0, 12);
    listeners[0].action = [&] {
        for (int i = 1; i <= 9; ++i)
            event.RemoveHandler(H(i));
    };
    listeners[10].action = [] { throw EqvException(QStringLiteral("boom")); };
    calls.clear();
    EXPECT_THROW(event.Fire(nullptr), EqvException);
    EXPECT_EQ(calls, (Ids{0, 10}));
    EXPECT_FALSE(event.IsFiring());
    EXPECT_EQ(event.DeadSlotCount(), 0);
    listeners[10].action = nullptr;
    listeners[0].action = nullptr;
    EXPECT_EQ(FireAndTakeLog(), (Ids{0, 10, 11, 12}));
}

TEST_F(EventTest, UnassignedHandlerIsRefused) {
    EXPECT_THROW(event.AddHandler(TNotifyEvent()), EqvException);
    EXPECT_EQ(event.Count(), 0);
    event.RemoveHandler(TNotifyEvent()); // nothing to remove
}

class Receiver : public TqvObject {
public:
    void Take(int number, const QString& text) { got.append(QString::number(number) + text); }
    QStringList got;
};

TEST(TypedEvent, PassesEveryArgumentToEveryHandler) {
    TqvTypedEvent<int, const QString&> event;
    Receiver a, b;
    event.AddHandler({&a, &Receiver::Take});
    const int slot = event.AddHandler({&b, &Receiver::Take});
    event.Fire(7, QStringLiteral("x"));
    event.RemoveHandler({&b, &Receiver::Take}, slot);
    event.Fire(8, QStringLiteral("y"));
    EXPECT_EQ(a.got, (QStringList{"7x", "8y"}));
    EXPECT_EQ(b.got, (QStringList{"7x"}));
}

} // namespace
