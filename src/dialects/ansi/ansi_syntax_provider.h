#pragma once

// What the SQL-92 and SQL:2003 providers share: the switches of databases and schemas, which
// each load of objects sets from what was loaded, the types that take a length, and schema
// loading through INFORMATION_SCHEMA while UseInformationSchema is on (otherwise, and where
// those views cannot be read, the metadata provider loads).

#include "core/sql/provider/syntax_provider.h"

class TqvAnsiSyntaxProvider : public TqvBaseSyntaxProvider {
    Q_OBJECT
    Q_PROPERTY(bool UseInformationSchema READ UseInformationSchema WRITE SetUseInformationSchema)
    Q_PROPERTY(bool SupportSchemas READ SupportSchemas WRITE SetSupportSchemas)
    Q_PROPERTY(bool SupportDatabases READ SupportDatabases WRITE SetSupportDatabases)

public:
    // The base's settings; from a provider of the same class also UseInformationSchema. The
    // two support switches stay: loading sets them.
    void Assign(const TqvPersistent* Source) override;

    // ---- properties (writing one notifies nobody) ----

    bool UseInformationSchema() const { return fUseInformationSchema; }
    void SetUseInformationSchema(bool Value) { fUseInformationSchema = Value; }
    bool SupportSchemas() const { return fSupportSchemas; }
    void SetSupportSchemas(bool Value) { fSupportSchemas = Value; }
    bool SupportDatabases() const { return fSupportDatabases; }
    void SetSupportDatabases(bool Value) { fSupportDatabases = Value; }

    bool IsSupportSchemas() const override { return fSupportSchemas; }
    // False for the character and binary types whose length is written after the name.
    bool IsFixedSizeType(const QString& ATypeName) const override;

    // ---- catalog (ansi_syntax_provider_catalog.cpp) ----

    // Databases are supported when some object loaded has a database, schemas when some
    // object has a schema; an empty container turns both off.
    void NotifyMetadataObjectsLoaded(QObject* AConnection, TqvMetadataContainer* AMetadataContainer,
                                     TqvMetadataFilter* AMetadataFilter,
                                     const TSQLQualifiedName* ADatabase) override;
    void LoadMetadataObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                             TqvMetadataContainer* AMetadataContainer,
                             TqvMetadataFilter* AMetadataFilter,
                             const TSQLQualifiedName* ADatabase) override;
    void LoadMetadataRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                               TqvMetadataContainer* AMetadataContainer,
                               TqvMetadataFilter* AMetadataFilter,
                               const TSQLQualifiedName* ADatabase) override;
    std::unique_ptr<TSQLQualifiedName> GetDefaultDatabaseName(TqvBaseSQLContext* ASQLContext,
                                                              QObject* AConnection) override;

    // ---- fields (ansi_syntax_provider_fields.cpp) ----

    // The object's columns from INFORMATION_SCHEMA.COLUMNS, with the primary key's columns
    // marked; nothing while UseInformationSchema is off. A query the server refuses raises,
    // having added no field.
    void LoadFieldsForObjectFromServer(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                       TqvMetadataObject* AMetadataObject) override;
    // The fields query of an object of that database (none: the current one), schema and
    // name, each given without quotes; ADatabasePrefix is the database as the server writes
    // it, with its point, or empty. Names go into the text as string literals.
    static QString FieldsQuery(const QString& ADatabasePrefix, const QString& ADatabase,
                               const QString& ASchema, const QString& AName);

protected:
    explicit TqvAnsiSyntaxProvider(QObject* AOwner = nullptr);

private:
    bool fUseInformationSchema = false;
    bool fSupportSchemas = true;
    bool fSupportDatabases = true;
};
