#pragma once

#include "core/foundation/events.h"
#include "core/foundation/log_helper.h"
#include "core/sql/provider/extender_registry.h"
#include "core/sql/provider/provider_types.h"
#include "core/sql/provider/scanner_parser_classes.h"
#include "core/sql/provider/server_profile.h"
#include "platform/runtime/method.h"
#include "platform/runtime/object.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class TastToken;
class TSQLBuilder;
class TSQLBuilderSelectFormat;
class TSQLDatabaseObject;
class TSQLExpressionAggregate;
class TSQLExpressionFunction;
class TSQLExpressionItem;
class TSQLIdentifiersCollection;
class TSQLObjectColumn;
class TSQLQualifiedName;
class TastTokenIdentifier;
class TSQLSelectStatement;
class TSQLSubQuerySelectExpression;
class TSQLSubSelectStatement;
class TSQLQualifiedNamesList;
class TqvBaseMetadataProvider;
class TqvMetadataContainer;
class TqvMetadataFieldsList;
class TqvMetadataFilter;
class TqvMetadataObject;
class TqvMetadataProcedure;
class TqvMetadataSynonym;
class TqvMetadataTable;
class TqvMetadataView;

// The catalog requests that the provider base answers from the server profile's routines
// before it asks the metadata provider; BeforeCatalogRequest is told which one comes.
enum class TqvCatalogRequest : unsigned char {
    DefaultDatabase,
    DefaultSchemas,
    ListDatabases,
    ListSchemas,
    LoadObjects,
    LoadRelations
};

constexpr bool qvIsDatabaseRequest(TqvCatalogRequest ARequest) {
    return ARequest == TqvCatalogRequest::DefaultDatabase ||
           ARequest == TqvCatalogRequest::ListDatabases;
}

constexpr bool qvIsSchemaRequest(TqvCatalogRequest ARequest) {
    return ARequest == TqvCatalogRequest::DefaultSchemas ||
           ARequest == TqvCatalogRequest::ListSchemas;
}

// Lets the host decide the type of an expression: (sender, expression, handled).
using TqvCalcExpressionTypeHandler =
    TqvMethod<void(TqvObject* ASender, TSQLExpressionItem* AExpression, bool& AResult)>;

// Describes one SQL dialect to the rest of the pack: which scanner and parser read
// it, which node extenders write its special clauses, which constructs it supports
// and how identifiers are quoted and compared. Every dialect is a descendant that
// overrides the virtual operations; the SQL context refers to a provider and follows
// its OnChangedEvent and OnDestroyEvent.
//
// A provider is a component (owner, name, published properties). Descendants declare
// `Q_INVOKABLE explicit X(QObject* AOwner = nullptr)` so that the class registry and
// component streaming can create them. Dialect constructors register their extenders
// and set their own defaults after the base constructor has run.
class TqvBaseSyntaxProvider : public QObject, public TqvPersistent {
    Q_OBJECT
    Q_PROPERTY(QString QueryToLoadFieldsTemplate READ QueryToLoadFieldsTemplate WRITE
                   SetQueryToLoadFieldsTemplate)
    Q_PROPERTY(bool DetectServerVersion READ DetectServerVersion WRITE SetDetectServerVersion)
    Q_PROPERTY(bool AppendLimitsForFieldsQuery READ AppendLimitsForFieldsQuery WRITE
                   SetAppendLimitsForFieldsQuery)

public:
    Q_INVOKABLE explicit TqvBaseSyntaxProvider(QObject* AOwner = nullptr);
    // Fires OnDestroyEvent first, while the provider is still whole.
    ~TqvBaseSyntaxProvider() override;

    // From another provider: IdentCaseSens, DenyIntoClause, DetectServerVersion and
    // AppendLimitsForFieldsQuery. The template, the logger and the extenders stay.
    void Assign(const TqvPersistent* Source) override;

    // Fires OnChangedEvent unless PreventNotifications is set.
    void SendNotifications();

    // ---- extenders ----

