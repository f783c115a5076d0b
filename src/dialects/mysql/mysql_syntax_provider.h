#pragma once

// The syntax provider of MySQL: its two scanners (ANSI quotes or not) and parser, the
// extenders of its clauses, answers that depend on the server version, row limits in
// LIMIT form, date and time literals through str_to_date and the catalog of
// information_schema. Detection reads the server's version and quoting mode.

#include "core/sql/provider/syntax_provider.h"

class TSQLSubQuerySelectExpression;

class TqvMYSQLSyntaxProvider : public TqvBaseSyntaxProvider {
    Q_OBJECT
    Q_PROPERTY(bool AnsiQuotes READ AnsiQuotes WRITE SetAnsiQuotes)
    Q_PROPERTY(bool TryToSelectLinksViaDriver READ TryToSelectLinksViaDriver WRITE
                   SetTryToSelectLinksViaDriver)
    Q_PROPERTY(QString ServerVersion READ ServerVersion WRITE SetServerVersion)
    Q_PROPERTY(bool AutoCalcServerVersion READ DetectServerVersion WRITE SetDetectServerVersion
                   STORED false)

public:
    Q_INVOKABLE explicit TqvMYSQLSyntaxProvider(QObject* AOwner = nullptr);

    // The base's settings; from another MySQL provider also the version and the quoting.
    void Assign(const TqvPersistent* Source) override;

    // ---- properties ----

    bool AnsiQuotes() const { return fAnsiQuotes; }
    void SetAnsiQuotes(bool Value) { fAnsiQuotes = Value; }
    bool TryToSelectLinksViaDriver() const { return fTryToSelectLinksViaDriver; }
    void SetTryToSelectLinksViaDriver(bool Value) { fTryToSelectLinksViaDriver = Value; }
    // The version as text ("8.0.12"); a text that is no version raises and the
    // version stays.
    QString ServerVersion() const;
    void SetServerVersion(const QString& Value);
    int ServerVersionInt() const { return fServerVersionInt; }
    // Notifies the listeners when the version changes.
    void SetServerVersionInt(int Value);

    // ---- scanner, parser and vocabulary ----

    const TqvScannerClass& GetScannerClass() const override;
    const TqvParserClass& GetParserClass() const override;
    void SetParserParams(TqvBaseParser* AParser) override;
    QList<int> GetStringTokenIds() const override;
    // Quoting, names, operators and capabilities come from the server profile
    // (mysql_profile.cpp), for the provider's version number.
    int ServerProfileVersion() const override { return fServerVersionInt; }
    // False for the character and binary types whose length varies.
    bool IsFixedSizeType(const QString& ATypeName) const override;

    // ---- row limits and INTO (mysql_syntax_provider_limits.cpp) ----

    bool GetQueryLimits(TSQLSubSelectStatement* AQuery, QString& ALimitOffset,
                        QString& ALimitCount) const override;
    std::unique_ptr<TSQLSubSelectStatement>
    TransformQueryLimits(TSQLSubSelectStatement* AQuery, const QString& ALimitOffset,
                         const QString& ALimitCount) override;
    bool IsQueryWithIntoClause(TSQLSelectStatement* AQuery) const override;
    static bool IsUnionSubQueryWithInto(const TSQLSubQuerySelectExpression* ASelect);

    // ---- date and time literals (mysql_syntax_provider_literals.cpp) ----

    QString GetDateString(const QDateTime& ADate) const override;
    QString GetTimeString(const QDateTime& ATime) const override;
    QString GetDateTimeString(const QDateTime& ADateTime) const override;
    QString GetDate(TSQLExpressionItem* AParsedExpression) const override;
    QString GetTime(TSQLExpressionItem* AParsedExpression) const override;
    QString GetDateTime(TSQLExpressionItem* AParsedExpression) const override;

    // ---- detection and catalog (mysql_syntax_provider_catalog.cpp) ----

    bool CanDetectServerVersion() const override { return true; }
    void DoDetectServerVersion(TqvBaseMetadataProvider* AMetadataProvider,
                               QObject* AConnection) override;
    void DoDetectServerAnsiQuotes(TqvBaseMetadataProvider* AMetadataProvider, QObject* AConnection);
    // Raises without a metadata provider.
    TqvSyntaxSupportConectedServer
    IsSupportConnectedServer(TqvBaseMetadataProvider* AMetadataProvider,
                             QObject* AConnection) override;
    // The driver is asked where the catalog does not answer only with
    // TryToSelectLinksViaDriver.
    void LoadMetadataRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                               TqvMetadataContainer* AMetadataContainer,
                               TqvMetadataFilter* AMetadataFilter,
                               const TSQLQualifiedName* ADatabase) override;
    // The columns of a table or view from information_schema (SHOW COLUMNS before 5.0);
    // the names enter the query as escaped literals or quoted names.
    void LoadFieldsForObjectFromServer(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                       TqvMetadataObject* AMetadataObject) override;

protected:
    // The detected version and quoting mode.
    void TakeDetectedServerVersion(const TqvBaseSyntaxProvider& ADetector) override;
    // Detection before catalog work with an SQL context, while it is switched on; the
    // requests of schemas go without it.
    void BeforeCatalogRequest(TqvCatalogRequest ARequest, TqvBaseSQLContext* ASQLContext,
                              QObject* AConnection) override;

private:
    // The one query block of the statement, or null.
    static TSQLSubQuerySelectExpression* SingleQueryBlock(const TSQLSubSelectStatement* AQuery);
    // The text of a str_to_date literal, or empty.
    QString StrToDateText(TSQLExpressionItem* AParsedExpression) const;

    bool fAnsiQuotes = false;
    bool fTryToSelectLinksViaDriver = false;
    int fServerVersionInt;
};
