#pragma once

#include "core/foundation/xml_helpers.h"
#include "core/sql/builder/builder_types.h"
#include "model/query_part.h"
#include "platform/runtime/method.h"
#include "platform/runtime/object.h"

#include <QObject>
#include <QString>

#include <memory>

class IqvQueryBuilder;
class IqvQueryBuilderHolder;
class TastNode;
class TSQLBuilder;
class TSQLBuilderSelectFormat;
class TSQLSubQuerySelectExpression;
class TSQLSubSelectStatement;

// The text builder's enumerations as the meta-object system knows them, so that the
// published options stream and read back by name. Same names and ordinals.
class TqvSQLBuilderOptionTypes {
    Q_GADGET

public:
    enum TqvKeywordFormat {
        akfFirstUpper = ::akfFirstUpper,
        akfUpperCase = ::akfUpperCase,
        akfLowerCase = ::akfLowerCase
    };
    Q_ENUM(TqvKeywordFormat)
    enum TqvBuiltinFormat {
        abfPascalCase = ::abfPascalCase,
        abfUpperCase = ::abfUpperCase,
        abfLowerCase = ::abfLowerCase
    };
    Q_ENUM(TqvBuiltinFormat)
    enum TqvObjectPrefixSkipping {
        opsSkipAll = ::opsSkipAll,
        opsSkipDatabase = ::opsSkipDatabase,
        opsSkipNone = ::opsSkipNone
    };
    Q_ENUM(TqvObjectPrefixSkipping)
    enum TqvSkipKeywordMode {
        skDontCare = ::skDontCare,
        skSkipIfPossible = ::skSkipIfPossible,
        skPrintAlways = ::skPrintAlways
    };
    Q_ENUM(TqvSkipKeywordMode)
    enum TSQLBuilderConditionFormatNL {
        nlNone = ::nlNone,
        nlTopmostOr = ::nlTopmostOr,
        nlTopmostLogical = ::nlTopmostLogical,
        nlAllLogical = ::nlAllLogical
    };
    Q_ENUM(TSQLBuilderConditionFormatNL)
};

// True for a null SELECT, or one whose select list is empty or only "*", that has no
// FROM clause or an empty one and no other clause that writes anything (a condition, a
// sorting, a row limit): a new component's query. A SELECT without a select list is not
// empty.
bool IsEmptySelectExpression(const TSQLSubQuerySelectExpression* AExpression);
// True for a null statement, or one whose only part is an empty SELECT and that has no
// clause of its own that writes anything (common table expressions, a sorting or row
// limit of the whole statement).
bool IsEmptySelectStatement(const TSQLSubSelectStatement* AStatement);

