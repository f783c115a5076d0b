#pragma once

#include "core/foundation/events.h"
#include "core/foundation/log_helper.h"
#include "core/sql/ast/tokens.h"
#include "model/control_owner.h"
#include "model/query_builder_intf.h"
#include "model/sql_builder_component.h"
#include "widgets/query_builder_events.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

class QMenu;
class TSQLBuilder;
class TSQLBuilderFast;
class TSQLSubSelectStatement;
class TqvBaseMetadataProvider;
class TqvBaseSyntaxProvider;
class TqvMetadataContainer;
class TqvMetadataFilter;
class TqvMetadataObject;
class TqvParametersList;
class TqvQuery;
class TqvQueryStatistics;
class TqvSubQueriesList;

// The query-builder component: the widget a host places to let a user build a SELECT
// statement. It owns its SQL context, the metadata container and filter on that
// context, and the root query with the whole query model; the syntax and metadata
// providers are only referred to. Its SQL property is the road between text and model:
// writing parses, prepares and loads the statement (text that is no SELECT may put the
// component to sleep, keeping the text as it stands); reading gives the model's SQL for
// the server. Every announced change of the model ends in HandleQueryChanged, which
// drops the cached result statement and fires the SQL-updated events.
//
// The visual controls are made only once the widget is shown (CreateControls); until
// then the control services of the model interface make nothing.
class TqvQueryBuilder : public QWidget, public TqvObject, public IqvQueryBuilder {
    Q_OBJECT
    Q_PROPERTY(bool AllowSleepMode READ AllowSleepMode WRITE SetAllowSleepMode)
    Q_PROPERTY(bool WorkOffline READ GetWorkOffline WRITE SetWorkOffline)
    Q_PROPERTY(bool CanReorderDatasources READ CanReorderDatasources WRITE SetCanReorderDatasources)
    Q_PROPERTY(bool LoadJoinsFromWhereClause READ LoadJoinsFromWhereClause WRITE
                   SetLoadJoinsFromWhereClause)
    Q_PROPERTY(bool ParsingErrorOnUnknownObjects READ ParsingErrorOnUnknownObjects WRITE
                   SetParsingErrorOnUnknownObjects)
    Q_PROPERTY(bool TableChecksCountInCaption READ TableChecksCountInCaption WRITE
                   SetTableChecksCountInCaption)
    Q_PROPERTY(bool GenerateShortObjectAliases READ GenerateShortObjectAliases WRITE
                   SetGenerateShortObjectAliases)
    Q_PROPERTY(bool UseAltNames READ GetUseAltNames WRITE SetUseAltNames)
    Q_PROPERTY(bool QuoteAllIdentifiers READ QuoteAllIdentifiers WRITE SetQuoteAllIdentifiers)
    Q_PROPERTY(QString SQL READ GetSyncSql WRITE SetSyncSql)

public:
    explicit TqvQueryBuilder(QWidget* AParent = nullptr);
    ~TqvQueryBuilder() override;

    // ---- providers, schema and settings ----

