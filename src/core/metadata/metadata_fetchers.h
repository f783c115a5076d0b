#pragma once

#include "platform/runtime/object.h"

#include <QString>
#include <QVariant>

#include <memory>

class QObject;
class TqvBaseMetadataProvider;
class TqvBaseSQLContext;
class TqvDataset;
class TqvField;
class TqvLogHelper;
class TqvParams;

// A name read from a catalog: blanks (control characters and spaces) trimmed from both
// ends when ATrimSpaces, then one pair of double quotes removed, with doubled quotes
// inside made single, when ATrimQuotes and the text starts with a double quote.
QString qvTrimCatalogName(const QString& AName, bool ATrimSpaces, bool ATrimQuotes);

// The value a catalog column holds where it is null, told apart from an invalid
// QVariant, which stands for "no value" (the column is not read at all).
QVariant qvNullVariant();

// What every fetcher shares: the SQL context whose names it builds, the connection its
// catalog query runs on, and the two name-trimming switches (off after creation).
// A fetcher walks the rows of one result set into metadata; it is created, configured,
// used on one thread and freed by its creator.
class TqvBaseMetadataFetcher : public TqvObject {
public:
    TqvBaseMetadataFetcher(TqvBaseSQLContext* ASQLContext, QObject* AConnection);

    TqvBaseSQLContext* SQLContext() const { return fSQLContext; }
    QObject* Connection() const { return fConnection; }
    bool TrimSpaces() const { return fTrimSpaces; }
    void SetTrimSpaces(bool AValue) { fTrimSpaces = AValue; }
    bool TrimQuotes() const { return fTrimQuotes; }
    void SetTrimQuotes(bool AValue) { fTrimQuotes = AValue; }

    QString TrimName(const QString& AName) const;

    // The syntax provider's identifier case flag (False without a provider).
    bool IdentifiersCaseSensitive() const;
    // The context's metadata provider; null when none is set.
    TqvBaseMetadataProvider* MetadataProvider() const;
    // The context's log helper.
    TqvLogHelper& ContextLog() const;

private:
    TqvBaseSQLContext* fSQLContext;
    QObject* fConnection;
    bool fTrimSpaces = false;
    bool fTrimQuotes = false;
};

// The columns of a fetcher's dataset, read by name.
namespace qvFetcherColumns {
// The column of that name: null for an empty name; a missing column is null too, unless
// AMandatory, which raises the dataset's missing-field error.
TqvField* Bind(TqvDataset* ADataset, const QString& AName, bool AMandatory);
// The column's text; empty for a column that is not bound or null.
QString Text(const TqvField* AField);
// The column's value: an invalid QVariant when not bound, qvNullVariant() when null.
QVariant Value(const TqvField* AField);
// The column's integer: 0 when not bound, null or empty text; a text that is no number
// raises EqvConvertError.
int Integer(const TqvField* AField);
// No dataset, an empty one, or past its last row.
bool Eof(TqvDataset* ADataset);
// The dataset's first or next row; nothing without a dataset.
void First(TqvDataset* ADataset);
void Next(TqvDataset* ADataset);
} // namespace qvFetcherColumns

// The dataset layer's walk, the same in every family: the rows of Dataset (not owned).
template <class TBase>
class TqvFetcherOnDataset : public TBase {
public:
    using TBase::TBase;

    TqvDataset* Dataset() const { return fDataset; }
    void SetDataset(TqvDataset* AValue) { fDataset = AValue; }

protected:
    void First() override { qvFetcherColumns::First(fDataset); }
    bool Eof() override { return qvFetcherColumns::Eof(fDataset); }
    void Next() override { qvFetcherColumns::Next(fDataset); }

private:
    TqvDataset* fDataset = nullptr;
};

// The dataset a query-layer fetcher runs and owns: the catalog query through the
// metadata provider's ExecSQLDatasetUR on the fetcher's connection.
class TqvFetcherQueryDataset {
public:
    TqvFetcherQueryDataset();
    ~TqvFetcherQueryDataset();
    TqvFetcherQueryDataset(const TqvFetcherQueryDataset&) = delete;
    TqvFetcherQueryDataset& operator=(const TqvFetcherQueryDataset&) = delete;

    // Frees the dataset held, then runs AQuery; raises "Executing SQL queries is not
    // supported by this metadata provider." when the context's metadata provider cannot
    // run SQL (or there is none), and the provider's EqvQueryBuilderError when the query
    // fails.
    TqvDataset* Create(const TqvBaseMetadataFetcher& AFetcher, const QString& AQuery,
                       const TqvParams* AParams);
    void Destroy();
    // Raises the "not supported" error of Create unless the provider can run SQL.
    static void CheckCanExecSQL(const TqvBaseMetadataFetcher& AFetcher);
    TqvDataset* Get() const { return fDataset.get(); }
    // A dataset exists and is open.
    bool IsCreated() const;

private:
    std::unique_ptr<TqvDataset> fDataset;
};

// The query layer of a fetcher family: runs Query through the metadata provider at the
// start of every fetch and frees the dataset at its end (or when binding its columns
// fails, so that the next fetch runs the query again).
template <class TDatasetLayer>
class TqvFetcherFromQuery : public TDatasetLayer {
public:
    using TDatasetLayer::TDatasetLayer;
    ~TqvFetcherFromQuery() override { DestroyDataset(); }

    const QString& Query() const { return fQuery; }
    void SetQuery(const QString& AValue) { fQuery = AValue; }

    virtual void CreateDataset() {
        this->SetDataset(nullptr);
        this->SetDataset(fQueryDataset.Create(*this, QueryText(), QueryParams()));
    }
    void DestroyDataset() {
        this->SetDataset(nullptr);
        fQueryDataset.Destroy();
    }
    bool IsDatasetCreated() const { return fQueryDataset.IsCreated(); }

protected:
    void BeginFetch() override {
        if (!IsDatasetCreated())
            CreateDataset();
        try {
            TDatasetLayer::BeginFetch();
        } catch (...) {
            DestroyDataset();
            throw;
        }
    }
    void EndFetch() override {
        TDatasetLayer::EndFetch();
        DestroyDataset();
    }
    // The text and parameters CreateDataset runs.
    virtual QString QueryText() const { return fQuery; }
    virtual const TqvParams* QueryParams() const { return nullptr; }

    TqvFetcherQueryDataset fQueryDataset;

private:
    QString fQuery;
};
