/*
 * Finds metadata objects by name without scanning the whole container: a key text picks one
 * bucket, and a lookup compares just the objects filed there. Own names and alternative names go
 * into the same bucket array, so one bucket may hold entries of both indexes, even the same object
 * twice. Adding records the chosen bucket in the object, and removal goes by that record rather
 * than by the current name. An object therefore has to be rehashed after its name changes, or
 * lookups by the new name search the wrong bucket.
 */
#include "core/metadata/metadata_hash.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/sql_context.h"
#include "platform/runtime/exceptions.h"

#include <algorithm>

namespace {

// The key of a qualified name: the text of its rightmost part (item 0).
QString KeyOf(const TSQLQualifiedName* AName) {
    // A name without parts gives an empty key, which BucketIndexOf sends to the last bucket.
    return AName->Count() > 0 ? AName->GetItems(0)->Token() : QString();
}

// An object without a container, or one that its container does not hold, stays out of both
// indexes.
bool HeldByContainer(const TqvMetadataObject* AObject) {
    const TqvMetadataContainer* container = AObject->MetadataContainer();
    return container && container->Holds(AObject);
}

} // namespace

// ---- TqvMetadataObjectHashBucket ----

TqvMetadataObject* TqvMetadataObjectHashBucket::GetItems(int AIndex) const {
    QV_ASSERT(AIndex >= 0 && AIndex < Count());
    return fItems[size_t(AIndex)];
}

// Erasing keeps the order of the remaining entries, on which "first match" in the lookups depends.
// An object filed here under both its names has two equal entries; one call takes out one of them.
void TqvMetadataObjectHashBucket::Remove(const TqvMetadataObject* AObject) {
    auto it = std::find(fItems.begin(), fItems.end(), AObject);
    if (it != fItems.end())
        fItems.erase(it);
}

// ---- TqvMetadataObjectHash ----

TqvMetadataObjectHash::TqvMetadataObjectHash(uint32_t ABucketsCount)
    : fBucketsCount(ABucketsCount)
    , fBuckets(ABucketsCount) {
    QV_ASSERT(ABucketsCount > 0);
}

TqvMetadataObjectHash::~TqvMetadataObjectHash() = default;

int TqvMetadataObjectHash::UsedBucketsCount() const {
    return int(std::count_if(fBuckets.begin(), fBuckets.end(),
                             [](const auto& ABucket) { return ABucket != nullptr; }));
}

// Rotates the hash left by two bits and mixes in each upper-cased UTF-16 unit. For "ab" the units
// are 65 and 66: h becomes 65, then 260 xor 66 = 326, so with 100 buckets the index is 26. "AB"
// gives the same index.
uint32_t TqvMetadataObjectHash::BucketIndexOf(const QString& AKey) const {
    if (AKey.isEmpty())
        return fBucketsCount - 1;
    uint32_t h = 0;
    for (const QChar c : AKey.toUpper())
        h = ((h << 2) | (h >> 30)) ^ c.unicode();
    return h % fBucketsCount;
}

// Creates the bucket on first use; only the adding methods come through here.
TqvMetadataObjectHashBucket* TqvMetadataObjectHash::BucketOf(const QString& AKey) {
    std::unique_ptr<TqvMetadataObjectHashBucket>& slot = fBuckets[BucketIndexOf(AKey)];
    if (!slot)
        slot = std::make_unique<TqvMetadataObjectHashBucket>(this);
    return slot.get();
}

// Null when nothing was ever filed in the slot; a lookup creates no bucket.
const TqvMetadataObjectHashBucket* TqvMetadataObjectHash::FindBucket(const QString& AKey) const {
    return fBuckets[BucketIndexOf(AKey)].get();
}

void TqvMetadataObjectHash::AddByName(TqvMetadataObject* AObject) {
    QV_ASSERT(AObject != nullptr);
    if (!HeldByContainer(AObject))
        return;
    // Drops the earlier entry first, so that an object has at most one entry by name.
    RemoveByName(AObject);
    TqvMetadataObjectHashBucket* bucket = BucketOf(AObject->Name()->Token());
    bucket->Add(AObject);
    AObject->fMetadataContainerHashBucketName = bucket;
}

void TqvMetadataObjectHash::AddByAltName(TqvMetadataObject* AObject) {
    QV_ASSERT(AObject != nullptr);
    // An emptied alt name returns before the old entry is removed; ReHashByAltName is the call
    // that removes it.
    if (AObject->AltName().isEmpty() || !HeldByContainer(AObject))
        return;
    RemoveByAltName(AObject);
    TqvMetadataObjectHashBucket* bucket = BucketOf(AObject->AltName());
    bucket->Add(AObject);
    AObject->fMetadataContainerHashBucketAltName = bucket;
}

