#pragma once

#include "core/metadata/metadata_fetchers.h"

#include <QString>
#include <QStringList>

#include <memory>

class TastTokenIdentifier;
class TqvField;
class TqvMetadataContainer;
class TqvMetadataFilter;
class TqvMetadataObject;
class TqvMetadataRelation;
class TSQLQualifiedName;

// Walks the rows of a foreign-key result set into relations of the container's objects.
// The primary object is the referenced table, the child the referencing one. A foreign
// key is stored once: as a relation of the primary object, or, when the container
// loads inverted relations, as an inverted relation of the child. A key whose object
// the container does not hold is skipped.
class TqvBaseMetadataRelationsFetcher : public TqvBaseMetadataFetcher {
public:
    TqvBaseMetadataRelationsFetcher(TqvBaseSQLContext* ASQLContext, QObject* AConnection);
    ~TqvBaseMetadataRelationsFetcher() override;

    // Adds the relations of the result set; a newer relation replaces an equal older one.
    // The filter is kept but not applied. Stops between foreign keys when the container's
    // loading is aborted.
    void LoadMetadata(TqvMetadataContainer* AMetadataContainer, TqvMetadataFilter* AMetadataFilter,
                      const TSQLQualifiedName* ADatabase);

    TqvMetadataFilter* MetadataFilter() const { return fMetadataFilter; }
    void SetMetadataFilter(TqvMetadataFilter* AValue) { fMetadataFilter = AValue; }
    TqvMetadataContainer* MetadataContainer() const { return fMetadataContainer; }
    void SetMetadataContainer(TqvMetadataContainer* AValue) { fMetadataContainer = AValue; }

    // Names used where the result set gives none, written as in SQL.
    const QString& DefaultPrimaryObjectName() const { return fDefaultPrimaryObjectName; }
    void SetDefaultPrimaryObjectName(const QString& AValue) { fDefaultPrimaryObjectName = AValue; }
    const QString& DefaultPrimaryObjectSchema() const { return fDefaultPrimaryObjectSchema; }
    void SetDefaultPrimaryObjectSchema(const QString& AValue) {
        fDefaultPrimaryObjectSchema = AValue;
    }
    const QString& DefaultPrimaryObjectDatabase() const { return fDefaultPrimaryObjectDatabase; }
    void SetDefaultPrimaryObjectDatabase(const QString& AValue) {
        fDefaultPrimaryObjectDatabase = AValue;
    }
    const QString& DefaultChildObjectName() const { return fDefaultChildObjectName; }
    void SetDefaultChildObjectName(const QString& AValue) { fDefaultChildObjectName = AValue; }
    const QString& DefaultChildObjectSchema() const { return fDefaultChildObjectSchema; }
    void SetDefaultChildObjectSchema(const QString& AValue) { fDefaultChildObjectSchema = AValue; }
    const QString& DefaultChildObjectDatabase() const { return fDefaultChildObjectDatabase; }
    void SetDefaultChildObjectDatabase(const QString& AValue) {
        fDefaultChildObjectDatabase = AValue;
    }

protected:
    // The object and relation arguments are null while the rows of a skipped foreign
    // key are passed over.
    virtual void BeginFetch();
    virtual void First() {}
    virtual void ReadPrimaryObjectName(TSQLQualifiedName* ADatabase, TastTokenIdentifier* ASchema,
                                       TastTokenIdentifier* AName);
    virtual void ReadChildObjectName(TSQLQualifiedName* ADatabase, TastTokenIdentifier* ASchema,
                                     TastTokenIdentifier* AName);
    virtual void BeginRelation(TqvMetadataObject* /*AObject*/, TqvMetadataRelation* /*ARelation*/) {
    }
    virtual void FirstRelationField(TqvMetadataObject* /*AObject*/,
                                    TqvMetadataRelation* /*ARelation*/) {}
    virtual void ReadRelationFieldNames(TqvMetadataObject* /*AObject*/,
                                        TqvMetadataRelation* /*ARelation*/,
                                        TSQLQualifiedName* /*AKeyField*/,
                                        TSQLQualifiedName* /*AChildField*/) {}
    virtual bool RelationFieldsEof(TqvMetadataObject* /*AObject*/,
                                   TqvMetadataRelation* /*ARelation*/) {
        return true;
    }
    virtual void NextRelationField(TqvMetadataObject* /*AObject*/,
                                   TqvMetadataRelation* /*ARelation*/) {}
    virtual void EndRelationFields(TqvMetadataObject* /*AObject*/,
                                   TqvMetadataRelation* /*ARelation*/) {}
    virtual void EndRelation(TqvMetadataObject* /*AObject*/, TqvMetadataRelation* /*ARelation*/) {}
    virtual void Next() {}
    virtual bool Eof() { return true; }
    virtual void EndFetch();

private:
    struct TqvDefaults;
    struct TqvWalk;
    void Walk(TqvWalk& AWalk);
    // False when the rows of the current foreign key were skipped.
    bool LoadRelation(TqvWalk& AWalk);
    void ReadFieldPairs(TqvMetadataObject* AObject, TqvMetadataRelation* ARelation, bool AInverted);
    void SkipRelation();
    void RemoveOlderDuplicate(TqvMetadataRelation* ARelation);
    void ApplyDatabaseFallback(TSQLQualifiedName* ADatabase, const TqvWalk& AWalk) const;

