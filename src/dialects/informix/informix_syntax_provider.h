#pragma once

// The syntax provider of Informix ("Informix"): it parses with the Informix scanner and parser,
// binds the Informix extenders, answers letter case, capabilities and name lists from the
// server profile (informix_profile.cpp), quotes names in double quotes only while the server
// reads double-quoted text as names, limits rows with SKIP and FIRST, detects the server's
// generation and its double-quote mode, and loads the schema from the systables catalog.

#include "core/sql/provider/syntax_provider.h"

#include <QString>

// Holds the server-generation enumeration so that the meta-object system knows it
// (published properties stream it by name).
class TqvInformixVersions {
    Q_GADGET

public:
    enum TqvInformixVersion : quint8 {
        svInformixDS8,
        svInformixDS9,
        svInformixDS10,
        svInformixDS11
    };
    Q_ENUM(TqvInformixVersion)
};
using TqvInformixVersion = TqvInformixVersions::TqvInformixVersion;

// The major version the parser is given for a setting: 8 to 11.
int qvInformixMajorOf(TqvInformixVersion AVersion);
// The setting for a major version the server reports: 8, 9 and 10 their own, any other
// svInformixDS11 (the catalog routine reports below 8 as 8).
TqvInformixVersion qvInformixVersionOfMajor(int AMajor);

class TqvInformixSyntaxProvider : public TqvBaseSyntaxProvider {
    Q_OBJECT
    Q_PROPERTY(TqvInformixVersions::TqvInformixVersion ServerVersion READ ServerVersion WRITE
                   SetServerVersion)
    Q_PROPERTY(bool SupportQuotedIdentifiers READ SupportQuotedIdentifiers WRITE
                   SetSupportQuotedIdentifiers)

public:
    Q_INVOKABLE explicit TqvInformixSyntaxProvider(QObject* AOwner = nullptr);

    // The base's settings, then the version of another Informix provider (the double-quote
    // mode belongs to the connection and stays).
    void Assign(const TqvPersistent* Source) override;

    // ---- version and double-quote mode ----

    TqvInformixVersion ServerVersion() const { return fServerVersion; }
    // Each setter notifies the provider's users when the value changes.
    void SetServerVersion(TqvInformixVersion AValue);
    // Whether double quotes delimit names (else they delimit strings).
    bool SupportQuotedIdentifiers() const { return fSupportQuotedIdentifiers; }
    void SetSupportQuotedIdentifiers(bool AValue);
    bool CanDetectServerVersion() const override { return true; }
    // The generation from the server's major version, then its double-quote mode; a
    // metadata provider that cannot run SQL changes neither.
    void DoDetectServerVersion(TqvBaseMetadataProvider* AMetadataProvider,
                               QObject* AConnection) override;
    // The double-quote mode alone; raises when the metadata provider is missing or cannot
    // run SQL.
    void DoDetectSupportQuotedIdentifiers(TqvBaseMetadataProvider* AMetadataProvider,
                                          QObject* AConnection);
    int ServerProfileVersion() const override { return fServerVersion; }

    // ---- scanner, parser and vocabulary ----

    const TqvScannerClass& GetScannerClass() const override;
    const TqvParserClass& GetParserClass() const override;
    void SetParserParams(TqvBaseParser* AParser) override;
    // Double-quoted text is a string too while it does not delimit names.
    QList<int> GetStringTokenIds() const override;
    // No quotes while double quotes do not delimit names.
    QString GetQuoteBegin() const override;
    QString GetQuoteEnd() const override;
    QString GetDatabaseNameSeparator() const override { return QStringLiteral(":"); }
    // Only the character types take a size.
    bool IsFixedSizeType(const QString& ATypeName) const override;

    // ---- date and time literals ----

    // Informix has no TIMESTAMP or TIME type: a DATETIME of the fields the value has.
    QString GetTimeString(const QDateTime& ATime) const override;
    QString GetDateTimeString(const QDateTime& ADateTime) const override;

    // ---- row limits (informix_syntax_provider_limits.cpp) ----

    // SKIP as the offset and the count of FIRST or LIMIT of a statement of one SELECT; a
    // MIDDLE count is no row limit, nor is a trailing LIMIT.
    bool GetQueryLimits(TSQLSubSelectStatement* AQuery, QString& ALimitOffset,
                        QString& ALimitCount) const override;
    // SKIP and FIRST on the statement's one SELECT (a union is wrapped first); a text that
    // is not an unsigned integer is refused before anything is built.
    std::unique_ptr<TSQLSubSelectStatement>
    TransformQueryLimits(TSQLSubSelectStatement* AQuery, const QString& ALimitOffset,
                         const QString& ALimitCount) override;

    // ---- fields (informix_syntax_provider_fields.cpp) ----

    // The columns of SYSCOLUMNS for the object's owner and name; a failing query raises.
    void LoadFieldsForObjectFromServer(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                       TqvMetadataObject* AMetadataObject) override;

protected:
    void TakeDetectedServerVersion(const TqvBaseSyntaxProvider& ADetector) override;
    // Detection first, while it is on, for every catalog request but those of databases
    // (informix_syntax_provider_catalog.cpp).
    void BeforeCatalogRequest(TqvCatalogRequest ARequest, TqvBaseSQLContext* ASQLContext,
                              QObject* AConnection) override;

private:
    // cast('<value in AFormat>' as datetime <AFirstField> to second).
    QString DateTimeCast(const QDateTime& AValue, const QString& AFormat,
                         const QString& AFirstField) const;

    TqvInformixVersion fServerVersion = TqvInformixVersions::svInformixDS11;
    bool fSupportQuotedIdentifiers = true;
};