// The recorded bucket stays right after the name has changed, when hashing the new name would lead
// elsewhere.
void TqvMetadataObjectHash::RemoveByName(TqvMetadataObject* AObject) {
    QV_ASSERT(AObject != nullptr);
    if (TqvMetadataObjectHashBucket* bucket = AObject->fMetadataContainerHashBucketName) {
        bucket->Remove(AObject);
        AObject->fMetadataContainerHashBucketName = nullptr;
    }
}

void TqvMetadataObjectHash::RemoveByAltName(TqvMetadataObject* AObject) {
    QV_ASSERT(AObject != nullptr);
    if (TqvMetadataObjectHashBucket* bucket = AObject->fMetadataContainerHashBucketAltName) {
        bucket->Remove(AObject);
        AObject->fMetadataContainerHashBucketAltName = nullptr;
    }
}

void TqvMetadataObjectHash::ReHashByName(TqvMetadataObject* AObject) {
    // Removal comes first on its own because AddByName does nothing for an object its container no
    // longer holds.
    RemoveByName(AObject);
    AddByName(AObject);
}

void TqvMetadataObjectHash::ReHashByAltName(TqvMetadataObject* AObject) {
    RemoveByAltName(AObject);
    AddByAltName(AObject);
}

// The objects keep their recorded bucket pointers. These stay valid because the buckets are not
// freed, and a later removal just finds no entry.
void TqvMetadataObjectHash::Clear() {
    for (const auto& bucket : fBuckets)
        if (bucket)
            bucket->Clear();
}

namespace {

// The first object of ABucket (may be null) that is of the kind and passes AMatches.
template <typename Matches>
TqvMetadataObject* FirstIn(const TqvMetadataObjectHashBucket* ABucket,
                           TqvMetadataObjectKindTest AKind, Matches&& AMatches) {
    if (!ABucket)
        return nullptr;
    for (int i = 0; i < ABucket->Count(); ++i) {
        TqvMetadataObject* object = ABucket->GetItems(i);
        // A null AKind accepts every kind.
        if ((!AKind || AKind(object)) && AMatches(object))
            return object;
    }
    return nullptr;
}

} // namespace

TqvMetadataObject* TqvMetadataObjectHash::FindByName(const TastTokenIdentifier* AName,
                                                     const TastTokenIdentifier* ASchema,
                                                     const TSQLQualifiedName* ADatabase) const {
    return FindByNameAndClass(AName, ASchema, ADatabase, nullptr);
}

TqvMetadataObject* TqvMetadataObjectHash::FindByNameAndClass(
    const TastTokenIdentifier* AName, const TastTokenIdentifier* ASchema,
    const TSQLQualifiedName* ADatabase, TqvMetadataObjectKindTest AKind) const {
    QV_ASSERT(AName != nullptr);
    return FirstIn(FindBucket(AName->Token()), AKind, [&](const TqvMetadataObject* AObject) {
        return AObject->IsNameEqual(AName, ASchema, ADatabase);
    });
}

TqvMetadataObject* TqvMetadataObjectHash::FindByFullName(const TSQLQualifiedName* AName) const {
    return FindByFullNameAndClass(AName, nullptr);
}

TqvMetadataObject*
TqvMetadataObjectHash::FindByFullNameAndClass(const TSQLQualifiedName* AName,
                                              TqvMetadataObjectKindTest AKind) const {
    QV_ASSERT(AName != nullptr);
    // Only the last name part picks the bucket, so a.t and b.t share one and IsFullNameEqual tells
    // them apart.
    return FirstIn(FindBucket(KeyOf(AName)), AKind, [&](const TqvMetadataObject* AObject) {
        return AObject->IsFullNameEqual(AName);
    });
}

TqvMetadataObject* TqvMetadataObjectHash::FindByAltName(TqvBaseSQLContext* ASQLContext,
                                                        const TastTokenIdentifier* AAltName) const {
    return FindByAltNameAndClass(ASQLContext, AAltName, nullptr);
}

TqvMetadataObject*
TqvMetadataObjectHash::FindByAltNameAndClass(TqvBaseSQLContext* ASQLContext,
                                             const TastTokenIdentifier* AAltName,
                                             TqvMetadataObjectKindTest AKind) const {
    QV_ASSERT(ASQLContext != nullptr && AAltName != nullptr);
    return FirstIn(FindBucket(AAltName->Token()), AKind, [&](const TqvMetadataObject* AObject) {
        // The bucket also holds objects filed by own name; without the emptiness test an empty
        // AAltName could match those that have no alt name.
        return !AObject->AltName().isEmpty() &&
               ASQLContext->CompareIdentifiers(AObject->AltNameId(), AAltName) == 0;
    });
}