    TqvMetadataFilter* fMetadataFilter = nullptr;
    TqvMetadataContainer* fMetadataContainer = nullptr;
    QString fDefaultPrimaryObjectName;
    QString fDefaultPrimaryObjectSchema;
    QString fDefaultPrimaryObjectDatabase;
    QString fDefaultChildObjectName;
    QString fDefaultChildObjectSchema;
    QString fDefaultChildObjectDatabase;
    // The parsed defaults, alive from BeginFetch to EndFetch.
    std::unique_ptr<TqvDefaults> fDefaults;
};

// Reads the foreign keys from the columns of a dataset (not owned). With FieldsSeparator
// empty, one row per column pair (row mode): a new key starts where the ordinal falls
// back or the key's id changes. Otherwise one row per key (list mode), whose key and
// child columns hold field lists split at semicolons.
class TqvMetadataRelationsFetcherFromDataset
    : public TqvFetcherOnDataset<TqvBaseMetadataRelationsFetcher> {
public:
    using TqvFetcherOnDataset::TqvFetcherOnDataset;
    const QString& FieldsSeparator() const { return fFieldsSeparator; }
    void SetFieldsSeparator(const QString& AValue) { fFieldsSeparator = AValue; }

    const QString& PkDatabaseFieldName() const { return fPkDatabaseFieldName; }
    void SetPkDatabaseFieldName(const QString& AValue) { fPkDatabaseFieldName = AValue; }
    const QString& PkSchemaFieldName() const { return fPkSchemaFieldName; }
    void SetPkSchemaFieldName(const QString& AValue) { fPkSchemaFieldName = AValue; }
    const QString& PkNameFieldName() const { return fPkNameFieldName; }
    void SetPkNameFieldName(const QString& AValue) { fPkNameFieldName = AValue; }
    const QString& FkDatabaseFieldName() const { return fFkDatabaseFieldName; }
    void SetFkDatabaseFieldName(const QString& AValue) { fFkDatabaseFieldName = AValue; }
    const QString& FkSchemaFieldName() const { return fFkSchemaFieldName; }
    void SetFkSchemaFieldName(const QString& AValue) { fFkSchemaFieldName = AValue; }
    const QString& FkNameFieldName() const { return fFkNameFieldName; }
    void SetFkNameFieldName(const QString& AValue) { fFkNameFieldName = AValue; }
    const QString& PkFieldName() const { return fPkFieldName; }
    void SetPkFieldName(const QString& AValue) { fPkFieldName = AValue; }
    const QString& FkFieldName() const { return fFkFieldName; }
    void SetFkFieldName(const QString& AValue) { fFkFieldName = AValue; }
    const QString& OrdinalFieldName() const { return fOrdinalFieldName; }
    void SetOrdinalFieldName(const QString& AValue) { fOrdinalFieldName = AValue; }
    const QString& ForeignKeyIdFieldName() const { return fForeignKeyIdFieldName; }
    void SetForeignKeyIdFieldName(const QString& AValue) { fForeignKeyIdFieldName = AValue; }

protected:
    void BeginFetch() override;
    void First() override;
    void ReadPrimaryObjectName(TSQLQualifiedName* ADatabase, TastTokenIdentifier* ASchema,
                               TastTokenIdentifier* AName) override;
    void ReadChildObjectName(TSQLQualifiedName* ADatabase, TastTokenIdentifier* ASchema,
                             TastTokenIdentifier* AName) override;
    void BeginRelation(TqvMetadataObject* AObject, TqvMetadataRelation* ARelation) override;
    void FirstRelationField(TqvMetadataObject* AObject, TqvMetadataRelation* ARelation) override;
    void ReadRelationFieldNames(TqvMetadataObject* AObject, TqvMetadataRelation* ARelation,
                                TSQLQualifiedName* AKeyField,
                                TSQLQualifiedName* AChildField) override;
    bool RelationFieldsEof(TqvMetadataObject* AObject, TqvMetadataRelation* ARelation) override;
    void NextRelationField(TqvMetadataObject* AObject, TqvMetadataRelation* ARelation) override;
    void Next() override;

private:
    bool ListMode() const { return !fFieldsSeparator.isEmpty(); }
    void ReadObjectName(const TqvField* ADatabaseField, const TqvField* ASchemaField,
                        const TqvField* ANameField, TSQLQualifiedName* ADatabase,
                        TastTokenIdentifier* ASchema, TastTokenIdentifier* AName) const;
    void AddFieldName(TSQLQualifiedName* AName, const QString& AText) const;

    TqvField* fPkDatabaseField = nullptr;
    TqvField* fPkSchemaField = nullptr;
    TqvField* fPkNameField = nullptr;
    TqvField* fFkDatabaseField = nullptr;
    TqvField* fFkSchemaField = nullptr;
    TqvField* fFkNameField = nullptr;
    TqvField* fPkField = nullptr;
    TqvField* fFkField = nullptr;
    TqvField* fOrdinalField = nullptr;
    TqvField* fForeignKeyIdField = nullptr;
    QString fFieldsSeparator;
    qint32 fCurrentOrdinal = 0;
    QString fCurrentForeignKeyId;
    QStringList fCurrentKeyFields;
    QStringList fCurrentChildFields;
    QString fPkDatabaseFieldName;
    QString fPkSchemaFieldName;
    QString fPkNameFieldName;
    QString fFkDatabaseFieldName;
    QString fFkSchemaFieldName;
    QString fFkNameFieldName;
    QString fPkFieldName;
    QString fFkFieldName;
    QString fOrdinalFieldName;
    QString fForeignKeyIdFieldName;
};

// Runs Query (no parameters) through the metadata provider and reads its rows.
using TqvMetadataRelationsFetcherFromQuery =
    TqvFetcherFromQuery<TqvMetadataRelationsFetcherFromDataset>;
