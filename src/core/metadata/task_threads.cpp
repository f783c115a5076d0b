#include "core/metadata/task_threads.h"

#include "core/metadata/task.h"
#include "platform/runtime/exceptions.h"

TqvTaskThread::TqvTaskThread(TqvTask* AOwner)
    : fOwner(AOwner) {}

TqvTaskThread::~TqvTaskThread() {
    if (!fThread.joinable())
        return;
    if (IsCurrentThread()) {
        // The task is freed by its own worker, which returns right after.
        fThread.detach();
        return;
    }
    WaitForEnd();
    fThread.join();
}

void TqvTaskThread::Start() {
    fThread = std::thread(&TqvTaskThread::ThreadMain, this);
}

void TqvTaskThread::WaitForEnd() {
    if (IsStarted())
        fEnded.WaitFor(qvInfinite);
}

void TqvTaskThread::ThreadMain(TqvTaskThread* AThread) {
    AThread->fThreadId.store(std::this_thread::get_id());
    AThread->Execute();
    if (AThread->fFreeOwnerOnEnd) {
        // This frees AThread too; nothing below may touch either.
        AThread->fOwner->Free(false);
        return;
    }
    // Forget the identity before ending: a later thread may be given the same one.
    AThread->fThreadId.store(std::thread::id());
    AThread->fEnded.Set();
}

// A failing thread-init handler leaves the thread unprepared: the run ends as faulted
// with that failure, without the work step and without the thread-cleanup event.
void TqvTaskThread::Execute() {
    TqvTask& task = *fOwner;
    std::exception_ptr failure;
    try {
        task.FireEvent(task.fOnInitThread);
    } catch (...) {
        failure = std::current_exception();
    }
    const bool prepared = !failure;
    if (prepared) {
        try {
            if (task.BeginWork())
                task.RunInternal();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    task.EndWork(failure);
    task.SignalFinished();
    task.NotifyFinished();
    if (!prepared)
        return;
    try {
        task.FireEvent(task.fOnCleanupThread);
    } catch (...) {
        task.LogFailure(QStringLiteral("TqvTaskThread.Execute"), std::current_exception());
    }
}

TqvCancelTaskThread::TqvCancelTaskThread(std::shared_ptr<IqvTask> ATask)
    : fTask(std::move(ATask)) {
    QV_ASSERT(fTask != nullptr);
    QV_ASSERT(fTask->GetCanCancel());
}

void TqvCancelTaskThread::Start(std::unique_ptr<TqvCancelTaskThread> AThread) {
    TqvCancelTaskThread* thread = AThread.get();
    std::thread([thread] {
        const std::unique_ptr<TqvCancelTaskThread> owned(thread);
        owned->Execute();
    }).detach();
    // The thread owns it now (only when the thread was made).
    (void)AThread.release();
}

void TqvCancelTaskThread::Execute() {
    try {
        fTask->Cancel();
    } catch (const std::exception& E) {
        LogFailure(E);
    } catch (...) {
        // Not a standard exception: nothing to write.
    }
}

void TqvCancelTaskThread::LogFailure(const std::exception& E) noexcept {
    try {
        TqvLogHelper log;
        log.SetLogger(fTask->GetLogger());
        log.SetContext(qvLogContext(this));
        log.Exception(QStringLiteral("TqvCancelTaskThread.Execute"), E);
    } catch (...) {
        // A failing logger must not end the process.
    }
}
