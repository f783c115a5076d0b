/*
 * Declares the field fetchers as layers, each adding one concern to the walk that LoadFields runs.
 * The base fixes the order of steps and supplies defaults that load nothing, the variants layer
 * turns raw values into flags, the dataset layer maps named columns to those values, and the query
 * layer supplies the dataset by running SQL. Configure the column names and yes/no settings before
 * LoadFields, as the names are resolved to columns when a fetch begins. The Has methods tell
 * LoadRow which properties a result set can speak for.
 */
#pragma once

#include "core/metadata/metadata_fetchers.h"

#include <QString>
#include <QVariant>

#include <memory>

class TqvField;
class TqvMetadataFieldsList;
class TqvParams;
class TSQLQualifiedName;

// Walks the rows of a column result set (one row per column of one object) into a
// fields list: a row names a field, which is added when the list lacks it, and sets the
// properties the result set has a value for. Fields the rows do not mention stay.
class TqvBaseMetadataFieldsFetcher : public TqvBaseMetadataFetcher {
public:
    using TqvBaseMetadataFetcher::TqvBaseMetadataFetcher;

    // The list must not be null. It may already hold fields: rows are merged into it by name, and
    // the whole pass runs inside the list's update bracket.
    void LoadFields(TqvMetadataFieldsList* AFieldsList);

protected:
    // Runs once, before First. An override that raises must release its own resources, since
    // EndFetch is not called then.
    virtual void BeginFetch() {}
    virtual void First() {}
    // True by default, so a fetcher that overrides nothing loads no rows.
    virtual bool Eof() { return true; }
    // Leaves the name empty when the row names no field; LoadFields then skips the row.
    virtual void ReadFieldName(TSQLQualifiedName* AName);
    // Has and value methods go in pairs: LoadRow asks for the value only after Has answers True,
    // so an override of the value alone has no effect on the load.
    virtual bool HasPrimaryKey() { return false; }
    virtual bool IsPrimaryKey() { return false; }
    virtual bool HasNullable() { return false; }
    // The one flag whose default is True: a column counts as nullable unless the catalog says
    // otherwise.
    virtual bool IsNullable() { return true; }
    virtual bool HasReadOnly() { return false; }
    virtual bool IsReadOnly() { return false; }
    virtual bool HasServerType() { return false; }
    virtual QString GetServerType() { return QString(); }
    virtual bool HasSize() { return false; }
    virtual int GetSize() { return 0; }
    virtual bool HasPrecision() { return false; }
    virtual int GetPrecision() { return 0; }
    virtual bool HasScale() { return false; }
    virtual int GetScale() { return 0; }
    virtual bool HasDefaultValue() { return false; }
    virtual QString GetDefaultValue() { return QString(); }
    virtual bool HasShortDescription() { return false; }
    virtual QString GetShortDescription() { return QString(); }
    virtual bool HasLongDescription() { return false; }
    virtual QString GetLongDescription() { return QString(); }
    // Called after every row, skipped ones included; an override must advance, or the walk does
    // not end.
    virtual void Next() {}
    // Runs after the walk, also when a row raised, and is the place to release what BeginFetch
    // took.
    virtual void EndFetch() {}

private:
    // Handles the current row only; the name must have at least one part, which LoadFields checks
    // first.
    void LoadRow(TqvMetadataFieldsList* AFieldsList, TSQLQualifiedName* AName);
};

// Reads the primary-key, nullable and read-only flags from variant values: a Boolean
// stands for itself; other values are matched against the settings (one value or a
// list of values).
class TqvBaseMetadataFieldsFetcherVariants : public TqvBaseMetadataFieldsFetcher {
public:
    using TqvBaseMetadataFieldsFetcher::TqvBaseMetadataFieldsFetcher;