// Publishes the SQL of a query-builder component as formatted text. It owns one text
// builder whose formatting options it publishes as its own, follows the component's
// notifications and fires OnSQLUpdated whenever the text it would give may have
// changed; Sql then gives the text of the whole query, of the active sub-query or of
// the active union part. Every event passes the component itself as sender.
//
// The text builder comes from CreateSQLBuilder, which descendants supply; it is made
// on first use. The component follows the query builder until it is unbound, the
// query builder is destroyed (its OnDestroyEvent) or the component is destroyed.
class TqvBaseSQLBuilder : public QObject, public TqvPersistent {
    Q_OBJECT
    Q_PROPERTY(
        TqvQueryParts::TqvQueryPart TargetQueryPart READ TargetQueryPart WRITE SetTargetQueryPart)
    Q_PROPERTY(int RightMargin READ RightMargin WRITE SetRightMargin)
    Q_PROPERTY(TqvSQLBuilderOptionTypes::TqvKeywordFormat KeywordFormat READ PublishedKeywordFormat
                   WRITE SetPublishedKeywordFormat)
    Q_PROPERTY(TqvSQLBuilderOptionTypes::TqvBuiltinFormat BuiltinFormat READ PublishedBuiltinFormat
                   WRITE SetPublishedBuiltinFormat)
    Q_PROPERTY(bool QuoteAllIdentifiers READ QuoteAllIdentifiers WRITE SetQuoteAllIdentifiers)
    Q_PROPERTY(TqvSQLBuilderOptionTypes::TqvObjectPrefixSkipping ObjectPrefixSkipping READ
                   PublishedObjectPrefixSkipping WRITE SetPublishedObjectPrefixSkipping)
    Q_PROPERTY(bool UseAltNames READ UseAltNames WRITE SetUseAltNames)
    Q_PROPERTY(bool ExpandVirtualFields READ ExpandVirtualFields WRITE SetExpandVirtualFields)
    Q_PROPERTY(bool ExpandVirtualObjects READ ExpandVirtualObjects WRITE SetExpandVirtualObjects)
    Q_PROPERTY(TqvSQLBuilderOptionTypes::TqvSkipKeywordMode OuterKeywordInLinks READ
                   PublishedOuterKeywordInLinks WRITE SetPublishedOuterKeywordInLinks)
    Q_PROPERTY(TqvSQLBuilderOptionTypes::TqvSkipKeywordMode InnerKeywordInLinks READ
                   PublishedInnerKeywordInLinks WRITE SetPublishedInnerKeywordInLinks)
    Q_PROPERTY(TqvSQLBuilderOptionTypes::TqvSkipKeywordMode AsKeywordInExpressionAlias READ
                   PublishedAsKeywordInExpressionAlias WRITE SetPublishedAsKeywordInExpressionAlias)
    Q_PROPERTY(TqvSQLBuilderOptionTypes::TqvSkipKeywordMode AsKeywordInObjectAlias READ
                   PublishedAsKeywordInObjectAlias WRITE SetPublishedAsKeywordInObjectAlias)
    Q_PROPERTY(bool ParenthesizeANDGroups READ ParenthesizeANDGroups WRITE SetParenthesizeANDGroups)
    Q_PROPERTY(bool ParenthesizeSingleCriterion READ ParenthesizeSingleCriterion WRITE
                   SetParenthesizeSingleCriterion)

public:
    explicit TqvBaseSQLBuilder(QObject* AOwner = nullptr);
    // Unbinds from the query builder, then frees the text builder.
    ~TqvBaseSQLBuilder() override;

    // From another SQL builder component: the target part and every option of its text
    // builder. Anything else raises the platform's cannot-assign error.
    void Assign(const TqvPersistent* ASource) override;

    // ---- the text ----

    // Empty while unbound; the kept text in sleep mode; otherwise the target part
    // written with the main query format.
    QString Sql() { return GetSql(); }
    virtual QString GetSql();
    // Hands the text to the target part (to the whole query in sleep mode); raises while
    // unbound.
    virtual void SetSql(const QString& AValue);
    TqvQueryPart TargetQueryPart() const { return fTargetQueryPart; }
    void SetTargetQueryPart(TqvQueryPart AValue);
    IqvQueryBuilder* QueryBuilder() const { return fQueryBuilder; }
    // The component to follow: its model-facing side or the component widget holding it.
    // Null unbinds. Binding raises the SQL-updated notification.
    virtual void SetQueryBuilder(IqvQueryBuilderHolder* AValue);

    // ---- events ----

    const TNotifyEvent& OnQueryPartChanging() const { return fOnQueryPartChanging; }
    void SetOnQueryPartChanging(const TNotifyEvent& AValue) { fOnQueryPartChanging = AValue; }
    const TNotifyEvent& OnSQLUpdated() const { return fOnSqlUpdated; }
    void SetOnSQLUpdated(const TNotifyEvent& AValue) { fOnSqlUpdated = AValue; }
    const TNotifyEvent& OnQueryPartChanged() const { return fOnQueryPartChanged; }
    void SetOnQueryPartChanged(const TNotifyEvent& AValue) { fOnQueryPartChanged = AValue; }
    const TqvOnBeginBuildSQLForNode& OnBeginBuildSQLForNode() const {
        return fOnBeginBuildSQLForNode;
    }
    void SetOnBeginBuildSQLForNode(const TqvOnBeginBuildSQLForNode& AValue) {
        fOnBeginBuildSQLForNode = AValue;
    }
    const TqvOnEndBuildSQLForNode& OnEndBuildSQLForNode() const { return fOnEndBuildSQLForNode; }
    void SetOnEndBuildSQLForNode(const TqvOnEndBuildSQLForNode& AValue) {
        fOnEndBuildSQLForNode = AValue;
    }