    TqvBaseSyntaxProvider* GetSyntaxProvider() const;
    // Hands the provider to the context, which re-binds every live syntax tree; the
    // model then counts as changed.
    void SetSyntaxProvider(TqvBaseSyntaxProvider* AValue);
    TqvBaseMetadataProvider* MetadataProvider() const;
    void SetMetadataProvider(TqvBaseMetadataProvider* AValue);
    TqvMetadataContainer* MetadataContainer() const { return fMetadataContainer.get(); }
    TqvMetadataFilter* MetadataFilter() const { return fMetadataFilter.get(); }
    // Copies the given filter.
    void SetMetadataFilter(const TqvMetadataFilter* AValue);
    bool GetWorkOffline() const;
    void SetWorkOffline(bool AValue);
    bool CanReorderDatasources() const { return fCanReorderDatasources; }
    // A change empties the query.
    void SetCanReorderDatasources(bool AValue);
    void SetLoadJoinsFromWhereClause(bool AValue) { fLoadJoinsFromWhereClause = AValue; }
    bool ParsingErrorOnUnknownObjects() const { return fParsingErrorOnUnknownObjects; }
    void SetParsingErrorOnUnknownObjects(bool AValue) { fParsingErrorOnUnknownObjects = AValue; }
    void SetTableChecksCountInCaption(bool AValue) { fTableChecksCountInCaption = AValue; }
    bool GenerateShortObjectAliases() const { return fGenerateShortObjectAliases; }
    void SetGenerateShortObjectAliases(bool AValue) { fGenerateShortObjectAliases = AValue; }
    // The alternative names of the expression and metadata builders (not the server's).
    void SetUseAltNames(bool AValue);
    // The settings of the context's text builders (query_builder_settings.cpp). Reading
    // gives the expression builder's value. Quoting and prefixes change the SQL of every
    // model object; the keyword modes only how it is written from now on.
    bool QuoteAllIdentifiers() const;
    void SetQuoteAllIdentifiers(bool AValue);
    TqvObjectPrefixSkipping ObjectPrefixSkipping() const;
    void SetObjectPrefixSkipping(TqvObjectPrefixSkipping AValue);
    TqvSkipKeywordMode OuterKeywordInLinks() const;
    void SetOuterKeywordInLinks(TqvSkipKeywordMode AValue);
    TqvSkipKeywordMode InnerKeywordInLinks() const;
    void SetInnerKeywordInLinks(TqvSkipKeywordMode AValue);
    TqvSkipKeywordMode AsKeywordInExpressionAlias() const;
    void SetAsKeywordInExpressionAlias(TqvSkipKeywordMode AValue);
    TqvSkipKeywordMode AsKeywordInObjectAlias() const;
    void SetAsKeywordInObjectAlias(TqvSkipKeywordMode AValue);
    bool SubQueryTabsVisible() const { return fSubQueryTabsVisible; }
    bool UnionNavBarVisible() const { return fUnionNavBarVisible; }
    // The option values the model reads from the field-list, select-list and
    // add-object options.
    void SetFieldsListSortOptions(const TqvFieldsListSortOptions& AValue) { fSortOptions = AValue; }
    void SetSelectListOptions(const TqvSelectListOptionValues& AValue) {
        fSelectListOptions = AValue;
    }
    void SetDatasourceImageIndexes(const TqvDatasourceImageIndexes& AValue) {
        fImageIndexes = AValue;
    }
    // The field lists hide their all-columns row.
    bool HideAsteriskItem() const { return fHideAsteriskItem; }
    void SetHideAsteriskItem(bool AValue) { fHideAsteriskItem = AValue; }
    void SetWriteExtendedUpdateLogToException(bool AValue) { fWriteExtendedUpdateLog = AValue; }

    // ---- the SQL text road ----

    bool AllowSleepMode() const { return fAllowSleepMode; }
    void SetAllowSleepMode(bool AValue) { fAllowSleepMode = AValue; }
    // The context's test: the text's first token is SELECT, or WITH without a later
    // INSERT or UPDATE.
    bool IsSelectStatement(const QString& ASQL) const;
    // Prepares a statement built elsewhere (in this component's context) and loads it;
    // the model takes it over.
    void SetSqlAst(std::unique_ptr<TSQLSelectStatement> AValue);
    // A copy of the result statement in ASqlContext (null while asleep); the caller owns it.
    std::unique_ptr<TSQLSelectStatement> GetSqlAst(TqvBaseSQLContext* ASqlContext);
    TSQLSelectStatement* ResultQueryAST() { return GetResultQueryAST(); }
    // The SQL of the whole query, the active sub-query or its active union part (empty
    // when that sub-query has no active part).
    QString GetActivePartSQL(TqvQueryPart ATargetQueryPart);
    // Loads a prepared statement of this component's context in place of the model.
    void LoadQueryFromAST(std::unique_ptr<TSQLSelectStatement> AStatement);
    // Empties the query: the root query keeps one empty union part.
    void Clear();

    // ---- the sub-queries ----

    const TqvSubQueriesList& SubQueries() const { return *fSubQueries; }
    QList<TqvSubQuery*> GetSubQueriesList() const;
    QList<TqvUnionSubQuery*> GetUnionSubQueriesList() const;

    // ---- generated query names ----

