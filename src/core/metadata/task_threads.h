#pragma once

#include "core/metadata/thread_sync.h"
#include "platform/runtime/object.h"

#include <atomic>
#include <exception>
#include <memory>
#include <thread>

class IqvTask;
class TqvTask;

// The worker thread of a task: made with the task, started by Run, freed by the task.
// It holds a plain, non-counting pointer to its task.
class TqvTaskThread : public TqvObject {
public:
    explicit TqvTaskThread(TqvTask* AOwner);
    // Waits until the thread has ended; on the thread itself it lets the thread go.
    ~TqvTaskThread() override;

    TqvTaskThread(const TqvTaskThread&) = delete;
    TqvTaskThread& operator=(const TqvTaskThread&) = delete;

    void Start();
    bool IsStarted() const { return fThread.joinable(); }
    bool IsCurrentThread() const { return fThreadId.load() == std::this_thread::get_id(); }
    // Waits until the thread has ended (at once when it never started); on the main
    // thread the synchronised calls are served meanwhile. Not on the thread itself.
    void WaitForEnd();
    // Called on the thread itself: the task is freed when the thread ends.
    void FreeOwnerOnEnd() { fFreeOwnerOnEnd = true; }

protected:
    // The worker body: thread-init event, work, finish signal, notifications,
    // thread-cleanup event.
    void Execute();

private:
    static void ThreadMain(TqvTaskThread* AThread);

    TqvTask* fOwner;
    std::thread fThread;
    std::atomic<std::thread::id> fThreadId;
    TqvManualResetEvent fEnded;
    // Written and read on the thread itself only.
    bool fFreeOwnerOnEnd = false;
};

// The thread CancelAsync starts: it keeps the task referenced for its whole life, calls
// Cancel once and frees itself when it ends. A failure of Cancel ends the thread (it is
// written to the task's logger).
class TqvCancelTaskThread : public TqvObject {
public:
    // The task must be cancellable (an internal check).
    explicit TqvCancelTaskThread(std::shared_ptr<IqvTask> ATask);

    // Starts the thread, which from then on owns AThread.
    static void Start(std::unique_ptr<TqvCancelTaskThread> AThread);

protected:
    void Execute();

private:
    void LogFailure(const std::exception& E) noexcept;

    std::shared_ptr<IqvTask> fTask;
};
