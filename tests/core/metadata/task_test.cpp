/*
 * Checks the life of a background task: the order of its steps, the thread each one runs on, its
 * final state, cancelling, and the release of its last reference. TTestTask supplies the work and
 * TRecorder notes each step with its thread and sender, so most tests compare a list of names with
 * an expected run. Events hold the work or the cancel step at a known point, which keeps the tests
 * independent of timing. End events are delivered on the main thread, so a test has to wait
 * through the task or its events while the worker finishes.
 */
#include "core/metadata/task.h"

#include "platform/runtime/exceptions.h"
#include "qt_print.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Synchronised calls go to the application's thread: the tests run on it. The program
// makes one application, whichever of its environments comes first.
class TApplicationEnvironment : public testing::Environment {
public:
    void SetUp() override {
        // Qt allows one application object per process. When another environment has made it, fApp
        // stays null and TearDown destroys nothing.
        if (QCoreApplication::instance() == nullptr)
            fApp = std::make_unique<QCoreApplication>(fArgc, fArgv);
    }
    void TearDown() override { fApp.reset(); }

private:
    // QCoreApplication keeps references to argc and argv, so these fields must outlive it.
    // Declared before fApp, they are destroyed after it.
    int fArgc = 1;
    char fName[16] = "metadata_tests";
    char* fArgv[2] = {fName, nullptr};
    std::unique_ptr<QCoreApplication> fApp;
};

// The initializer registers the environment before main starts. GoogleTest takes ownership of the
// object, so nothing here deletes it.
[[maybe_unused]] testing::Environment* const kApplication =
    testing::AddGlobalTestEnvironment(new TApplicationEnvironment);

struct TEntry {
    QString name;
    std::thread::id thread;
    // Used for comparing addresses only, as the task may already be freed when the entries are
    // checked.
    TqvObject* sender;
};

// Records what happened, on which thread; the step named fThrowIn raises
// EqvException("<name> failed") after being recorded.
class TRecorder : public TqvObject {
public:
    // The handlers hold a plain pointer to this recorder, so it must outlive each task it is
    // attached to.
    void Attach(IqvTask& ATask) {
        ATask.SetOnStarting({this, &TRecorder::Starting});
        ATask.SetOnCompleted({this, &TRecorder::Completed});
        ATask.SetOnFaulted({this, &TRecorder::Faulted});
        ATask.SetOnCanceled({this, &TRecorder::Canceled});
        ATask.SetOnStopped({this, &TRecorder::Stopped});
        ATask.SetOnInitThread({this, &TRecorder::InitThread});
        ATask.SetOnCleanupThread({this, &TRecorder::CleanupThread});
    }

    void Add(const QString& AName, TqvObject* ASender = nullptr) {
        {
            // The lock covers the insertion alone. Hooks may block, free the task or read the
            // entries, and holding this non-recursive mutex meanwhile could deadlock.
            const std::lock_guard<std::mutex> guard(fLock);
            fEntries.push_back({AName, std::this_thread::get_id(), ASender});
        }
        const auto hook = fHooks.find(AName);
        if (hook != fHooks.end())
            hook->second();
        // The step is already recorded and its hook has run when this raises, so a failing step
        // still appears in the list. An empty fThrowIn matches no step.
        if (AName == fThrowIn)
            throw EqvException(AName + QStringLiteral(" failed"));
    }

    // Returns a copy, so callers can walk the entries without the lock while the worker adds more.
    std::vector<TEntry> Entries() const {
        const std::lock_guard<std::mutex> guard(fLock);
        return fEntries;
    }
    QStringList Names() const {
        QStringList names;
        for (const TEntry& entry : Entries())
            names << entry.name;
        return names;
    }
    std::thread::id ThreadOf(const QString& AName) const {
        for (const TEntry& entry : Entries())
            if (entry.name == AName)
                return entry.thread;
        // A default id stands for no thread, so a step that never ran compares unequal to any
        // running thread.
        return {};
    }

