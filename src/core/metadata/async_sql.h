#pragma once

#include "core/metadata/metadata_provider_types.h"
#include "core/metadata/task.h"

#include <QString>

#include <atomic>
#include <memory>

class QObject;
class TqvBaseMetadataProvider;
class TqvDataset;
class TqvParams;

// One SQL statement run as a task: it opens a result dataset that the host reads once
// the task has completed, or runs a statement that returns no rows. Configuration is
// accepted only before the task runs.
class IqvAsyncSql : public virtual IqvTask {
public:
    virtual QString GetSql() const = 0;
    virtual void SetSql(const QString& AValue) = 0;
    virtual const TqvParams& GetParams() const = 0;
    virtual void SetParams(const TqvParams& AValue) = 0;
    virtual bool GetReturnResults() const = 0;
    virtual void SetReturnResults(bool AValue) = 0;
    virtual bool GetUnidirectional() const = 0;
    virtual void SetUnidirectional(bool AValue) = 0;
    virtual bool GetReadOnly() const = 0;
    virtual void SetReadOnly(bool AValue) = 0;
    virtual TqvBaseMetadataProvider* GetMetadataProvider() const = 0;
    virtual QObject* GetConnection() const = 0;
    // The open result dataset once the task has completed, else null; the task owns it.
    virtual TqvDataset* GetDataset() const = 0;
    virtual TqvDatasetEvent GetOnCustomizeDataset() const = 0;
    virtual void SetOnCustomizeDataset(const TqvDatasetEvent& AValue) = 0;
    virtual bool GetRetryOnConnectionFailure() const = 0;
    virtual void SetRetryOnConnectionFailure(bool AValue) = 0;
    virtual TqvDatasetCreationParams& GetDatasetCreationParams() = 0;
};

// Runs one statement through a metadata provider on the task's worker thread. The task
// works on its own copy of the provider's connection, made when it runs and freed with
// the task, unless it was given a connection, which it never frees. It cancels through
// the provider's asynchronous cancel when the provider has one (and a dataset is open),
// otherwise by closing its own connection. Made by the provider's CreateSqlAsync; the
// provider must outlive its tasks.
//
// Failures of the statement fault the task with EqvQueryBuilderError (localised text,
// the failure as its inner exception); a failure to open the connection is kept as it is.
class TqvAsyncSql : public TqvTask, public virtual IqvAsyncSql {
public:
    ~TqvAsyncSql() override;

    QString GetSql() const override { return fSql; }
    // A different text refreshes the parameters: parsed from the text through a
    // provider dataset when ParseParams is on, else cleared.
    void SetSql(const QString& AValue) override;
    const TqvParams& GetParams() const override { return *fParams; }
    // Copies the list.
    void SetParams(const TqvParams& AValue) override;
    bool GetReturnResults() const override { return fReturnResults; }
    void SetReturnResults(bool AValue) override;
    bool GetUnidirectional() const override;
    void SetUnidirectional(bool AValue) override;
    bool GetReadOnly() const override;
    void SetReadOnly(bool AValue) override;
    TqvBaseMetadataProvider* GetMetadataProvider() const override { return fMetadataProvider; }
    QObject* GetConnection() const override { return fConnection; }
    TqvDataset* GetDataset() const override { return fDataset.get(); }
    TqvDatasetEvent GetOnCustomizeDataset() const override { return fOnCustomizeDataset; }
    void SetOnCustomizeDataset(const TqvDatasetEvent& AValue) override {
        fOnCustomizeDataset = AValue;
    }
    bool GetRetryOnConnectionFailure() const override { return fRetryOnConnectionFailure; }
    void SetRetryOnConnectionFailure(bool AValue) override { fRetryOnConnectionFailure = AValue; }
    TqvDatasetCreationParams& GetDatasetCreationParams() override {
        return *fDatasetCreationParams;
    }
    bool OwnConnection() const { return fOwnConnection; }

    // True when the provider can cancel a running statement's dataset, or when the task
    // owns its connection and can close it.
    bool GetCanCancel() const override;

protected:
    // On the provider's connection copy (made when the task runs).
    TqvAsyncSql(TqvObject* ATag, TqvBaseMetadataProvider* AMetadataProvider);
    // On AConnection, which the task never frees.
    TqvAsyncSql(TqvObject* ATag, TqvBaseMetadataProvider* AMetadataProvider, QObject* AConnection);

    // Makes the connection copy and, with results, the dataset with its text and
    // parameters, then calls OnCustomizeDataset.
    void Prepare() override;
    // Opens the connection when closed, then opens the dataset (once more after a lost
    // connection when RetryOnConnectionFailure) or runs the statement.
    void RunInternal() override;
    bool DoCancel() override;
    // A running task is cancelled (when it can be) before the base waits for the worker.
    void BeforeDestruction() override;

private:
    template <typename T, typename... Args>
    friend std::shared_ptr<T> qvCreateTask(Args&&... args);

    void CheckConfigurable() const;
    void UpdateParams();
    void OpenResultDataset();
    void LogResultFields();

    QString fSql;
    std::unique_ptr<TqvParams> fParams;
    bool fReturnResults = true;
    TqvBaseMetadataProvider* fMetadataProvider;
    QObject* fConnection = nullptr;
    bool fOwnConnection = true;
    // The connection the task made; fConnection points at it.
    std::unique_ptr<QObject> fOwnedConnection;
    std::unique_ptr<TqvDataset> fDataset;
    TqvDatasetEvent fOnCustomizeDataset;
    std::atomic<bool> fRetryOnConnectionFailure = false;
    std::unique_ptr<TqvDatasetCreationParams> fDatasetCreationParams;
    // Read when the task starts, so the worker never reads the language.
    QString fErrorFormat;
};