    // Registers the extender class of a node class; a second registration for the
    // same node class raises and leaves the registry unchanged.
    void RegisterExtender(const TastClassInfo* ANodeClass, const TastClassInfo* AExtenderClass);
    // The extender class of ANodeClass, or with FromParent that of its nearest
    // registered ancestor; null when none. A class that answers otherwise than from its
    // own registrations calls AnswerExtendersElsewhere in its constructor.
    virtual const TastClassInfo* FindExtenderClass(const TastClassInfo* ANodeClass,
                                                   bool FromParent) const;
    // False while FindExtenderClass answers null for every class, as it does before the
    // first registration: every node made asks, and most dialects register none.
    bool MayFindExtenders() const { return fMayFindExtenders; }
    // True when FindExtenderClass(AClass, true) is known, without asking it, to answer
    // null: it answers from this provider's registrations, which kept that answer.
    bool KnownWithoutExtender(const TastClassInfo* AClass) const {
        return fItems.KeptNoneFor(AClass);
    }
    // FindExtenderClass(AClass, true), asked of the registrations inline when they are
    // what it answers from: every node made with a dialect's extenders asks.
    const TastClassInfo* FindExtenderClassFromParent(const TastClassInfo* AClass) const {
        return fAnswersFromOwnRegistrations ? fItems.Find(AClass, true)
                                            : FindExtenderClass(AClass, true);
    }
    const TqvExtenderRegistry& Extenders() const { return fItems; }

    // ---- scanner and parser ----

    virtual const TqvScannerClass& GetScannerClass() const;
    virtual const TqvParserClass& GetParserClass() const;
    virtual void SetScannerParams(TqvBaseScanner* AScanner);
    virtual void SetParserParams(TqvBaseParser* AParser);
    // A new scanner of the dialect with its parameters set; the caller owns it.
    std::unique_ptr<TqvBaseScanner> CreateScanner();
    // A new parser of the dialect on AScanner and ASQLContext, with its parameters set.
    std::unique_ptr<TqvBaseParser> CreateParser(TqvBaseScanner* AScanner,
                                                TqvBaseSQLContext* ASQLContext);
    // The dialect's token kinds that are string literals.
    virtual QList<int> GetStringTokenIds() const;

    // ---- identifiers ----

    TqvIdentCaseSensitivity IdentCaseSens() const { return GetIdentCaseSens(); }
    virtual TqvIdentCaseSensitivity GetIdentCaseSens() const { return fIdentCaseSens; }
    virtual void SetIdentCaseSens(TqvIdentCaseSensitivity Value);
    QString QuoteBegin() const { return GetQuoteBegin(); }
    QString QuoteEnd() const { return GetQuoteEnd(); }
    virtual QString GetQuoteBegin() const { return qvProfileText(fProfile->QuoteBegin); }
    virtual QString GetQuoteEnd() const { return qvProfileText(fProfile->QuoteEnd); }
    bool IsIdentifiersCaseSensitive() const;
    bool IsNonQuotedIdentifiersToUpperCase() const;
    // The text of a token as the dialect sees it: an identifier that is not case
    // sensitive is folded by the case rule; empty for null.
    QString TokenToString(const TastToken* AToken) const;
    // The dialect's own check of an identifier, after the grammar accepted it.
    virtual bool IsValidIdentInternal(const QString& AIdent) const;
    // True when the scanner reads the operator followed by a name as one token of
    // another kind (PostgreSQL's "@name", a variable), so that a prefix operator must be
    // written apart from a name after it. False here.
    virtual bool ReadsOperatorAndNameAsOne(const QString& /*AOperator*/) const { return false; }

    // ---- vocabulary the SQL context caches ----

    // Each fills the list with one-part identifiers that are not case sensitive,
    // replacing its content, except GetMultiParamAggregateNames, which only adds.
    virtual void GetStarAggregateNames(TSQLQualifiedNamesList* Names) const;
    virtual void Get1ParamAggregateNames(TSQLQualifiedNamesList* Names) const;
    virtual void GetPrefixed1ParamAggregateNames(TSQLQualifiedNamesList* Names) const;
    virtual void GetMultiParamAggregateNames(TSQLQualifiedNamesList* Names) const;
    virtual void GetBuiltinFunctionNames(TSQLQualifiedNamesList* Names) const;

    virtual void GetComparisonOperators(QStringList* sl) const;
    virtual QString GetDatabaseNameSeparator() const { return QStringLiteral("."); }
    virtual QString GetObjectNameSeparator() const { return QStringLiteral("."); }

    // ---- vocabulary (syntax_provider_vocabulary.cpp) ----