    QString fThrowIn;
    // Extra actions run when a step is recorded (set before the run).
    std::map<QString, std::function<void()>> fHooks;

private:
    void Starting(TqvObject* S) { Add(QStringLiteral("Starting"), S); }
    void Completed(TqvObject* S) { Add(QStringLiteral("Completed"), S); }
    void Faulted(TqvObject* S) { Add(QStringLiteral("Faulted"), S); }
    void Canceled(TqvObject* S) { Add(QStringLiteral("Canceled"), S); }
    void Stopped(TqvObject* S) { Add(QStringLiteral("Stopped"), S); }
    void InitThread(TqvObject* S) { Add(QStringLiteral("InitThread"), S); }
    void CleanupThread(TqvObject* S) { Add(QStringLiteral("CleanupThread"), S); }

    mutable std::mutex fLock;
    std::vector<TEntry> fEntries;
};

// A task whose steps are recorded; its work can wait for a gate, and its cancel step is
// configurable. Everything is set before Run.
class TTestTask : public TqvTask {
public:
    TTestTask(TRecorder* ARecorder, TqvManualResetEvent* ADestroyed = nullptr)
        : TqvTask(ARecorder)
        , fRecorder(ARecorder)
        , fDestroyed(ADestroyed) {}
    // The thread id is stored before the event is set, so a test woken by the event reads the
    // finished value.
    ~TTestTask() override {
        if (fDestroyedOnOut)
            *fDestroyedOnOut = std::this_thread::get_id();
        if (fDestroyed)
            fDestroyed->Set();
    }

    bool GetCanCancel() const override { return fCanCancel; }

    bool fCanCancel = true;
    // The work records "Work", sets fWorkStarted, waits for fReleaseWork when asked to,
    // sets fWorkEnded and raises when fWorkRaises.
    bool fWorkWaits = false;
    // Tells the work to raise after fWorkEnded is set, so a cancel step waiting for the end is
    // released in either case.
    bool fWorkRaises = false;
    // Tests wait for this before cancelling, which guarantees that "Work" is recorded ahead of
    // "Cancel".
    TqvManualResetEvent fWorkStarted;
    TqvManualResetEvent fReleaseWork;
    TqvManualResetEvent fWorkEnded;
    TqvManualResetEvent fCancelEntered;
    TqvManualResetEvent fReleaseCancel;
    // The cancel step records "Cancel" and runs fCancelStep.
    std::function<bool()> fCancelStep;
    // Points outside the task, because the id is read after the task is gone.
    std::thread::id* fDestroyedOnOut = nullptr;

protected:
    void Prepare() override { fRecorder->Add(QStringLiteral("Prepare"), this); }
    void RunInternal() override {
        // If the recorder raises here, fWorkStarted and fWorkEnded are never set, so a test using
        // fThrowIn "Work" must not wait for them.
        fRecorder->Add(QStringLiteral("Work"), this);
        fWorkStarted.Set();
        if (fWorkWaits)
            fReleaseWork.WaitFor(qvInfinite);
        fWorkEnded.Set();
        if (fWorkRaises)
            throw EqvException(QStringLiteral("Work failed"));
    }
    bool DoCancel() override {
        fRecorder->Add(QStringLiteral("Cancel"), this);
        // There is no check for an empty function: a test whose cancel reaches this step must set
        // fCancelStep first.
        return fCancelStep();
    }

private:
    TRecorder* fRecorder;
    TqvManualResetEvent* fDestroyed;
};

// Collects the lines of all levels in one list, so tests see their order but not their level.
class TTestLogger : public IqvLogger {
public:
    void Debug(const QString& L) override { Add(L); }
    void Info(const QString& L) override { Add(L); }
    void Warn(const QString& L) override { Add(L); }
    void Error(const QString& L) override { Add(L); }
    void Fatal(const QString& L) override { Add(L); }

    QStringList Lines() const {
        const std::lock_guard<std::mutex> guard(fLock);
        return fLines;
    }
    std::function<void(const QString&)> fOnLine;

private:
    void Add(const QString& ALine) {
        {
            const std::lock_guard<std::mutex> guard(fLock);
            fLines << ALine;
        }
        // Called on the logging thread after the lock is released, so the callback may read Lines
        // or wake another thread.
        if (fOnLine)
            fOnLine(ALine);
    }
    mutable std::mutex fLock;
    QStringList fLines;
};

