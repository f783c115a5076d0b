/*
 * Runs one SQL statement as a task and leaves the database work to the metadata provider. The
 * statement, parameters and dataset options are set while the task is in its created state;
 * Prepare then settles the connection and, when results are wanted, builds the dataset, and
 * RunInternal opens that dataset or executes the statement. DoCancel acts on the same connection
 * and dataset while the statement runs. At the end, BeforeDestruction asks a running statement to
 * stop, and the destructor frees the dataset before the connection it was created on.
 */
#include "core/metadata/async_sql.h"

#include "core/metadata/async_sql_field_dump.h"
#include "core/metadata/metadata_provider.h"
#include "core/metadata/metadata_provider_messages.h"
#include "platform/data/dataset.h"
#include "platform/data/params.h"
#include "platform/runtime/exceptions.h"

#include <utility>

namespace {

// The message a statement failure shows. The provider's own statement errors already
// name the SQL; their inner error is used, so the text does not repeat itself.
QString FailureMessage(const std::exception& E) {
    // The pointer form of the cast gives null for other exception types, which then report their
    // own message.
    const auto* wrapped = dynamic_cast<const EqvQueryBuilderError*>(&E);
    if (wrapped != nullptr && wrapped->InnerException()) {
        try {
            // An exception pointer can only be read by throwing it again. One level is unwrapped:
            // an inner error that wraps another one reports its own text.
            std::rethrow_exception(wrapped->InnerException());
        } catch (const std::exception& Inner) {
            return qvExceptionMessage(Inner);
        } catch (...) {
            // Not a standard exception: the outer message says what there is.
        }
    }
    return qvExceptionMessage(E);
}

} // namespace

TqvAsyncSql::TqvAsyncSql(TqvObject* ATag, TqvBaseMetadataProvider* AMetadataProvider)
    : TqvTask(ATag)
    , fParams(std::make_unique<TqvParams>())
    , fMetadataProvider(AMetadataProvider)
    , fDatasetCreationParams(std::make_unique<TqvDatasetCreationParams>()) {
    // Later calls use the provider without testing it. The connection stays null here, which tells
    // Prepare to make a copy.
    QV_ASSERT(AMetadataProvider != nullptr);
}

TqvAsyncSql::TqvAsyncSql(TqvObject* ATag, TqvBaseMetadataProvider* AMetadataProvider,
                         QObject* AConnection)
    : TqvAsyncSql(ATag, AMetadataProvider) {
    // With a connection set, Prepare makes no copy and the destructor frees none.
    fOwnConnection = false;
    fConnection = AConnection;
}

TqvAsyncSql::~TqvAsyncSql() {
    // The worker has ended (the base waited for it before this destructor).
    fDatasetCreationParams.reset();
    // The dataset was created on the connection, so it goes first.
    fDataset.reset();
    fParams.reset();
    // A task that never ran has made no connection and frees nothing.
    if (fOwnConnection && fOwnedConnection) {
        // An exception that left a destructor would end the program, so a failure is only logged.
        try {
            fMetadataProvider->FreeConnection(std::move(fOwnedConnection));
        } catch (const std::exception& E) {
            Log().Exception(QStringLiteral("TqvAsyncSql.Destroy"), E);
        }
    }
    fConnection = nullptr;
    fMetadataProvider = nullptr;
}

// ---- configuration ----

void TqvAsyncSql::CheckConfigurable() const {
    // Once the task has left the created state, the run may already be using these values.
    QV_ASSERT_MSG(GetState() == qvtCreated, "qvAST: the task is configured before it runs");
}

void TqvAsyncSql::SetSql(const QString& AValue) {
    CheckConfigurable();
    // Setting the same text again keeps parameters that were changed through SetParams; a
    // different text replaces them, so SetSql comes before SetParams.
    if (AValue == fSql)
        return;
    // UpdateParams reads fSql, so the new text must be in place first. When parsing throws, the
    // old text returns and still matches the parameters, which were not touched.
    const QString previous = std::exchange(fSql, AValue);
    try {
        UpdateParams();
    } catch (...) {
        fSql = previous;
        throw;
    }
}

