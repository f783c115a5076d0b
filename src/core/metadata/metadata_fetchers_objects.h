#pragma once

#include "core/metadata/metadata_fetchers.h"
#include "core/metadata/metadata_object.h"

#include <QString>
#include <QVariant>

#include <memory>

class TastTokenIdentifier;
class TqvField;
class TqvMetadataContainer;
class TqvMetadataFilter;
class TSQLIdentifiersCollection;
class TSQLQualifiedName;

// The placeholders a catalog query may hold; the query layer puts the filter's server
// condition for that kind of object in their place, or "(0=0)".
inline constexpr const char* kqvFilterMarkerTables = "{D2A96EA6-30C3-45CB-9C88-C71927284386}";
inline constexpr const char* kqvFilterMarkerViews = "{ECDC625C-F3BD-4A65-AC25-828D3C06DAD0}";
inline constexpr const char* kqvFilterMarkerProcedures = "{C9B6D410-A51F-4FD8-9A70-F947D847697A}";
inline constexpr const char* kqvFilterMarkerSynonyms = "{9A785FEF-8428-4D8A-8059-21AA7B87C31E}";

// Walks the rows of a catalog result set into the schema objects of a container: one
// object per row, of the class the row asks for, named, marked system or not, passed
// through the filter and added. The walk is a sequence of virtual steps that this class
// answers with "no rows"; descendants read them from their source.
class TqvBaseMetadataObjectsFetcher : public TqvBaseMetadataFetcher {
public:
    TqvBaseMetadataObjectsFetcher(TqvBaseSQLContext* ASQLContext, QObject* AConnection);
    ~TqvBaseMetadataObjectsFetcher() override;

    // Loads the objects of the result set into AMetadataContainer, all in one update
    // bracket of it. ADatabase (null or empty: the current one) is the database the
    // objects belong to. Stops between rows when the container's loading is aborted.
    // Failures are logged and raised again; the objects added before stay.
    void LoadMetadata(TqvMetadataContainer* AMetadataContainer, TqvMetadataFilter* AMetadataFilter,
                      const TSQLQualifiedName* ADatabase);

    TqvMetadataFilter* MetadataFilter() const { return fMetadataFilter; }
    void SetMetadataFilter(TqvMetadataFilter* AValue) { fMetadataFilter = AValue; }
    TqvMetadataContainer* MetadataContainer() const { return fMetadataContainer; }
    // The class of rows without a type, or with an unmatched one; null skips them.
    TqvMetadataObjectClass DefaultObjectClass() const { return fDefaultObjectClass; }
    void SetDefaultObjectClass(TqvMetadataObjectClass AValue) { fDefaultObjectClass = AValue; }
    // Objects in these schemas are system objects. The setter copies.
    TSQLIdentifiersCollection* SystemSchemaNames() const { return fSystemSchemaNames.get(); }
    void SetSystemSchemaNames(const TSQLIdentifiersCollection* AValue);
    // Objects whose name begins with it (letter case ignored) are system objects.
    const QString& SystemObjectPrefix() const { return fSystemObjectPrefix; }
    void SetSystemObjectPrefix(const QString& AValue) { fSystemObjectPrefix = AValue; }

protected:
    virtual void BeginFetch() {}
    virtual void First() {}
    virtual bool Eof() { return true; }
    // The class of the current row's object, or null to skip the row.
    virtual TqvMetadataObjectClass GetObjectClass() { return fDefaultObjectClass; }
    virtual bool IsSystemObject() { return false; }
    virtual void ReadObjectName(TastTokenIdentifier* ASchema, TastTokenIdentifier* AName);
    // The object a synonym stands for.
    virtual void ReadReferencedObjectName(TSQLQualifiedName* ADatabase,
                                          TastTokenIdentifier* ASchema, TastTokenIdentifier* AName);
    virtual QString GetShortDescription() { return QString(); }
    virtual QString GetLongDescription() { return QString(); }
    virtual void Next() {}
    virtual void EndFetch() {}

private:
    struct TqvWalk;
    void LogFilter(TqvMetadataFilter* AMetadataFilter);
    void Walk(TqvWalk& AWalk);
    void LoadRow(TqvWalk& AWalk);
    bool IsSystemSchema(const TastTokenIdentifier* ASchema) const;
    void ReadSynonymTarget(TqvWalk& AWalk, TqvMetadataObject* AObject);