QString ExceptionMessage(std::exception_ptr AFailure) {
    // No exception gives an empty string, which is what the tables hold for runs without a
    // recorded failure.
    if (!AFailure)
        return {};
    try {
        // An exception_ptr can't be inspected directly; rethrowing it is the way to reach the
        // message.
        std::rethrow_exception(AFailure);
    } catch (const std::exception& E) {
        return qvExceptionMessage(E);
    }
}

// The test name of a table row: its name with underscores for blanks.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& AParam) {
    std::string name = AParam.param.name;
    // GoogleTest accepts only letters, digits and underscores here, so "work fails" has to become
    // "work_fails".
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

// CleanupThread follows the end events, so a finished Wait doesn't mean that this list is
// complete; the worker must have ended too.
const QStringList kSuccessfulRun = {"Starting",  "Prepare", "InitThread",   "Work",
                                    "Completed", "Stopped", "CleanupThread"};

// "Cancel" is in neither list, because it runs on the thread that asks for the cancel, or on a
// separate one for CancelAsync.
const QStringList kMainThreadSteps = {"Starting", "Prepare", "Completed",
                                      "Canceled", "Faulted", "Stopped"};
const QStringList kWorkerSteps = {"InitThread", "Work", "CleanupThread"};

class TaskTest : public testing::Test {
protected:
    // A fresh task; fDestroyed is set when it is freed.
    std::shared_ptr<TTestTask> MakeTask() {
        // Each task gets a new event, and the old one is destroyed here. A test making several
        // tasks must therefore release one before making the next. The recorder is not renewed, so
        // its entries add up.
        fDestroyed = std::make_unique<TqvManualResetEvent>();
        auto task = qvCreateTask<TTestTask>(&fRecorder, fDestroyed.get());
        task->fDestroyedOnOut = &fDestroyedOn;
        fRecorder.Attach(*task);
        fLogger = std::make_shared<TTestLogger>();
        task->SetLogger(fLogger);
        return task;
    }

    std::shared_ptr<TTestTask> StartSlowCancel(bool ACanceled);

    // Drops the test's reference and waits until the task is freed (on whatever
    // thread), serving its synchronised calls meanwhile.
    void Release(std::shared_ptr<TTestTask>& ATask) {
        ATask.reset();
        // Waiting for the destructor rather than the final state also covers the worker's last
        // steps, since the running worker keeps the task alive.
        ASSERT_TRUE(fDestroyed->WaitFor(qvInfinite));
    }

    // The main-thread steps ran here, the worker steps all on one other thread.
    void ExpectThreads() const {
        const std::thread::id main = std::this_thread::get_id();
        // When the run fails before a worker starts, this is the default id: the inequality holds
        // and no worker step is left to compare.
        const std::thread::id worker = fRecorder.ThreadOf(QStringLiteral("InitThread"));
        EXPECT_NE(worker, main);
        for (const TEntry& entry : fRecorder.Entries()) {
            if (kMainThreadSteps.contains(entry.name)) {
                EXPECT_EQ(entry.thread, main) << entry.name.toStdString();
            }
            if (kWorkerSteps.contains(entry.name)) {
                EXPECT_EQ(entry.thread, worker) << entry.name.toStdString();
            }
        }
    }

    TRecorder fRecorder;
    std::unique_ptr<TqvManualResetEvent> fDestroyed;
    std::thread::id fDestroyedOn;
    std::shared_ptr<TTestLogger> fLogger;
};

// --- A run from start to end ----------------------------------------------------

struct TRunCase {
    const char* name;
    const char* throwIn; // the step that fails, or ""
    // False when the failure comes in Starting or Prepare, which happen inside Run, so the
    // complete list is known as soon as Run returns.
    bool workerStarts;
    QStringList steps;
    TqvTaskState state;
    QString failure; // message of the recorded failure, or ""
};