    // An invalid QVariant, the initial state, means "not configured". With both settings of a pair
    // unset, the value is converted as a Boolean: numbers by non-zero, texts by True, False or a
    // numeric text.
    const QVariant& PrimaryValue() const { return fPrimaryValue; }
    void SetPrimaryValue(const QVariant& AValue) { fPrimaryValue = AValue; }
    const QVariant& NonPrimaryValue() const { return fNonPrimaryValue; }
    void SetNonPrimaryValue(const QVariant& AValue) { fNonPrimaryValue = AValue; }
    // Setting either of this pair also changes how Boolean values are read: they are then matched
    // against the setting and no longer stand for themselves.
    const QVariant& NullableValue() const { return fNullableValue; }
    void SetNullableValue(const QVariant& AValue) { fNullableValue = AValue; }
    const QVariant& NonNullableValue() const { return fNonNullableValue; }
    void SetNonNullableValue(const QVariant& AValue) { fNonNullableValue = AValue; }
    const QVariant& ReadOnlyValue() const { return fReadOnlyValue; }
    void SetReadOnlyValue(const QVariant& AValue) { fReadOnlyValue = AValue; }
    const QVariant& NonReadOnlyValue() const { return fNonReadOnlyValue; }
    void SetNonReadOnlyValue(const QVariant& AValue) { fNonReadOnlyValue = AValue; }

protected:
    // These overrides decide what a value means, while the getters below only deliver it, so a new
    // data source needs to override just the getters.
    bool IsPrimaryKey() override;
    bool IsNullable() override;
    bool IsReadOnly() override;
    // The current row's values; an invalid QVariant when the row has none.
    virtual QVariant GetPrimaryKeyValue() { return QVariant(); }
    virtual QVariant GetNullableValue() { return QVariant(); }
    virtual QVariant GetReadOnlyValue() { return QVariant(); }

private:
    // Within each pair the first setting takes precedence; the second is consulted only while the
    // first is invalid.
    QVariant fPrimaryValue;
    QVariant fNonPrimaryValue;
    QVariant fNullableValue;
    QVariant fNonNullableValue;
    QVariant fReadOnlyValue;
    QVariant fNonReadOnlyValue;
};

