#pragma once

#include "core/foundation/log_helper.h"
#include "core/metadata/thread_sync.h"
#include "platform/runtime/method.h"
#include "platform/runtime/object.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>

class TqvTask;
class TqvTaskThread;

enum TqvTaskState {
    qvtCreated,   // made, not yet run
    qvtRunning,   // the worker was started; the work step runs or is about to
    qvtCompleted, // the work step ended without failure
    qvtCanceling, // a cancel step is in progress
    qvtCanceled,  // cancelled, before the run or during it
    qvtFaulted    // a failure was recorded and is kept
};

// A job that runs one piece of work on a worker thread of its own. It is used through
// this interface and lives as long as references (std::shared_ptr) to it exist.
// Handlers and the logger are meant to be set before Run. An interface that extends
// this one derives from it virtually, so that a task class implements both at once.
class IqvTask {
public:
    virtual ~IqvTask() = default;

    virtual TqvTaskState GetState() const = 0;
    virtual bool GetCanCancel() const = 0;
    // The recorded failure, or null.
    virtual std::exception_ptr GetException() const = 0;
    virtual TqvObject* GetTag() const = 0;

    virtual TNotifyEvent GetOnStarting() const = 0;
    virtual void SetOnStarting(const TNotifyEvent& Value) = 0;
    virtual TNotifyEvent GetOnCompleted() const = 0;
    virtual void SetOnCompleted(const TNotifyEvent& Value) = 0;
    virtual TNotifyEvent GetOnFaulted() const = 0;
    virtual void SetOnFaulted(const TNotifyEvent& Value) = 0;
    virtual TNotifyEvent GetOnCanceled() const = 0;
    virtual void SetOnCanceled(const TNotifyEvent& Value) = 0;
    virtual TNotifyEvent GetOnStopped() const = 0;
    virtual void SetOnStopped(const TNotifyEvent& Value) = 0;
    virtual TNotifyEvent GetOnInitThread() const = 0;
    virtual void SetOnInitThread(const TNotifyEvent& Value) = 0;
    virtual TNotifyEvent GetOnCleanupThread() const = 0;
    virtual void SetOnCleanupThread(const TNotifyEvent& Value) = 0;

    virtual std::shared_ptr<IqvLogger> GetLogger() const = 0;
    virtual void SetLogger(std::shared_ptr<IqvLogger> Value) = 0;

    virtual void Run() = 0;
    virtual bool Cancel() = 0;
    virtual void CancelAsync() = 0;
    virtual bool Wait(std::uint32_t ATimeout) = 0;
};

// Releases a task when its last reference goes (see TqvTask, "Lifetime").
struct TqvTaskDeleter {
    void operator()(TqvTask* ATask) const noexcept;
};