// clang-format off
const TRunCase kRunCases[] = {
    {"success", "", true, kSuccessfulRun, qvtCompleted, ""},
    {"starting handler fails", "Starting", false,
     {"Starting", "Faulted", "Stopped"}, qvtFaulted, "Starting failed"},
    {"prepare fails", "Prepare", false,
     {"Starting", "Prepare", "Faulted", "Stopped"}, qvtFaulted, "Prepare failed"},
    {"thread init fails", "InitThread", true,
     {"Starting", "Prepare", "InitThread", "Faulted", "Stopped"}, qvtFaulted, "InitThread failed"},
    {"work fails", "Work", true,
     {"Starting", "Prepare", "InitThread", "Work", "Faulted", "Stopped", "CleanupThread"},
     qvtFaulted, "Work failed"},
    {"completion handler fails", "Completed", true, kSuccessfulRun, qvtCompleted, ""},
    {"cleanup handler fails", "CleanupThread", true, kSuccessfulRun, qvtCompleted, ""},
};
// clang-format on

void PrintTo(const TRunCase& ACase, std::ostream* AOut) {
    *AOut << ACase.name;
}

class TaskRunTest : public TaskTest, public testing::WithParamInterface<TRunCase> {};

TEST_P(TaskRunTest, FiresItsStepsInOrderOnTheirThreadsAndEndsInItsState) {
    const TRunCase& c = GetParam();
    fRecorder.fThrowIn = QString::fromUtf8(c.throwIn);
    auto task = MakeTask();
    // Kept as a bare address for the comparison at the end, when the task itself is gone.
    TqvObject* const sender = task.get();
    EXPECT_EQ(task->GetTag(), &fRecorder);

    task->Run();
    // With a worker, only the first step is certain at this point, as the others may still be
    // under way.
    if (!c.workerStarts) // everything happened inside Run, on this thread
        EXPECT_EQ(fRecorder.Names(), c.steps);
    else
        EXPECT_EQ(fRecorder.Names().first(), QStringLiteral("Starting"));

    ASSERT_TRUE(task->Wait(qvInfinite));
    EXPECT_EQ(task->GetState(), c.state);
    EXPECT_EQ(ExceptionMessage(task->GetException()), c.failure);
    Release(task); // waits for the worker, so its last steps are recorded

    // For "thread init fails" this means five names: Work is skipped and CleanupThread is not
    // called, yet Faulted and Stopped still fire.
    EXPECT_EQ(fRecorder.Names(), c.steps);
    ExpectThreads();
    for (const TEntry& entry : fRecorder.Entries())
        EXPECT_EQ(entry.sender, sender) << entry.name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, TaskRunTest, testing::ValuesIn(kRunCases), CaseName<TRunCase>);

TEST_F(TaskTest, AFailingHandlerIsLoggedAndTheRunGoesOn) {
    fRecorder.fThrowIn = QStringLiteral("Completed");
    auto task = MakeTask();
    // Taken while the task exists, because it is freed before the log is compared.
    const QString context = qvLogContext(task.get());
    task->Run();
    Release(task);
    EXPECT_TRUE(context.startsWith(QStringLiteral("TTestTask(")));
    // The exact list shows that the handler's failure is logged once and that nothing else in the
    // run writes a line.
    EXPECT_EQ(fLogger->Lines(),
              QStringList{context + "TqvTaskThread.Execute: Exception: EqvException; "
                                    "Message: Completed failed"});
}

TEST_F(TaskTest, WaitTellsWhetherTheRunHasFinished) {
    auto task = MakeTask();
    task->fWorkWaits = true;
    task->Run();
    ASSERT_TRUE(task->fWorkStarted.WaitFor(qvInfinite));
    // A timeout of 0 only polls. The work is held at its gate, so the answer can't change between
    // these two checks.
    EXPECT_FALSE(task->Wait(0));
    EXPECT_EQ(task->GetState(), qvtRunning);
    task->fReleaseWork.Set();
    EXPECT_TRUE(task->Wait(qvInfinite));
    // A finished run stays finished for later waits, which return at once.
    EXPECT_TRUE(task->Wait(0));
    Release(task);
}