    // The dialect's keywords, one lower-case word an entry: the KEYWORDS resource of the
    // nearest class, from this one up to the base, that has one; empty when none has.
    std::unique_ptr<QStringList> GetKeywords() const;
    // Replaces the list's content by the dialect's union operators, as they are written.
    virtual void GetUnionOperatorsList(QStringList* sl) const;
    // The entry of GetUnionOperatorsList equal to the text ignoring case, else the text.
    QString NormalizeUnionOperator(const QString& AUnionOperator) const;
    // Whether a datasource without alias is prefixed by its bare object name.
    virtual bool GetUseObjectNamesAsDefaultAliases() const { return false; }
    // A bracketed sub-query of one row with a single NULL column.
    virtual QString GetSimpleEmptyFromSubquery() const { return QStringLiteral("(SELECT NULL)"); }
    // The function the server applies for case-insensitive comparisons of names.
    virtual QString GetUpperCaseFunctionName() const { return QStringLiteral("upper"); }

    // ---- date and time literals (syntax_provider_dates.cpp) ----

    // The value as a literal of the dialect. Hours, minutes and seconds are always
    // separated by ":", whatever the user's locale, so the server can read them.
    virtual QString GetDateString(const QDateTime& ADate) const;
    virtual QString GetTimeString(const QDateTime& ATime) const;
    // The timestamp form when the value has a time of day, else GetDateString.
    virtual QString GetDateTimeString(const QDateTime& ADateTime) const;
    // Read yyyy-mm-dd, hh:nn:ss or both; otherwise the user's locale formats. Never
    // raise for bad text: they answer False and leave the value unchanged.
    virtual bool TryParseDate(const QString& ADateString, QDateTime& ADate) const;
    virtual bool TryParseTime(const QString& ATimeString, QDateTime& ATime) const;
    virtual bool TryParseDateTime(const QString& ADateTimeString, QDateTime& ADateTime) const;
    // The text as an SQL string literal.
    virtual QString QuoteDateLiteral(const QString& ADate) const;

    // ---- literals in parsed expressions (syntax_provider_literals.cpp) ----

    // The unquoted string of a cast to date, time, or date or timestamp; empty when
    // the expression is no such cast of one string.
    virtual QString GetDate(TSQLExpressionItem* AParsedExpression) const;
    virtual QString GetTime(TSQLExpressionItem* AParsedExpression) const;
    virtual QString GetDateTime(TSQLExpressionItem* AParsedExpression) const;
    // The unquoted string of cast(<one string> as ATypeName), brackets looked through;
    // empty otherwise. Dialects call it from their own overrides.
    QString GetCastStringLiteral(TSQLExpressionItem* AExpression, const QString& ATypeName) const;
    // The same for Convert(ATypeName, <one string> [, style]); the style is not looked at.
    QString GetConvertStringLiteral(TSQLExpressionItem* AExpression,
                                    const QString& ATypeName) const;
    // The unquoted string that is the first argument of a call of AFunctionName.
    QString GetFunctionStringLiteral(TSQLExpressionItem* AExpression,
                                     const QString& AFunctionName) const;

    // ---- row limits and data types ----

    virtual bool IsSupportLimitOffset() const { return Supports(TqvServerFeature::LimitOffset); }
    virtual bool IsSupportLimitCount() const { return Supports(TqvServerFeature::LimitCount); }
    // The texts of the query's offset and row-count clauses; the base reads none and
    // answers False with both texts empty.
    virtual bool GetQueryLimits(TSQLSubSelectStatement* AQuery, QString& ALimitOffset,
                                QString& ALimitCount) const;
    // The query rewritten to apply the offset and count; the base raises.
    virtual std::unique_ptr<TSQLSubSelectStatement>
    TransformQueryLimits(TSQLSubSelectStatement* AQuery, const QString& ALimitOffset,
                         const QString& ALimitCount);
    virtual bool IsQueryWithIntoClause(TSQLSelectStatement* AQuery) const;
    virtual bool IsQueryTransformable(TSQLSelectStatement* AQuery) const;
    // True for "decimal" and "numeric", ignoring case.
    virtual bool IsVariablePrecisionType(const QString& ATypeName) const;
    virtual int GetDefaultTypePrecision(const QString& /*ATypeName*/) const { return 0; }
    virtual int GetDefaultTypeScale(const QString& /*ATypeName*/) const { return 0; }
    virtual bool IsFixedSizeType(const QString& /*ATypeName*/) const { return true; }

    // ---- query analysis and rewriting (syntax_provider_analysis*.cpp) ----

