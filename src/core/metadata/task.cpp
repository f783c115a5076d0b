#include "core/metadata/task.h"

#include "core/metadata/task_threads.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/format.h"

QString qvLogContext(const TqvObject* AObject) {
    return qvFormat(QStringLiteral("%s(%p)."),
                    {AObject->ClassName(), static_cast<const void*>(AObject)});
}

void TqvTaskDeleter::operator()(TqvTask* ATask) const noexcept {
    TqvTask::Destroy(ATask);
}

TqvTask::TqvTask(TqvObject* ATag)
    : fTag(ATag)
    , fThread(std::make_unique<TqvTaskThread>(this)) {
    InitLogContext();
}

TqvTask::~TqvTask() {
    // Normally the worker has ended already (Free waited for it).
    fThread.reset();
}

// Also run by qvCreateTask once the object is complete, when its class name is final.
void TqvTask::InitLogContext() {
    fLog.SetContext(qvLogContext(this));
}

void TqvTask::Destroy(TqvTask* ATask) noexcept {
    if (ATask->fThread->IsCurrentThread()) {
        // The worker cannot wait for itself; it frees the task when it ends.
        ATask->fThread->FreeOwnerOnEnd();
        return;
    }
    ATask->Free(true);
}

void TqvTask::Free(bool AWaitForWorker) noexcept {
    try {
        BeforeDestruction();
    } catch (...) {
        LogFailure(QStringLiteral("TqvTask.Destroy"), std::current_exception());
    }
    // Wait before any destructor runs, so the worker never meets a half-destroyed task.
    if (AWaitForWorker)
        fThread->WaitForEnd();
    delete this;
}

std::exception_ptr TqvTask::GetException() const {
    const std::lock_guard<std::mutex> guard(fStateLock);
    return fException;
}

bool TqvTask::ChangeState(TqvTaskState AFrom, TqvTaskState ATo) {
    const std::lock_guard<std::mutex> guard(fStateLock);
    if (fState.load() != AFrom)
        return false;
    fState.store(ATo);
    return true;
}

void TqvTask::SetFaulted(std::exception_ptr AException) {
    const std::lock_guard<std::mutex> guard(fStateLock);
    const TqvTaskState state = fState.load();
    if (state != qvtCreated && state != qvtRunning)
        return;
    fState.store(qvtFaulted);
    fException = std::move(AException);
}

void TqvTask::Run() {
    // Keeps the task alive while its own handlers run here, whatever they release.
    const std::shared_ptr<TqvTask> self = weak_from_this().lock();
    try {
        QV_ASSERT_MSG(std::get_deleter<TqvTaskDeleter>(self) != nullptr,
                      "the task was not made by qvCreateTask");
        QV_ASSERT(GetState() == qvtCreated);
        DoStarting();
        Prepare();
        const bool wasCreated = ChangeState(qvtCreated, qvtRunning);
        QV_ASSERT(wasCreated);
        fThread->Start();
    } catch (...) {
        SetFaulted(std::current_exception());
        SignalFinished();
        FireOnThisThread(&TqvTask::DoFaulted);
        FireOnThisThread(&TqvTask::DoStopped);
    }
}

bool TqvTask::Cancel() {
    const std::shared_ptr<TqvTask> self = weak_from_this().lock();
    // A state change between the read and the change is met by reading again.
    for (;;) {
        switch (GetState()) {
        case qvtCanceled:
            return true;
        case qvtCreated:
            if (!ChangeState(qvtCreated, qvtCanceled))
                continue;
            // Nothing will run and set the finish signal, so release the waiters now.
            SignalFinished();
            return true;
        case qvtCanceling:
            fLog.Info(QStringLiteral("TqvTask wait."));
            fEvent.WaitFor(qvInfinite);
            return GetState() == qvtCanceled;
        case qvtRunning:
            if (!GetCanCancel())
                return false;
            if (!ChangeState(qvtRunning, qvtCanceling))
                continue;
            return RunCancelStep();
        default:
            return false;
        }
    }
}

