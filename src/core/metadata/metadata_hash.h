#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TastTokenIdentifier;
class TqvBaseSQLContext;
class TqvMetadataObject;
class TqvMetadataObjectHash;
class TSQLQualifiedName;

// Selects the objects of one kind: &qvIsMetadataKind<TqvMetadataTable> and so on.
using TqvMetadataObjectKindTest = bool (*)(const TqvMetadataObject* AObject);
template <class T>
bool qvIsMetadataKind(const TqvMetadataObject* AObject) {
    return dynamic_cast<const T*>(AObject) != nullptr;
}

// The objects whose key falls into one slot of the hash, in the order they were last
// hashed. The objects are not owned.
class TqvMetadataObjectHashBucket {
public:
    explicit TqvMetadataObjectHashBucket(TqvMetadataObjectHash* AOwner)
        : fOwner(AOwner) {}

    TqvMetadataObjectHash* Owner() const { return fOwner; }
    int Count() const { return int(fItems.size()); }
    TqvMetadataObject* GetItems(int AIndex) const;
    void Add(TqvMetadataObject* AObject) { fItems.push_back(AObject); }
    // Removes the first occurrence.
    void Remove(const TqvMetadataObject* AObject);
    void Clear() { fItems.clear(); }

private:
    TqvMetadataObjectHash* fOwner;
    std::vector<TqvMetadataObject*> fItems;
};

// The name index of a metadata container: two indexes over one fixed set of buckets,
// one keyed by the objects' own names and one by their alternative names. A key is
// the upper-cased name text, so names that may compare equal under any case rule
// share a bucket; the lookups then compare by the SQL context's rules. Each object
// records the buckets that hold it, so removal needs no search. Not locked.
class TqvMetadataObjectHash {
public:
    explicit TqvMetadataObjectHash(uint32_t ABucketsCount);
    ~TqvMetadataObjectHash();
    TqvMetadataObjectHash(const TqvMetadataObjectHash&) = delete;
    TqvMetadataObjectHash& operator=(const TqvMetadataObjectHash&) = delete;

    uint32_t BucketsCount() const { return fBucketsCount; }
    // The buckets created so far.
    int UsedBucketsCount() const;

    // Hash the object when its container's list holds it (by alt name only when that
    // is not empty); the bucket is recorded in the object.
    void AddByName(TqvMetadataObject* AObject);
    void AddByAltName(TqvMetadataObject* AObject);
    // Remove the object (not null) from its recorded bucket, if any.
    void RemoveByName(TqvMetadataObject* AObject);
    void RemoveByAltName(TqvMetadataObject* AObject);
    // Remove, then add: the object moves to the end of its bucket.
    void ReHashByName(TqvMetadataObject* AObject);
    void ReHashByAltName(TqvMetadataObject* AObject);
    // Empties every bucket (they stay allocated).
    void Clear();

    // The first object (of the kind) whose name, schema and database equal the given
    // ones (IsNameEqual); null when none does.
    TqvMetadataObject* FindByName(const TastTokenIdentifier* AName,
                                  const TastTokenIdentifier* ASchema,
                                  const TSQLQualifiedName* ADatabase) const;
    TqvMetadataObject* FindByNameAndClass(const TastTokenIdentifier* AName,
                                          const TastTokenIdentifier* ASchema,
                                          const TSQLQualifiedName* ADatabase,
                                          TqvMetadataObjectKindTest AKind) const;
    // The first object (of the kind) whose full name equals AName; null when none.
    TqvMetadataObject* FindByFullName(const TSQLQualifiedName* AName) const;
    TqvMetadataObject* FindByFullNameAndClass(const TSQLQualifiedName* AName,
                                              TqvMetadataObjectKindTest AKind) const;
    // The first object (of the kind) with a non-empty alt name equal to AAltName by
    // ASQLContext's identifier rules; null when none.
    TqvMetadataObject* FindByAltName(TqvBaseSQLContext* ASQLContext,
                                     const TastTokenIdentifier* AAltName) const;
    TqvMetadataObject* FindByAltNameAndClass(TqvBaseSQLContext* ASQLContext,
                                             const TastTokenIdentifier* AAltName,
                                             TqvMetadataObjectKindTest AKind) const;

    // The bucket index of a key text; an empty text selects the last bucket.
    uint32_t BucketIndexOf(const QString& AKey) const;

private:
    TqvMetadataObjectHashBucket* BucketOf(const QString& AKey);
    const TqvMetadataObjectHashBucket* FindBucket(const QString& AKey) const;

    uint32_t fBucketsCount;
    std::vector<std::unique_ptr<TqvMetadataObjectHashBucket>> fBuckets;
};