// The parameters are replaced only once the new ones are known.
void TqvAsyncSql::UpdateParams() {
    // Starts empty, so the old parameters are cleared when parsing is off, no dataset is made or
    // the provider returns no list.
    TqvParams params;
    if (fDatasetCreationParams->ParseParams()) {
        // Uses the provider's own connection, because the task normally has none before Prepare.
        const std::unique_ptr<TqvDataset> dataset = fMetadataProvider->CreateSQLDataset(
            fMetadataProvider->GetConnection(), *fDatasetCreationParams);
        if (dataset) {
            fMetadataProvider->SetSQLDatasetCommand(dataset.get(), fSql);
            // Copied while the temporary dataset still exists.
            if (const TqvParams* parsed = fMetadataProvider->GetSQLDatasetParams(dataset.get()))
                params = *parsed;
        }
    }
    SetParams(params);
}

void TqvAsyncSql::SetParams(const TqvParams& AValue) {
    CheckConfigurable();
    *fParams = AValue;
}

void TqvAsyncSql::SetReturnResults(bool AValue) {
    CheckConfigurable();
    fReturnResults = AValue;
}

bool TqvAsyncSql::GetUnidirectional() const {
    // The option lives only in the creation parameters, so a change made through
    // GetDatasetCreationParams shows here too.
    return fDatasetCreationParams->UniDirectional();
}

void TqvAsyncSql::SetUnidirectional(bool AValue) {
    CheckConfigurable();
    fDatasetCreationParams->SetUniDirectional(AValue);
}

bool TqvAsyncSql::GetReadOnly() const {
    return fDatasetCreationParams->ReadOnly();
}

void TqvAsyncSql::SetReadOnly(bool AValue) {
    CheckConfigurable();
    fDatasetCreationParams->SetReadOnly(AValue);
}

// A statement without results has no dataset to cancel: only closing the own
// connection stops it.
bool TqvAsyncSql::GetCanCancel() const {
    // On a borrowed connection a statement without results gives false; with results, the
    // provider's support decides.
    return fOwnConnection || (fReturnResults && fMetadataProvider->SupportCancelAsyncExecSql());
}

// ---- the run ----

void TqvAsyncSql::Prepare() {
    TqvTask::Prepare();
    fErrorFormat = qvErrorExecQueryFormat(true);
    if (fConnection == nullptr) {
        // Set again because the task may have been given a null connection, which cleared the
        // flag.
        fOwnConnection = true;
        fOwnedConnection = fMetadataProvider->CreateConnectionCopy();
        fConnection = fOwnedConnection.get();
        // No copy without the provider's connection: say so rather than fail a check.
        if (fConnection == nullptr)
            fMetadataProvider->CheckConnectionSet();
    }
    // Without results no dataset is needed: RunInternal executes the text directly on the
    // connection.
    if (!fReturnResults)
        return;
    fDataset = fMetadataProvider->CreateSQLDataset(fConnection, *fDatasetCreationParams);
    fMetadataProvider->SetSQLDatasetCommand(fDataset.get(), fSql);
    fMetadataProvider->SetSQLDatasetParams(fDataset.get(), fParams.get());
    // Called last, so the handler sees the dataset with its text and parameters and its changes
    // are not overwritten.
    if (fOnCustomizeDataset)
        fOnCustomizeDataset(this, fDataset.get());
    Log().Info(QStringLiteral("Dataset created:"));
    if (Log().IsActive())
        Log().Component(fDataset.get());
}