    // A new identifier: ABaseName ("Query" when empty) and the next number that no
    // union part of any sub-query uses as an alias. The numbers start at 1 again when
    // the query is cleared. The caller owns the token.
    std::unique_ptr<TastTokenIdentifier> CreateUniqueQueryName(const QString& ABaseName);
    QString CreateUniqueQueryNameStr();
    // No union part of any sub-query uses AName as an alias.
    bool IsUniqueQueryName(const QString& AName) const;

    // ---- schema names ----

    // The visible objects of that kind whose system flag equals ASystem, full names
    // without quotes, in the container's order.
    QStringList GetTableNames(bool ASystem);
    QStringList GetViewNames(bool ASystem);
    QStringList GetProcedureNames(bool ASystem);
    QStringList GetSynonymNames(bool ASystem);

    // ---- controls ----

    // The visual controls; none are made yet (the visual parts add them).
    virtual void CreateControls() {}
    virtual void DestroyControls() {}
    // The query-structure and schema trees; null without controls.
    QWidget* StructureTree() const { return nullptr; }
    QWidget* MetadataTree() const { return nullptr; }

    // ---- IqvQueryBuilder ----

    TqvBaseSQLContext* SQLContext() const override { return fSQLContext.get(); }
    TqvLogHelper& Log() override { return fLog; }
    TqvQuery* Query() const override;
    // The query's parameters and the statistics of its result statement.
    TqvParametersList* Parameters() const { return fParameters.get(); }
    TqvQueryStatistics* QueryStatistics() const { return fStatistics.get(); }
    TqvSubQuery* ActiveSubQuery() const override { return fActiveSubQuery; }
    void SetActiveSubQuery(TqvSubQuery* ASubQuery) override;
    bool ControlsCreated() const override { return fIsControlsCreated; }
    bool IsQueryLoading() const override { return fQueryLoadingFlag; }
    TqvSelectListOptionValues SelectListOptions() const override { return fSelectListOptions; }
    void BeginUpdate() override;
    void EndUpdate() override;
    bool IsUpdating() const override { return fUpdating > 0; }
    bool WriteExtendedUpdateLogToException() const override { return fWriteExtendedUpdateLog; }
    bool IsUpdateLogStale() const override;
    void ClearUpdateLog() override;
    void LogBeginUpdate(TqvQueryBuilderControlOwner* AObject, const QString& ATag,
                        int ALevel) override;
    void LogEndUpdate(TqvQueryBuilderControlOwner* AObject, const QString& ATag,
                      int ALevel) override;
    QString GetUpdateLogText() const override;
    void HandleQueryChanged() override;
    void AddSubQuery(TqvSubQuery* ASubQuery) override;
    void RemoveSubQuery(TqvSubQuery* ASubQuery) override;
    bool CanChangeActiveUnionSubQuery(TqvUnionSubQuery* ANewUnionSubQuery) override;
    void NotifyActiveUnionSubQueryChanged(TqvUnionSubQuery* APrevious) override;
    void UpdateStructureTreePosition(TqvQueryBuilderControlOwner*) override {}
    void DoGetTabHeaderText(TqvSubQuery* ASubQuery, QString& ACaption) override;
    TSQLSelectStatement* GetResultQueryAST() override;
    void DoUserMessage(TqvUserMessageId AMessageId) override;
    bool LoadJoinsFromWhereClause() const override { return fLoadJoinsFromWhereClause; }
    bool TableChecksCountInCaption() const override { return fTableChecksCountInCaption; }
    bool GetUseAltNames() const override;
    bool IsAsteriskItemVisible() const override;
    TqvFieldsListSortOptions FieldsListSortOptions() const override { return fSortOptions; }
    TqvDatasourceImageIndexes DatasourceImageIndexes() const override { return fImageIndexes; }
    bool IsNameOfTable(const TSQLQualifiedName* AName) override;
    bool IsNameOfView(const TSQLQualifiedName* AName) override;
    bool IsNameOfProcedure(const TSQLQualifiedName* AName) override;
    void DoCustomizeDatasourceCaption(TqvUnionSubQuery* AUnionSubQuery, TqvDatasource* ADatasource,
                                      QString& ACaption) override;
    bool DoBeforeDeleteDatasource(TqvUnionSubQuery* AUnionSubQuery,
                                  TqvDatasource* ADatasource) override;
    void DoCustomizeDatasourceFieldsList(TqvDatasource* ADatasource,
                                         TqvMetadataFieldsList* AFields) override;
    QObject* CreateModelControl(TqvControlKind, TqvQueryBuilderControlOwner*) override {
        return nullptr;
    }
    void SetControlVisible(QObject* AControl, bool AVisible) override;
    void SetControlDestroying(QObject*) override {}
    void DetachControl(QObject* AControl) override;
    void ScheduleControlDestroy(QObject* AControl) override;
    void DoAfterCreateControl(TqvQueryBuilderControlOwner* AObject, QObject* AControl) override;
    void DoBeforeDestroyControl(TqvQueryBuilderControlOwner* AObject, QObject* AControl) override;
    bool DoBeforePropertiesDialog(TqvQueryBuilderControlOwner* AObject) override;
    void DoAfterPropertiesDialog(TqvQueryBuilderControlOwner* AObject) override;
    std::unique_ptr<IqvPropertiesDialog>
    CreatePropertiesDialog(TqvQueryBuilderControlOwner*) override {
        return nullptr;
    }
    QObject* PopupMenu() override;
    void ClearPopupMenu() override;
    IqvMenuItem* AddPopupMenuItem(IqvMenuItem* AParent, const QString& ACaption,
                                  const TqvMenuClickEvent& AOnClick, bool ADefault, bool AChecked,
                                  bool AEnabled, TqvObject* AData) override;
    void DoValidatePopupMenu(TqvQueryBuilderControlOwner* AObject, QObject* AForControl) override;
    TqvNotificationEvent& OnDestroyEvent() override { return fOnDestroyEvent; }
    TqvNotificationEvent& OnSqlUpdatedEvent() override { return fOnSqlUpdatedEvent; }
    TqvNotificationEvent& GetOnSQLUpdatedEvent() { return fOnSqlUpdatedEvent; }
    TqvNotificationEvent& OnActiveSubQueryChangingEvent() override { return fSubQueryChanging; }
    TqvNotificationEvent& OnActiveSubQueryChangedEvent() override { return fSubQueryChanged; }
    TqvNotificationEvent& OnActiveUnionSubQueryChangingEvent() override { return fUnionChanging; }
    TqvNotificationEvent& OnActiveUnionSubQueryChangedEvent() override { return fUnionChanged; }
    bool SleepMode() const override { return fSleepMode; }
    QString GetSyncSql() override;
    void SetSyncSql(const QString& AValue) override;

