#pragma once

// The syntax provider of Oracle: it parses with the Oracle scanner and parser, gives the
// parser the server version that the grammar's gates compare, binds the Oracle
// extenders, answers the capability questions, writes date and time literals with
// to_date, and limits rows with a ROWNUM wrapper before Oracle 12 and with OFFSET and
// FETCH from Oracle 12 on.

#include "core/sql/provider/syntax_provider.h"

class TastNode;

class TqvOracleSyntaxProvider : public TqvBaseSyntaxProvider {
    Q_OBJECT

public:
    // The target Oracle version, in ascending order.
    enum TqvQBServerVersionOracle : quint8 {
        svOracle7,
        svOracle8,
        svOracle9,
        svOracle10,
        svOracle11,
        svOracle12,
        svOracle18,
        svOracle19
    };
    Q_ENUM(TqvQBServerVersionOracle)
    Q_PROPERTY(TqvQBServerVersionOracle ServerVersion READ ServerVersion WRITE SetServerVersion)

    Q_INVOKABLE explicit TqvOracleSyntaxProvider(QObject* AOwner = nullptr);

    // The base's settings; from another Oracle provider also the server version.
    void Assign(const TqvPersistent* Source) override;

    TqvQBServerVersionOracle ServerVersion() const { return fServerVersion; }
    // Notifies the provider's owners when the version changes.
    void SetServerVersion(TqvQBServerVersionOracle AValue);
    // The number the parser's gates compare for a version (7 to 19).
    static int ParserServerVersion(TqvQBServerVersionOracle AVersion);
    // The version of a server's major version number; 13 to 17 and unknown numbers
    // count as Oracle 18.
    static TqvQBServerVersionOracle VersionOfMajor(int AMajorVersion);

    // ---- scanner, parser and vocabulary ----
    // Names, operators and capabilities come from the server profile (oracle_profile.cpp).

    const TqvScannerClass& GetScannerClass() const override;
    const TqvParserClass& GetParserClass() const override;
    void SetParserParams(TqvBaseParser* AParser) override;
    QList<int> GetStringTokenIds() const override;
    QString GetSimpleEmptyFromSubquery() const override;
    int ServerProfileVersion() const override { return fServerVersion; }

    // ---- types, stored procedures, empty schema ----

    bool IsVariablePrecisionType(const QString& ATypeName) const override;
    int GetDefaultTypePrecision(const QString& ATypeName) const override;
    bool IsFixedSizeType(const QString& ATypeName) const override;
    QString CreateWrapperForStoredProc(const QString& AStoredProcCallExpression) const override;
    void BeginBuildWrapperForStoredProc(TSQLBuilder* ABuilder,
                                        const TSQLBuilderSelectFormat* AFormat) const override;
    void EndBuildWrapperForStoredProc(TSQLBuilder* ABuilder,
                                      const TSQLBuilderSelectFormat* AFormat) const override;
    std::unique_ptr<TastTokenIdentifier>
    GetEmptySchemaName(TqvBaseSQLContext* ASQLContext) override;

    // ---- date and time literals (oracle_syntax_provider_literals.cpp; always "-" in dates
    // and ":" in times) ----

    QString GetDateString(const QDateTime& ADate) const override;
    QString GetTimeString(const QDateTime& ATime) const override;
    QString GetDateTimeString(const QDateTime& ADateTime) const override;
    // The string inside to_date('...', ...); otherwise the base's answer.
    QString GetDate(TSQLExpressionItem* AParsedExpression) const override;
    QString GetTime(TSQLExpressionItem* AParsedExpression) const override;
    QString GetDateTime(TSQLExpressionItem* AParsedExpression) const override;

    // ---- row limits (oracle_syntax_provider_limits.cpp) ----

    // The provider never reads limits back: both texts empty, false.
    bool GetQueryLimits(TSQLSubSelectStatement* AQuery, QString& ALimitOffset,
                        QString& ALimitCount) const override;
    // A limit text that does not parse raises the parse error.
    std::unique_ptr<TSQLSubSelectStatement>
    TransformQueryLimits(TSQLSubSelectStatement* AQuery, const QString& ALimitOffset,
                         const QString& ALimitCount) override;

    // ---- result types of calls (oracle_syntax_provider_types.cpp) ----

    bool CalcAggregateExpressionType(TSQLExpressionAggregate* AExpr) override;
    bool CalcFunctionExpressionType(TSQLExpressionFunction* AExpr) override;

    // ---- server version ----

    bool CanDetectServerVersion() const override { return true; }
    // Sets the version from the server's major version; detection then stays off.
    void DoDetectServerVersion(TqvBaseMetadataProvider* AMetadataProvider,
                               QObject* AConnection) override;

    // ---- fields and parameters (oracle_syntax_provider_fields.cpp) ----

    // The columns of a table, view or synonym, primary-key columns first in key order;
    // the names are bound as parameters, or written as string literals when the
    // metadata provider cannot bind them. An object without schema is looked up in
    // PUBLIC.
    void LoadFieldsForObjectFromServer(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                       TqvMetadataObject* AMetadataObject) override;
    // The input parameters of a procedure, in position order.
    void LoadParamsForProcedureFromServer(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                          TqvMetadataProcedure* AMetadataProcedure) override;
    // The fields of a table function: the attributes of the object type it returns.
    void LoadFieldsForProcedureFromServer(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                          TqvMetadataProcedure* AMetadataProcedure) override;

protected:
    // The detected version.
    void TakeDetectedServerVersion(const TqvBaseSyntaxProvider& ADetector) override;
    // Detection, once, before the catalog is read while DetectServerVersion is on; the
    // requests of databases go without it (oracle_syntax_provider_catalog.cpp).
    void BeforeCatalogRequest(TqvCatalogRequest ARequest, TqvBaseSQLContext* ASQLContext,
                              QObject* AConnection) override;

private:
    // AExpr takes the type of AArgument when that is an expression of known type.
    bool TypeOfArgument(TSQLExpressionItem* AExpr, TastNode* AArgument);
    bool IsAtLeast(TqvQBServerVersionOracle AVersion) const { return fServerVersion >= AVersion; }
    // The string of a to_date call's first argument; empty when it is no such call.
    static QString ToDateString(TSQLExpressionItem* AParsedExpression);
    // The rewrites of TransformQueryLimits from Oracle 12 on and before it.
    void SetRowLimitingClauses(TSQLSubSelectStatement& AQuery,
                               std::unique_ptr<TSQLExpressionItem> AOffset,
                               std::unique_ptr<TSQLExpressionItem> ACount) const;
    std::unique_ptr<TSQLSubSelectStatement>
    WrapWithRowNum(std::unique_ptr<TSQLSubSelectStatement> AQuery,
                   std::unique_ptr<TSQLExpressionItem> AOffset,
                   std::unique_ptr<TSQLExpressionItem> ACount) const;

    TqvQBServerVersionOracle fServerVersion = svOracle11;
};
