/*
 * Runs asynchronous SQL tasks against a scripted server and checks their final state, the rows or
 * error they leave, the events they raise and the objects they free. A test scripts the server,
 * creates a task, sets its text and options, starts it and blocks in Wait, because options such as
 * the text are refused after the run. NewTask connects its tasks to one event recorder per test,
 * which may be written from worker and test threads and therefore locks. Leaks show as a
 * difference between the fakes' static Live counters and the values taken when the fixture was
 * built.
 */
#include "provider_test_fixture.h"

#include "core/metadata/async_sql.h"
#include "platform/data/database_error.h"

#include <thread>

namespace {

const QString kItems = QStringLiteral("select id from items");

// Records the events of a task with the thread each ran on.
class TTaskEvents : public TqvObject {
public:
    // The handlers keep a pointer to this recorder, so it must outlive the task: Canceled and
    // Stopped can still arrive while a running task is being released.
    void Attach(IqvAsyncSql& ATask) {
        ATask.SetOnCompleted({this, &TTaskEvents::Completed});
        ATask.SetOnFaulted({this, &TTaskEvents::Faulted});
        ATask.SetOnCanceled({this, &TTaskEvents::Canceled});
        ATask.SetOnStopped({this, &TTaskEvents::Stopped});
        ATask.SetOnCustomizeDataset({this, &TTaskEvents::Customize});
    }
    void InitThread(TqvObject*) { Add(QStringLiteral("InitThread")); }

    QStringList Names() const {
        const std::lock_guard<std::mutex> guard(fLock);
        return fNames;
    }
    // Finds the first event of that name and returns the thread stored at the same index. An event
    // that did not occur gives a default id, which equals no running thread, so the names are
    // compared before the threads.
    std::thread::id ThreadOf(const QString& AName) const {
        const std::lock_guard<std::mutex> guard(fLock);
        const qsizetype index = fNames.indexOf(AName);
        return index < 0 ? std::thread::id() : fThreads[size_t(index)];
    }
    // Null until a Customize event arrives. The task owns the dataset, so compare this address
    // while the task is alive.
    TqvDataset* Customized = nullptr;

private:
    void Completed(TqvObject*) { Add(QStringLiteral("Completed")); }
    void Faulted(TqvObject*) { Add(QStringLiteral("Faulted")); }
    void Canceled(TqvObject*) { Add(QStringLiteral("Canceled")); }
    void Stopped(TqvObject*) { Add(QStringLiteral("Stopped")); }
    void Customize(TqvObject*, TqvDataset* ADataset) {
        Customized = ADataset;
        Add(QStringLiteral("Customize"));
    }
    // Name and thread are appended under one lock, so both lists keep the same length and one
    // index describes one event.
    void Add(const QString& AName) {
        const std::lock_guard<std::mutex> guard(fLock);
        fNames << AName;
        fThreads.push_back(std::this_thread::get_id());
    }

    mutable std::mutex fLock;
    QStringList fNames;
    std::vector<std::thread::id> fThreads;
};

class AsyncSqlTest : public ProviderTest {
protected:
    // The server finds results by exact text and does not evaluate the where clause, so the second
    // text needs its own entry and returns all three rows whatever :low holds.
    AsyncSqlTest() {
        TFakeResult items;
        items.Defs = {FakeColumn(QStringLiteral("id"))};
        items.Rows = {{1}, {2}, {3}};
        Server().SetResult(kItems, items);
        Server().SetResult(QStringLiteral("select id from items where id > :low"), items);
    }

    // A task on a copy of the provider's connection, with the test's logger and events.
    std::shared_ptr<IqvAsyncSql> NewTask(QObject* AConnection = nullptr) {
        std::shared_ptr<IqvAsyncSql> task = AConnection
                                                ? Provider().CreateSqlAsync(AConnection, nullptr)
                                                : Provider().CreateSqlAsync(nullptr);
        task->SetLogger(fLogger);
        // Attached before the caller can start the task, so no event of the run is missed.
        fEvents.Attach(*task);
        return task;
    }

