#pragma once

// A scripted database for the metadata-provider tests: a server that answers SQL texts
// with canned column descriptions and rows (or errors), connections to it, queries on
// it, and a provider that creates those queries. Opening a query can be held until the
// test releases it, the query is cancelled or its connection closes, so that running
// tasks can be observed without timing.

#include "core/metadata/metadata_provider.h"
#include "platform/data/custom_connection.h"
#include "platform/data/dataset.h"
#include "platform/data/params.h"
#include "qt_print.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

struct TFakeResult {
    QList<TqvFieldDef> Defs;
    std::vector<QVariantList> Rows;
    // Not empty: the statement fails with this message.
    QString Error;
};

// A column description in one expression.
TqvFieldDef FakeColumn(const QString& AName, TFieldType AType = ftInteger, bool ARequired = false,
                       bool AReadOnly = false, int ASize = 0);
// A result of text columns AColumns holding ARows, as catalog queries answer.
TFakeResult FakeTextRows(const QStringList& AColumns, const std::vector<QVariantList>& ARows);

class TFakeQuery;

class TFakeServer {
public:
    // The server of that name, created on first use; Reset forgets everything it holds.
    static TFakeServer& Get(const QString& AName);
    void Reset();

    void SetResult(const QString& ASQL, TFakeResult AResult);
    void SetError(const QString& ASQL, const QString& AMessage);
    // The result of every text that contains AFragment and has no result of its own; the
    // fragment set first wins. For catalog queries too long to repeat in a test.
    void SetResultOfTextsWith(const QString& AFragment, TFakeResult AResult);
    // The result of ASQL; an unknown text fails with "no such object".
    TFakeResult Result(const QString& ASQL) const;

    // How often the columns of a text were described, or a query of it opened.
    int DescribeCount(const QString& ASQL) const;
    int OpenCount(const QString& ASQL) const;
    // Statements run without results, with their parameters as "name=value".
    QStringList Statements() const;
    // Queries opened, in the same form.
    QStringList Opens() const;

    // While held, opening a query waits until ReleaseHeld, a cancel of the query or the
    // close of its connection (the last two fail the open).
    void SetHoldOpens(bool AValue);
    bool WaitForHeldOpen();
    void ReleaseHeld();
    // The next open fails as a broken link and leaves its connection closed.
    void DropLinkOnNextOpen() { fDropLink = true; }
    std::atomic<bool> RefuseConnect = false;

    // Called by queries and connections.
    void Describe(const QString& ASQL);
    void Open(TFakeQuery& AQuery);
    void Execute(const QString& ASQL, const TqvParams& AParams);
    void Wake();

private:
    mutable std::mutex fLock;
    std::condition_variable fChanged;
    QMap<QString, TFakeResult> fResults;
    std::vector<std::pair<QString, TFakeResult>> fFragmentResults;
    QMap<QString, int> fDescribeCounts;
    QMap<QString, int> fOpenCounts;
    QStringList fStatements;
    QStringList fOpens;
    bool fHold = false;
    int fHeld = 0;
    std::atomic<bool> fDropLink = false;
};

// A connection to a TFakeServer, streamed like any connection component.
class TFakeConnection : public TqvCustomConnection {
    Q_OBJECT
    Q_PROPERTY(QString Server READ Server WRITE SetServer)
    Q_PROPERTY(bool Connected READ Connected WRITE SetConnected)

public:
    Q_INVOKABLE explicit TFakeConnection(QObject* AOwner = nullptr);
    ~TFakeConnection() override;

    QString Server() const { return fServer; }
    void SetServer(const QString& AValue) { fServer = AValue; }
    TFakeServer& Database() const { return TFakeServer::Get(fServer); }
    // The link broke: the connection reads as closed.
    void LinkLost() { fOpen = false; }

    static std::atomic<int> Live;
    static std::atomic<int> Opened;

protected:
    void DoConnect() override;
    void DoDisconnect() override;
    bool GetConnected() const override { return fOpen; }

private:
    QString fServer;
    std::atomic<bool> fOpen = false;
};

// A read-only query on a TFakeConnection; ":name" markers become parameters when
// AParseParams is set.
class TFakeQuery : public TqvDataset, public IqvProviderSupport {
    Q_OBJECT
    Q_PROPERTY(QString SQL READ SQL WRITE SetSQL)

public:
    TFakeQuery(TFakeConnection* AConnection, bool AParseParams);
    ~TFakeQuery() override;

    QString SQL() const { return fSQL; }
    void SetSQL(const QString& AValue);
    TFakeConnection* Connection() const { return fConnection; }
    // May be called from any thread while the query opens.
    void Cancel();
    bool Canceled() const { return fCanceled; }

    IqvProviderSupport* ProviderSupport() override { return this; }
    void PSSetCommandText(const QString& AText) override { SetSQL(AText); }
    QString PSGetCommandText() const override { return fSQL; }
    void PSSetParams(const TqvParams& AParams) override { fParams = AParams; }
    TqvParams* PSGetParams() override { return &fParams; }
    bool PSIsSQLSupported() const override { return true; }
    int PSExecuteStatement(const QString& ASQL, const TqvParams& AParams) override;

    static std::atomic<int> Live;

protected:
    void InternalOpen() override;
    void InternalClose() override {}
    bool InternalFirst() override;
    bool InternalNext() override;
    QVariant InternalFieldValue(int AIndex) const override;
    void InternalInitFieldDefs() override;

private:
    TFakeServer& Database() const;

    TFakeConnection* fConnection;
    bool fParseParams;
    QString fSQL;
    TqvParams fParams;
    std::vector<QVariantList> fRows;
    size_t fRow = 0;
    std::atomic<bool> fCanceled = false;
};

// A metadata provider whose datasets are fake queries. The switches are set before use.
class TFakeProvider : public TqvBaseMetadataProvider {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TFakeProvider(QObject* AOwner = nullptr);

    bool GetCanExecSQL() const override { return CanExec; }
    bool SupportCancelAsyncExecSql() const override { return CanCancel; }
    // Cancels the fake query.
    bool CancelSQLDatasetAsync(QObject* AConnection, TqvDataset* ADataset) override;

    // The creation options of every dataset made so far.
    std::vector<TqvDatasetCreationParams> CreatedParams() const;

    bool CanExec = true;
    bool CanCancel = false;

protected:
    std::unique_ptr<TqvDataset>
    CreateSQLDatasetInternal(QObject* AConnection,
                             const TqvDatasetCreationParams& AParams) override;

private:
    mutable std::mutex fLock;
    std::vector<TqvDatasetCreationParams> fCreated;
};

// A logger that keeps every line, with its level ("Debug: ..."), from any thread.
class TRecordingLogger : public IqvLogger {
public:
    void Debug(const QString& ALine) override { Add(QStringLiteral("Debug: ") + ALine); }
    void Info(const QString& ALine) override { Add(QStringLiteral("Info: ") + ALine); }
    void Warn(const QString& ALine) override { Add(QStringLiteral("Warn: ") + ALine); }
    void Error(const QString& ALine) override { Add(QStringLiteral("Error: ") + ALine); }
    void Fatal(const QString& ALine) override { Add(QStringLiteral("Fatal: ") + ALine); }

    QStringList Lines() const;
    // The lines that contain AText.
    QStringList Matching(const QString& AText) const;

private:
    void Add(const QString& ALine);

    mutable std::mutex fLock;
    QStringList fLines;
};