TEST_F(TaskTest, RunOutsideCreatedFiresTheFaultPathHereAndKeepsTheState) {
    TqvManualResetEvent runEnded;
    // CleanupThread is the last step. Waiting for it, not for the final state, ensures that no
    // late entry lands after the count is taken.
    fRecorder.fHooks[QStringLiteral("CleanupThread")] = [&] { runEnded.Set(); };
    auto task = MakeTask();
    task->Run();
    ASSERT_TRUE(runEnded.WaitFor(qvInfinite));
    ASSERT_EQ(task->GetState(), qvtCompleted);
    const int before = int(fRecorder.Entries().size());

    task->Run();
    // The first run left 7 entries, so mid(7) holds just what the second Run added. No Starting
    // appears, as the state is checked before any step.
    EXPECT_EQ(fRecorder.Names().mid(before), (QStringList{"Faulted", "Stopped"}));
    EXPECT_EQ(task->GetState(), qvtCompleted);
    EXPECT_FALSE(task->GetException());
    Release(task);
}

TEST_F(TaskTest, ATaskNotMadeByTheFactoryRefusesToRun) {
    // Made with make_shared on purpose, bypassing qvCreateTask. No destruction event is passed, so
    // the pointer in the task stays null.
    auto task = std::make_shared<TTestTask>(&fRecorder);
    fRecorder.Attach(*task);
    task->Run();
    EXPECT_EQ(task->GetState(), qvtFaulted);
    // Run doesn't throw the assertion to its caller but stores it in the task. Unlike a second
    // Run, this one does change the state to faulted.
    EXPECT_THROW(std::rethrow_exception(task->GetException()), EqvAssertionFailed);
    EXPECT_EQ(fRecorder.Names(), (QStringList{"Faulted", "Stopped"}));
}

// A descendant's own interface extends IqvTask; one task object serves both.
class IqvExtendedTask : public virtual IqvTask {
public:
    virtual int GetAnswer() const = 0;
};

// The virtual base leaves a single IqvTask in the object, so Run called through the extended
// interface reaches the implementation in TqvTask.
class TExtendedTask : public TqvTask, public IqvExtendedTask {
public:
    using TqvTask::TqvTask;
    int GetAnswer() const override { return fAnswer; }

protected:
    void RunInternal() override { fAnswer = 42; }

private:
    // Written on the worker and read by the test only after Wait has returned.
    int fAnswer = 0;
};

TEST_F(TaskTest, AnExtendedInterfaceRunsTheTaskItNames) {
    const std::shared_ptr<IqvExtendedTask> task = qvCreateTask<TExtendedTask>(nullptr);
    task->Run();
    ASSERT_TRUE(task->Wait(qvInfinite));
    EXPECT_EQ(task->GetState(), qvtCompleted);
    EXPECT_EQ(task->GetAnswer(), 42);
}

// --- Cancelling -------------------------------------------------------------------

TEST_F(TaskTest, CancelBeforeTheRunCancelsQuietlyAndReleasesWaiters) {
    auto task = MakeTask();
    // No cancel step is set and none is recorded: before a run, Cancel only changes the state and
    // never calls DoCancel.
    EXPECT_TRUE(task->Cancel());
    EXPECT_EQ(task->GetState(), qvtCanceled);
    EXPECT_TRUE(fRecorder.Names().isEmpty());
    EXPECT_TRUE(task->Wait(0)); // nothing will run: a waiter must not hang
    EXPECT_TRUE(task->Cancel());

    task->Run(); // no worker starts; the fault path fires here
    EXPECT_EQ(fRecorder.Names(), (QStringList{"Faulted", "Stopped"}));
    EXPECT_EQ(task->GetState(), qvtCanceled);
    // The refused Run reports through its events only; it stores no exception and leaves the
    // canceled state alone.
    EXPECT_FALSE(task->GetException());
    Release(task);
}