    TqvMetadataFilter* fMetadataFilter = nullptr;
    TqvMetadataContainer* fMetadataContainer = nullptr;
    TqvMetadataObjectClass fDefaultObjectClass = nullptr;
    std::unique_ptr<TSQLIdentifiersCollection> fSystemSchemaNames;
    QString fSystemObjectPrefix;
};

// Decides a row's kind and system flag from variant values: the row's type value is
// matched against the table, view, procedure and synonym settings (each one value or a
// list of values; an unset one matches nothing), and its system and user values against
// the system and user settings.
class TqvBaseMetadataObjectsFetcherVariants : public TqvBaseMetadataObjectsFetcher {
public:
    using TqvBaseMetadataObjectsFetcher::TqvBaseMetadataObjectsFetcher;

    const QVariant& TableType() const { return fTableType; }
    void SetTableType(const QVariant& AValue) { fTableType = AValue; }
    const QVariant& SystemTableType() const { return fSystemTableType; }
    void SetSystemTableType(const QVariant& AValue) { fSystemTableType = AValue; }
    const QVariant& ViewType() const { return fViewType; }
    void SetViewType(const QVariant& AValue) { fViewType = AValue; }
    const QVariant& SystemViewType() const { return fSystemViewType; }
    void SetSystemViewType(const QVariant& AValue) { fSystemViewType = AValue; }
    const QVariant& ProcedureType() const { return fProcedureType; }
    void SetProcedureType(const QVariant& AValue) { fProcedureType = AValue; }
    const QVariant& SystemProcedureType() const { return fSystemProcedureType; }
    void SetSystemProcedureType(const QVariant& AValue) { fSystemProcedureType = AValue; }
    const QVariant& SynonymType() const { return fSynonymType; }
    void SetSynonymType(const QVariant& AValue) { fSynonymType = AValue; }
    const QVariant& SystemSynonymType() const { return fSystemSynonymType; }
    void SetSystemSynonymType(const QVariant& AValue) { fSystemSynonymType = AValue; }
    // A row whose system value matches is a system object.
    const QVariant& SystemFieldValue() const { return fSystemFieldValue; }
    void SetSystemFieldValue(const QVariant& AValue) { fSystemFieldValue = AValue; }
    // A row whose user value does not match is a system object.
    const QVariant& UserFieldValue() const { return fUserFieldValue; }
    void SetUserFieldValue(const QVariant& AValue) { fUserFieldValue = AValue; }

protected:
    TqvMetadataObjectClass GetObjectClass() override;
    bool IsSystemObject() override;
    // The current row's values; an invalid QVariant when the row has none.
    virtual QVariant GetTypeValue() { return QVariant(); }
    virtual QVariant GetSystemValue() { return QVariant(); }
    virtual QVariant GetUserValue() { return QVariant(); }

private:
    QVariant fTableType;
    QVariant fSystemTableType;
    QVariant fViewType;
    QVariant fSystemViewType;
    QVariant fProcedureType;
    QVariant fSystemProcedureType;
    QVariant fSynonymType;
    QVariant fSystemSynonymType;
    QVariant fSystemFieldValue;
    QVariant fUserFieldValue;
};