    // Reads from the current row and leaves the dataset at its end, so a second call straight
    // afterwards returns an empty list.
    static QList<int> Ids(TqvDataset* ADataset) {
        QList<int> ids;
        for (; !ADataset->Eof(); ADataset->Next())
            ids << ADataset->FieldValue(0).toInt();
        return ids;
    }

    // Rethrows the stored exception to learn its type. A query builder error gives its bare
    // message and other standard exceptions get the prefix "other: ", so comparing the text also
    // checks the kind of error. The task must have faulted, since rethrowing needs a non-null
    // exception pointer.
    static QString FailureMessage(const IqvTask& ATask) {
        try {
            std::rethrow_exception(ATask.GetException());
        } catch (const EqvQueryBuilderError& E) {
            return E.Message();
        } catch (const std::exception& E) {
            return QStringLiteral("other: ") + qvExceptionMessage(E);
        }
    }

    TTaskEvents fEvents;
    // Taken after the base fixture is built, so its own connection is part of the baseline and
    // only objects added by the test change the difference.
    const int fLiveConnections = TFakeConnection::Live;
    const int fLiveQueries = TFakeQuery::Live;
};

} // namespace

TEST_F(AsyncSqlTest, ATaskWorksOnAConnectionCopyThatItFrees) {
    Provider().SetOnSqlAsyncInitThread({&fEvents, &TTaskEvents::InitThread});
    auto task = NewTask();
    task->SetSql(kItems);
    task->Run();
    ASSERT_TRUE(task->Wait(qvInfinite));
    ASSERT_EQ(task->GetState(), qvtCompleted);
    EXPECT_NE(task->GetConnection(), nullptr);
    EXPECT_NE(task->GetConnection(), fConnection.get());
    EXPECT_FALSE(fConnection->Connected()) << "the provider's own connection is not used";
    EXPECT_EQ(TFakeConnection::Live, fLiveConnections + 1);
    EXPECT_EQ(Ids(task->GetDataset()), QList<int>({1, 2, 3}));
    EXPECT_EQ(fEvents.Customized, task->GetDataset());

    // The task is released before the log is checked, because the Destroy line is written only at
    // that point.
    task.reset();
    EXPECT_EQ(TFakeConnection::Live, fLiveConnections);
    EXPECT_EQ(TFakeQuery::Live, fLiveQueries);
    EXPECT_EQ(fEvents.Names(), QStringList({"Customize", "InitThread", "Completed", "Stopped"}));
    // Completed is delivered on the test's thread although the query ran on a worker, where
    // InitThread was raised.
    EXPECT_EQ(fEvents.ThreadOf("Completed"), std::this_thread::get_id());
    EXPECT_NE(fEvents.ThreadOf("InitThread"), std::this_thread::get_id());
    for (const char* line :
         {"Dataset created:", "Connection is closed. Opening...", "Connection opened",
          "Executing query...", "Success...", "Total 1 fields:", "Name = 'id'", "End fields dump.",
          "TqvAsyncSql.Destroy: started."})
        EXPECT_EQ(Logger().Matching(line).size(), 1) << line;
}

TEST_F(AsyncSqlTest, AGivenConnectionIsUsedAndNeverFreed) {
    auto task = NewTask(fConnection.get());
    task->SetSql(kItems);
    task->Run();
    ASSERT_TRUE(task->Wait(qvInfinite));
    EXPECT_EQ(task->GetState(), qvtCompleted);
    EXPECT_EQ(task->GetConnection(), fConnection.get());
    EXPECT_TRUE(fConnection->Connected());
    task.reset();
    // The baseline already counts the given connection, so an equal count means that it survived
    // and that no copy was left behind.
    EXPECT_EQ(TFakeConnection::Live, fLiveConnections);
    EXPECT_TRUE(fConnection->Connected());
}

