/*
 * Gives the rest of the program one way to reach a database: it watches a connection component,
 * opens it on demand, creates datasets and runs statements through them. A statement call opens
 * the connection if needed, creates a dataset through the logged path, sets text and parameters,
 * then opens or executes it. Event handlers can step in along the way and may even supply the
 * dataset. Failures while a statement runs are logged and raised again with the SQL attached. The
 * connection is watched, not owned, while datasets and connection copies pass to the caller.
 */
#include "core/metadata/metadata_provider.h"

#include "core/foundation/dictionaries.h"
#include "core/foundation/helpers.h"
#include "core/metadata/metadata_provider_messages.h"
#include "platform/data/custom_connection.h"
#include "platform/data/dataset.h"
#include "platform/data/params.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/format.h"

#include <QDateTime>

namespace {

QString BoolText(bool AValue) {
    return AValue ? QStringLiteral("True") : QStringLiteral("False");
}

// The connections the base can open, close and test.
TqvCustomConnection* CheckedConnection(QObject* AConnection) {
    auto* connection = qobject_cast<TqvCustomConnection*>(AConnection);
    QV_ASSERT_MSG(connection != nullptr, "qvAST: a database connection component expected");
    return connection;
}

// Setting a command, its parameters or running a statement goes through this interface, so a
// dataset without it cannot be used here and fails the assertion.
IqvProviderSupport* ProviderSupportOf(TqvDataset* ADataset) {
    QV_ASSERT(ADataset != nullptr);
    IqvProviderSupport* support = ADataset->ProviderSupport();
    QV_ASSERT_MSG(support != nullptr, "qvAST: the dataset does not run SQL");
    return support;
}

// A parameter's value as the log shows it: date and time values in one fixed format.
QString ParamValueText(const TqvParam& AParam) {
    const QVariant& value = AParam.Value();
    if (!IsDateTimeFieldType(AParam.DataType()))
        return value.toString();
    // A time of day alone counts from the platform's zero date, 1899-12-30.
    const QDateTime moment = value.typeId() == QMetaType::QTime
                                 ? QDateTime(QDate(1899, 12, 30), value.toTime())
                                 : value.toDateTime();
    // A time of 14:30 is logged as 1899-12-30 14:30:00.000. A null value converts to an invalid
    // QDateTime, whose text is empty.
    return moment.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

} // namespace

QString TqvDatasetCreationParams::ToString() const {
    return QStringLiteral("TqvDatasetCreationParams{ ReadOnly: ") + BoolText(fReadOnly) +
           QStringLiteral(", ") + QStringLiteral("UniDirectional: ") + BoolText(fUniDirectional) +
           QStringLiteral(", ") + QStringLiteral("ParseParams: ") + BoolText(fParseParams) +
           QStringLiteral("}");
}

TqvBaseMetadataProvider::TqvBaseMetadataProvider(QObject* AOwner)
    : QObject(AOwner) {}

TqvBaseMetadataProvider::~TqvBaseMetadataProvider() {
    // The connection is let go first, which also ends the watch on it, so handlers of the destroy
    // event already see a provider without a connection. It is neither closed nor deleted here.
    SetConnection(nullptr);
    fOnDestroyEvent.Fire(this);
    // Newest first: later objects may refer to earlier ones.
    while (!fInternalConnectionObjects.empty())
        fInternalConnectionObjects.pop_back();
}

TqvLogHelper& TqvBaseMetadataProvider::Log() {
    // Set on first use: inside the constructor the descendant's class is not known yet.
    std::call_once(fLogContextSet, [this] {
        fLog.SetContext(
            qvFormat(QStringLiteral("%s(%p)."), {QString::fromLatin1(metaObject()->className()),
                                                 static_cast<const void*>(this)}));
    });
    return fLog;
}

void TqvBaseMetadataProvider::FireNotify(const TNotifyEvent& AEvent) {
    if (AEvent)
        AEvent(this);
}

// ---- connection ----

void TqvBaseMetadataProvider::SetConnection(QObject* AValue) {
    // Setting the same component again keeps the existing watch.
    if (AValue == fConnection)
        return;
    // The old watch must go before the pointer changes, or the former component would still report
    // its destruction here.
    QObject::disconnect(fConnectionWatch);
    fConnection = AValue;
    // The direct connection runs the handler while the component is being destroyed. A queued one
    // would leave a dangling pointer until the event loop ran.
    if (fConnection)
        fConnectionWatch = QObject::connect(
            fConnection, &QObject::destroyed, this,
            [this](QObject* AComponent) { ComponentRemoved(AComponent); }, Qt::DirectConnection);
}

void TqvBaseMetadataProvider::ComponentRemoved(QObject* AComponent) {
    // Only the current connection matters; a signal from another component must not clear it.
    if (AComponent != fConnection)
        return;
    QObject::disconnect(fConnectionWatch);
    fConnection = nullptr;
}

bool TqvBaseMetadataProvider::GetConnected() const {
    // With a component its real state counts, so a connection opened or closed elsewhere is seen.
    // The provider's own flag answers only while there is no component.
    return fConnection ? IsConnectionConnected(fConnection) : fConnected;
}

void TqvBaseMetadataProvider::SetConnected(bool AValue) {
    // Setting the state that already holds fires no events.
    if (AValue == GetConnected())
        return;
    if (AValue)
        Connect();
    else
        Disconnect();
}

void TqvBaseMetadataProvider::Connect() {
    if (GetConnected())
        return;
    // This event comes before the check for a connection, so its handler may still assign one. The
    // event after connecting fires only if opening did not throw.
    FireNotify(fOnBeforeConnect);
    fConnected = true;
    CheckConnectionSet();
    OpenConnection(fConnection);
    FireNotify(fOnAfterConnect);
}

void TqvBaseMetadataProvider::Disconnect() {
    if (!GetConnected())
        return;
    // The handler runs while the connection is still open and can use it for a last time.
    FireNotify(fOnBeforeDisconnect);
    fConnected = false;
    CheckConnectionSet();
    CloseConnection(fConnection);
    FireNotify(fOnAfterDisconnect);
}

void TqvBaseMetadataProvider::CheckConnectionSet() const {
    if (fConnection == nullptr)
        throw EqvException(qvNoConnectionObjectMessage());
}

// The caller owns the copy, which starts disconnected. The customizing handler sees it before
// anyone opens it, so settings it changes apply to the first connect. Without a connection the
// result is null, not an exception.
std::unique_ptr<QObject> TqvBaseMetadataProvider::CreateConnectionCopy() {
    if (fConnection == nullptr)
        return nullptr;
    std::unique_ptr<QObject> copy(CloneComponentDisconnected(fConnection, nullptr));
    if (fOnCustomizeConnectionCopy)
        fOnCustomizeConnectionCopy(this, copy.get());
    return copy;
}

// Ownership comes in with the argument, and the connection is destroyed before this returns.
void TqvBaseMetadataProvider::FreeConnection(std::unique_ptr<QObject> AConnection) {
    AConnection.reset();
}

// Null and components of another class both fail the assertion in CheckedConnection, because
// qobject_cast gives null for either.
bool TqvBaseMetadataProvider::IsConnectionConnected(QObject* AConnection) const {
    return CheckedConnection(AConnection)->Connected();
}

void TqvBaseMetadataProvider::OpenConnection(QObject* AConnection) {
    TqvCustomConnection* connection = CheckedConnection(AConnection);
    Log().Info(QStringLiteral("TqvBaseMetadataProvider.OpenConnection: opening connection %s"),
               {QString::fromLatin1(connection->metaObject()->className())});
    if (Log().IsActive())
        Log().Component(connection);
    connection->Open();
    // Despite the event's name it fires for whatever connection is opened here, including the
    // provider's main one, and only after Open has succeeded.
    if (fOnConnectionCopyConnected)
        fOnConnectionCopyConnected(this, AConnection);
}

void TqvBaseMetadataProvider::CloseConnection(QObject* AConnection) {
    CheckedConnection(AConnection)->Close();
}

// ---- internal connection ----

void TqvBaseMetadataProvider::CreateAndBindInternalConnectionObj() {
    // The base creates nothing. It drops the objects from an earlier round, last added first as in
    // the destructor, so that a new set starts from an empty list.
    while (!fInternalConnectionObjects.empty())
        fInternalConnectionObjects.pop_back();
}

void TqvBaseMetadataProvider::AddInternalConnectionObject(std::unique_ptr<QObject> AObject) {
    // The list becomes the owner. An object must be added after those it refers to, since the list
    // is emptied from its end.
    QV_ASSERT(AObject != nullptr);
    fInternalConnectionObjects.push_back(std::move(AObject));
}

// ---- datasets ----

std::unique_ptr<TqvDataset> TqvBaseMetadataProvider::CreateSQLDataset(QObject* AConnection,
                                                                      bool AUniDirectional,
                                                                      bool AReadOnly) {
    Log().Debug(QStringLiteral("CreateSQLDataset: UniDirectional: %s; ReadOnly: %s"),
                {BoolText(AUniDirectional), BoolText(AReadOnly)});
    // ParseParams keeps its default in this overload; use the one taking creation parameters to
    // choose it.
    TqvDatasetCreationParams params;
    params.SetUniDirectional(AUniDirectional);
    params.SetReadOnly(AReadOnly);
    return CreateLoggedDataset(AConnection, params);
}

std::unique_ptr<TqvDataset>
TqvBaseMetadataProvider::CreateSQLDataset(QObject* AConnection,
                                          const TqvDatasetCreationParams& AParams) {
    Log().Debug(QStringLiteral("CreateSQLDataset: AParams: %s"), {AParams.ToString()});
    return CreateLoggedDataset(AConnection, AParams);
}

std::unique_ptr<TqvDataset> TqvBaseMetadataProvider::CreateSQLDataset(bool AUniDirectional,
                                                                      bool AReadOnly) {
    // Checked first, so a provider without a connection reports that plainly instead of failing
    // later in dataset creation.
    CheckConnectionSet();
    return CreateSQLDataset(fConnection, AUniDirectional, AReadOnly);
}

std::unique_ptr<TqvDataset>
TqvBaseMetadataProvider::CreateLoggedDataset(QObject* AConnection,
                                             const TqvDatasetCreationParams& AParams) {
    // The dataset may come from a handler or from the provider itself; both are logged and
    // announced alike.
    std::unique_ptr<TqvDataset> dataset = DoCreateSQLDataset(AConnection, AParams);
    Log().Debug(QStringLiteral("CreateSQLDataset: Result: %p"),
                {static_cast<const void*>(dataset.get())});
    // The handler may adjust the dataset but must not delete it, as it is still owned here and
    // goes on to the caller.
    if (fOnDatasetCreated)
        fOnDatasetCreated(this, dataset.get());
    return dataset;
}

std::unique_ptr<TqvDataset>
TqvBaseMetadataProvider::DoCreateSQLDataset(QObject* AConnection,
                                            const TqvDatasetCreationParams& AParams) {
    TqvDataset* supplied = nullptr;
    // The handler may set the supplied pointer. Its dataset then replaces the built-in one and
    // ownership passes to the caller, so the handler must not free it. Left null, the provider
    // creates its own.
    if (fOnDatasetCreate)
        fOnDatasetCreate(this, supplied, AConnection, AParams);
    if (supplied != nullptr)
        return std::unique_ptr<TqvDataset>(supplied);
    return CreateSQLDatasetInternal(AConnection, AParams);
}

void TqvBaseMetadataProvider::SetSQLDatasetCommand(TqvDataset* ADataset, const QString& ASQL) {
    Log().Debug(QStringLiteral("SetSQLDatasetCommand: Dataset: %p SQL: %s"),
                {static_cast<const void*>(ADataset), ASQL});
    // The handler is told first and ASQL is written afterwards, so the handler does not replace
    // that step.
    if (fOnDatasetSetSql)
        fOnDatasetSetSql(this, ADataset, ASQL);
    SetSQLDatasetCommandInternal(ADataset, ASQL);
}

void TqvBaseMetadataProvider::SetSQLDatasetCommandInternal(TqvDataset* ADataset,
                                                           const QString& ASQL) {
    IqvProviderSupport* support = ProviderSupportOf(ADataset);
    // Closed before the text changes, so that no open result of the old statement remains. The
    // caller has to open the dataset again.
    ADataset->Close();
    support->PSSetCommandText(ASQL);
}

QString TqvBaseMetadataProvider::GetSQLDatasetCommand(TqvDataset* ADataset) const {
    return ProviderSupportOf(ADataset)->PSGetCommandText();
}

void TqvBaseMetadataProvider::SetSQLDatasetParams(TqvDataset* ADataset, const TqvParams* AParams) {
    LogParams(ADataset, AParams);
    // The handler is called even for a null or empty list. Such a list is not written to the
    // dataset, so parameters it already has are not cleared by this method.
    if (fOnDatasetSetParams)
        fOnDatasetSetParams(this, ADataset, AParams);
    if (AParams != nullptr && AParams->Count() > 0)
        SetSQLDatasetParamsInternal(ADataset, *AParams);
}

void TqvBaseMetadataProvider::LogParams(TqvDataset* ADataset, const TqvParams* AParams) {
    TqvLogHelper& log = Log();
    // With the log off, no value is turned into text, which would be wasted work for each
    // parameter.
    if (!log.IsActive())
        return;
    log.Debug(QStringLiteral("SetSQLDatasetParams: Dataset: %p Params: %p"),
              {static_cast<const void*>(ADataset), static_cast<const void*>(AParams)});
    if (AParams == nullptr)
        return;
    log.Debug(QStringLiteral("SetSQLDatasetParams: Params.Count: %d"), {AParams->Count()});
    for (int i = 0; i < AParams->Count(); ++i) {
        const TqvParam* param = AParams->Items(i);
        log.Debug(QStringLiteral("SetSQLDatasetParams: Params[%d]: Name=%s; ParamType=%s; "
                                 "DataType=%s; Value=%s"),
                  {i, param->Name(), ParamTypeIdent(param->ParamType()),
                   FieldTypeIdent(param->DataType()), ParamValueText(*param)});
    }
}

void TqvBaseMetadataProvider::SetSQLDatasetParamsInternal(TqvDataset* ADataset,
                                                          const TqvParams& AParams) {
    IqvProviderSupport* support = ProviderSupportOf(ADataset);
    // Closes the dataset as setting the command does, so parameters too must be set before
    // opening.
    ADataset->Close();
    support->PSSetParams(AParams);
}

TqvParams* TqvBaseMetadataProvider::GetSQLDatasetParams(TqvDataset* ADataset) const {
    return ProviderSupportOf(ADataset)->PSGetParams();
}

void TqvBaseMetadataProvider::OpenDataset(TqvDataset* ADataset) {
    QV_ASSERT(ADataset != nullptr);
    ADataset->Open();
}

// ---- statements ----

void TqvBaseMetadataProvider::RaiseStatementError(const QString& APlace, const QString& ASQL) {
    // Call this only inside a catch block: outside one there is no current exception to rethrow.
    // Rethrowing it here sorts it by type, with the assertion handler first because the general
    // one would catch it too. Each path ends in a throw, so the method does not return to its
    // caller.
    const std::exception_ptr failure = std::current_exception();
    try {
        std::rethrow_exception(failure);
    } catch (const EqvAssertionFailed& E) {
        // A programming error is not the statement's fault: it stays what it is.
        Log().Exception(APlace, E);
        throw;
    } catch (const std::exception& E) {
        Log().Exception(APlace, E);
        // The new error joins the original message with the SQL, and carries the original
        // exception along for callers that need its type.
        throw EqvQueryBuilderError(
            qvErrorExecQueryMessage(qvErrorExecQueryFormat(false), qvExceptionMessage(E), ASQL),
            failure);
    }
}

void TqvBaseMetadataProvider::ExecSQL(QObject* AConnection, const QString& ASQL,
                                      const TqvParams* AParams) {
    Log().Debug(QStringLiteral("ExecSQL: ") + ASQL);
    // The overload without a connection passes the provider's own, so a provider with none set
    // also ends here.
    if (AConnection == nullptr)
        throw EqvException(qvNoConnectionObjectMessage());
    // Opening stays outside the try block: a failed connect reaches the caller as it is, not as an
    // error of the statement.
    if (!IsConnectionConnected(AConnection))
        OpenConnection(AConnection);
    try {
        ExecSQLInternal(AConnection, ASQL, AParams);
    } catch (const std::exception&) {
        RaiseStatementError(QStringLiteral("ExecSQL"), ASQL);
    }
}

void TqvBaseMetadataProvider::ExecSQL(const QString& ASQL, const TqvParams* AParams) {
    ExecSQL(fConnection, ASQL, AParams);
}

void TqvBaseMetadataProvider::ExecSQLInternal(QObject* AConnection, const QString& ASQL,
                                              const TqvParams* AParams) {
    // The dataset only carries the call. No rows are read from it, so it is forward-only and
    // read-only, and it is destroyed on return.
    const std::unique_ptr<TqvDataset> dataset = CreateSQLDataset(AConnection, true, true);
    IqvProviderSupport* support = ProviderSupportOf(dataset.get());
    QV_ASSERT_MSG(support->PSIsSQLSupported(), "qvAST: the dataset does not run statements");
    // A null list is passed on as an empty one, because the value is dereferenced for the call.
    const TqvParams none;
    support->PSExecuteStatement(ASQL, AParams ? *AParams : none);
}

std::unique_ptr<TqvDataset>
TqvBaseMetadataProvider::ExecSQLDataset(QObject* AConnection,
                                        const TqvDatasetCreationParams& ACreationParams,
                                        const QString& ASQL, const TqvParams* AParams) {
    Log().Debug(QStringLiteral("ExecSQLDataset: ") + ASQL);
    CheckConnectionSet();
    if (!IsConnectionConnected(AConnection))
        OpenConnection(AConnection);
    std::unique_ptr<TqvDataset> dataset = CreateSQLDataset(AConnection, ACreationParams);
    try {
        // Opening must come last, since setting the text and setting the parameters each close the
        // dataset.
        SetSQLDatasetCommand(dataset.get(), ASQL);
        SetSQLDatasetParams(dataset.get(), AParams);
        OpenDataset(dataset.get());
    } catch (const std::exception&) {
        // The failed dataset is freed before the error is raised. The caught exception stays
        // current until this block ends, so RaiseStatementError can still read it.
        dataset.reset();
        RaiseStatementError(QStringLiteral("ExecSQLDataset"), ASQL);
    }
    return dataset;
}

std::unique_ptr<TqvDataset> TqvBaseMetadataProvider::ExecSQLDatasetUR(QObject* AConnection,
                                                                      const QString& ASQL,
                                                                      const TqvParams* AParams) {
    TqvDatasetCreationParams params;
    params.SetUniDirectional(true);
    params.SetReadOnly(true);
    // Parsing is asked for only when there is something to bind; null and an empty list both turn
    // it off.
    params.SetParseParams(AParams != nullptr && AParams->Count() > 0);
    return ExecSQLDataset(AConnection, params, ASQL, AParams);
}

std::unique_ptr<TqvDataset> TqvBaseMetadataProvider::ExecSQLDatasetUR(const QString& ASQL,
                                                                      const TqvParams* AParams) {
    // Without a connection this ends in the exception from CheckConnectionSet.
    return ExecSQLDatasetUR(fConnection, ASQL, AParams);
}

// ---- presentation ----

QString TqvBaseMetadataProvider::GetConnectionDescription() const {
    // The class name of the actual object serves as the description, so a derived class with its
    // own meta-object already differs from the base.
    return QString::fromLatin1(metaObject()->className());
}

QWidget* TqvBaseMetadataProvider::CreateConnectionEditFrame() {
    // Null means that there is no frame to show, so the caller must test the result.
    return nullptr;
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_metadata_provider.cpp"