    // Computes and stores the expression's DataType and DataTypeName; True when the
    // type is known. OnCalcExpressionType has the last word.
    bool CalcExpressionType(TSQLExpressionItem* AExpr);
    // count: Integer, avg: Number, max/min/sum: the type of the first argument.
    virtual bool CalcAggregateExpressionType(TSQLExpressionAggregate* AExpr);
    // False here; a dialect that knows its functions' result types says more.
    virtual bool CalcFunctionExpressionType(TSQLExpressionFunction* AExpr);
    // Index of the field the column names (by name, or a one-part column by the
    // field's alternative name), or -1.
    virtual int FindFieldInFieldsList(const TSQLObjectColumn* AField,
                                      const TqvMetadataFieldsList* AFieldsList) const;
    // The number of leading parts of the column reference that name the object (the
    // container's default database and schemas filled in where they are left out), or
    // -1 when the column does not belong to it.
    virtual int IsColumnOfDBObject(const TSQLObjectColumn* Column,
                                   const TSQLDatabaseObject* DBObject) const;
    // The output column names of the query; an empty entry for an unnamed expression.
    QStringList GetQueryColumnNames(TSQLSubQuerySelectExpression* AQuery) const;
    // True when two output names are equal (exactly; two empty names count).
    bool IsQueryHaveDuplicatedColumnNames(TSQLSubQuerySelectExpression* AQuery) const;
    // Rewrites the select list into explicit columns with unique aliases (stars
    // expanded from their sources' fields); answers the aliases in order.
    QStringList ExpandQueryColumns(TSQLSubQuerySelectExpression* AQuery) const;
    // A new statement SELECT * FROM (AQuery) q that owns AQuery. With AExtractOrderBy
    // the ORDER BY moves outside, rewritten to the output columns of q; it stays inside
    // when one of its entries is not among them.
    std::unique_ptr<TSQLSelectStatement> WrapQuery(std::unique_ptr<TSQLSubSelectStatement> AQuery,
                                                   bool AExtractOrderBy) const;

    // ---- connection ----

    virtual void ConnectionChanged(TqvBaseMetadataProvider* MetadataProvider);
    // The profile's server name; the provider's class name when the profile has none.
    virtual QString ServerName() const;
    // Whether the connected server is this dialect's: the profile's probe; scsDontKnow
    // without one.
    virtual TqvSyntaxSupportConectedServer
    IsSupportConnectedServer(TqvBaseMetadataProvider* AMetadataProvider, QObject* AConnection);

    // ---- server profile and capability flags ----

    // The facts of the dialect's server; the generic profile unless the dialect sets one.
    const TqvServerProfile& ServerProfile() const { return *fProfile; }
    // The version the profile's version ranges are compared with: the provider's version
    // setting, or kqvNewestVersion for a dialect without one.
    virtual int ServerProfileVersion() const { return kqvNewestVersion; }
    // Whether the profile offers the feature in ServerProfileVersion.
    bool Supports(TqvServerFeature AFeature) const {
        return fProfile->Features.Has(AFeature, ServerProfileVersion());
    }

