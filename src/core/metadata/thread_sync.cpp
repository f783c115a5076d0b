#include "core/metadata/thread_sync.h"

#include "platform/runtime/exceptions.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <deque>
#include <exception>

namespace {

// One call a worker waits on; it lives on the worker's stack until `done`.
struct TPendingCall {
    std::function<void()> call;
    std::exception_ptr error;
    bool done = false;
};

struct TMainThreadQueue {
    std::mutex lock;
    // The main thread waits on it for a queued call or a set event.
    std::condition_variable workArrived;
    // Workers wait on it for their call to be done.
    std::condition_variable callDone;
    std::deque<TPendingCall*> pending;
};

// Never destroyed: a worker may still be finishing its last notification while the
// process runs its exit handlers.
TMainThreadQueue& Queue() {
    static TMainThreadQueue* const queue = new TMainThreadQueue;
    return *queue;
}

// Wakes a main thread waiting in ServeUntil. Taking the lock orders the wake-up after
// the waiter's check of its condition, so the notification cannot be lost.
void WakeMainThread() {
    TMainThreadQueue& queue = Queue();
    { const std::lock_guard<std::mutex> guard(queue.lock); }
    queue.workArrived.notify_all();
}

// On the main thread: runs queued calls until Ready() holds or the time-out passes.
template <typename Ready>
bool ServeUntil(Ready ready, std::uint32_t timeout) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout);
    TMainThreadQueue& queue = Queue();
    const auto woken = [&] { return !queue.pending.empty() || ready(); };
    for (;;) {
        qvServeSynchronizedCalls();
        if (ready())
            return true;
        std::unique_lock<std::mutex> lock(queue.lock);
        if (timeout == qvInfinite)
            queue.workArrived.wait(lock, woken);
        else if (!queue.workArrived.wait_until(lock, deadline, woken))
            return false;
    }
}

} // namespace

bool qvIsMainThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void qvSynchronize(std::function<void()> Call) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || qvIsMainThread()) {
        Call();
        return;
    }
    TMainThreadQueue& queue = Queue();
    TPendingCall pending{std::move(Call), nullptr, false};
    {
        const std::lock_guard<std::mutex> guard(queue.lock);
        queue.pending.push_back(&pending);
    }
    queue.workArrived.notify_all();
    QMetaObject::invokeMethod(
        app, [] { qvServeSynchronizedCalls(); }, Qt::QueuedConnection);
    {
        std::unique_lock<std::mutex> lock(queue.lock);
        queue.callDone.wait(lock, [&] { return pending.done; });
    }
    if (pending.error)
        std::rethrow_exception(pending.error);
}

void qvServeSynchronizedCalls() {
    QV_ASSERT(qvIsMainThread());
    TMainThreadQueue& queue = Queue();
    for (;;) {
        TPendingCall* pending = nullptr;
        {
            const std::lock_guard<std::mutex> guard(queue.lock);
            if (queue.pending.empty())
                return;
            pending = queue.pending.front();
            queue.pending.pop_front();
        }
        std::function<void()> call = std::move(pending->call);
        std::exception_ptr error;
        try {
            call();
        } catch (...) {
            error = std::current_exception();
        }
        {
            const std::lock_guard<std::mutex> guard(queue.lock);
            pending->error = error;
            pending->done = true;
        }
        queue.callDone.notify_all();
        // Only now, with the worker running on, may what the call held be released:
        // releasing a task here can wait for that worker.
        call = nullptr;
    }
}

void TqvManualResetEvent::Set() {
    {
        const std::lock_guard<std::mutex> guard(fLock);
        fSet = true;
        fChanged.notify_all();
    }
    WakeMainThread();
}

bool TqvManualResetEvent::IsSet() const {
    const std::lock_guard<std::mutex> guard(fLock);
    return fSet;
}

bool TqvManualResetEvent::WaitFor(std::uint32_t ATimeout) {
    if (qvIsMainThread())
        return ServeUntil([this] { return IsSet(); }, ATimeout);
    return WaitOnOtherThread(ATimeout);
}

bool TqvManualResetEvent::WaitOnOtherThread(std::uint32_t ATimeout) {
    std::unique_lock<std::mutex> lock(fLock);
    const auto isSet = [this] { return fSet; };
    if (ATimeout == qvInfinite) {
        fChanged.wait(lock, isSet);
        return true;
    }
    return fChanged.wait_for(lock, std::chrono::milliseconds(ATimeout), isSet);
}
