#pragma once

#include "core/metadata/thread_sync.h"

#include <QPointer>

#include <atomic>
#include <exception>
#include <memory>
#include <thread>

class QObject;
class TqvBaseMetadataProvider;
class TqvBaseSQLContext;
class TqvBaseSyntaxProvider;
class TqvMetadataContainer;
class TqvMetadataFilter;
class TSQLQualifiedName;

// The receiver of a loading thread's reports; every report runs on the main thread while
// the worker waits for it.
class IqvMetadataLoadingReports {
public:
    virtual void LoadingStarted() = 0;
    virtual void LoadingStopped() = 0;
    // The thread's container holds what was loaded: all of it, or (AAborted) what was
    // read until an abort; the receiver merges it.
    virtual void LoadingComplete(TqvMetadataContainer* ALoaded, const TSQLQualifiedName* ADatabase,
                                 const TqvMetadataFilter* AFilter, bool AAborted) = 0;
    // Loading ended with AError; nothing was merged.
    virtual void LoadingFailed(std::exception_ptr AError) = 0;

protected:
    ~IqvMetadataLoadingReports() = default;
};

// Loads a schema on a worker thread. Everything the worker touches is its own: clones of
// the builder's syntax and metadata providers, a disconnected copy of the provider's
// connection, a private SQL context and container, and copies of the filter and of the
// database name, so that nothing the caller holds (or frees) is read from the worker.
// The reports run on the main thread through the synchronised calls of thread_sync.h;
// Wait serves those calls while it waits, so a main thread that cancels never deadlocks
// with a worker waiting for a report.
class TqvMetadataLoadingThread {
public:
    // On the main thread: makes the clones and the connection copy (which the builder's
    // metadata provider prepares and, when it still exists, frees again).
    TqvMetadataLoadingThread(TqvBaseSyntaxProvider* ASyntaxProvider,
                             TqvBaseMetadataProvider* AMetadataProvider,
                             const TqvMetadataFilter* AFilter, const TSQLQualifiedName* ADatabase,
                             IqvMetadataLoadingReports* AReports);
    // Aborts and waits for the worker, then frees the private objects.
    ~TqvMetadataLoadingThread();

    TqvMetadataLoadingThread(const TqvMetadataLoadingThread&) = delete;
    TqvMetadataLoadingThread& operator=(const TqvMetadataLoadingThread&) = delete;

    void Start();
    // Asks the loaders to stop at their next row; they return normally, so the reports
    // still come and what was read is merged. Callable from any thread.
    void Abort();
    // Waits for the worker to end; on the main thread the reports run meanwhile.
    void Wait();
    bool IsFinished() const { return fEnded.IsSet(); }

private:
    void Execute();
    void Load();
    void Report(void (TqvMetadataLoadingThread::*AStep)());
    void ReportStarted();
    void ReportStopped();
    void ReportComplete();
    void ReportFailed();

    IqvMetadataLoadingReports* fReports;
    // The provider that made the connection copy; it frees the copy when it still exists.
    QPointer<TqvBaseMetadataProvider> fConnectionMaker;
    std::unique_ptr<QObject> fConnection;
    std::unique_ptr<TqvBaseSyntaxProvider> fSyntaxProvider;
    std::unique_ptr<TqvBaseMetadataProvider> fMetadataProvider;
    std::unique_ptr<TqvBaseSQLContext> fSQLContext;
    std::unique_ptr<TqvMetadataContainer> fMetadataContainer;
    std::unique_ptr<TqvMetadataFilter> fFilter;
    std::unique_ptr<TSQLQualifiedName> fDatabase;
    std::exception_ptr fError;
    std::atomic<bool> fAbortRequested = false;
    std::thread fThread;
    TqvManualResetEvent fEnded;
};
