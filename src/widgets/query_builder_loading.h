#pragma once

#include "widgets/metadata_loading_thread.h"

#include <QPointer>

#include <memory>

class TSQLDatabaseObject;
class TSQLIdentifiersCollection;
class TSQLQualifiedName;
class TqvBaseSyntaxProvider;
class TqvQueryBuilder;

// The query builder's background schema loading: at most one loading thread, kept from
// its start until the next cancellation, and the merge of what it loaded into the
// builder's container on the main thread.
//
// What a complete load reads replaces what the builder held of the same database and
// filter, so that loading again never doubles an object; loading another database adds
// to what is there. A cancelled load adds only the objects the builder does not hold, so
// that it neither doubles nor drops one.
class TqvBuilderMetadataLoading final : public IqvMetadataLoadingReports {
public:
    explicit TqvBuilderMetadataLoading(TqvQueryBuilder& ABuilder);
    ~TqvBuilderMetadataLoading();

    TqvBuilderMetadataLoading(const TqvBuilderMetadataLoading&) = delete;
    TqvBuilderMetadataLoading& operator=(const TqvBuilderMetadataLoading&) = delete;

    // Checks the providers and the connection (raising before anything changes),
    // connects the provider's connection when needed, cancels a held load and starts a
    // new one for ADatabase (null: the connection's default).
    void Start(const TSQLQualifiedName* ADatabase);
    // Aborts a held load, waits for it (its reports run meanwhile) and frees it.
    void Cancel();
    // Empties the builder's container for a load that replaces its schema, keeping the
    // schema's default database and schemas: the query's names were written without
    // them, and are read again without them where the new schema does not know them.
    void ClearForReplacement();
    // True from the start of a load until its worker has stopped loading.
    bool IsLoading() const { return fLoading; }

    void LoadingStarted() override;
    void LoadingStopped() override;
    void LoadingComplete(TqvMetadataContainer* ALoaded, const TSQLQualifiedName* ADatabase,
                         const TqvMetadataFilter* AFilter, bool AAborted) override;
    void LoadingFailed(std::exception_ptr AError) override;

private:
    void Merge(TqvMetadataContainer* ALoaded, const TSQLQualifiedName* ADatabase,
               const TqvMetadataFilter* AFilter, bool AAborted);
    // Binds every datasource of the query to the container again, as loading the query
    // afresh would.
    void RefreshDatasources();
    // Drops from AName the leftmost parts that named the replaced schema's defaults;
    // True when it dropped any.
    bool DropReplacedDefaults(TSQLDatabaseObject* AName) const;

    TqvQueryBuilder& fBuilder;
    std::unique_ptr<TqvMetadataLoadingThread> fThread;
    // The builder's syntax provider when the held load started; only that one takes the
    // load's server, and only from a load that ended whole.
    QPointer<TqvBaseSyntaxProvider> fLoadingSyntax;
    bool fLoading = false;
    // The defaults of the schema the running load replaces; null when it replaces none.
    std::unique_ptr<TSQLQualifiedName> fReplacedDatabase;
    std::unique_ptr<TSQLIdentifiersCollection> fReplacedSchemas;
};