TEST_F(TaskTest, CancelAfterTheRunChangesNothing) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails);
        // Reset on each pass, since the recorder is shared by both. The failing pass is the
        // second.
        fRecorder.fThrowIn = fails ? QStringLiteral("Work") : QString();
        auto task = MakeTask();
        task->Run();
        ASSERT_TRUE(task->Wait(qvInfinite));
        const TqvTaskState state = task->GetState();
        EXPECT_EQ(state, fails ? qvtFaulted : qvtCompleted);
        // The answer is false because the run ended in another state, and the recorded failure is
        // left in place.
        EXPECT_FALSE(task->Cancel());
        EXPECT_EQ(task->GetState(), state);
        EXPECT_EQ(ExceptionMessage(task->GetException()), fails ? "Work failed" : "");
        Release(task);
        EXPECT_FALSE(fRecorder.Names().contains(QStringLiteral("Cancel")));
    }
}

// Cancel during the work. The cancel step either returns at once, or first waits until
// the work has ended, so that the work ends while the cancel step is in progress.
struct TCancelCase {
    const char* name;
    bool canceled;     // DoCancel's answer
    bool waitsForWork; // DoCancel returns only after the work step ended
    bool workRaises;
    // Name of the one end event expected between "Cancel" and "Stopped".
    QString outcome;
    TqvTaskState state;
    QString failure;
};

// The cancel step's answer decides the result. With true the run ends as canceled and an exception
// from the work is dropped; with false the work's own ending counts, so the last row keeps "Work
// failed".
const TCancelCase kCancelCases[] = {
    {"canceled", true, false, false, "Canceled", qvtCanceled, ""},
    {"work raises after the cancel", true, false, true, "Canceled", qvtCanceled, ""},
    {"work raises during the cancel", true, true, true, "Canceled", qvtCanceled, ""},
    {"work returns during the cancel", true, true, false, "Canceled", qvtCanceled, ""},
    {"refused while the work returns", false, true, false, "Completed", qvtCompleted, ""},
    {"refused while the work raises", false, true, true, "Faulted", qvtFaulted, "Work failed"},
};

void PrintTo(const TCancelCase& ACase, std::ostream* AOut) {
    *AOut << ACase.name;
}

class TaskCancelTest : public TaskTest, public testing::WithParamInterface<TCancelCase> {};

TEST_P(TaskCancelTest, EveryRunEndsInOneFinalStateWithItsEvent) {
    const TCancelCase& c = GetParam();
    auto task = MakeTask();
    task->fWorkWaits = true;
    task->fWorkRaises = c.workRaises;
    // The lambda is stored in the task itself. Capturing the shared pointer would make the task
    // own itself, and it would never be freed.
    TTestTask* raw = task.get();
    task->fCancelStep = [raw, c] {
        // Must come before the wait below: the work stands at this gate and couldn't end
        // otherwise.
        raw->fReleaseWork.Set();
        if (c.waitsForWork)
            raw->fWorkEnded.WaitFor(qvInfinite);
        return c.canceled;
    };
    task->Run();
    ASSERT_TRUE(task->fWorkStarted.WaitFor(qvInfinite));

    EXPECT_EQ(task->Cancel(), c.canceled);
    ASSERT_TRUE(task->Wait(qvInfinite));
    EXPECT_EQ(task->GetState(), c.state);
    EXPECT_EQ(ExceptionMessage(task->GetException()), c.failure);
    Release(task);

    // "Cancel" precedes the outcome in every row, even where the work ends first, because the end
    // event waits for the cancel step's answer.
    EXPECT_EQ(fRecorder.Names(), (QStringList{"Starting", "Prepare", "InitThread", "Work", "Cancel",
                                              c.outcome, "Stopped", "CleanupThread"}));
    ExpectThreads();
    EXPECT_EQ(fRecorder.ThreadOf(QStringLiteral("Cancel")), std::this_thread::get_id());
}

INSTANTIATE_TEST_SUITE_P(Cases, TaskCancelTest, testing::ValuesIn(kCancelCases),
                         CaseName<TCancelCase>);