    virtual bool IsSupportANSIJoins() const { return Supports(TqvServerFeature::ANSIJoins); }
    virtual bool IsForceBinaryANSIJoins() const {
        return Supports(TqvServerFeature::ForceBinaryANSIJoins);
    }
    virtual bool IsBracketsInComplexJoinMandatory() const {
        return Supports(TqvServerFeature::BracketsInComplexJoinMandatory);
    }
    virtual bool IsSupportOracleJoins() const { return Supports(TqvServerFeature::OracleJoins); }
    virtual bool IsSupportTransactSQLJoins() const {
        return Supports(TqvServerFeature::TransactSQLJoins);
    }
    virtual bool IsSupportCrossJoin() const { return Supports(TqvServerFeature::CrossJoin); }
    virtual bool IsSupportLeftANSIJoin() const { return Supports(TqvServerFeature::LeftANSIJoin); }
    virtual bool IsSupportRightANSIJoin() const {
        return Supports(TqvServerFeature::RightANSIJoin);
    }
    virtual bool IsSupportFullANSIJoin() const { return Supports(TqvServerFeature::FullANSIJoin); }
    virtual bool IsUniversalExpressions() const {
        return Supports(TqvServerFeature::UniversalExpressions);
    }
    virtual bool IsSupportAllTableFieldsSelection() const {
        return Supports(TqvServerFeature::AllTableFieldsSelection);
    }
    virtual bool IsSupportOrderByAlias() const { return Supports(TqvServerFeature::OrderByAlias); }
    virtual bool IsSupportViews() const { return Supports(TqvServerFeature::Views); }
    virtual bool IsSupportProcedures() const { return Supports(TqvServerFeature::Procedures); }
    virtual bool IsSupportSynonyms() const { return Supports(TqvServerFeature::Synonyms); }
    virtual bool IsSupportUnions() const { return Supports(TqvServerFeature::Unions); }
    virtual bool IsSupportBracketsInUnions() const {
        return Supports(TqvServerFeature::BracketsInUnions);
    }
    virtual bool IsSupportDerivedTables() const {
        return Supports(TqvServerFeature::DerivedTables);
    }
    virtual bool IsSupportCTE() const { return Supports(TqvServerFeature::CTE); }
    virtual bool IsCTEColumnNamesMandatory() const {
        return Supports(TqvServerFeature::CTEColumnNamesMandatory);
    }
    virtual bool IsSupportRecursiveCTE() const { return Supports(TqvServerFeature::RecursiveCTE); }
    virtual bool IsSupportNullOrdering() const { return Supports(TqvServerFeature::NullOrdering); }
    virtual bool IsSupportGroupByStar() const { return Supports(TqvServerFeature::GroupByStar); }
    virtual bool IsSupportGroupByAlias() const { return Supports(TqvServerFeature::GroupByAlias); }
    virtual bool IsSupportSubQueryUnions() const {
        return Supports(TqvServerFeature::SubQueryUnions);
    }
    virtual bool IsSupportSubQueryBracketsInUnions() const {
        return Supports(TqvServerFeature::SubQueryBracketsInUnions);
    }
    virtual bool IsSupportSubQueryDerivedTables() const {
        return Supports(TqvServerFeature::SubQueryDerivedTables);
    }
    virtual bool IsSupportSubQueryCTE() const { return Supports(TqvServerFeature::SubQueryCTE); }
    virtual bool IsSupportDatabases() const { return Supports(TqvServerFeature::Databases); }
    virtual bool IsSupportCrossDatabaseQueries() const {
        return Supports(TqvServerFeature::CrossDatabaseQueries);
    }
    virtual bool IsSupportSchemas() const { return Supports(TqvServerFeature::Schemas); }
    virtual bool IsSupportEmptyBracketsInStoredProcs() const {
        return Supports(TqvServerFeature::EmptyBracketsInStoredProcs);
    }
    virtual bool IsOuterKeywordInLinksMandatory() const {
        return Supports(TqvServerFeature::OuterKeywordInLinksMandatory);
    }
    virtual bool IsInnerKeywordInLinksMandatory() const {
        return Supports(TqvServerFeature::InnerKeywordInLinksMandatory);
    }
    virtual bool IsAsKeywordInExpressionAliasMandatory() const {
        return Supports(TqvServerFeature::AsKeywordInExpressionAliasMandatory);
    }
    virtual bool IsAsKeywordInObjectAliasMandatory() const {
        return Supports(TqvServerFeature::AsKeywordInObjectAliasMandatory);
    }
    virtual bool IsFromClauseMandatory() const {
        return Supports(TqvServerFeature::FromClauseMandatory);
    }

    // ---- server version ----

    // Effective value: CanDetectServerVersion and the stored value.
    bool DetectServerVersion() const;
    virtual void SetDetectServerVersion(bool Value);
    virtual bool CanDetectServerVersion() const { return false; }
    // The dialect's detection; the base switches detection off so it runs once.
    virtual void DoDetectServerVersion(TqvBaseMetadataProvider* AMetadataProvider,
                                       QObject* AConnection);

    // ---- what a schema load learnt ----

    // Takes what a schema load learnt on ALoader, the copy of this provider a background
    // load ran on, so that this provider answers for the loaded server as the copy does.
    // The base takes the server version (and mode) the copy detected, from a copy of this
    // provider's own class, and only while this provider still detects them itself: a
    // version set by hand, with detection off, stays. Notifies the provider's users once
    // when it takes anything, and answers whether it did.
    virtual bool TakeLoadResultsOf(const TqvBaseSyntaxProvider& ALoader);

