#pragma once

#include "platform/runtime/method.h"
#include "platform/runtime/object.h"

#include <vector>

// A multicast event: an owned array of handler slots that can be added, removed
// and fired, also while a fire is in progress.
//
// Slots 0 .. Count()-1 are "used"; a used slot is live when it holds a handler and
// dead when a removal blanked it. Removal never moves slots, so a fire can walk the
// array by index while handlers add and remove handlers:
//  - a handler removed during a fire and not yet reached is not called;
//  - a handler added during a fire is called in the same fire (and in every
//    enclosing fire of the same event).
// Outside a fire, removing the last used slot gives it back; during a fire every
// removal leaves a dead slot, so no slot is reused while a fire may still reach it.
// Dead slots are reclaimed in one batch (compaction), only once more than eight
// have piled up and only while no fire of this event runs, nested fires included:
// at the end of the outermost fire, or when an add finds the array full.
//
// This base class keeps the bookkeeping; TqvTypedEvent holds the typed slots.
class TqvEvent : public TqvObject {
public:
    TqvEvent() = default;
    TqvEvent(const TqvEvent&) = delete;
    TqvEvent& operator=(const TqvEvent&) = delete;
    ~TqvEvent() override;

    // Number of used slots, live and dead.
    int Count() const { return fCount; }
    // Number of slots allocated.
    int Capacity() const { return SlotCapacity(); }
    // Number of dead slots inside the used range, waiting for compaction.
    int DeadSlotCount() const { return fMustShrink; }
    // True while at least one fire of this event is running.
    bool IsFiring() const { return fFireDepth > 0; }

protected:
    // Raises "Object already destroyed!" once destruction has started.
    void CheckAlive() const;
    // Raises the error for an unassigned handler given to AddHandler.
    [[noreturn]] static void RaiseUnassignedHandler();

    // Makes room for one more handler (compacting or growing as needed) and
    // returns the index of the slot the caller must fill.
    int AcquireSlot();
    // Blanks a used slot; outside a fire the last used slot is given back, any other
    // removal leaves a dead slot.
    void ReleaseSlot(int index);

    // The slot to remove for a handler: the hinted slot when it holds the handler,
    // otherwise the lowest slot that does, or -1. A hint below zero or beyond the
    // used range means the last used slot.
    template <typename Matches>
    int FindSlot(int hint, Matches matches) const {
        if (fCount == 0)
            return -1;
        if (hint < 0 || hint > fCount - 1)
            hint = fCount - 1;
        if (matches(hint))
            return hint;
        for (int i = 0; i < fCount; ++i)
            if (matches(i))
                return i;
        return -1;
    }

    // Brackets one fire; nested fires of the same event are counted.
    class TFireScope {
    public:
        explicit TFireScope(TqvEvent& event)
            : fEvent(event) {
            ++fEvent.fFireDepth;
        }
        TFireScope(const TFireScope&) = delete;
        TFireScope& operator=(const TFireScope&) = delete;
        ~TFireScope() { fEvent.EndFire(); }

    private:
        TqvEvent& fEvent;
    };

    // The typed slot storage.
    virtual int SlotCapacity() const = 0;
    virtual void SetSlotCapacity(int capacity) = 0;
    virtual bool IsSlotLive(int index) const = 0;
    virtual void BlankSlot(int index) = 0;
    // Moves the handler of slot `from` into the (dead) slot `to`, which lies below it.
    virtual void MoveSlot(int from, int to) = 0;

private:
    static constexpr int kAliveMark = 1234;
    static constexpr int kInitialCapacity = 16;
    // Compaction waits until more than this many dead slots have piled up.
    static constexpr int kShrinkThreshold = 8;

    bool CanShrink() const { return fFireDepth == 0; }
    void EndFire() noexcept;
    void Compact() noexcept;
    void Grow();

    // Depth of running fires; compaction is allowed only at 0. (A single "can
    // shrink" flag would be re-enabled by the end of a nested fire and let the
    // compaction move slots under the enclosing fire.)
    int fFireDepth = 0;
    int fMustShrink = 0;
    int fCount = 0;
    int fAlive = kAliveMark;
};

// A multicast event whose handlers take Args. The metadata container's object
// events and every other event with its own argument list use this template.
template <typename... Args>
class TqvTypedEvent : public TqvEvent {
public:
    using THandler = TqvMethod<void(Args...)>;

    // Appends the handler and returns its slot index. No duplicate check: a handler
    // added twice is called twice. An unassigned handler is refused.
    int AddHandler(const THandler& handler) {
        CheckAlive();
        if (!handler)
            RaiseUnassignedHandler();
        const int index = AcquireSlot();
        fHandlers[index] = handler;
        return index;
    }

    // Removes one occurrence of the handler, trying slot `hint` first (-1: the last
    // used slot). Removing a handler that is not present does nothing.
    void RemoveHandler(const THandler& handler, int hint = -1) {
        CheckAlive();
        const int index = FindHandler(handler, hint);
        if (index >= 0)
            ReleaseSlot(index);
    }

    // The slot index of the handler, or -1 (see FindSlot for the hint).
    int FindHandler(const THandler& handler, int hint = -1) const {
        if (!handler)
            return -1;
        return FindSlot(hint, [&](int i) { return fHandlers[i] == handler; });
    }

    // Calls every live handler in slot order. The count and the array are read
    // afresh on every step, and each handler is copied before it is called, so
    // handlers may add and remove handlers (the array may grow meanwhile). An
    // exception from a handler ends the fire and propagates; later handlers are
    // not called.
    void Fire(Args... args) {
        CheckAlive();
        TFireScope scope(*this);
        for (int i = 0; i < Count(); ++i) {
            const THandler handler = fHandlers[i];
            if (handler)
                handler(args...);
        }
    }

protected:
    int SlotCapacity() const override { return int(fHandlers.size()); }
    void SetSlotCapacity(int capacity) override { fHandlers.resize(std::size_t(capacity)); }
    bool IsSlotLive(int index) const override { return bool(fHandlers[index]); }
    void BlankSlot(int index) override { fHandlers[index] = THandler(); }
    void MoveSlot(int from, int to) override {
        fHandlers[to] = fHandlers[from];
        fHandlers[from] = THandler();
    }

private:
    std::vector<THandler> fHandlers;
};

// The plain notification: handlers take the sender (TNotifyEvent).
class TqvNotificationEvent final : public TqvTypedEvent<TqvObject*> {};
