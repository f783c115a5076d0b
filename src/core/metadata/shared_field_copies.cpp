#include "core/metadata/shared_field_copies.h"

#include "core/metadata/metadata_field.h"
#include "platform/runtime/exceptions.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Below this many kept copies the cache is never pruned.
constexpr size_t kLeastPruneSize = 256;

} // namespace

TqvSharedFieldCopies::TqvSharedFieldCopies(TqvBaseSQLContext* AContext)
    : fContext(AContext)
    , fPruneAt(kLeastPruneSize) {}

TqvSharedFieldCopies::~TqvSharedFieldCopies() {
    Clear();
}

std::shared_ptr<const TqvMetadataField>
TqvSharedFieldCopies::CopyOf(const TqvMetadataField* AField) {
    QV_ASSERT(AField != nullptr);
    const TqvMetadataFieldsList* list = AField->FieldsList();
    QV_ASSERT(list != nullptr);
    {
        const std::lock_guard<std::mutex> guard(fLock);
        const auto kept = fCopies.find(AField);
        if (kept != fCopies.end() && kept->second.List == list &&
            kept->second.Stamp == list->ChangeStamp())
            return kept->second.Copy;
    }
    // Copied outside the lock: cloning the field's expression may bind its own columns.
    std::shared_ptr<TqvMetadataField> fresh = TqvMetadataField::Create(nullptr, fContext);
    fresh->Assign(AField);
    std::shared_ptr<const TqvMetadataField> copy = std::move(fresh);
    // Copies let go of are freed after the lock, for the reason Clear gives.
    std::vector<std::shared_ptr<const TqvMetadataField>> dropped;
    {
        const std::lock_guard<std::mutex> guard(fLock);
        TKeptCopy& kept = fCopies[AField];
        dropped.push_back(std::exchange(kept.Copy, copy));
        kept.List = list;
        kept.Stamp = list->ChangeStamp();
        PruneIfGrown(dropped);
    }
    return copy;
}

void TqvSharedFieldCopies::PruneIfGrown(
    std::vector<std::shared_ptr<const TqvMetadataField>>& ADropped) {
    if (fCopies.size() < fPruneAt)
        return;
    std::erase_if(fCopies, [&](auto& AKept) {
        if (AKept.second.Copy.use_count() != 1)
            return false;
        ADropped.push_back(std::move(AKept.second.Copy));
        return true;
    });
    fPruneAt = std::max(kLeastPruneSize, 2 * fCopies.size());
}

void TqvSharedFieldCopies::Clear() {
    // Freed outside the lock: a copy's nodes unregister from the context as they go, and
    // a thread holding the context's node registry may be waiting for this lock.
    std::unordered_map<const TqvMetadataField*, TKeptCopy> copies;
    {
        const std::lock_guard<std::mutex> guard(fLock);
        copies.swap(fCopies);
        fPruneAt = kLeastPruneSize;
    }
}

int TqvSharedFieldCopies::Count() const {
    const std::lock_guard<std::mutex> guard(fLock);
    return int(fCopies.size());
}