    // ---- schema loading (syntax_provider_schema.cpp, syntax_provider_catalog.cpp) ----
    // Connections are passed through unchanged. The catalog requests (databases, schemas,
    // objects, relations) go to the profile's catalog routine first, after
    // BeforeCatalogRequest, and to the metadata provider of the SQL context (the driver)
    // where the routine is null or does not handle the request. A dialect overrides them
    // only where it answers otherwise, on the ...FromProfile and ...FromDriver members.

    // The SQL that yields the columns of an object (AFieldName, or every column when
    // empty) without rows: the template with AppendLimitsForFieldsQuery, else a plain
    // select with the alias a.
    virtual QString GetQueryToLoadFieldsForObject(const QString& AFieldName,
                                                  const QString& AObjectExpression) const;
    virtual QString GetQueryToLoadFieldsForTable(const QString& AFieldName,
                                                 const QString& ATableName) const;
    virtual QString GetQueryToLoadFieldsForView(const QString& AFieldName,
                                                const QString& AViewName) const;
    // The procedure called with AParams (with empty brackets where the dialect allows
    // them), wrapped for FROM by CreateWrapperForStoredProc.
    virtual QString GetQueryToLoadFieldsForProcedure(const QString& AFieldName,
                                                     const QString& AProcedureExpression,
                                                     const QString& AParams) const;
    virtual QString GetQueryToLoadFieldsForSynonym(const QString& AFieldName,
                                                   const QString& ASynonymName) const;

