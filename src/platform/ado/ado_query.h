#pragma once

#include "platform/data/dataset.h"
#include "platform/data/params.h"

#include <QMutex>

#include <atomic>
#include <memory>
#include <thread>

class TqvADOConnection;
class TqvODBCStatement;

// A read-only dataset over an SQL statement run on a TqvADOConnection, reading
// its rows forward from the driver. With ParamCheck on (the default) the text's
// ":name" parameters become Parameters, one per use, bound as ODBC parameters
// (values never enter the SQL text); with it off the text goes to the driver as
// it is and Parameters, if any, bind to its "?" markers in order.
//
// Opening opens the connection when it is closed. Going back to the first row
// runs the statement again, or raises when UniDirectional is set. Cancel may be
// called from any thread while the statement runs or fetches.
class TqvADOQuery : public TqvDataset, public IqvProviderSupport {
    Q_OBJECT
    Q_PROPERTY(QString SQL READ SQL WRITE SetSQL)
    Q_PROPERTY(bool ParamCheck READ ParamCheck WRITE SetParamCheck)
    Q_PROPERTY(int CommandTimeout READ CommandTimeout WRITE SetCommandTimeout)
public:
    explicit TqvADOQuery(TqvADOConnection* connection = nullptr, QObject* owner = nullptr);
    ~TqvADOQuery() override;

    TqvADOConnection* Connection() const noexcept { return fConnection; }
    void SetConnection(TqvADOConnection* value);

    QString SQL() const { return fSQL; }
    // Closes the dataset and takes the new text; parameters of the same name keep
    // their values.
    void SetSQL(const QString& value);
    bool ParamCheck() const noexcept { return fParamCheck; }
    void SetParamCheck(bool value);
    TqvParams& Parameters() noexcept { return fParameters; }
    int CommandTimeout() const noexcept { return fCommandTimeout; }
    void SetCommandTimeout(int seconds) { fCommandTimeout = seconds; }

    // Runs a statement that returns no rows; the number of rows it changed (-1
    // when the driver does not tell).
    qint64 ExecSQL();
    // Stops the running statement, or the next call of the driver when none runs yet
    // (a cancel that arrives before the statement starts is not lost).
    void Cancel();
    bool Executing() const noexcept { return fBusy; }
    // A prepared statement is held by a thread other than the calling one.
    bool StatementHeldElsewhere() const;

    IqvProviderSupport* ProviderSupport() override { return this; }
    void PSSetCommandText(const QString& text) override { SetSQL(text); }
    QString PSGetCommandText() const override { return fSQL; }
    // Every parameter of the same name (letter case ignored) takes the value and
    // type; a parameter that matches none is added.
    void PSSetParams(const TqvParams& params) override;
    TqvParams* PSGetParams() override { return &fParameters; }
    bool PSIsSQLSupported() const override { return true; }
    int PSExecuteStatement(const QString& sql, const TqvParams& params) override;

protected:
    void InternalOpen() override;
    void InternalClose() override;
    bool InternalFirst() override;
    bool InternalNext() override;
    QVariant InternalFieldValue(int index) const override;
    void InternalInitFieldDefs() override;

private:
    TqvADOConnection& CheckConnection();
    QString DriverText() const;
    // A statement for the current text, prepared and with Parameters bound; it
    // becomes the statement that Cancel reaches.
    TqvODBCStatement& PrepareStatement();
    void ReleaseStatement();
    // Sends the driver a cancel when a call runs; False when none runs.
    bool CancelRunningCall();
    // Runs Step on the current statement, marked busy for Cancel; a failure is
    // reported to the connection, which notices a lost link.
    template <typename Step>
    auto Run(Step step);

    TqvADOConnection* fConnection = nullptr;
    QString fSQL;
    bool fParamCheck = true;
    TqvParams fParameters;
    int fCommandTimeout = 30;
    std::unique_ptr<TqvODBCStatement> fStatement;
    // The thread that prepared fStatement.
    std::thread::id fStatementThread;
    mutable QMutex fStatementLock;
    std::atomic<bool> fBusy = false;
    std::atomic<bool> fCancelRequested = false;
    bool fFirstRowPending = false;
};