    // ---- single-handler events ----

    TqvSQLErrorEvent OnSQLError;
    TNotifyEvent OnSQLUpdated;
    TNotifyEvent OnSleep;
    TNotifyEvent OnWake;
    TqvWakeQueryEvent OnWakeQuery;
    TqvUserMessageEvent OnUserMessage;
    TqvFilterObjectEvent OnFilterTable;
    TqvFilterObjectEvent OnFilterView;
    TqvFilterObjectEvent OnFilterProcedure;
    TqvFilterObjectEvent OnFilterSynonym;
    TqvSubQueryChangingEvent OnActiveSubQueryChanging;
    TqvSubQueryChangedEvent OnActiveSubQueryChanged;
    TqvUnionSubQueryChangingEvent OnActiveUnionSubQueryChanging;
    TqvUnionSubQueryChangedEvent OnActiveUnionSubQueryChanged;
    TqvGetTabHeaderTextEvent OnGetTabHeaderText;
    TqvCustomizeDatasourceCaptionEvent OnCustomizeDatasourceCaption;
    TqvBeforeDeleteDatasourceEvent OnBeforeDeleteDatasource;
    TqvCustomizeDatasourceFieldsListEvent OnCustomizeDatasourceFieldsList;
    TqvModelControlEvent OnAfterCreateControl;
    TqvModelControlEvent OnBeforeDestroyControl;
    TqvBeforePropertiesDialogEvent OnBeforePropertiesDialog;
    TqvAfterPropertiesDialogEvent OnAfterPropertiesDialog;
    TqvValidatePopupMenuEvent OnValidatePopupMenu;

private:
    // ---- the text road (query_builder_sql.cpp) ----

