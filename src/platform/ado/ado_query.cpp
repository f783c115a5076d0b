#include "platform/ado/ado_query.h"

#include "platform/ado/ado_connection.h"
#include "platform/data/database_error.h"
#include "platform/odbc/odbc_statement.h"
#include "platform/odbc/sql_params.h"
#include "platform/runtime/format.h"

#include <chrono>
#include <thread>

template <typename Step>
auto TqvADOQuery::Run(Step step) {
    struct TqvBusyMark {
        std::atomic<bool>& Busy;
        explicit TqvBusyMark(std::atomic<bool>& busy)
            : Busy(busy) {
            Busy = true;
        }
        ~TqvBusyMark() { Busy = false; }
    } mark(fBusy);
    // Marked busy first, so that a Cancel or Close from another thread either sees the
    // call running and stops it, or these tests see the request.
    if (fCancelRequested.exchange(false))
        throw EqvDatabaseError("Operation canceled", "HY008");
    if (fConnection && fConnection->CloseRequested())
        throw EqvDatabaseError("The connection was closed while the statement ran", "HY008");
    try {
        return step();
    } catch (const EqvDatabaseError& e) {
        // The request, if any, has taken effect.
        fCancelRequested = false;
        if (fConnection)
            fConnection->StatementFailed(e.SQLState());
        throw;
    }
}

TqvADOQuery::TqvADOQuery(TqvADOConnection* connection, QObject* owner)
    : TqvDataset(owner) {
    SetConnection(connection);
}

TqvADOQuery::~TqvADOQuery() {
    Close();
    SetConnection(nullptr);
}

void TqvADOQuery::SetConnection(TqvADOConnection* value) {
    if (value == fConnection)
        return;
    Close();
    if (fConnection)
        fConnection->DetachQuery(this);
    fConnection = value;
    if (fConnection)
        fConnection->AttachQuery(this);
}

void TqvADOQuery::SetSQL(const QString& value) {
    Close();
    fSQL = value;
    InvalidateFieldDefs();
    if (!fParamCheck)
        return;
    TqvParams parameters;
    for (const QString& name : qvParseSQLParams(value).Names) {
        const TqvParam* old = fParameters.FindParam(name);
        parameters.Add(name, old ? old->DataType() : ftUnknown, old ? old->Value() : QVariant(),
                       old ? old->ParamType() : ptInput);
    }
    fParameters = parameters;
}

void TqvADOQuery::SetParamCheck(bool value) {
    fParamCheck = value;
    SetSQL(fSQL);
}

void TqvADOQuery::PSSetParams(const TqvParams& params) {
    for (int i = 0; i < params.Count(); ++i) {
        const TqvParam* source = params.Items(i);
        bool matched = false;
        for (int j = 0; j < fParameters.Count(); ++j) {
            TqvParam* target = fParameters.Items(j);
            if (target->Name().compare(source->Name(), Qt::CaseInsensitive) != 0)
                continue;
            target->SetDataType(source->DataType());
            target->SetValue(source->Value());
            matched = true;
        }
        if (!matched)
            fParameters.Add(source->Name(), source->DataType(), source->Value(),
                            source->ParamType() == ptUnknown ? ptInput : source->ParamType());
    }
}

int TqvADOQuery::PSExecuteStatement(const QString& sql, const TqvParams& params) {
    TqvADOQuery statement(fConnection);
    statement.SetCommandTimeout(fCommandTimeout);
    statement.SetSQL(sql);
    for (int i = 0; i < statement.fParameters.Count(); ++i) {
        TqvParam* target = statement.fParameters.Items(i);
        const TqvParam* source = params.ParamByName(target->Name());
        target->SetDataType(source->DataType());
        target->SetValue(source->Value());
    }
    return int(statement.ExecSQL());
}

qint64 TqvADOQuery::ExecSQL() {
    Close();
    TqvODBCStatement& statement = PrepareStatement();
    qint64 count = -1;
    try {
        count = Run([&] {
            statement.Execute();
            return statement.RowCount();
        });
    } catch (...) {
        ReleaseStatement();
        throw;
    }
    ReleaseStatement();
    return count;
}

