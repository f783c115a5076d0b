#pragma once

#include "core/metadata/metadata_fetchers.h"

#include <QString>

class TastTokenIdentifier;
class TqvField;
class TSQLIdentifiersCollection;
class TSQLQualifiedName;
class TSQLQualifiedNamesList;

// Reads one qualified name per row into a list of names (databases, servers): every
// row with a name is appended; the list is not cleared and duplicates stay.
class TqvBaseQualifiedNamesFetcher : public TqvBaseMetadataFetcher {
public:
    using TqvBaseMetadataFetcher::TqvBaseMetadataFetcher;

    void Load(TSQLQualifiedNamesList* AList);

protected:
    virtual void BeginFetch() {}
    virtual void First() {}
    virtual bool Eof() { return true; }
    virtual void ReadName(TSQLQualifiedName* AName);
    virtual void Next() {}
    virtual void EndFetch() {}
};

// The dataset layer of both families: the rows of a dataset (not owned) with the name
// in the column NameFieldName, which must exist when it is named.
template <class TBase>
class TqvNameColumnFetcher : public TqvFetcherOnDataset<TBase> {
public:
    using TqvFetcherOnDataset<TBase>::TqvFetcherOnDataset;

    const QString& NameFieldName() const { return fNameFieldName; }
    void SetNameFieldName(const QString& AValue) { fNameFieldName = AValue; }

protected:
    void BeginFetch() override {
        fNameField = qvFetcherColumns::Bind(this->Dataset(), fNameFieldName, true);
    }
    bool HasNameColumn() const { return fNameField != nullptr; }
    // The current row's name, trimmed.
    QString NameText() const { return this->TrimName(qvFetcherColumns::Text(fNameField)); }

private:
    TqvField* fNameField = nullptr;
    QString fNameFieldName;
};

class TqvQualifiedNamesFetcherFromDataset
    : public TqvNameColumnFetcher<TqvBaseQualifiedNamesFetcher> {
public:
    using TqvNameColumnFetcher::TqvNameColumnFetcher;

protected:
    void ReadName(TSQLQualifiedName* AName) override;
};

// Runs Query through the metadata provider; an empty Query raises.
class TqvQualifiedNamesFetcherFromQuery
    : public TqvFetcherFromQuery<TqvQualifiedNamesFetcherFromDataset> {
public:
    using TqvFetcherFromQuery::TqvFetcherFromQuery;
    void CreateDataset() override;
};

// Reads one identifier per row into a collection (schemas): an identifier the
// collection already holds (by the dialect's rules) is not added again.
class TqvBaseIdentifiersFetcher : public TqvBaseMetadataFetcher {
public:
    using TqvBaseMetadataFetcher::TqvBaseMetadataFetcher;

    void Load(TSQLIdentifiersCollection* ACollection);

protected:
    virtual void BeginFetch() {}
    virtual void First() {}
    virtual bool Eof() { return true; }
    virtual void ReadIdentifier(TastTokenIdentifier* AIdentifier);
    virtual void Next() {}
    virtual void EndFetch() {}
};

class TqvIdentifiersFetcherFromDataset : public TqvNameColumnFetcher<TqvBaseIdentifiersFetcher> {
public:
    using TqvNameColumnFetcher::TqvNameColumnFetcher;

protected:
    void ReadIdentifier(TastTokenIdentifier* AIdentifier) override;
};

// Runs Query through the metadata provider; an empty Query loads nothing.
class TqvIdentifiersFetcherFromQuery
    : public TqvFetcherFromQuery<TqvIdentifiersFetcherFromDataset> {
public:
    using TqvFetcherFromQuery::TqvFetcherFromQuery;
    void CreateDataset() override;
};