    // The servers are forwarded to the context's metadata provider, which must be set (an
    // assertion failure otherwise; callers check first), and so is every catalog request
    // that the profile does not handle. The databases of a server other than the
    // connected one are always the driver's.
    virtual void GetServersList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                TSQLQualifiedNamesList* AServersList);
    virtual void GetDatabasesList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                  TSQLQualifiedNamesList* ADatabasesList,
                                  const TSQLQualifiedName* AServer);
    virtual void GetSchemasList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                TSQLIdentifiersCollection* ASchemasList,
                                const TSQLQualifiedName* AFromDatabase);
    virtual void LoadMetadataObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                     TqvMetadataContainer* AMetadataContainer,
                                     TqvMetadataFilter* AMetadataFilter,
                                     const TSQLQualifiedName* ADatabase);
    virtual void LoadMetadataRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                       TqvMetadataContainer* AMetadataContainer,
                                       TqvMetadataFilter* AMetadataFilter,
                                       const TSQLQualifiedName* ADatabase);
    // The driver's answers raise "The server doesn't support ..." first for a dialect
    // without databases or schemas.
    virtual std::unique_ptr<TSQLQualifiedName>
    GetDefaultDatabaseName(TqvBaseSQLContext* ASQLContext, QObject* AConnection);
    virtual void GetDefaultSchemaNames(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                       TSQLIdentifiersCollection* ADefaultSchemaNames);

    // Nothing in the base. NotifyMetadataObjectsLoaded follows every LoadMetadataObjects
    // of the SQL context, for a dialect to post-process the loaded objects.
    virtual void LoadMetadataCustomAggregateNames(TqvBaseSQLContext* ASQLContext,
                                                  QObject* AConnection,
                                                  TqvMetadataContainer* AMetadataContainer,
                                                  const TSQLQualifiedName* ADatabase);
    virtual void NotifyMetadataObjectsLoaded(QObject* AConnection,
                                             TqvMetadataContainer* AMetadataContainer,
                                             TqvMetadataFilter* AMetadataFilter,
                                             const TSQLQualifiedName* ADatabase);

    // One object's fields (and a procedure's parameters), unless already loaded: the
    // server loader, then the metadata provider's driver loader, each failure logged and
    // swallowed; without CanExecSQL the metadata provider's own loader. No metadata
    // provider raises the localised "Metadata provider is not specified".
    virtual void LoadMetadataForTable(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                      TqvMetadataTable* AMetadataTable);
    virtual void LoadMetadataForView(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                     TqvMetadataView* AMetadataView);
    virtual void LoadMetadataForProcedure(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                          TqvMetadataProcedure* AMetadataProcedure);
    virtual void LoadMetadataForSynonym(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                        TqvMetadataSynonym* AMetadataSynonym);
    // The columns of a query through the metadata provider's query-fields cache.
    virtual void LoadFieldsForQuery(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                    const QString& AQuery, TqvMetadataFieldsList* AFieldsList);

    // The server loaders a dialect fills from its catalog queries; the base loads nothing.
    virtual void LoadFieldsForObjectFromServer(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                               TqvMetadataObject* AMetadataObject);
    virtual void LoadFieldsForTableFromServer(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                              TqvMetadataTable* AMetadataTable);
    virtual void LoadFieldsForViewFromServer(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                             TqvMetadataView* AMetadataView);
    virtual void LoadParamsForProcedureFromServer(TqvBaseSQLContext* ASQLContext,
                                                  QObject* AConnection,
                                                  TqvMetadataProcedure* AMetadataProcedure);
    virtual void LoadFieldsForProcedureFromServer(TqvBaseSQLContext* ASQLContext,
                                                  QObject* AConnection,
                                                  TqvMetadataProcedure* AMetadataProcedure);
    virtual void LoadFieldsForSynonymFromServer(TqvBaseSQLContext* ASQLContext,
                                                QObject* AConnection,
                                                TqvMetadataSynonym* AMetadataSynonym);

    // The schema of objects that have none: a new identifier "default", not case
    // sensitive, in ASQLContext.
    virtual std::unique_ptr<TastTokenIdentifier> GetEmptySchemaName(TqvBaseSQLContext* ASQLContext);

    // ---- stored procedures in FROM ----

    // A procedure call made fit to stand in FROM; unchanged in the base.
    virtual QString CreateWrapperForStoredProc(const QString& AStoredProcCallExpression) const;
    // Written before and after a procedure call in FROM; nothing in the base.
    virtual void BeginBuildWrapperForStoredProc(TSQLBuilder* ABuilder,
                                                const TSQLBuilderSelectFormat* AFormat) const;
    virtual void EndBuildWrapperForStoredProc(TSQLBuilder* ABuilder,
                                              const TSQLBuilderSelectFormat* AFormat) const;

    // ---- properties dialogs ----

    // The provider whose dialect's properties dialogs edit the query objects under this
    // one: itself; a provider that forwards to another answers that one's. The dialogs
    // are visual and are looked up by this provider's class in the widgets layer
    // (widgets/dialects/properties_dialogs.h).
    virtual const TqvBaseSyntaxProvider* EditPropsProvider() const { return this; }

    // ---- other properties ----

    // The user's template, or the dialect's default when none is set.
    QString QueryToLoadFieldsTemplate() const;
    // A value equal to the default clears the user's template.
    void SetQueryToLoadFieldsTemplate(const QString& Value);
    const QString& QueryToLoadFieldsTemplateDefault() const {
        return fQueryToLoadFieldsTemplateDefault;
    }
    bool AppendLimitsForFieldsQuery() const { return fAppendLimitForFieldsQuery; }
    void SetAppendLimitsForFieldsQuery(bool Value) { fAppendLimitForFieldsQuery = Value; }
    bool PreventNotifications() const { return fPreventNotifications; }
    void SetPreventNotifications(bool Value) { fPreventNotifications = Value; }
    bool DenyIntoClause() const { return fDenyIntoClause; }
    void SetDenyIntoClause(bool Value) { fDenyIntoClause = Value; }
    TqvNotificationEvent& OnChangedEvent() { return fOnChangedEvent; }
    TqvNotificationEvent& OnDestroyEvent() { return fOnDestroyEvent; }
    // The trace writer, prefixed with the provider's class name and address.
    TqvLogHelper& Log();
    const std::shared_ptr<IqvLogger>& Logger() const { return fLog.Logger(); }
    void SetLogger(std::shared_ptr<IqvLogger> Value) { fLog.SetLogger(std::move(Value)); }
    const TqvCalcExpressionTypeHandler& OnCalcExpressionType() const {
        return fOnCalcExpressionType;
    }
    void SetOnCalcExpressionType(const TqvCalcExpressionTypeHandler& Value) {
        fOnCalcExpressionType = Value;
    }