void TqvAsyncSql::RunInternal() {
    QV_ASSERT(fConnection != nullptr);
    QV_ASSERT(!fReturnResults || fDataset != nullptr);
    // Opening stands outside the try block below, so its error keeps its own type. A reconnect in
    // OpenResultDataset lies inside and is wrapped like a statement error.
    if (!fMetadataProvider->IsConnectionConnected(fConnection)) {
        Log().Info(QStringLiteral("Connection is closed. Opening..."));
        fMetadataProvider->OpenConnection(fConnection);
        Log().Info(QStringLiteral("Connection opened"));
    }
    try {
        if (fReturnResults)
            OpenResultDataset();
        else
            fMetadataProvider->ExecSQL(fConnection, fSql, fParams.get());
    } catch (const std::exception& E) {
        // The original error is logged before it is replaced by the localised one.
        Log().Exception(QStringLiteral("TqvAsyncSql.RunInternal"), E);
        // The current exception travels along as the inner one, so the cause stays available to
        // the host.
        throw EqvQueryBuilderError(qvErrorExecQueryMessage(fErrorFormat, FailureMessage(E), fSql),
                                   std::current_exception());
    }
}

void TqvAsyncSql::OpenResultDataset() {
    Log().Info(QStringLiteral("Executing query..."));
    // A failed open is tried again only when the option is on, the task is still running and the
    // connection is now closed. A syntax error on a live connection therefore goes straight up.
    try {
        fMetadataProvider->OpenDataset(fDataset.get());
    } catch (const std::exception&) {
        // One reconnect for a link that broke, but never against a cancel that closed it.
        if (!fRetryOnConnectionFailure || GetState() != qvtRunning ||
            fMetadataProvider->IsConnectionConnected(fConnection))
            throw;
        // These two calls are not guarded, so a second failure reaches RunInternal and there is no
        // third attempt.
        fMetadataProvider->OpenConnection(fConnection);
        fMetadataProvider->OpenDataset(fDataset.get());
    }
    Log().Info(QStringLiteral("Success..."));
    LogResultFields();
}

void TqvAsyncSql::LogResultFields() {
    TqvLogHelper& log = Log();
    // Leaves early so that no field dumps are built for an inactive log.
    if (!log.IsActive())
        return;
    log.Info(QStringLiteral("Total %d fields:"), {fDataset->FieldCount()});
    for (const TqvFieldDef& def : fDataset->FieldDefs()) {
        TqvAsyncSqlFieldDump dump(def);
        log.Persistent(&dump);
    }
    log.Info(QStringLiteral("End fields dump."));
}

bool TqvAsyncSql::DoCancel() {
    QV_ASSERT(fConnection != nullptr);
    QV_ASSERT(GetCanCancel());
    // A statement without results has no dataset, so it takes the way below even when the provider
    // supports cancelling.
    if (fDataset && fMetadataProvider->SupportCancelAsyncExecSql())
        return fMetadataProvider->CancelSQLDatasetAsync(fConnection, fDataset.get());
    // Holds because GetCanCancel was true: a borrowed connection qualifies only with results and
    // provider support, and that case has returned above.
    QV_ASSERT(fOwnConnection);
    fMetadataProvider->CloseConnection(fConnection);
    return true;
}

// Runs while the dataset and connection still exist, since the worker may be using both; the
// destructor frees them only after the wait.
void TqvAsyncSql::BeforeDestruction() {
    Log().Info(QStringLiteral("TqvAsyncSql.Destroy: started."));
    if (GetState() == qvtRunning && GetCanCancel()) {
        // A cancel that fails leaves the statement to finish; the wait below still holds.
        try {
            Cancel();
        } catch (const std::exception& E) {
            Log().Exception(QStringLiteral("TqvAsyncSql.Destroy"), E);
        }
    }
    // Read again because Cancel may have changed the state; the value only decides whether the
    // wait is logged.
    const TqvTaskState state = GetState();
    if (state == qvtRunning || state == qvtCanceling)
        Log().Info(QStringLiteral("TqvAsyncSql.Destroy: wait."));
}
