#pragma once

// A syntax provider without a dialect of its own: it finds the registered dialect
// that serves the connection and forwards every dialect question to an instance of
// it, its internal provider. Until then it forwards to one universal provider shared
// by the process. Detection runs lazily, the first time a schema-loading operation
// needs the server; capability questions never start it. Not registered among the
// dialects: a host creates it directly.

#include "core/sql/provider/syntax_provider.h"

#include <memory>

class TqvUniversalSyntaxProvider;

// The universal provider shared by the automatic providers that have not detected;
// null outside the dialects' start-up and shutdown.
TqvUniversalSyntaxProvider* GlobalUniversalSyntaxProvider();
// Made and freed by the dialects' start-up and shutdown only.
void CreateGlobalUniversalSyntaxProvider();
void FreeGlobalUniversalSyntaxProvider();

class TqvAutoSyntaxProvider : public TqvBaseSyntaxProvider {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TqvAutoSyntaxProvider(QObject* AOwner = nullptr);
    ~TqvAutoSyntaxProvider() override;

    // From another automatic provider: its internal provider's class and settings.
    // The shared universal provider is never written by a copy.
    void Assign(const TqvPersistent* Source) override;

    // Detects anew: the registered class that answers for the connection, else a
    // universal provider that neither detects nor knows its server.
    void DetectSyntaxProvider(TqvBaseSQLContext* ASQLContext, QObject* AConnection);
    bool IsSyntaxProviderDetected() const { return fSyntaxProviderInternal != nullptr; }
    bool SyntaxProviderDetected() const { return IsSyntaxProviderDetected(); }
    // The internal provider, or the shared universal provider before detection.
    TqvBaseSyntaxProvider* SyntaxProviderInternal() const;
    const QMetaObject* SyntaxProviderInternalClass() const;
    // A new internal provider of that class (detected), none for null (not detected);
    // nothing happens for the class read now.
    void SetSyntaxProviderInternalClass(const QMetaObject* AValue);
    // From an automatic ALoader that detected its dialect: before this provider has
    // detected, a copy of ALoader's internal provider, as it ended the load, becomes this
    // one's; after, the internal provider takes what ALoader's, of its class, learnt (an
    // internal provider of another class stays: it may have been chosen by hand).
    bool TakeLoadResultsOf(const TqvBaseSyntaxProvider& ALoader) override;

    // ---- forwarded to the internal provider ----