// Base class of all tasks. A descendant supplies the preparation (Prepare, on the thread
// that calls Run), the work (RunInternal, on the worker) and the cancel step
// (GetCanCancel, DoCancel); the base owns the state machine, the worker thread, the
// finish signal, the recorded failure and the events.
//
// Events: OnStarting fires on the thread that calls Run; OnCompleted, OnCanceled,
// OnFaulted and OnStopped on the main thread through synchronised calls (when Run
// itself fails, OnFaulted and OnStopped fire on the thread that called Run);
// OnInitThread and OnCleanupThread on the worker. The finish signal is set before the
// completion, cancel, fault and stop events are raised.
//
// Every run ends in a final state and raises exactly one of OnCompleted, OnCanceled and
// OnFaulted, then OnStopped: when the work ends while a cancel step is in progress, the
// worker waits for that step's answer (canceled, or the work's own outcome). DoCancel
// must therefore only ask the work to stop and never wait for the run to end.
//
// Lifetime: tasks are made by qvCreateTask. The worker holds a plain pointer to its
// task. Releasing the last reference while the task runs waits until the worker has
// ended (on the main thread, serving the worker's synchronised calls meanwhile); a task
// that never started is freed at once. A handler that releases the last reference
// during a synchronised call, or on the worker, never deadlocks: the task is then freed
// once the worker no longer needs it.
class TqvTask : public TqvObject,
                public virtual IqvTask,
                public std::enable_shared_from_this<TqvTask> {
public:
    explicit TqvTask(TqvObject* ATag);
    ~TqvTask() override;

    TqvTask(const TqvTask&) = delete;
    TqvTask& operator=(const TqvTask&) = delete;

    TqvTaskState GetState() const override { return fState.load(); }
    bool GetCanCancel() const override { return false; }
    std::exception_ptr GetException() const override;
    TqvObject* GetTag() const override { return fTag; }

    TNotifyEvent GetOnStarting() const override { return fOnStarting; }
    void SetOnStarting(const TNotifyEvent& Value) override { fOnStarting = Value; }
    TNotifyEvent GetOnCompleted() const override { return fOnCompleted; }
    void SetOnCompleted(const TNotifyEvent& Value) override { fOnCompleted = Value; }
    TNotifyEvent GetOnFaulted() const override { return fOnFaulted; }
    void SetOnFaulted(const TNotifyEvent& Value) override { fOnFaulted = Value; }
    TNotifyEvent GetOnCanceled() const override { return fOnCanceled; }
    void SetOnCanceled(const TNotifyEvent& Value) override { fOnCanceled = Value; }
    TNotifyEvent GetOnStopped() const override { return fOnStopped; }
    void SetOnStopped(const TNotifyEvent& Value) override { fOnStopped = Value; }
    TNotifyEvent GetOnInitThread() const override { return fOnInitThread; }
    void SetOnInitThread(const TNotifyEvent& Value) override { fOnInitThread = Value; }
    TNotifyEvent GetOnCleanupThread() const override { return fOnCleanupThread; }
    void SetOnCleanupThread(const TNotifyEvent& Value) override { fOnCleanupThread = Value; }

    std::shared_ptr<IqvLogger> GetLogger() const override { return fLog.Logger(); }
    void SetLogger(std::shared_ptr<IqvLogger> Value) override { fLog.SetLogger(std::move(Value)); }
    TqvLogHelper& Log() { return fLog; }

    // Starts the task; never raises (a failure faults the task).
    void Run() override;
    // Cancels synchronously; True when the task is (now) cancelled. A task not yet run
    // is cancelled without any event and its waiters are released. While another cancel
    // is in progress, waits for the run to finish. A failure of DoCancel reaches the
    // caller and leaves the task running.
    bool Cancel() override;
    // Cancels on a thread of its own and returns at once; raises EqvAssertionFailed when
    // the task cannot be cancelled.
    void CancelAsync() override;
    // True when the task finished within ATimeout milliseconds (qvInfinite: no limit).
    bool Wait(std::uint32_t ATimeout) override;

protected:
    // The descendant's cancel step; True when the work was cancelled. False here.
    virtual bool DoCancel() { return false; }
    // The descendant's preparation, run by Run on the calling thread. Empty here.
    virtual void Prepare() {}
    // The work step, run on the worker thread. Empty here.
    virtual void RunInternal() {}
    // Each raises the event of the same name with the task as sender.
    virtual void DoStarting();
    virtual void DoCompleted();
    virtual void DoFaulted();
    virtual void DoCanceled();
    virtual void DoStopped();
    // Runs when the last reference is released, while the object is still whole and
    // before the base waits for the worker: a descendant cancels a running job here.
    // Empty here.
    virtual void BeforeDestruction() {}

    // Records the failure and faults the task, but only in qvtCreated and qvtRunning.
    void SetFaulted(std::exception_ptr AException);
    void SignalFinished() { fEvent.Set(); }

private:
    friend struct TqvTaskDeleter;
    friend class TqvTaskThread;
    template <typename T, typename... Args>
    friend std::shared_ptr<T> qvCreateTask(Args&&... args);

    void InitLogContext();
    // The last reference went: frees the task, or on the worker itself lets the worker
    // free it when it ends.
    static void Destroy(TqvTask* ATask) noexcept;
    // Runs BeforeDestruction, waits for the worker to end when AWaitForWorker, deletes.
    void Free(bool AWaitForWorker) noexcept;

    // Changes the state from AFrom to ATo; False when the state was not AFrom.
    bool ChangeState(TqvTaskState AFrom, TqvTaskState ATo);
    bool RunCancelStep();
    void EndCancelStep(bool ACanceled);
    // The worker's steps (see TqvTaskThread::Execute).
    bool BeginWork();
    void EndWork(std::exception_ptr AFailure);
    void NotifyFinished();

    void FireEvent(const TNotifyEvent& AEvent);
    void FireOnThisThread(void (TqvTask::*AStep)());
    void SynchronizeStep(void (TqvTask::*AStep)());
    // Writes a caught failure to the log; never raises.
    void LogFailure(const QString& APlace, std::exception_ptr AFailure) noexcept;

    TqvObject* fTag;
    TqvManualResetEvent fEvent;
    std::atomic<TqvTaskState> fState{qvtCreated};
    // Every state change and fException are written under this lock; the worker waits
    // on fCancelStepEnded for an unfinished cancel step.
    mutable std::mutex fStateLock;
    std::condition_variable fCancelStepEnded;
    std::exception_ptr fException;
    TNotifyEvent fOnStarting;
    TNotifyEvent fOnCompleted;
    TNotifyEvent fOnFaulted;
    TNotifyEvent fOnCanceled;
    TNotifyEvent fOnStopped;
    TNotifyEvent fOnInitThread;
    TNotifyEvent fOnCleanupThread;
    TqvLogHelper fLog;
    // Declared last: destroyed first, while everything its thread uses still exists.
    std::unique_ptr<TqvTaskThread> fThread;
};

// The log context of an object: its class name and address, "TqvTask(0x...).".
QString qvLogContext(const TqvObject* AObject);

// Makes a task of class T (a TqvTask) with the arguments of its constructor. Tasks made
// any other way refuse to run.
template <typename T, typename... Args>
std::shared_ptr<T> qvCreateTask(Args&&... args) {
    static_assert(std::is_base_of_v<TqvTask, T>, "qvCreateTask makes tasks only");
    std::shared_ptr<T> task(new T(std::forward<Args>(args)...), TqvTaskDeleter());
    task->InitLogContext();
    return task;
}