    // ---- formatting options (the text builder's) ----

    // The text builder itself, for options that are not published.
    TSQLBuilder* SQLBuilder() const;
    int RightMargin() const;
    void SetRightMargin(int AValue);
    TqvKeywordFormat KeywordFormat() const;
    void SetKeywordFormat(TqvKeywordFormat AValue);
    TqvBuiltinFormat BuiltinFormat() const;
    void SetBuiltinFormat(TqvBuiltinFormat AValue);
    // True only for quoting of every identifier; False writes quotes where needed.
    bool QuoteAllIdentifiers() const;
    void SetQuoteAllIdentifiers(bool AValue);
    TqvObjectPrefixSkipping ObjectPrefixSkipping() const;
    void SetObjectPrefixSkipping(TqvObjectPrefixSkipping AValue);
    bool UseAltNames() const;
    void SetUseAltNames(bool AValue);
    bool ExpandVirtualFields() const;
    void SetExpandVirtualFields(bool AValue);
    bool ExpandVirtualObjects() const;
    void SetExpandVirtualObjects(bool AValue);
    TqvSkipKeywordMode OuterKeywordInLinks() const;
    void SetOuterKeywordInLinks(TqvSkipKeywordMode AValue);
    TqvSkipKeywordMode InnerKeywordInLinks() const;
    void SetInnerKeywordInLinks(TqvSkipKeywordMode AValue);
    TqvSkipKeywordMode AsKeywordInExpressionAlias() const;
    void SetAsKeywordInExpressionAlias(TqvSkipKeywordMode AValue);
    TqvSkipKeywordMode AsKeywordInObjectAlias() const;
    void SetAsKeywordInObjectAlias(TqvSkipKeywordMode AValue);
    bool ParenthesizeANDGroups() const;
    void SetParenthesizeANDGroups(bool AValue);
    bool ParenthesizeSingleCriterion() const;
    void SetParenthesizeSingleCriterion(bool AValue);
    // The text builder's own format objects; setting copies the given format in.
    TSQLBuilderSelectFormat* MainQueryFormat() const;
    void SetMainQueryFormat(const TSQLBuilderSelectFormat* AValue);
    TSQLBuilderSelectFormat* ExpressionsSubQueryFormat() const;
    void SetExpressionsSubQueryFormat(const TSQLBuilderSelectFormat* AValue);
    TSQLBuilderSelectFormat* FromSubQueryFormat() const;
    void SetFromSubQueryFormat(const TSQLBuilderSelectFormat* AValue);
    TSQLBuilderSelectFormat* CTESubQueryFormat() const;
    void SetCTESubQueryFormat(const TSQLBuilderSelectFormat* AValue);

    // Option changes between them raise one OnSQLUpdated, at the outermost EndUpdate.
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const;

    // ---- options XML ----

    // The options below a "properties" root.
    QString PropertiesXML() { return GetPropertiesXMLByXPath(QString(), QString()); }
    // Reads the options of the XML text; text that does not parse is ignored.
    void SetPropertiesXML(const QString& AValue);
    QString GetPropertiesXMLByXPath(const QString& AIncludeXPath, const QString& AExcludeXPath);
    void GetPropertiesXMLNodes(IqvXMLDOMDocument& ADoc, IqvXMLDOMElement ARootElement);
    void SetPropertiesXMLNodes(IqvXMLDOMDocument& ADoc, IqvXMLDOMElement ARootElement);

    // ---- form streaming ----