    void SetIdentCaseSens(TqvIdentCaseSensitivity Value) override;
    // Detects first, then lists the internal provider's databases into AServersList.
    void GetServersList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                        TSQLQualifiedNamesList* AServersList) override;
    // Both texts are emptied first.
    bool GetQueryLimits(TSQLSubSelectStatement* AQuery, QString& ALimitOffset,
                        QString& ALimitCount) const override;
    const TqvScannerClass& GetScannerClass() const override;
    const TqvParserClass& GetParserClass() const override;
    void SetScannerParams(TqvBaseScanner* AScanner) override;
    void SetParserParams(TqvBaseParser* AParser) override;
    TqvIdentCaseSensitivity GetIdentCaseSens() const override;
    QString GetQuoteBegin() const override;
    QString GetQuoteEnd() const override;
    QList<int> GetStringTokenIds() const override;
    const TastClassInfo* FindExtenderClass(const TastClassInfo* ANodeClass,
                                           bool FromParent) const override;
    void GetStarAggregateNames(TSQLQualifiedNamesList* Names) const override;
    void Get1ParamAggregateNames(TSQLQualifiedNamesList* Names) const override;
    void GetPrefixed1ParamAggregateNames(TSQLQualifiedNamesList* Names) const override;
    void GetBuiltinFunctionNames(TSQLQualifiedNamesList* Names) const override;
    void GetComparisonOperators(QStringList* sl) const override;
    void GetUnionOperatorsList(QStringList* sl) const override;
    int FindFieldInFieldsList(const TSQLObjectColumn* AField,
                              const TqvMetadataFieldsList* AFieldsList) const override;
    int IsColumnOfDBObject(const TSQLObjectColumn* Column,
                           const TSQLDatabaseObject* DBObject) const override;
    void ConnectionChanged(TqvBaseMetadataProvider* MetadataProvider) override;
    bool IsValidIdentInternal(const QString& AIdent) const override;
    bool IsSupportANSIJoins() const override;
    bool IsForceBinaryANSIJoins() const override;
    bool IsSupportOracleJoins() const override;
    bool IsSupportTransactSQLJoins() const override;
    bool IsSupportCrossJoin() const override;
    bool IsUniversalExpressions() const override;
    bool IsSupportAllTableFieldsSelection() const override;
    bool IsSupportViews() const override;
    bool IsSupportProcedures() const override;
    bool IsSupportSynonyms() const override;
    bool IsSupportUnions() const override;
    bool IsSupportBracketsInUnions() const override;
    bool IsSupportDerivedTables() const override;
    bool IsSupportCTE() const override;
    bool IsSupportRecursiveCTE() const override;
    bool IsSupportNullOrdering() const override;
    bool IsSupportSubQueryUnions() const override;
    bool IsSupportSubQueryBracketsInUnions() const override;
    bool IsSupportSubQueryDerivedTables() const override;
    bool IsSupportSubQueryCTE() const override;
    bool IsSupportDatabases() const override;
    bool IsSupportSchemas() const override;
    bool IsSupportEmptyBracketsInStoredProcs() const override;
    bool IsOuterKeywordInLinksMandatory() const override;
    bool IsInnerKeywordInLinksMandatory() const override;
    bool IsAsKeywordInExpressionAliasMandatory() const override;
    bool IsAsKeywordInObjectAliasMandatory() const override;
    QString GetUpperCaseFunctionName() const override;
    const TqvBaseSyntaxProvider* EditPropsProvider() const override;
    QString ServerName() const override;
    TqvSyntaxSupportConectedServer
    IsSupportConnectedServer(TqvBaseMetadataProvider* AMetadataProvider,
                             QObject* AConnection) override;
    QString GetQueryToLoadFieldsForObject(const QString& AFieldName,
                                          const QString& AObjectExpression) const override;
    QString GetQueryToLoadFieldsForTable(const QString& AFieldName,
                                         const QString& ATableName) const override;
    QString GetQueryToLoadFieldsForView(const QString& AFieldName,
                                        const QString& AViewName) const override;
    QString GetQueryToLoadFieldsForProcedure(const QString& AFieldName,
                                             const QString& AProcedureExpression,
                                             const QString& AParams) const override;
    QString GetQueryToLoadFieldsForSynonym(const QString& AFieldName,
                                           const QString& ASynonymName) const override;
    void GetDatabasesList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                          TSQLQualifiedNamesList* ADatabasesList,
                          const TSQLQualifiedName* AServer) override;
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
    void LoadMetadataForTable(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                              TqvMetadataTable* AMetadataTable) override;
    void LoadMetadataForView(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                             TqvMetadataView* AMetadataView) override;
    void LoadMetadataForProcedure(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                  TqvMetadataProcedure* AMetadataProcedure) override;
    void LoadMetadataForSynonym(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                TqvMetadataSynonym* AMetadataSynonym) override;
    void LoadFieldsForQuery(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                            const QString& AQuery, TqvMetadataFieldsList* AFieldsList) override;
    void LoadFieldsForObjectFromServer(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                       TqvMetadataObject* AMetadataObject) override;
    void LoadFieldsForTableFromServer(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                      TqvMetadataTable* AMetadataTable) override;
    void LoadFieldsForViewFromServer(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                     TqvMetadataView* AMetadataView) override;
    void LoadParamsForProcedureFromServer(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                          TqvMetadataProcedure* AMetadataProcedure) override;
    void LoadFieldsForProcedureFromServer(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                          TqvMetadataProcedure* AMetadataProcedure) override;
    void LoadFieldsForSynonymFromServer(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                        TqvMetadataSynonym* AMetadataSynonym) override;
    std::unique_ptr<TSQLQualifiedName> GetDefaultDatabaseName(TqvBaseSQLContext* ASQLContext,
                                                              QObject* AConnection) override;
    void GetDefaultSchemaNames(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                               TSQLIdentifiersCollection* ADefaultSchemaNames) override;
    std::unique_ptr<TastTokenIdentifier>
    GetEmptySchemaName(TqvBaseSQLContext* ASQLContext) override;
    QString CreateWrapperForStoredProc(const QString& AStoredProcCallExpression) const override;
    void BeginBuildWrapperForStoredProc(TSQLBuilder* ABuilder,
                                        const TSQLBuilderSelectFormat* AFormat) const override;
    void EndBuildWrapperForStoredProc(TSQLBuilder* ABuilder,
                                      const TSQLBuilderSelectFormat* AFormat) const override;
    bool IsVariablePrecisionType(const QString& ATypeName) const override;
    int GetDefaultTypePrecision(const QString& ATypeName) const override;
    int GetDefaultTypeScale(const QString& ATypeName) const override;
    bool IsFixedSizeType(const QString& ATypeName) const override;
    bool CanDetectServerVersion() const override;
    void DoDetectServerVersion(TqvBaseMetadataProvider* AMetadataProvider,
                               QObject* AConnection) override;
    bool IsSupportLimitOffset() const override;
    bool IsSupportLimitCount() const override;
    std::unique_ptr<TSQLSubSelectStatement>
    TransformQueryLimits(TSQLSubSelectStatement* AQuery, const QString& ALimitOffset,
                         const QString& ALimitCount) override;
    QString GetDateString(const QDateTime& ADate) const override;
    QString GetDate(TSQLExpressionItem* AParsedExpression) const override;
    bool TryParseDate(const QString& ADateString, QDateTime& ADate) const override;
    QString GetTimeString(const QDateTime& ATime) const override;
    QString GetTime(TSQLExpressionItem* AParsedExpression) const override;
    bool TryParseTime(const QString& ATimeString, QDateTime& ATime) const override;
    QString GetDateTimeString(const QDateTime& ADateTime) const override;
    QString GetDateTime(TSQLExpressionItem* AParsedExpression) const override;
    bool TryParseDateTime(const QString& ADateTimeString, QDateTime& ADateTime) const override;
    QString QuoteDateLiteral(const QString& ADate) const override;

private:
    void DetectIfNeeded(TqvBaseSQLContext* ASQLContext, QObject* AConnection);
    // The fields queries follow this provider's AppendLimitsForFieldsQuery.
    void SyncFieldsQuerySettings() const;

    std::unique_ptr<TqvBaseSyntaxProvider> fSyntaxProviderInternal;
    // Set while Assign runs, so that no setting reaches the shared provider.
    bool fAssigning = false;
};