TEST_F(AsyncSqlTest, ANewStatementTextRefreshesTheParameters) {
    auto task = NewTask();
    task->SetSql(QStringLiteral("select * from t where a = :a and b = :b"));
    ASSERT_EQ(task->GetParams().Count(), 2);
    EXPECT_EQ(task->GetParams().Items(1)->Name(), "b");
    TqvParams params;
    params.Add(QStringLiteral("a"), ftInteger, 5);
    task->SetParams(params);
    // A fresh parse would find two markers. The count of 1 shows that the parameter set by hand
    // was kept.
    task->SetSql(QStringLiteral("select * from t where a = :a and b = :b"));
    EXPECT_EQ(task->GetParams().Count(), 1) << "the same text keeps the parameters";
    task->SetSql(QStringLiteral("select :c"));
    ASSERT_EQ(task->GetParams().Count(), 1);
    EXPECT_EQ(task->GetParams().Items(0)->Name(), "c");
    // With parsing off, a new text still discards the old parameters but adds none, so :d leaves a
    // count of 0.
    task->GetDatasetCreationParams().SetParseParams(false);
    task->SetSql(QStringLiteral("select :d"));
    EXPECT_EQ(task->GetParams().Count(), 0);
    EXPECT_EQ(TFakeQuery::Live, fLiveQueries) << "the parsing datasets are freed";
}

TEST_F(AsyncSqlTest, ALostLinkIsReopenedOnceWhenAsked) {
    for (const bool retry : {true, false}) {
        // Armed in each pass, because the first open of the previous pass used the flag up.
        Server().DropLinkOnNextOpen();
        auto task = NewTask();
        task->SetRetryOnConnectionFailure(retry);
        task->SetSql(kItems);
        task->Run();
        ASSERT_TRUE(task->Wait(qvInfinite));
        if (retry) {
            EXPECT_EQ(task->GetState(), qvtCompleted);
            EXPECT_EQ(Ids(task->GetDataset()), QList<int>({1, 2, 3}));
        } else {
            EXPECT_EQ(task->GetState(), qvtFaulted);
            EXPECT_EQ(FailureMessage(*task), "Error executing query:\rCommunication link "
                                             "failure\rSQL:\rselect id from items");
        }
    }
    // Failed opens count too: two with retry (one lost, one successful) and one without make 3.
    EXPECT_EQ(Server().OpenCount(kItems), 3);
}

TEST_F(AsyncSqlTest, AStatementWithoutResultsRunsThroughExecSQL) {
    auto task = NewTask();
    task->SetReturnResults(false);
    task->SetSql(QStringLiteral("delete from items where id = :id"));
    TqvParams params;
    params.Add(QStringLiteral("id"), ftInteger, 2);
    task->SetParams(params);
    task->Run();
    ASSERT_TRUE(task->Wait(qvInfinite));
    EXPECT_EQ(task->GetState(), qvtCompleted);
    EXPECT_EQ(task->GetDataset(), nullptr);
    // This text has no scripted result. The server accepts that for statements without results and
    // records the text with its bound value.
    EXPECT_EQ(Server().Statements(), QStringList({"delete from items where id = :id [id=2]"}));

    Server().SetError(QStringLiteral("delete from locked"), QStringLiteral("database is locked"));
    auto failing = NewTask();
    failing->SetReturnResults(false);
    failing->SetSql(QStringLiteral("delete from locked"));
    failing->Run();
    ASSERT_TRUE(failing->Wait(qvInfinite));
    EXPECT_EQ(FailureMessage(*failing),
              "Error executing query:\rdatabase is locked\rSQL:\rdelete from locked");
}

TEST_F(AsyncSqlTest, ReleasingARunningTaskCancelsItByClosingItsConnection) {
    // The hold stops the worker inside the open, so the release below meets a running task without
    // any sleep.
    Server().SetHoldOpens(true);
    auto task = NewTask();
    task->SetSql(kItems);
    task->Run();
    ASSERT_TRUE(Server().WaitForHeldOpen());
    EXPECT_TRUE(task->GetCanCancel());
    // The provider cannot cancel here, so the task closes its own connection copy. The disconnect
    // wakes the held open, which then fails, and the task ends as canceled.
    task.reset();
    EXPECT_EQ(TFakeConnection::Live, fLiveConnections);
    EXPECT_EQ(TFakeQuery::Live, fLiveQueries);
    EXPECT_EQ(fEvents.Names(), QStringList({"Customize", "Canceled", "Stopped"}));
    EXPECT_EQ(Logger().Matching("TqvAsyncSql.Destroy: started.").size(), 1);
}