TEST_F(TaskTest, AFailingCancelStepReachesTheCallerAndTheRunGoesOn) {
    auto task = MakeTask();
    task->fWorkWaits = true;
    // The return type is spelled out because a body that only throws would be deduced as void,
    // which doesn't fit a function returning bool.
    task->fCancelStep = []() -> bool { throw EqvException(QStringLiteral("cancel failed")); };
    task->Run();
    ASSERT_TRUE(task->fWorkStarted.WaitFor(qvInfinite));
    EXPECT_THROW(task->Cancel(), EqvException);
    // The failed cancel leaves the task running as if it had not been asked, so the work can still
    // complete normally.
    EXPECT_EQ(task->GetState(), qvtRunning);
    // The cancel step raised without opening the gate, so the test has to do it or the wait would
    // hang.
    task->fReleaseWork.Set();
    ASSERT_TRUE(task->Wait(qvInfinite));
    EXPECT_EQ(task->GetState(), qvtCompleted);
    Release(task);
}

TEST_F(TaskTest, ATaskThatCannotCancelRefusesBothCancelsAndRunsOn) {
    auto task = MakeTask();
    task->fCanCancel = false;
    task->fWorkWaits = true;
    task->Run();
    ASSERT_TRUE(task->fWorkStarted.WaitFor(qvInfinite));
    EXPECT_FALSE(task->Cancel());
    // The two calls refuse differently: Cancel answers false, while CancelAsync has no answer to
    // give and fails an assertion.
    EXPECT_THROW(task->CancelAsync(), EqvAssertionFailed);
    EXPECT_EQ(task->GetState(), qvtRunning);
    task->fReleaseWork.Set();
    ASSERT_TRUE(task->Wait(qvInfinite));
    EXPECT_EQ(task->GetState(), qvtCompleted);
    Release(task);
    EXPECT_FALSE(fRecorder.Names().contains(QStringLiteral("Cancel")));
}

// A running task whose cancel, started through CancelAsync, is in progress: its cancel
// step waits for fReleaseCancel, then lets the work end and answers ACanceled.
std::shared_ptr<TTestTask> TaskTest::StartSlowCancel(bool ACanceled) {
    auto task = MakeTask();
    task->fWorkWaits = true;
    TTestTask* const raw = task.get();
    task->fCancelStep = [raw, ACanceled] {
        raw->fCancelEntered.Set();
        raw->fReleaseCancel.WaitFor(qvInfinite);
        raw->fReleaseWork.Set();
        return ACanceled;
    };
    task->Run();
    task->fWorkStarted.WaitFor(qvInfinite);
    task->CancelAsync();
    // On return the cancel step is certainly entered and blocked, so callers can rely on both the
    // work and the cancel being in progress.
    task->fCancelEntered.WaitFor(qvInfinite);
    return task;
}

TEST_F(TaskTest, CancelAsyncCancelsOnItsOwnThreadWhichKeepsTheTaskAlive) {
    auto task = StartSlowCancel(true);
    TTestTask* const raw = task.get();
    task.reset(); // the cancel thread still holds a reference
    // Can't be a matter of timing: the cancel step is still blocked at fReleaseCancel, which only
    // the next line opens.
    EXPECT_FALSE(fDestroyed->IsSet());
    raw->fReleaseCancel.Set();
    // Waiting here also lets Canceled and Stopped run on this thread, which the check of threads
    // below relies on.
    ASSERT_TRUE(fDestroyed->WaitFor(qvInfinite));

    EXPECT_EQ(fRecorder.Names(), (QStringList{"Starting", "Prepare", "InitThread", "Work", "Cancel",
                                              "Canceled", "Stopped", "CleanupThread"}));
    ExpectThreads();
    const std::thread::id cancelThread = fRecorder.ThreadOf(QStringLiteral("Cancel"));
    EXPECT_NE(cancelThread, std::this_thread::get_id());
    // Together with the check above, this makes the cancel thread a third one, neither the main
    // thread nor the worker.
    EXPECT_NE(cancelThread, fRecorder.ThreadOf(QStringLiteral("Work")));
}

