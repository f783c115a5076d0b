#pragma once

#include "widgets/metadata_loading_thread.h"

#include <memory>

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

    TqvQueryBuilder& fBuilder;
    std::unique_ptr<TqvMetadataLoadingThread> fThread;
    bool fLoading = false;
};