    // The component is being read: notifications wait for Loaded.
    void BeginLoading() { fLoading = true; }
    bool IsLoading() const { return fLoading; }
    // Ends reading and raises the SQL-updated notification once.
    virtual void Loaded();

protected:
    // A new text builder without parent.
    virtual std::unique_ptr<TSQLBuilder> CreateSQLBuilder() const = 0;
    // The bound query builder's SQL context switched its syntax provider.
    virtual void SyntaxProviderChanged() {}
    // Fires OnSQLUpdated unless the component is being read.
    void NotifySQLUpdated();

private:
    // The published forms of the enumerated options.
    TqvSQLBuilderOptionTypes::TqvKeywordFormat PublishedKeywordFormat() const;
    void SetPublishedKeywordFormat(TqvSQLBuilderOptionTypes::TqvKeywordFormat AValue);
    TqvSQLBuilderOptionTypes::TqvBuiltinFormat PublishedBuiltinFormat() const;
    void SetPublishedBuiltinFormat(TqvSQLBuilderOptionTypes::TqvBuiltinFormat AValue);
    TqvSQLBuilderOptionTypes::TqvObjectPrefixSkipping PublishedObjectPrefixSkipping() const;
    void SetPublishedObjectPrefixSkipping(TqvSQLBuilderOptionTypes::TqvObjectPrefixSkipping AValue);
    TqvSQLBuilderOptionTypes::TqvSkipKeywordMode PublishedOuterKeywordInLinks() const;
    void SetPublishedOuterKeywordInLinks(TqvSQLBuilderOptionTypes::TqvSkipKeywordMode AValue);
    TqvSQLBuilderOptionTypes::TqvSkipKeywordMode PublishedInnerKeywordInLinks() const;
    void SetPublishedInnerKeywordInLinks(TqvSQLBuilderOptionTypes::TqvSkipKeywordMode AValue);
    TqvSQLBuilderOptionTypes::TqvSkipKeywordMode PublishedAsKeywordInExpressionAlias() const;
    void
    SetPublishedAsKeywordInExpressionAlias(TqvSQLBuilderOptionTypes::TqvSkipKeywordMode AValue);
    TqvSQLBuilderOptionTypes::TqvSkipKeywordMode PublishedAsKeywordInObjectAlias() const;
    void SetPublishedAsKeywordInObjectAlias(TqvSQLBuilderOptionTypes::TqvSkipKeywordMode AValue);

    // Writes the node with the main query format.
    QString WriteNode(TastNode* ANode);
    QString GetQuerySql();
    QString GetSubQuerySql();
    QString GetUnionSubQuerySql();
    void Subscribe(bool ASubscribe);

    // Handlers of the query builder's notifications and of the text builder.
    void QueryBuilderDestroyed(TqvObject* Sender);
    void QueryBuilderSQLUpdated(TqvObject* Sender);
    void ActiveSubQueryChanging(TqvObject* Sender);
    void ActiveSubQueryChanged(TqvObject* Sender);
    void ActiveUnionSubQueryChanging(TqvObject* Sender);
    void ActiveUnionSubQueryChanged(TqvObject* Sender);
    void SyntaxProviderChangedHandler(TqvObject* Sender);
    void BuilderUpdated(TqvObject* Sender);
    void BeginBuildSQLForNode(TqvObject* ASender, TastNode* ANode);
    void EndBuildSQLForNode(TqvObject* ASender, TastNode* ANode);

    // Made on first use (the descendant's CreateSQLBuilder cannot run in this
    // constructor).
    mutable std::unique_ptr<TSQLBuilder> fBuilder;
    IqvQueryBuilder* fQueryBuilder = nullptr;
    TqvQueryPart fTargetQueryPart = qvqpQuery;
    TNotifyEvent fOnQueryPartChanging;
    TNotifyEvent fOnSqlUpdated;
    TNotifyEvent fOnQueryPartChanged;
    TqvOnBeginBuildSQLForNode fOnBeginBuildSQLForNode;
    TqvOnEndBuildSQLForNode fOnEndBuildSQLForNode;
    bool fLoading = false;
};
