#pragma once

// The syntax provider of IBM DB2 ("IBM DB2", also DB2 for i): it parses with the DB2
// scanner and parser, answers quoting, letter case, capabilities and name lists from the
// server profile (db2_profile.cpp), joins object names by the naming convention, reads
// the schema from the SYSIBM catalog or, where only QSYS2 can be read, from QSYS2, and
// limits rows with FETCH FIRST or, after an offset, a ROW_NUMBER() column filtered by an
// outer select.

#include "core/sql/provider/syntax_provider.h"

class TqvDB2SyntaxProvider : public TqvBaseSyntaxProvider {
    Q_OBJECT

public:
    // SQL naming joins object names with ".", the system naming of DB2 for i with "/".
    enum TqvDb2NamingConventions : quint8 { db2ncSql, db2ncSystem };
    Q_ENUM(TqvDb2NamingConventions)
    Q_PROPERTY(
        TqvDb2NamingConventions NamingConvention READ NamingConvention WRITE SetNamingConvention)
    Q_PROPERTY(bool ObeySchemaListFromDriver READ ObeySchemaListFromDriver WRITE
                   SetObeySchemaListFromDriver)

    Q_INVOKABLE explicit TqvDB2SyntaxProvider(QObject* AOwner = nullptr);

    // The base's settings; from another DB2 provider also ObeySchemaListFromDriver (the
    // naming convention stays, as it belongs to the connection).
    void Assign(const TqvPersistent* Source) override;

    TqvDb2NamingConventions NamingConvention() const { return fNamingConvention; }
    // Each setter notifies the provider's owners when the value changes.
    void SetNamingConvention(TqvDb2NamingConventions AValue);
    // Schema lists and objects come from the metadata provider's driver first.
    bool ObeySchemaListFromDriver() const { return fObeySchemaListFromDriver; }
    void SetObeySchemaListFromDriver(bool AValue);
    // Whether the last object load found only the QSYS2 catalog readable.
    bool UsesQsys2Catalog() const { return fUseQsys2; }

    // ---- scanner, parser and vocabulary ----

    const TqvScannerClass& GetScannerClass() const override;
    const TqvParserClass& GetParserClass() const override;
    QList<int> GetStringTokenIds() const override;
    QString GetObjectNameSeparator() const override;
    bool GetUseObjectNamesAsDefaultAliases() const override;
    QString GetSimpleEmptyFromSubquery() const override;

    // ---- types and stored procedures ----

    // Only the character and graphic types take a size.
    bool IsFixedSizeType(const QString& ATypeName) const override;
    QString CreateWrapperForStoredProc(const QString& AStoredProcCallExpression) const override;
    void BeginBuildWrapperForStoredProc(TSQLBuilder* ABuilder,
                                        const TSQLBuilderSelectFormat* AFormat) const override;
    void EndBuildWrapperForStoredProc(TSQLBuilder* ABuilder,
                                      const TSQLBuilderSelectFormat* AFormat) const override;

    // ---- row limits (db2_syntax_provider_limits.cpp) ----

    // The FETCH FIRST count of a statement of one SELECT; an offset is never read back.
    bool GetQueryLimits(TSQLSubSelectStatement* AQuery, QString& ALimitOffset,
                        QString& ALimitCount) const override;
    // A limit text that does not parse raises the parse error. The rows kept follow the
    // statement's ORDER BY.
    std::unique_ptr<TSQLSubSelectStatement>
    TransformQueryLimits(TSQLSubSelectStatement* AQuery, const QString& ALimitOffset,
                         const QString& ALimitCount) override;

    // ---- catalog (db2_syntax_provider_catalog.cpp) ----

    // The driver's list while ObeySchemaListFromDriver is set.
    void GetSchemasList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                        TSQLIdentifiersCollection* ASchemasList,
                        const TSQLQualifiedName* AFromDatabase) override;
    // Chooses the catalog (SYSIBM, else QSYS2) and loads the objects from the driver first
    // while ObeySchemaListFromDriver is set.
    void LoadMetadataObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                             TqvMetadataContainer* AMetadataContainer,
                             TqvMetadataFilter* AMetadataFilter,
                             const TSQLQualifiedName* ADatabase) override;
    // The driver's answer also where the catalog answers an empty name.
    std::unique_ptr<TSQLQualifiedName> GetDefaultDatabaseName(TqvBaseSQLContext* ASQLContext,
                                                              QObject* AConnection) override;

    // ---- fields (db2_syntax_provider_fields.cpp) ----

    // The columns of the catalog the last object load chose; the object's schema and name
    // reach the query as string literals with their quotes doubled.
    void LoadFieldsForObjectFromServer(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                       TqvMetadataObject* AMetadataObject) override;

private:
    // Whether SCHEMA/SYSTABLES (joined by the separator) can be read.
    bool IsCatalogReadable(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                           const QString& ASchema) const;
    void ChooseCatalog(TqvBaseSQLContext* ASQLContext, QObject* AConnection);
    // The rows of AQuery (one SELECT) numbered in its order into a column that an outer
    // select keeps after AOffset and up to AOffset + ACount; the column is not selected.
    std::unique_ptr<TSQLSubSelectStatement>
    NumberedRows(std::unique_ptr<TSQLSubSelectStatement> AQuery, TSQLExpressionItem& AOffset,
                 TSQLExpressionItem* ACount) const;

    bool fUseQsys2 = false;
    TqvDb2NamingConventions fNamingConvention = db2ncSql;
    bool fObeySchemaListFromDriver = true;
};
