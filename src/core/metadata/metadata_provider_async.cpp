// The metadata provider's asynchronous statements.

#include "core/metadata/async_sql.h"
#include "core/metadata/metadata_provider.h"
#include "platform/data/params.h"

// Builds asynchronous SQL tasks bound to this provider, gives each the thread-init event before
// the caller gets it, and offers a shortcut that sets up a read-only, unidirectional task and
// starts it. The base has no way to cancel a statement.
std::shared_ptr<IqvAsyncSql> TqvBaseMetadataProvider::CreateSqlAsync(TqvObject* ATag) {
    std::shared_ptr<TqvAsyncSql> task = qvCreateTask<TqvAsyncSql>(ATag, this);
    task->SetOnInitThread(fOnSqlAsyncInitThread);
    return task;
}

std::shared_ptr<IqvAsyncSql> TqvBaseMetadataProvider::CreateSqlAsync(QObject* AConnection,
                                                                     TqvObject* ATag) {
    std::shared_ptr<TqvAsyncSql> task = qvCreateTask<TqvAsyncSql>(ATag, this, AConnection);
    task->SetOnInitThread(fOnSqlAsyncInitThread);
    return task;
}

std::shared_ptr<IqvAsyncSql>
TqvBaseMetadataProvider::ExecSQLDatasetURAsync(const QString& ASQL, const TqvParams* AParams) {
    // Raises on the calling thread, before a task exists, when no connection is set.
    CheckConnectionSet();
    std::shared_ptr<IqvAsyncSql> task = CreateSqlAsync(nullptr);
    task->SetUnidirectional(true);
    task->SetReadOnly(true);
    task->SetSql(ASQL);
    if (AParams != nullptr)
        task->SetParams(*AParams);
    // Comes last because the options, text and parameters must be in place before the task starts
    // working.
    task->Run();
    return task;
}

bool TqvBaseMetadataProvider::CancelSQLDatasetAsync(QObject* /*AConnection*/,
                                                    TqvDataset* /*ADataset*/) {
    return false;
}
