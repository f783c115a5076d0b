#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

// Cross-thread helpers of the asynchronous jobs: calls that a worker thread hands to
// the main thread and blocks on, and the manual-reset event the jobs signal with.
//
// The main thread is the thread of the QCoreApplication object. Worker threads queue
// their calls and wake the main thread's event loop; every wait that the main thread
// makes through this unit (TqvManualResetEvent::WaitFor) keeps running the queued
// calls, so a main thread waiting for a worker never deadlocks with a worker that waits
// for the main thread. Without an application object there is no main thread, and a
// synchronised call runs on the thread that makes it.

// The time-out that waits without limit.
inline constexpr std::uint32_t qvInfinite = 0xFFFFFFFFu;

// True on the thread of the application object.
bool qvIsMainThread();

// Runs Call on the main thread and returns once it has run; an exception it raised is
// raised again here. On the main thread itself (or without an application object)
// Call runs at once. Call is destroyed on the main thread after the calling thread has
// been released, so whatever it holds is released there.
void qvSynchronize(std::function<void()> Call);

// Runs every call queued for the main thread (main thread only). The event loop does
// this by itself; waits on the main thread do it while they wait.
void qvServeSynchronizedCalls();

// A manual-reset event, initially not signalled: once set it stays set and releases
// every waiter. Safe to use from any thread.
class TqvManualResetEvent {
public:
    TqvManualResetEvent() = default;
    TqvManualResetEvent(const TqvManualResetEvent&) = delete;
    TqvManualResetEvent& operator=(const TqvManualResetEvent&) = delete;

    void Set();
    bool IsSet() const;

    // True when the event is (or becomes) set within ATimeout milliseconds; qvInfinite
    // waits without limit. On the main thread the synchronised calls that workers make
    // meanwhile are run.
    bool WaitFor(std::uint32_t ATimeout);

private:
    bool WaitOnOtherThread(std::uint32_t ATimeout);

    // A waiter that saw the event set has passed through fLock after the setter left it,
    // so it may destroy the event as soon as its wait returns.
    mutable std::mutex fLock;
    bool fSet = false;
    std::condition_variable fChanged;
};
