#pragma once

// The syntax provider of Sybase ("Sybase ASA/ASE"), for both families: Sybase Anywhere (ASA,
// the default) and Adaptive Server Enterprise (ASE). It parses with the Sybase scanner and
// parser, handing the parser 100 for Anywhere and 0 for ASE, binds the select extender that
// carries TOP, START AT and FIRST, quotes names with square brackets, answers capabilities,
// name lists and the letter case of names by the family, limits rows with TOP, detects the
// family on the first catalog operation while detection is on, and loads the catalog through
// the Sybase catalog routines.

#include "core/sql/provider/syntax_provider.h"

#include <QString>

// Holds the server-family enumeration so that the meta-object system knows it (published
// properties stream it by name).
class TqvSybaseServerVersions {
    Q_GADGET

public:
    enum TqvQBServerVersionSybase : quint8 { svSybaseASA, svSybaseASE };
    Q_ENUM(TqvQBServerVersionSybase)
};
using TqvQBServerVersionSybase = TqvSybaseServerVersions::TqvQBServerVersionSybase;

// The version the grammar's gates compare for a family: 100 for Anywhere, 0 for ASE.
int qvSybaseParserVersion(TqvQBServerVersionSybase AVersion);

class TqvSybaseSyntaxProvider : public TqvBaseSyntaxProvider {
    Q_OBJECT
    Q_PROPERTY(TqvSybaseServerVersions::TqvQBServerVersionSybase ServerVersion READ ServerVersion
                   WRITE SetServerVersion)
    Q_PROPERTY(QString DefaultSchema READ DefaultSchema WRITE SetDefaultSchema)

public:
    Q_INVOKABLE explicit TqvSybaseSyntaxProvider(QObject* AOwner = nullptr);

    // The base's settings, then the family from another Sybase provider (the default schema
    // stays).
    void Assign(const TqvPersistent* Source) override;

    // ---- server family ----

    TqvQBServerVersionSybase ServerVersion() const { return fServerVersion; }
    // Notifies the provider's owners when the family changes.
    void SetServerVersion(TqvQBServerVersionSybase Value);
    // Kept and streamed; nothing reads it.
    const QString& DefaultSchema() const { return fDefaultSchema; }
    void SetDefaultSchema(const QString& Value) { fDefaultSchema = Value; }
    bool CanDetectServerVersion() const override { return true; }
    // Anywhere when xp_msver names it, ASE otherwise (also when the query fails); the family
    // stays when the metadata provider cannot run SQL.
    void DoDetectServerVersion(TqvBaseMetadataProvider* AMetadataProvider,
                               QObject* AConnection) override;

    // ---- scanner, parser and vocabulary ----

    const TqvScannerClass& GetScannerClass() const override;
    const TqvParserClass& GetParserClass() const override;
    void SetParserParams(TqvBaseParser* AParser) override;
    QList<int> GetStringTokenIds() const override;
    // Non-sensitive for Anywhere, upper-case folding for ASE, whatever was written.
    TqvIdentCaseSensitivity GetIdentCaseSens() const override;
    // The character and binary types take a size; every other type is fixed.
    bool IsFixedSizeType(const QString& ATypeName) const override;
    // Quoting, names, operators and capabilities come from the server profile
    // (sybase_profile.cpp), for the family.
    int ServerProfileVersion() const override { return fServerVersion; }

    // ---- date and time literals (sybase_syntax_provider_literals.cpp) ----

    // A value with a time of day is cast('...' as datetime); midnight is the date alone.
    QString GetDateTimeString(const QDateTime& ADateTime) const override;
    // Also reads a cast of one string to datetime.
    QString GetDateTime(TSQLExpressionItem* AParsedExpression) const override;

    // ---- row limits (sybase_syntax_provider_limits.cpp) ----

    // The TOP count of a statement of one SELECT ("1" for FIRST); the start is never read
    // back.
    bool GetQueryLimits(TSQLSubSelectStatement* AQuery, QString& ALimitOffset,
                        QString& ALimitCount) const override;
    // TOP with the count alone; an empty count removes TOP and FIRST, a count that does not
    // parse raises its parse error. A compound statement is wrapped first.
    std::unique_ptr<TSQLSubSelectStatement>
    TransformQueryLimits(TSQLSubSelectStatement* AQuery, const QString& ALimitOffset,
                         const QString& ALimitCount) override;

    // ---- server and catalog (sybase_syntax_provider_catalog.cpp) ----

    // The default schemas, objects and relations come from the routines of the detected
    // family; the profile's routines answer the other requests for both families.
    void GetDefaultSchemaNames(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                               TSQLIdentifiersCollection* ADefaultSchemaNames) override;
    // Anywhere: the sys.systab catalog, else the older sys.systable; ASE: sp_tables.
    void LoadMetadataObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                             TqvMetadataContainer* AMetadataContainer,
                             TqvMetadataFilter* AMetadataFilter,
                             const TSQLQualifiedName* ADatabase) override;
    void LoadMetadataRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                               TqvMetadataContainer* AMetadataContainer,
                               TqvMetadataFilter* AMetadataFilter,
                               const TSQLQualifiedName* ADatabase) override;

    // ---- fields (sybase_syntax_provider_fields.cpp) ----

    // The columns from the family's catalog; a failing query raises.
    void LoadFieldsForObjectFromServer(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                       TqvMetadataObject* AMetadataObject) override;

protected:
    // The detected family.
    void TakeDetectedServerVersion(const TqvBaseSyntaxProvider& ADetector) override;
    // Detects the family first when detection is on (every catalog request does).
    void BeforeCatalogRequest(TqvCatalogRequest ARequest, TqvBaseSQLContext* ASQLContext,
                              QObject* AConnection) override;

private:
    bool IsAnywhere() const;

    TqvQBServerVersionSybase fServerVersion = TqvSybaseServerVersions::svSybaseASA;
    QString fDefaultSchema;
};