// Reads the objects from the columns of a dataset (not owned), named by the column-name
// properties; an empty name leaves that column unused. The name column must exist.
class TqvMetadataObjectFetcherFromDataset
    : public TqvFetcherOnDataset<TqvBaseMetadataObjectsFetcherVariants> {
public:
    using TqvFetcherOnDataset::TqvFetcherOnDataset;

    const QString& SchemaFieldName() const { return fSchemaFieldName; }
    void SetSchemaFieldName(const QString& AValue) { fSchemaFieldName = AValue; }
    const QString& NameFieldName() const { return fNameFieldName; }
    void SetNameFieldName(const QString& AValue) { fNameFieldName = AValue; }
    const QString& TypeFieldName() const { return fTypeFieldName; }
    void SetTypeFieldName(const QString& AValue) { fTypeFieldName = AValue; }
    const QString& SystemFieldName() const { return fSystemFieldName; }
    void SetSystemFieldName(const QString& AValue) { fSystemFieldName = AValue; }
    const QString& UserFieldName() const { return fUserFieldName; }
    void SetUserFieldName(const QString& AValue) { fUserFieldName = AValue; }
    const QString& ShortDescriptionFieldName() const { return fShortDescriptionFieldName; }
    void SetShortDescriptionFieldName(const QString& AValue) {
        fShortDescriptionFieldName = AValue;
    }
    const QString& LongDescriptionFieldName() const { return fLongDescriptionFieldName; }
    void SetLongDescriptionFieldName(const QString& AValue) { fLongDescriptionFieldName = AValue; }
    // A synonym's target as one qualified-name text.
    const QString& ReferencedObjectNameFieldName() const { return fReferencedObjectNameFieldName; }
    void SetReferencedObjectNameFieldName(const QString& AValue) {
        fReferencedObjectNameFieldName = AValue;
    }
    // A synonym's target in parts.
    const QString& ReferencedDatabaseFieldName() const { return fReferencedDatabaseFieldName; }
    void SetReferencedDatabaseFieldName(const QString& AValue) {
        fReferencedDatabaseFieldName = AValue;
    }
    const QString& ReferencedSchemaFieldName() const { return fReferencedSchemaFieldName; }
    void SetReferencedSchemaFieldName(const QString& AValue) {
        fReferencedSchemaFieldName = AValue;
    }
    const QString& ReferencedNameFieldName() const { return fReferencedNameFieldName; }
    void SetReferencedNameFieldName(const QString& AValue) { fReferencedNameFieldName = AValue; }

protected:
    void BeginFetch() override;
    void ReadObjectName(TastTokenIdentifier* ASchema, TastTokenIdentifier* AName) override;
    void ReadReferencedObjectName(TSQLQualifiedName* ADatabase, TastTokenIdentifier* ASchema,
                                  TastTokenIdentifier* AName) override;
    QString GetShortDescription() override;
    QString GetLongDescription() override;
    QVariant GetTypeValue() override;
    QVariant GetSystemValue() override;
    QVariant GetUserValue() override;

private:
    void SetTrimmed(TastTokenIdentifier* AIdentifier, const TqvField* AField) const;

    TqvField* fSchemaField = nullptr;
    TqvField* fNameField = nullptr;
    TqvField* fTypeField = nullptr;
    TqvField* fSystemField = nullptr;
    TqvField* fUserField = nullptr;
    TqvField* fShortDescriptionField = nullptr;
    TqvField* fLongDescriptionField = nullptr;
    TqvField* fReferencedObjectNameField = nullptr;
    TqvField* fReferencedNameField = nullptr;
    TqvField* fReferencedSchemaField = nullptr;
    TqvField* fReferencedDatabaseField = nullptr;
    QString fSchemaFieldName;
    QString fNameFieldName;
    QString fTypeFieldName;
    QString fSystemFieldName;
    QString fUserFieldName;
    QString fShortDescriptionFieldName;
    QString fLongDescriptionFieldName;
    QString fReferencedObjectNameFieldName;
    QString fReferencedDatabaseFieldName;
    QString fReferencedSchemaFieldName;
    QString fReferencedNameFieldName;
};

// Runs Query through the metadata provider and reads its rows. The query's filter
// markers become the filter's server conditions on the schema and name columns.
class TqvMetadataObjectFetcherFromQuery
    : public TqvFetcherFromQuery<TqvMetadataObjectFetcherFromDataset> {
public:
    using TqvFetcherFromQuery::TqvFetcherFromQuery;

    // The query text with every marker replaced.
    QString PrepareQuery() const;

protected:
    QString QueryText() const override { return PrepareQuery(); }
};
