// The worker thread that loads a schema in the background into a private container.

#include "widgets/metadata_loading_thread.h"

#include "core/foundation/helpers.h"
#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_filter.h"
#include "core/metadata/metadata_provider.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "platform/runtime/exceptions.h"

namespace {

// A clone of AComponent of its own class, owned by the caller.
template <class TComponent>
std::unique_ptr<TComponent> CloneOwnClass(const TComponent* AComponent) {
    // Held by a smart pointer at once, so the clone is freed if the class check below throws.
    std::unique_ptr<QObject> clone(CloneComponent(AComponent, nullptr));
    auto* typed = dynamic_cast<TComponent*>(clone.get());
    if (typed == nullptr)
        throw EqvException(QStringLiteral("The clone of %1 is of another class")
                               .arg(QString::fromLatin1(AComponent->metaObject()->className())));
    // Ownership moves to the typed pointer; without the release both pointers would delete the
    // clone.
    clone.release();
    return std::unique_ptr<TComponent>(typed);
}

// A clone of the metadata provider without its connection: streaming would copy an
// unnamed connection into the clone (connected, as it is), and the clone gets the
// disconnected copy the provider prepares instead.
std::unique_ptr<TqvBaseMetadataProvider>
CloneWithoutConnection(TqvBaseMetadataProvider* AProvider) {
    QObject* connection = AProvider->GetConnection();
    // This changes the caller's provider for the duration of the cloning, so nothing else may use
    // it meanwhile. Both the normal and the failing path put the connection back.
    AProvider->SetConnection(nullptr);
    try {
        std::unique_ptr<TqvBaseMetadataProvider> clone = CloneOwnClass(AProvider);
        AProvider->SetConnection(connection);
        return clone;
    } catch (...) {
        AProvider->SetConnection(connection);
        throw;
    }
}

} // namespace

// Builds the private objects in order of need: providers, connection, context, then the container,
// which is made on the context and afterwards set in it. AReports is kept as a plain pointer and
// must stay valid until the destructor has finished waiting, as reports can still arrive then.
TqvMetadataLoadingThread::TqvMetadataLoadingThread(TqvBaseSyntaxProvider* ASyntaxProvider,
                                                   TqvBaseMetadataProvider* AMetadataProvider,
                                                   const TqvMetadataFilter* AFilter,
                                                   const TSQLQualifiedName* ADatabase,
                                                   IqvMetadataLoadingReports* AReports)
    : fReports(AReports)
    , fConnectionMaker(AMetadataProvider) {
    fSyntaxProvider = CloneOwnClass(ASyntaxProvider);
    fMetadataProvider = CloneWithoutConnection(AMetadataProvider);
    fConnection = AMetadataProvider->CreateConnectionCopy();
    fMetadataProvider->SetConnection(fConnection.get());
    fSQLContext = std::make_unique<TqvBaseSQLContext>();
    fSQLContext->SetSyntaxProvider(fSyntaxProvider.get());
    fSQLContext->SetMetadataProvider(fMetadataProvider.get());
    fMetadataContainer = std::make_unique<TqvMetadataContainer>(fSQLContext.get());
    fSQLContext->SetMetadataContainer(fMetadataContainer.get());
    fFilter = std::make_unique<TqvMetadataFilter>();
    if (AFilter)
        fFilter->Assign(AFilter);
    // For an empty name fDatabase stays null, and both the load and the final report receive that
    // null.
    if (!qvIsQualifiedNameEmpty(ADatabase)) {
        fDatabase = TSQLQualifiedName::Create(fSQLContext.get());
        fDatabase->AddName(ADatabase);
    }
}

// The worker uses the objects freed here, so it has to end first. After that each link is cut
// before its target goes: the context lets go of the container, and the provider clone of the
// connection.
TqvMetadataLoadingThread::~TqvMetadataLoadingThread() {
    Abort();
    Wait();
    fSQLContext->SetMetadataContainer(nullptr);
    fDatabase.reset();
    fMetadataContainer.reset();
    fMetadataProvider->SetConnection(nullptr);
    // The QPointer turns null once the builder's provider is destroyed; the clone then frees the
    // connection.
    if (fConnectionMaker)
        fConnectionMaker->FreeConnection(std::move(fConnection));
    else
        fMetadataProvider->FreeConnection(std::move(fConnection));
}

void TqvMetadataLoadingThread::Start() {
    // Must not be called while an earlier thread is still unjoined: assigning over a joinable
    // std::thread terminates the program.
    fThread = std::thread([this] { Execute(); });
}

void TqvMetadataLoadingThread::Abort() {
    // This flag outlasts the load, and ReportComplete passes it on as AAborted.
    fAbortRequested = true;
    fMetadataContainer->AbortMetadataLoading();
}

void TqvMetadataLoadingThread::Wait() {
    // Covers a thread never started and one already joined, so the destructor can wait again after
    // an explicit Wait.
    if (!fThread.joinable())
        return;
    // A bare join would not serve the worker's reports, and both threads would block. Once the
    // event is set the worker has no reports left, so the join is short.
    fEnded.WaitFor(qvInfinite);
    fThread.join();
}

void TqvMetadataLoadingThread::Execute() {
    try {
        // An exception from the receiver's LoadingStarted or LoadingComplete also lands in the
        // handler below and is reported as a failure. None may leave this function, as that would
        // terminate the program.
        Report(&TqvMetadataLoadingThread::ReportStarted);
        Load();
        Report(&TqvMetadataLoadingThread::ReportComplete);
    } catch (...) {
        // Kept in a member because the steps given to Report take no arguments.
        fError = std::current_exception();
        try {
            Report(&TqvMetadataLoadingThread::ReportFailed);
        } catch (...) {
            // The receiver's failure while taking a failure has nowhere to go.
        }
    }
    // Reached on success and on failure; without it Wait would never return.
    fEnded.Set();
}

void TqvMetadataLoadingThread::Load() {
    try {
        // Opened on the worker, so a slow connect does not hold up the main thread.
        fMetadataProvider->OpenConnection(fConnection.get());
        // A load starts with its container's abort flag cleared, so an abort that came
        // before it is looked at here.
        if (!fAbortRequested)
            fMetadataContainer->LoadMetadataByFilter(fConnection.get(), fFilter.get(),
                                                     fDatabase.get());
    } catch (...) {
        try {
            Report(&TqvMetadataLoadingThread::ReportStopped);
        } catch (...) {
            // The loading error is the one reported.
        }
        // Execute catches this and reports the failure, so LoadingStopped comes before
        // LoadingFailed.
        throw;
    }
    // Stands outside the try block, so an exception from this report does not cause a second
    // LoadingStopped.
    Report(&TqvMetadataLoadingThread::ReportStopped);
}

void TqvMetadataLoadingThread::Report(void (TqvMetadataLoadingThread::*AStep)()) {
    qvSynchronize([this, AStep] { (this->*AStep)(); });
}

void TqvMetadataLoadingThread::ReportStarted() {
    fReports->LoadingStarted();
}

void TqvMetadataLoadingThread::ReportStopped() {
    fReports->LoadingStopped();
}

void TqvMetadataLoadingThread::ReportComplete() {
    // The three objects stay owned by this thread object, so the receiver must take what it needs
    // before the thread object is destroyed. The worker is blocked during the call and does not
    // touch the container.
    fReports->LoadingComplete(fMetadataContainer.get(), fDatabase.get(), fFilter.get(),
                              fAbortRequested);
}

void TqvMetadataLoadingThread::ReportFailed() {
    fReports->LoadingFailed(fError);
}