TEST_F(AsyncSqlTest, TheProvidersAsynchronousCancelStopsTheDataset) {
    // Closing a given connection is not an option for the task, so Cancel goes through the
    // provider, which flags the query and wakes its held open.
    Provider().CanCancel = true;
    fConnection->Open();
    Server().SetHoldOpens(true);
    auto task = NewTask(fConnection.get());
    task->SetSql(kItems);
    task->Run();
    ASSERT_TRUE(Server().WaitForHeldOpen());
    EXPECT_TRUE(task->Cancel());
    ASSERT_TRUE(task->Wait(qvInfinite));
    EXPECT_EQ(task->GetState(), qvtCanceled);
    EXPECT_TRUE(fConnection->Connected()) << "a given connection stays open";
}

TEST_F(AsyncSqlTest, ATaskOnAGivenConnectionWithoutProviderCancelCannotBeCancelled) {
    auto task = NewTask(fConnection.get());
    EXPECT_FALSE(task->GetCanCancel());
    EXPECT_THROW(task->CancelAsync(), EqvAssertionFailed);
    // GetCanCancel asks the provider at each call, so the switch changes the answer of an existing
    // task.
    Provider().CanCancel = true;
    EXPECT_TRUE(task->GetCanCancel());
    task->SetReturnResults(false);
    EXPECT_FALSE(task->GetCanCancel()) << "without a dataset the provider has nothing to cancel";
}

TEST_F(AsyncSqlTest, ConfigurationIsAcceptedOnlyBeforeTheRun) {
    auto task = NewTask();
    task->SetSql(kItems);
    task->Run();
    ASSERT_TRUE(task->Wait(qvInfinite));
    EXPECT_THROW(task->SetSql(QStringLiteral("select 2")), EqvAssertionFailed);
    EXPECT_THROW(task->SetReturnResults(false), EqvAssertionFailed);
    EXPECT_THROW(task->SetUnidirectional(true), EqvAssertionFailed);
    EXPECT_THROW(task->SetReadOnly(true), EqvAssertionFailed);
    EXPECT_THROW(task->SetParams(TqvParams()), EqvAssertionFailed);
    // The retry flag can still be changed after a run, unlike the five settings above. The
    // rejected text has also left the old one in place.
    task->SetRetryOnConnectionFailure(true);
    EXPECT_TRUE(task->GetRetryOnConnectionFailure());
    EXPECT_EQ(task->GetSql(), kItems);
}

TEST_F(AsyncSqlTest, ExecSQLDatasetURAsyncRunsAUnidirectionalReadOnlyQuery) {
    TqvParams params;
    params.Add(QStringLiteral("low"), ftInteger, 1);
    // The returned task is already started, so Wait follows without a call to Run.
    auto task = Provider().ExecSQLDatasetURAsync(
        QStringLiteral("select id from items where id > :low"), &params);
    ASSERT_TRUE(task->Wait(qvInfinite));
    ASSERT_EQ(task->GetState(), qvtCompleted);
    EXPECT_TRUE(task->GetUnidirectional());
    EXPECT_TRUE(task->GetReadOnly());
    EXPECT_TRUE(task->GetDataset()->UniDirectional());
    const TqvParams* bound = Provider().GetSQLDatasetParams(task->GetDataset());
    EXPECT_EQ(bound->ParamByName(QStringLiteral("low"))->Value().toInt(), 1);
    EXPECT_EQ(task->GetMetadataProvider(), &Provider());

    // Here the missing connection throws at the call itself, so no task is returned that could
    // fault later.
    Provider().SetConnection(nullptr);
    EXPECT_THROW(Provider().ExecSQLDatasetURAsync(kItems, nullptr), EqvException);
}

TEST_F(AsyncSqlTest, ATaskWithoutAnyConnectionFaultsWithTheMissingConnectionError) {
    auto task = NewTask();
    task->SetSql(kItems);
    // Removed after the task was created, so the lack shows only during the run and is stored in
    // the task. The "other: " prefix below shows that it is not wrapped as a query error.
    Provider().SetConnection(nullptr);
    task->Run();
    ASSERT_TRUE(task->Wait(qvInfinite));
    EXPECT_EQ(task->GetState(), qvtFaulted);
    EXPECT_EQ(FailureMessage(*task),
              "other: Connection object is not specified (property Connection is not assigned)");
}