// Reads the fields from the columns of a dataset (not owned), named by the column-name
// properties. The name column is mandatory; the others are read when named.
class TqvMetadataFieldsFetcherFromDataset
    : public TqvFetcherOnDataset<TqvBaseMetadataFieldsFetcherVariants> {
public:
    using TqvFetcherOnDataset::TqvFetcherOnDataset;

    // Must be set before a fetch: BeginFetch asserts that it is not empty.
    const QString& NameFieldName() const { return fNameFieldName; }
    void SetNameFieldName(const QString& AValue) { fNameFieldName = AValue; }
    // For this and the other optional columns, an empty name switches the property off, and so
    // does a name the dataset lacks; neither raises.
    const QString& PrimaryFieldName() const { return fPrimaryFieldName; }
    void SetPrimaryFieldName(const QString& AValue) { fPrimaryFieldName = AValue; }
    const QString& NullableFieldName() const { return fNullableFieldName; }
    void SetNullableFieldName(const QString& AValue) { fNullableFieldName = AValue; }
    const QString& ReadOnlyFieldName() const { return fReadOnlyFieldName; }
    void SetReadOnlyFieldName(const QString& AValue) { fReadOnlyFieldName = AValue; }
    const QString& ServerTypeFieldName() const { return fServerTypeFieldName; }
    void SetServerTypeFieldName(const QString& AValue) { fServerTypeFieldName = AValue; }
    const QString& SizeFieldName() const { return fSizeFieldName; }
    void SetSizeFieldName(const QString& AValue) { fSizeFieldName = AValue; }
    const QString& PrecisionFieldName() const { return fPrecisionFieldName; }
    void SetPrecisionFieldName(const QString& AValue) { fPrecisionFieldName = AValue; }
    const QString& ScaleFieldName() const { return fScaleFieldName; }
    void SetScaleFieldName(const QString& AValue) { fScaleFieldName = AValue; }
    const QString& DefaultValueFieldName() const { return fDefaultValueFieldName; }
    void SetDefaultValueFieldName(const QString& AValue) { fDefaultValueFieldName = AValue; }
    const QString& ShortDescriptionFieldName() const { return fShortDescriptionFieldName; }
    void SetShortDescriptionFieldName(const QString& AValue) {
        fShortDescriptionFieldName = AValue;
    }
    const QString& LongDescriptionFieldName() const { return fLongDescriptionFieldName; }
    void SetLongDescriptionFieldName(const QString& AValue) { fLongDescriptionFieldName = AValue; }

protected:
    // Needs SetDataset to have been called, or the query layer to have created the dataset, since
    // a null dataset is asserted against.
    void BeginFetch() override;
    // Trims the name by the two switches of the base fetcher and adds it as a single part, so a
    // dot inside it does not split it.
    void ReadFieldName(TSQLQualifiedName* AName) override;
    // Tells whether the column is bound, not whether this row has a value. A null size in a bound
    // column therefore still sets 0.
    bool HasPrimaryKey() override { return fPrimaryField != nullptr; }
    bool HasNullable() override { return fNullableField != nullptr; }
    bool HasReadOnly() override { return fReadOnlyField != nullptr; }
    bool HasServerType() override { return fServerTypeField != nullptr; }
    QString GetServerType() override;
    bool HasSize() override { return fSizeField != nullptr; }
    int GetSize() override;
    bool HasPrecision() override { return fPrecisionField != nullptr; }
    int GetPrecision() override;
    bool HasScale() override { return fScaleField != nullptr; }
    int GetScale() override;
    bool HasDefaultValue() override { return fDefaultValueField != nullptr; }
    QString GetDefaultValue() override;
    bool HasShortDescription() override { return fShortDescriptionField != nullptr; }
    QString GetShortDescription() override;
    bool HasLongDescription() override { return fLongDescriptionField != nullptr; }
    QString GetLongDescription() override;
    QVariant GetPrimaryKeyValue() override;
    QVariant GetNullableValue() override;
    QVariant GetReadOnlyValue() override;

private:
    // Not owned: these point into the dataset and are refreshed by each BeginFetch. Between
    // fetches they may refer to a freed dataset, so read them only during the walk.
    TqvField* fNameField = nullptr;
    TqvField* fPrimaryField = nullptr;
    TqvField* fNullableField = nullptr;
    TqvField* fReadOnlyField = nullptr;
    TqvField* fServerTypeField = nullptr;
    TqvField* fSizeField = nullptr;
    TqvField* fPrecisionField = nullptr;
    TqvField* fScaleField = nullptr;
    TqvField* fDefaultValueField = nullptr;
    TqvField* fShortDescriptionField = nullptr;
    TqvField* fLongDescriptionField = nullptr;
    // The names outlive a fetch, which lets the same fetcher be run again on another dataset.
    QString fNameFieldName;
    QString fPrimaryFieldName;
    QString fNullableFieldName;
    QString fReadOnlyFieldName;
    QString fServerTypeFieldName;
    QString fSizeFieldName;
    QString fPrecisionFieldName;
    QString fScaleFieldName;
    QString fDefaultValueFieldName;
    QString fShortDescriptionFieldName;
    QString fLongDescriptionFieldName;
};

// Runs Query with Params (bound as parameters, so that names never enter the SQL text)
// through the metadata provider and reads its rows.
class TqvMetadataFieldsFetcherFromQuery
    : public TqvFetcherFromQuery<TqvMetadataFieldsFetcherFromDataset> {
public:
    TqvMetadataFieldsFetcherFromQuery(TqvBaseSQLContext* ASQLContext, QObject* AConnection);
    // Frees the dataset before the parameters go.
    ~TqvMetadataFieldsFetcherFromQuery() override;

    // Owned; the setter copies.
    TqvParams* Params() const { return fParams.get(); }
    // Null clears the parameters. Changes take effect when the next fetch runs the query.
    void SetParams(const TqvParams* AValue);

protected:
    // Feeds CreateDataset of the query layer, which passes the set on together with the query
    // text.
    const TqvParams* QueryParams() const override { return fParams.get(); }

private:
    std::unique_ptr<TqvParams> fParams;
};
