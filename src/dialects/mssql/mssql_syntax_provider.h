#pragma once

// The syntax provider of Microsoft SQL Server ("MS SQL Server"): it parses with the SQL
// Server scanner and parser, binds the dialect's extenders, quotes names with square
// brackets, writes date and time literals through CONVERT, rewrites row limits as TOP,
// OFFSET/FETCH or a ROW_NUMBER() wrapper by the server version, detects that version
// on the first catalog operation while detection is on, and loads the catalog through
// the SQL Server catalog routines.

#include "core/sql/provider/syntax_provider.h"

#include <QString>

class TSQLSubQuerySelectExpression;

// Holds the server-version enumeration so that the meta-object system knows it
// (published properties stream it by name).
class TqvMSSQLServerVersions {
    Q_GADGET

public:
    enum TqvQBServerVersionMSSQL : quint8 {
        svMSSQLAuto,
        svMSSQL7,
        svMSSQL2000,
        svMSSQL2005,
        svMSSQL2008,
        svMSSQL2012,
        svMSSQL2014,
        svMSSQL2016,
        svMSSQL2017,
        svMSSQL2019
    };
    Q_ENUM(TqvQBServerVersionMSSQL)
};
using TqvQBServerVersionMSSQL = TqvMSSQLServerVersions::TqvQBServerVersionMSSQL;

// The major version the grammar's gates compare for a setting (14 for svMSSQLAuto).
int qvMSSQLParserVersion(TqvQBServerVersionMSSQL AVersion);
// The setting for a major version the server reports: 7 to 15 by the table, any other
// value svMSSQL2017.
TqvQBServerVersionMSSQL qvMSSQLVersionOfMajor(int AMajorVersion);

class TqvMSSQLSyntaxProvider : public TqvBaseSyntaxProvider {
    Q_OBJECT
    Q_PROPERTY(TqvMSSQLServerVersions::TqvQBServerVersionMSSQL ServerVersion READ ServerVersion
                   WRITE SetServerVersion)
    Q_PROPERTY(QString DefaultSchema READ DefaultSchema WRITE SetDefaultSchema)

public:
    Q_INVOKABLE explicit TqvMSSQLSyntaxProvider(QObject* AOwner = nullptr);

    // The base's settings, then the version through its setter.
    void Assign(const TqvPersistent* Source) override;

    // ---- version ----

    TqvQBServerVersionMSSQL ServerVersion() const { return fServerVersion; }
    // A concrete version turns detection off; svMSSQLAuto turns it on.
    void SetServerVersion(TqvQBServerVersionMSSQL Value);
    const QString& DefaultSchema() const { return fDefaultSchema; }
    void SetDefaultSchema(const QString& Value) { fDefaultSchema = Value; }
    // Detection on means svMSSQLAuto; off with svMSSQLAuto moves to svMSSQL2008.
    void SetDetectServerVersion(bool Value) override;
    bool CanDetectServerVersion() const override { return true; }
    void DoDetectServerVersion(TqvBaseMetadataProvider* AMetadataProvider,
                               QObject* AConnection) override;

    // ---- scanner, parser and vocabulary ----

    const TqvScannerClass& GetScannerClass() const override;
    const TqvParserClass& GetParserClass() const override;
    void SetParserParams(TqvBaseParser* AParser) override;
    QList<int> GetStringTokenIds() const override;
    bool IsFixedSizeType(const QString& ATypeName) const override;
    // Quoting, names, operators and capabilities come from the server profile
    // (mssql_profile.cpp), for this version setting.
    int ServerProfileVersion() const override { return fServerVersion; }

    // ---- date and time literals (mssql_syntax_provider_literals.cpp) ----

    QString GetDateString(const QDateTime& ADate) const override;
    QString GetTimeString(const QDateTime& ATime) const override;
    QString GetDateTimeString(const QDateTime& ADateTime) const override;
    QString GetDate(TSQLExpressionItem* AParsedExpression) const override;
    QString GetTime(TSQLExpressionItem* AParsedExpression) const override;
    QString GetDateTime(TSQLExpressionItem* AParsedExpression) const override;

    // ---- row limits (mssql_syntax_provider_limits.cpp) ----

    bool GetQueryLimits(TSQLSubSelectStatement* AQuery, QString& ALimitOffset,
                        QString& ALimitCount) const override;
    std::unique_ptr<TSQLSubSelectStatement>
    TransformQueryLimits(TSQLSubSelectStatement* AQuery, const QString& ALimitOffset,
                         const QString& ALimitCount) override;
    bool IsQueryWithIntoClause(TSQLSelectStatement* AQuery) const override;
    bool IsQueryTransformable(TSQLSelectStatement* AQuery) const override;
    // Whether the statement holds a FOR clause.
    static bool IsQueryWithForClause(TSQLSubSelectStatement* AQuery);
    // Whether the select holds an INTO name.
    static bool IsUnionSubQueryWithInto(TSQLSubQuerySelectExpression* AUnionSubQuery);

    // ---- server and catalog (mssql_syntax_provider_catalog.cpp) ----

    // The linked servers.
    void GetServersList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                        TSQLQualifiedNamesList* AServersList) override;
    // The databases of the connected server or of a linked one.
    void GetDatabasesList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                          TSQLQualifiedNamesList* ADatabasesList,
                          const TSQLQualifiedName* AServer) override;
    // Always with dbo.
    void GetDefaultSchemaNames(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                               TSQLIdentifiersCollection* ADefaultSchemaNames) override;

    // ---- fields and aggregates (mssql_syntax_provider_fields.cpp) ----

    // The fields of a table, view or synonym from the catalog of the server's version.
    void LoadFieldsForObjectFromServer(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                       TqvMetadataObject* AMetadataObject) override;
    // The user-defined aggregates of the database (the current one when none is given).
    void LoadMetadataCustomAggregateNames(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                          TqvMetadataContainer* AMetadataContainer,
                                          const TSQLQualifiedName* ADatabase) override;

protected:
    // The detected version setting.
    void TakeDetectedServerVersion(const TqvBaseSyntaxProvider& ADetector) override;
    // Detects the version first when detection is on (every catalog request does).
    void BeforeCatalogRequest(TqvCatalogRequest ARequest, TqvBaseSQLContext* ASQLContext,
                              QObject* AConnection) override;

private:
    // The offset as a ROW_NUMBER() column of the query, filtered by an outer select that
    // does not show it.
    std::unique_ptr<TSQLSubSelectStatement>
    RowNumberLimits(std::unique_ptr<TSQLSubSelectStatement> AQuery, const QString& ALimitOffset,
                    const QString& ALimitCount) const;
    // OFFSET and FETCH of the statement, with an ORDER BY where it has none.
    void OffsetFetchLimits(TSQLSubSelectStatement& AQuery, const QString& ALimitOffset,
                           const QString& ALimitCount) const;

    TqvQBServerVersionMSSQL fServerVersion = TqvMSSQLServerVersions::svMSSQLAuto;
    QString fDefaultSchema;
};