TEST_F(TaskTest, ASecondCancelWaitsForTheRunAndAnswersWhetherItWasCanceled) {
    for (const bool canceled : {true, false}) {
        SCOPED_TRACE(canceled);
        auto task = StartSlowCancel(canceled);
        // The first cancel may end only once the second one waits.
        const QString waitLine = qvLogContext(task.get()) + "TqvTask wait.";
        TTestTask* const raw = task.get();
        // The line is logged by the second Cancel just before it waits. Using it as the signal
        // orders the two cancels without any sleep.
        fLogger->fOnLine = [raw, waitLine](const QString& ALine) {
            if (ALine == waitLine)
                raw->fReleaseCancel.Set();
        };

        // The second caller gets the result of the first cancel: true if the run was canceled,
        // false if the work completed.
        EXPECT_EQ(task->Cancel(), canceled);
        EXPECT_TRUE(task->Wait(0));
        EXPECT_EQ(task->GetState(), canceled ? qvtCanceled : qvtCompleted);
        EXPECT_EQ(fLogger->Lines(), QStringList{waitLine});
        Release(task);
    }
}

// --- Releasing the last reference -------------------------------------------------

TEST_F(TaskTest, ATaskThatNeverRanIsFreedAtOnce) {
    for (const bool cancelFirst : {false, true}) {
        SCOPED_TRACE(cancelFirst);
        auto task = MakeTask();
        if (cancelFirst)
            task->Cancel();
        task.reset();
        // Checked without waiting: with no run behind it, the task is destroyed inside reset
        // itself, whether or not it was canceled first.
        EXPECT_TRUE(fDestroyed->IsSet());
    }
    EXPECT_TRUE(fRecorder.Names().isEmpty());
}

TEST_F(TaskTest, ReleasingTheLastReferenceDuringARunWaitsForTheRunToEnd) {
    auto task = MakeTask();
    // A weak pointer lets the worker see when the last reference goes without holding one itself.
    const std::weak_ptr<TTestTask> watch = task;
    fRecorder.fHooks[QStringLiteral("Work")] = [&] {
        while (!watch.expired()) // the work ends only once the last reference went
            std::this_thread::yield();
    };
    task->Run();
    // Blocks until the run is over. The weak pointer expires as the release begins, which lets the
    // work end, and the main-thread steps are still served meanwhile, so all seven are recorded.
    task.reset();
    EXPECT_TRUE(fDestroyed->IsSet());
    EXPECT_EQ(fRecorder.Names(), kSuccessfulRun);
}

TEST_F(TaskTest, AHandlerMayReleaseTheLastReferenceOnTheMainThread) {
    auto task = MakeTask();
    // The handler drops the only reference held by the test in the middle of the run, yet Stopped
    // and CleanupThread must still follow.
    fRecorder.fHooks[QStringLiteral("Completed")] = [&] { task.reset(); };
    task->Run();
    ASSERT_TRUE(fDestroyed->WaitFor(qvInfinite));
    // The task is destroyed on the main thread here, although the worker was the last to run a
    // step.
    EXPECT_EQ(fDestroyedOn, std::this_thread::get_id());
    EXPECT_EQ(fRecorder.Names(), kSuccessfulRun);
}

TEST_F(TaskTest, AHandlerMayReleaseTheLastReferenceOnTheWorker) {
    auto task = MakeTask();
    TqvManualResetEvent runReturned;
    fRecorder.fHooks[QStringLiteral("InitThread")] = [&] {
        // Holds the worker until Run has returned, so the task isn't released while the main
        // thread is still inside one of its methods.
        runReturned.WaitFor(qvInfinite);
        task.reset();
    };
    // Run goes through a plain pointer because the worker resets the shared pointer itself; after
    // runReturned is set, the main thread touches neither.
    TTestTask* raw = task.get();
    raw->Run();
    runReturned.Set();
    ASSERT_TRUE(fDestroyed->WaitFor(qvInfinite));
    // Now the worker frees the task, and only after its remaining steps, as the complete list
    // below shows.
    EXPECT_EQ(fDestroyedOn, fRecorder.ThreadOf(QStringLiteral("InitThread")));
    EXPECT_EQ(fRecorder.Names(), kSuccessfulRun);
}

} // namespace