protected:
    // Dialect constructors set their server's profile here, before anything reads it; the
    // identifier case setting takes the profile's default.
    void SetServerProfile(const TqvServerProfile& AProfile);
    // Dialect constructors set their own default fields-query template here.
    void SetQueryToLoadFieldsTemplateDefault(const QString& Value);
    // The server version and mode of ADetector, a provider of this class that detected
    // them; the base switches detection off, as detecting does. Called by
    // TakeLoadResultsOf with notifications held back.
    virtual void TakeDetectedServerVersion(const TqvBaseSyntaxProvider& ADetector);
    // For a FindExtenderClass that answers from elsewhere (such as another provider):
    // MayFindExtenders is True from now on.
    void AnswerExtendersElsewhere() {
        fMayFindExtenders = true;
        fAnswersFromOwnRegistrations = false;
        fItems.NeverKeepNone();
    }

    // ---- catalog requests (syntax_provider_catalog.cpp) ----

    // Runs before the profile's routine of every catalog request; nothing in the base. A
    // dialect that detects its server version on first use does it here.
    virtual void BeforeCatalogRequest(TqvCatalogRequest ARequest, TqvBaseSQLContext* ASQLContext,
                                      QObject* AConnection);
    // DoDetectServerVersion with the context's metadata provider, while detection is on.
    void DetectServerVersionIfAsked(TqvBaseSQLContext* ASQLContext, QObject* AConnection);

    // BeforeCatalogRequest, then the profile's routine: whether it handled the request (a
    // null name when it did not).
    std::unique_ptr<TSQLQualifiedName>
    GetDefaultDatabaseNameFromProfile(TqvBaseSQLContext* ASQLContext, QObject* AConnection);
    bool GetDefaultSchemaNamesFromProfile(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                          TSQLIdentifiersCollection* ADefaultSchemaNames);
    // The routine lists the connected server's databases only: another server is not
    // handled.
    bool GetDatabasesListFromProfile(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                     TSQLQualifiedNamesList* ADatabasesList,
                                     const TSQLQualifiedName* AServer);
    bool GetSchemasListFromProfile(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                   TSQLIdentifiersCollection* ASchemasList,
                                   const TSQLQualifiedName* AFromDatabase);
    bool LoadMetadataObjectsFromProfile(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                        TqvMetadataContainer* AMetadataContainer,
                                        TqvMetadataFilter* AMetadataFilter,
                                        const TSQLQualifiedName* ADatabase);
    bool LoadMetadataRelationsFromProfile(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                          TqvMetadataContainer* AMetadataContainer,
                                          TqvMetadataFilter* AMetadataFilter,
                                          const TSQLQualifiedName* ADatabase);

    // The driver's answers: the request forwarded to the context's metadata provider
    // (syntax_provider_schema.cpp).
    std::unique_ptr<TSQLQualifiedName>
    GetDefaultDatabaseNameFromDriver(TqvBaseSQLContext* ASQLContext, QObject* AConnection);
    void GetDefaultSchemaNamesFromDriver(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                         TSQLIdentifiersCollection* ADefaultSchemaNames);
    void GetDatabasesListFromDriver(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                    TSQLQualifiedNamesList* ADatabasesList,
                                    const TSQLQualifiedName* AServer);
    void GetSchemasListFromDriver(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                  TSQLIdentifiersCollection* ASchemasList,
                                  const TSQLQualifiedName* AFromDatabase);
    void LoadMetadataObjectsFromDriver(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                       TqvMetadataContainer* AMetadataContainer,
                                       TqvMetadataFilter* AMetadataFilter,
                                       const TSQLQualifiedName* ADatabase);
    void LoadMetadataRelationsFromDriver(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                         TqvMetadataContainer* AMetadataContainer,
                                         TqvMetadataFilter* AMetadataFilter,
                                         const TSQLQualifiedName* ADatabase);

private:
    const TqvServerProfile* fProfile = &qvGenericServerProfile();
    TqvExtenderRegistry fItems;
    bool fMayFindExtenders = false;
    bool fAnswersFromOwnRegistrations = true;
    bool fPreventNotifications = false;
    TqvIdentCaseSensitivity fIdentCaseSens = icsSensitiveUpperCase;
    TqvNotificationEvent fOnChangedEvent;
    TqvNotificationEvent fOnDestroyEvent;
    QString fQueryToLoadFieldsTemplateDefault;
    QString fQueryToLoadFieldsTemplate;
    // Combined with CanDetectServerVersion on every read, so a dialect that can detect
    // its version starts with detection on without a virtual call in the constructor.
    bool fDetectServerVersion = true;
    bool fDenyIntoClause = false;
    bool fAppendLimitForFieldsQuery = true;
    TqvLogHelper fLog;
    TqvCalcExpressionTypeHandler fOnCalcExpressionType;
};