namespace {
// A cancel that reaches the driver in the moment between the busy mark and the start of
// the statement is lost (SQLite ignores an interrupt while nothing runs), so it is sent
// again while the call runs, for a bounded time: a driver that ignores cancels must not
// hold the cancelling thread for long.
constexpr auto kCancelRepeatInterval = std::chrono::milliseconds(10);
constexpr auto kCancelRepeatWindow = std::chrono::milliseconds(500);
} // namespace

void TqvADOQuery::Cancel() {
    // A call that has not started yet is refused when it starts.
    fCancelRequested = true;
    const auto deadline = std::chrono::steady_clock::now() + kCancelRepeatWindow;
    while (CancelRunningCall() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(kCancelRepeatInterval);
}

bool TqvADOQuery::CancelRunningCall() {
    QMutexLocker locker(&fStatementLock);
    if (!fStatement || !fBusy)
        return false;
    fStatement->Cancel();
    return true;
}

bool TqvADOQuery::StatementHeldElsewhere() const {
    QMutexLocker locker(&fStatementLock);
    return fStatement && fStatementThread != std::this_thread::get_id();
}

void TqvADOQuery::InternalOpen() {
    TqvODBCStatement& statement = PrepareStatement();
    try {
        Run([&] { statement.Execute(); });
        if (statement.ResultColumnCount() == 0)
            throw EqvDatabaseError("The statement returns no rows");
        SetFieldDefs(statement.DescribeColumns());
    } catch (...) {
        ReleaseStatement();
        throw;
    }
    fFirstRowPending = true;
}

void TqvADOQuery::InternalClose() {
    ReleaseStatement();
    fFirstRowPending = false;
}

bool TqvADOQuery::InternalFirst() {
    if (!fFirstRowPending) {
        fStatement->CloseCursor();
        Run([&] { fStatement->Execute(); });
    }
    fFirstRowPending = false;
    return Run([&] { return fStatement->Fetch(); });
}

bool TqvADOQuery::InternalNext() {
    return Run([&] { return fStatement->Fetch(); });
}

QVariant TqvADOQuery::InternalFieldValue(int index) const {
    if (index < 0 || index >= fStatement->Row().size())
        throw EqvListError(qvFormat("Field index out of range (%d)", {index}));
    return fStatement->Row().at(index);
}

void TqvADOQuery::InternalInitFieldDefs() {
    TqvODBCStatement& statement = PrepareStatement();
    try {
        SetFieldDefs(Run([&] { return statement.DescribeColumns(); }));
    } catch (...) {
        ReleaseStatement();
        throw;
    }
    ReleaseStatement();
}

TqvADOConnection& TqvADOQuery::CheckConnection() {
    if (!fConnection)
        throw EqvDatabaseError("The dataset has no connection");
    fConnection->Open();
    return *fConnection;
}

QString TqvADOQuery::DriverText() const {
    return fParamCheck ? qvParseSQLParams(fSQL).Text : fSQL;
}

TqvODBCStatement& TqvADOQuery::PrepareStatement() {
    TqvADOConnection& connection = CheckConnection();
    auto statement = std::make_unique<TqvODBCStatement>(static_cast<SQLHDBC>(connection.Handle()));
    statement->SetQueryTimeout(fCommandTimeout);
    {
        QMutexLocker locker(&fStatementLock);
        fStatement = std::move(statement);
        fStatementThread = std::this_thread::get_id();
    }
    try {
        Run([&] {
            fStatement->Prepare(DriverText());
            fStatement->BindParameters(fParameters);
        });
    } catch (...) {
        ReleaseStatement();
        throw;
    }
    return *fStatement;
}

void TqvADOQuery::ReleaseStatement() {
    std::unique_ptr<TqvODBCStatement> statement;
    {
        QMutexLocker locker(&fStatementLock);
        statement = std::move(fStatement);
    }
    // Freed outside the lock, so that a Cancel from another thread never waits on it.
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_ado_query.cpp"
