#pragma once

#include <QtGlobal>

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class TqvBaseSQLContext;
class TqvMetadataField;

// The frozen copies of listed schema fields that the columns of one SQL context share:
// binding many columns to one field costs one copy. A copy is made in the context that
// keeps it, so its nodes live in that context's registry: the context lets go of its
// copies before that registry goes, and a field never holds a copy of its own (a field
// may outlive every context that copied it).
class TqvSharedFieldCopies {
public:
    explicit TqvSharedFieldCopies(TqvBaseSQLContext* AContext);
    ~TqvSharedFieldCopies();
    TqvSharedFieldCopies(const TqvSharedFieldCopies&) = delete;
    TqvSharedFieldCopies& operator=(const TqvSharedFieldCopies&) = delete;

    // A copy of AField (not null, in a fields list) as it is now. While the list's
    // ChangeStamp stays, every call answers the same copy; the holders own it jointly
    // with this cache, so it outlives the field.
    std::shared_ptr<const TqvMetadataField> CopyOf(const TqvMetadataField* AField);

    // Drops the cache's hold on every copy; copies still held elsewhere stay valid.
    void Clear();
    int Count() const;

private:
    struct TKeptCopy {
        const void* List = nullptr;
        quint64 Stamp = 0;
        std::shared_ptr<const TqvMetadataField> Copy;
    };

    // Drops copies no one else holds once the cache has doubled since the last time, so
    // reloading a schema again and again does not pile up copies of freed fields.
    // The copies dropped are moved to ADropped.
    void PruneIfGrown(std::vector<std::shared_ptr<const TqvMetadataField>>& ADropped);

    TqvBaseSQLContext* fContext;
    // Keyed by address only: the stamp, unique over all lists and changes, tells a live
    // field from a freed one whose address was taken again. The key is never read.
    std::unordered_map<const TqvMetadataField*, TKeptCopy> fCopies;
    size_t fPruneAt;
    mutable std::mutex fLock;
};