    // The parsed and prepared statement, or null when the error went to OnSQLError.
    std::unique_ptr<TSQLSelectStatement> ParseSQLText(const QString& AText);
    std::unique_ptr<TSQLSelectStatement> NewDefaultStatement();
    void PrepareParsedStatement(TSQLSelectStatement* AStatement);
    void CheckUnknownObjects(TSQLSelectStatement* AStatement);
    void SetSleepMode(bool AValue);
    void SetSleepModeText(const QString& AText);
    // The host refused to let a model change end sleep mode: the change is undone.
    void WakeRefused();
    void ClearQuery();
    void RebuildResultQueryAST();
    void DropResultQueryAST();
    void DoSQLUpdated();
    void HandleSyntaxProviderChanged(TqvObject* Sender);

    // ---- schema (query_builder_metadata.cpp) ----

    void FilterMetadataObject(TqvMetadataContainer* ASender, TqvMetadataObject* AObject,
                              bool& AVisible);
    template <class TObject>
    QStringList GetObjectNames(bool ASystem);

    void AppendUpdateLogLine(QChar ASign, TqvQueryBuilderControlOwner* AObject, const QString& ATag,
                             int ALevel);
    void DestroyQueuedControls();
    // Applies ASet to each builder inside one update of the context.
    template <class TSet>
    void SetOnBuilders(const std::vector<TSQLBuilderFast*>& ABuilders, TSet&& ASet);
    // One keyword mode on all six builders.
    void SetKeywordMode(void (TSQLBuilder::*ASetter)(TqvSkipKeywordMode),
                        TqvSkipKeywordMode AValue);
    // The context's six text builders.
    std::vector<TSQLBuilderFast*> AllBuilders() const;

    std::unique_ptr<TqvBaseSQLContext> fSQLContext;
    std::unique_ptr<TqvMetadataContainer> fMetadataContainer;
    std::unique_ptr<TqvMetadataFilter> fMetadataFilter;
    std::unique_ptr<TqvSubQueriesList> fSubQueries;
    // Both follow the component's SQL-updated event and rebuild on their next read.
    std::unique_ptr<TqvParametersList> fParameters;
    std::unique_ptr<TqvQueryStatistics> fStatistics;
    TqvLogHelper fLog;
    TqvNotificationEvent fOnDestroyEvent;
    TqvNotificationEvent fOnSqlUpdatedEvent;
    TqvNotificationEvent fSubQueryChanging;
    TqvNotificationEvent fSubQueryChanged;
    TqvNotificationEvent fUnionChanging;
    TqvNotificationEvent fUnionChanged;
    QMenu* fPopupMenu = nullptr;
    QList<QPointer<QObject>> fControlsToDestroy;
    bool fDestroyContainedControlsMsgPosted = false;
    TqvModelPtr<TqvQuery> fQuery;
    std::unique_ptr<TSQLSelectStatement> fResultQueryAST;
    TqvSubQuery* fActiveSubQuery = nullptr;
    int fUpdating = 0;
    int fUniqueQueryNameCounter = 1;
    bool fIsControlsCreated = false;
    bool fDestroying = false;
    bool fQueryLoadingFlag = false;
    bool fAllowSleepMode = true;
    bool fSleepMode = false;
    QString fSleepModeText;
    bool fSleepModeSettingText = false;
    bool fCanReorderDatasources = true;
    bool fLoadJoinsFromWhereClause = true;
    bool fParsingErrorOnUnknownObjects = false;
    bool fTableChecksCountInCaption = false;
    bool fGenerateShortObjectAliases = false;
    bool fSubQueryTabsVisible = true;
    bool fUnionNavBarVisible = true;
    bool fHideAsteriskItem = false;
    TqvFieldsListSortOptions fSortOptions;
    TqvSelectListOptionValues fSelectListOptions;
    TqvDatasourceImageIndexes fImageIndexes;
    bool fWriteExtendedUpdateLog = false;
    std::unique_ptr<QStringList> fUpdateLog;
    QDateTime fUpdateLogCreationTime;
};
