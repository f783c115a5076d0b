#include "core/foundation/events.h"

#include "platform/runtime/exceptions.h"

TqvEvent::~TqvEvent() {
    fAlive = 0;
}

void TqvEvent::CheckAlive() const {
    if (fAlive != kAliveMark)
        throw EqvException(QStringLiteral("Object already destroyed!"));
}

void TqvEvent::RaiseUnassignedHandler() {
    throw EqvException(QStringLiteral("Cannot add an unassigned handler to an event"));
}

int TqvEvent::AcquireSlot() {
    if (fCount == SlotCapacity()) {
        if (CanShrink() && fMustShrink > kShrinkThreshold)
            Compact();
        if (fCount == SlotCapacity())
            Grow();
    }
    return fCount++;
}

void TqvEvent::ReleaseSlot(int index) {
    BlankSlot(index);
    // Handing the last slot back during a fire would let the next add reuse it,
    // possibly at or below the position a running fire has already passed, and
    // that handler would be skipped. So during a fire every removal leaves a dead slot.
    if (index == fCount - 1 && !IsFiring())
        --fCount;
    else
        ++fMustShrink;
}

void TqvEvent::EndFire() noexcept {
    --fFireDepth;
    if (CanShrink() && fMustShrink > kShrinkThreshold)
        Compact();
}

void TqvEvent::Compact() noexcept {
    int live = 0;
    for (int i = 0; i < fCount; ++i) {
        if (!IsSlotLive(i))
            continue;
        if (i != live)
            MoveSlot(i, live);
        ++live;
    }
    fCount = live;
    fMustShrink = 0;
}

void TqvEvent::Grow() {
    const int capacity = SlotCapacity();
    SetSlotCapacity(capacity == 0 ? kInitialCapacity : capacity * 2);
}