bool TqvTask::RunCancelStep() {
    bool canceled = false;
    try {
        canceled = DoCancel();
    } catch (...) {
        EndCancelStep(false);
        throw;
    }
    EndCancelStep(canceled);
    return canceled;
}

// Only the cancel step leaves qvtCanceling, so this write never overrides the worker.
void TqvTask::EndCancelStep(bool ACanceled) {
    {
        const std::lock_guard<std::mutex> guard(fStateLock);
        fState.store(ACanceled ? qvtCanceled : qvtRunning);
    }
    fCancelStepEnded.notify_all();
}

void TqvTask::CancelAsync() {
    const std::shared_ptr<TqvTask> self = weak_from_this().lock();
    QV_ASSERT_MSG(self != nullptr, "the task was not made by qvCreateTask");
    TqvCancelTaskThread::Start(std::make_unique<TqvCancelTaskThread>(self));
}

bool TqvTask::Wait(std::uint32_t ATimeout) {
    const std::shared_ptr<TqvTask> self = weak_from_this().lock();
    return fEvent.WaitFor(ATimeout);
}

// The work runs only in qvtRunning; an unfinished cancel step decides first.
bool TqvTask::BeginWork() {
    std::unique_lock<std::mutex> lock(fStateLock);
    fCancelStepEnded.wait(lock, [this] { return fState.load() != qvtCanceling; });
    return fState.load() == qvtRunning;
}

// Settles the outcome of the work step: a cancelled task stays cancelled and drops a
// failure; a running one completes or faults.
void TqvTask::EndWork(std::exception_ptr AFailure) {
    std::unique_lock<std::mutex> lock(fStateLock);
    fCancelStepEnded.wait(lock, [this] { return fState.load() != qvtCanceling; });
    if (fState.load() != qvtRunning)
        return;
    fState.store(AFailure ? qvtFaulted : qvtCompleted);
    fException = std::move(AFailure);
}

void TqvTask::NotifyFinished() {
    try {
        switch (GetState()) {
        case qvtCompleted:
            SynchronizeStep(&TqvTask::DoCompleted);
            break;
        case qvtCanceled:
            SynchronizeStep(&TqvTask::DoCanceled);
            break;
        case qvtFaulted:
            SynchronizeStep(&TqvTask::DoFaulted);
            break;
        default:
            break;
        }
    } catch (...) {
        LogFailure(QStringLiteral("TqvTaskThread.Execute"), std::current_exception());
    }
    try {
        SynchronizeStep(&TqvTask::DoStopped);
    } catch (...) {
        LogFailure(QStringLiteral("TqvTaskThread.Execute"), std::current_exception());
    }
}

void TqvTask::SynchronizeStep(void (TqvTask::*AStep)()) {
    qvSynchronize([this, AStep, pin = std::shared_ptr<TqvTask>()]() mutable {
        // Held until the worker has been released: a handler that drops the last
        // reference then frees the task after the call instead of deadlocking in it.
        pin = weak_from_this().lock();
        (this->*AStep)();
    });
}

void TqvTask::FireOnThisThread(void (TqvTask::*AStep)()) {
    try {
        (this->*AStep)();
    } catch (...) {
        LogFailure(QStringLiteral("TqvTask.Run"), std::current_exception());
    }
}

void TqvTask::FireEvent(const TNotifyEvent& AEvent) {
    if (AEvent)
        AEvent(this);
}

void TqvTask::DoStarting() {
    FireEvent(fOnStarting);
}
void TqvTask::DoCompleted() {
    FireEvent(fOnCompleted);
}
void TqvTask::DoFaulted() {
    FireEvent(fOnFaulted);
}
void TqvTask::DoCanceled() {
    FireEvent(fOnCanceled);
}
void TqvTask::DoStopped() {
    FireEvent(fOnStopped);
}

void TqvTask::LogFailure(const QString& APlace, std::exception_ptr AFailure) noexcept {
    try {
        std::rethrow_exception(AFailure);
    } catch (const std::exception& E) {
        try {
            fLog.Exception(APlace, E);
        } catch (...) {
            // A failing logger must not end the thread that reports.
        }
    } catch (...) {
        // Not a standard exception: nothing to write.
    }
}
