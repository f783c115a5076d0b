#pragma once

#include "core/foundation/events.h"
#include "core/foundation/log_helper.h"
#include "core/metadata/metadata_events.h"
#include "core/sql/ast/tokens.h"
#include "model/control_owner.h"
#include "model/query_builder_editing.h"
#include "model/query_builder_intf.h"
#include "model/sql_builder_component.h"
#include "widgets/options/add_object_options.h"
#include "widgets/options/design_pane_options.h"
#include "widgets/options/fields_list_options.h"
#include "widgets/options/select_list_options.h"
#include "widgets/options/tree_options.h"
#include "widgets/query_builder_events.h"
#include "widgets/query_builder_look.h"

#include <QDateTime>
#include <QFont>
#include <QImage>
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
class IqvExpressionEditor;
class TqvMetadataContainer;
class TqvMetadataFilter;
class TqvMetadataObject;
class TqvParametersList;
class TqvQuery;
class TqvQueryStatistics;
class TqvSubQueriesList;
class TSQLQualifiedName;
class TSQLQualifiedNamesList;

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
class TqvQueryBuilder : public QWidget,
                        public TqvObject,
                        public IqvQueryBuilder,
                        public IqvQueryBuilderEditing {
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
    Q_PROPERTY(bool SnapToGrid READ SnapToGrid WRITE SetSnapToGrid)
    Q_PROPERTY(int GridSize READ GridSize WRITE SetGridSize)
    Q_PROPERTY(bool ColumnsPaneVisible READ ColumnsPaneVisible WRITE SetColumnsPaneVisible)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
    Q_PROPERTY(QColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(int SplitterHeight READ SplitterHeight WRITE SetSplitterHeight)
    Q_PROPERTY(int TreeSplitterWidth READ TreeSplitterWidth WRITE SetTreeSplitterWidth)
    Q_PROPERTY(QColor TableColor READ TableColor WRITE SetTableColor)
    Q_PROPERTY(QFont TableFont READ TableFont WRITE SetTableFont)
    Q_PROPERTY(QImage BkImage READ BkImage WRITE SetBkImage)
    Q_PROPERTY(QColor BkColor READ BkColor WRITE SetBkColor)
    Q_PROPERTY(bool TabHotTrack READ TabHotTrack WRITE SetTabHotTrack)
    Q_PROPERTY(QColor SubqueriesTabColor READ SubqueriesTabColor WRITE SetSubqueriesTabColor)
    Q_PROPERTY(QFont TreeFont READ TreeFont WRITE SetTreeFont)
    Q_PROPERTY(int DefColumnsPaneHeight READ DefColumnsPaneHeight WRITE SetDefColumnsPaneHeight)
    Q_PROPERTY(QFont GridFont READ GridFont WRITE SetGridFont)
    Q_PROPERTY(QColor GridColor READ GridColor WRITE SetGridColor)
    Q_PROPERTY(
        QColor GridAlternateRowColor READ GridAlternateRowColor WRITE SetGridAlternateRowColor)
    Q_PROPERTY(int ColumnWidthExpression READ ColumnWidthExpression WRITE SetColumnWidthExpression
                   STORED false)
    Q_PROPERTY(bool UseCustomExpressionBuilder READ UseCustomExpressionBuilder WRITE
                   SetUseCustomExpressionBuilder STORED false)
    Q_PROPERTY(bool OLEDragDrop READ OLEDragDrop WRITE SetOLEDragDrop)
    Q_PROPERTY(int DefaultTableWidth READ DefaultTableWidth WRITE SetDefaultTableWidth STORED false)
    Q_PROPERTY(int MaxTableHeight READ MaxTableHeight WRITE SetMaxTableHeight STORED false)
    Q_PROPERTY(
        bool PartialMetadataLoading READ PartialMetadataLoading WRITE SetPartialMetadataLoading)
    Q_PROPERTY(bool SwapSidePanels READ SwapSidePanels WRITE SetSwapSidePanels)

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
    bool CanReorderDatasources() const override { return fCanReorderDatasources; }
    // A change empties the query.
    void SetCanReorderDatasources(bool AValue);
    void SetLoadJoinsFromWhereClause(bool AValue) { fLoadJoinsFromWhereClause = AValue; }
    bool ParsingErrorOnUnknownObjects() const { return fParsingErrorOnUnknownObjects; }
    void SetParsingErrorOnUnknownObjects(bool AValue) { fParsingErrorOnUnknownObjects = AValue; }
    void SetTableChecksCountInCaption(bool AValue) { fTableChecksCountInCaption = AValue; }
    bool GenerateShortObjectAliases() const override { return fGenerateShortObjectAliases; }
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
    void SetWriteExtendedUpdateLogToException(bool AValue) { fWriteExtendedUpdateLog = AValue; }

    // ---- option objects (owned; each setter copies the given object) ----
    // The select-list and link objects are read through Get...: the plain names give
    // the values the query model reads.

    TqvAddObjectFormOptions* AddObjectFormOptions() const { return fAddObjectFormOptions.get(); }
    void SetAddObjectFormOptions(const TqvAddObjectFormOptions* AValue);
    TqvTreeOptions* TreeOptions() const { return fStructureTreeOptions.get(); }
    void SetTreeOptions(const TqvTreeOptions* AValue);
    TqvMetadataTreeOptions* TreeOptionsMetadata() const { return fMetadataTreeOptions.get(); }
    void SetTreeOptionsMetadata(const TqvMetadataTreeOptions* AValue);
    TqvSelectListOptions* GetSelectListOptions() const { return fSelectListOptions.get(); }
    void SetSelectListOptions(const TqvSelectListOptions* AValue);
    TqvFieldsListOptions* FieldsListOptions() const { return fFieldsListOptions.get(); }
    void SetFieldsListOptions(const TqvFieldsListOptions* AValue);
    TqvLinkOptions* GetLinkOptions() const { return fLinkOptions.get(); }
    void SetLinkOptions(const TqvLinkOptions* AValue);
    TqvOptionsView* OptionsView() const { return fOptionsView.get(); }
    void SetOptionsView(const TqvOptionsView* AValue);
    TqvDesignPaneOptions* DesignPaneOptions() const { return fDesignPaneOptions.get(); }
    void SetDesignPaneOptions(const TqvDesignPaneOptions* AValue);
    TqvDatasourceOptions* DatasourceOptions() const { return fDatasourceOptions.get(); }
    void SetDatasourceOptions(const TqvDatasourceOptions* AValue);

    // Values kept in the option objects (query_builder_look.cpp).
    // True while the select-list options offer the custom expression builder for some
    // column kind; writing offers it for both kinds or for none.
    bool UseCustomExpressionBuilder() const;
    void SetUseCustomExpressionBuilder(bool AValue);
    int ColumnWidthExpression() const;
    void SetColumnWidthExpression(int AValue);
    int DefaultTableWidth() const;
    void SetDefaultTableWidth(int AValue);
    int MaxTableHeight() const;
    void SetMaxTableHeight(int AValue);

    // ---- look (query_builder_look.cpp); every change is applied to the controls ----

    // Boxes snap to a grid of GridSize pixels (0 to 100) when moved.
    bool SnapToGrid() const { return fSnapToGrid; }
    void SetSnapToGrid(bool AValue) { fSnapToGrid = AValue; }
    int GridSize() const { return fGridSize; }
    void SetGridSize(int AValue);
    TqvUnionNavBarPosition UnionNavBarPos() const { return fUnionNavBarPosition; }
    void SetUnionNavBarPos(TqvUnionNavBarPosition AValue);
    // Frame of the side panels and union pages; the colour serves qbbsUltraFlat.
    int BorderWidth() const { return fBorderWidth; }
    // A negative width is stored as 0.
    void SetBorderWidth(int AValue);
    TqvBorderStyle BorderStyle() const { return fBorderStyle; }
    void SetBorderStyle(TqvBorderStyle AValue);
    const QColor& BorderColor() const { return fBorderColor; }
    void SetBorderColor(const QColor& AValue);
    int SplitterHeight() const { return fSplitterHeight; }
    void SetSplitterHeight(int AValue);
    int TreeSplitterWidth() const { return fTreeSplitterWidth; }
    void SetTreeSplitterWidth(int AValue);
    // The datasource boxes.
    const QColor& TableColor() const { return fTableColor; }
    void SetTableColor(const QColor& AValue);
    const QFont& TableFont() const { return fTableFont; }
    void SetTableFont(const QFont& AValue);
    // The design pane's background.
    const QImage& BkImage() const { return fBkImage; }
    void SetBkImage(const QImage& AValue);
    TqvBkImagePos BkImagePos() const { return fBkImagePos; }
    void SetBkImagePos(TqvBkImagePos AValue);
    const QColor& BkColor() const { return fBkColor; }
    void SetBkColor(const QColor& AValue);
    // The sub-query tabs.
    bool TabHotTrack() const { return fTabHotTrack; }
    void SetTabHotTrack(bool AValue);
    TqvTabStyle TabStyle() const { return fTabStyle; }
    void SetTabStyle(TqvTabStyle AValue);
    const QColor& SubqueriesTabColor() const { return fSubqueriesTabColor; }
    void SetSubqueriesTabColor(const QColor& AValue);
    // Both side trees.
    const QFont& TreeFont() const { return fTreeFont; }
    void SetTreeFont(const QFont& AValue);
    // The select-list grids.
    const QFont& GridFont() const { return fGridFont; }
    void SetGridFont(const QFont& AValue);
    const QColor& GridColor() const { return fGridColor; }
    void SetGridColor(const QColor& AValue);
    const QColor& GridAlternateRowColor() const { return fGridAlternateRowColor; }
    void SetGridAlternateRowColor(const QColor& AValue);
    // The schema tree goes left and the structure tree right.
    bool SwapSidePanels() const { return fSwapSidePanels; }
    void SetSwapSidePanels(bool AValue);
    // Which sub-query tabs are shown.
    TqvQueryPart FilterTabsByActiveQueryPart() const { return fFilterTabsByActiveQueryPart; }
    void SetFilterTabsByActiveQueryPart(TqvQueryPart AValue);
    // The design pane accepts text dropped from other programs.
    bool OLEDragDrop() const { return fOLEDragDrop; }
    void SetOLEDragDrop(bool AValue) { fOLEDragDrop = AValue; }
    // Objects met while editing are loaded from the server as needed.
    bool PartialMetadataLoading() const { return fPartialMetadataLoading; }
    void SetPartialMetadataLoading(bool AValue) { fPartialMetadataLoading = AValue; }
    // An external expression editor for the grid; not owned.
    IqvExpressionEditor* ExpressionEditor() const { return fExpressionEditor; }
    void SetExpressionEditor(IqvExpressionEditor* AValue) { fExpressionEditor = AValue; }

    // ---- the grid pane of the union pages (query_builder_look.cpp) ----

    // The active union part's page, else the stored defaults below.
    bool ColumnsPaneVisible() const;
    void SetColumnsPaneVisible(bool AValue);
    int ColumnsPaneHeight() const;
    void SetColumnsPaneHeight(int AValue);
    double ColumnsPaneRatio() const;
    void SetColumnsPaneRatio(double AValue);
    // Below 60 means none (0); with controls, more than the component's height becomes
    // three quarters of it. Union parts made later take this height.
    int DefColumnsPaneHeight() const { return fDefColumnsPaneHeight; }
    void SetDefColumnsPaneHeight(int AValue);
    // Share of the grid in a new union page.
    double DefColumnsPaneRatio() const { return fDefColumnsPaneRatio; }
    void SetDefColumnsPaneRatio(double AValue) { fDefColumnsPaneRatio = AValue; }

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
    // The databases of the metadata provider's connection on AServer (null: the
    // connected one). Working offline asks nothing and gives an empty list.
    void GetDatabasesList(TSQLQualifiedNamesList* ADatabasesList, const TSQLQualifiedName* AServer);
    // The same as quoted SQL names, in the order received; always asks the server.
    QStringList GetDatabasesList(const QString& AServer);

    // The metadata container's object-loading events.
    const TqvMetadataObjectNotification& OnObjectMetadataLoading() const;
    void SetOnObjectMetadataLoading(const TqvMetadataObjectNotification& AValue);
    const TqvMetadataObjectNotification& OnObjectMetadataLoaded() const;
    void SetOnObjectMetadataLoaded(const TqvMetadataObjectNotification& AValue);

    // ---- checking and unchecking fields of a box ----

    // The host's answer (True without a handler).
    bool DoDatasourceFieldAdding(TqvDatasource* ADatasource, TqvMetadataField* AField);
    void DoDatasourceFieldAdded(TqvDatasource* ADatasource, TqvMetadataField* AField,
                                TqvSelectItem* ASelectItem);
    bool DoDatasourceFieldRemoving(TqvDatasource* ADatasource, TqvMetadataField* AField);
    void DoDatasourceFieldRemoved(TqvDatasource* ADatasource, TqvMetadataField* AField);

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
    TqvSelectListOptionValues SelectListOptions() const override;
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
    TqvFieldsListSortOptions FieldsListSortOptions() const override;
    TqvDatasourceImageIndexes DatasourceImageIndexes() const override;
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
                                  const TqvMenuClickEvent& AOnClick,
                                  const TqvMenuItemOptions& AOptions, TqvObject* AData) override;
    IqvMenuItem* AddPopupMenuSeparator(IqvMenuItem* AParent,
                                       const TqvMenuItemOptions& AOptions) override;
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

    // ---- IqvQueryBuilderEditing (query_builder_editing.cpp) ----

    // The link options' values the model reads (the object is GetLinkOptions).
    TqvLinkOptionValues LinkOptions() const override;
    bool SelectAllFieldsByDefault() const override;
    TqvDesignPaneSpacing DesignPaneSpacing() const override;
    bool AddObjectFormEnabled() const override;
    void DoBeforeAddDatasource(TqvUnionSubQuery* AUnionSubQuery, TSQLFromSource* ADatasourceAST,
                               bool& AAllow, QPoint& APos) override;
    void DoAfterAddDatasource(TqvUnionSubQuery* AUnionSubQuery,
                              TqvDatasource* ADatasource) override;
    void DoLinkCreating(TqvUnionSubQuery* AUnionSubQuery, TqvDatasource* AFromDatasource,
                        TqvMetadataField* AFromField, TqvDatasource* AToDatasource,
                        TqvMetadataField* AToField, TqvMetadataRelation* ARelation,
                        bool& AAllow) override;
    void DoLinkCreated(TqvLink* ALink) override;
    void DoQueryProcedureParameters(const TSQLQualifiedName* AStoredProcName,
                                    TqvMetadataProcedure* AStoredProc, QString& AResultExpression,
                                    bool& AAbort) override;
    // The model's generated names share the component's counter, so that they start at
    // 1 again once the query is cleared.
    int NextQueryNameNumber() override { return fUniqueQueryNameCounter++; }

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
    TqvBeforeAddDatasourceEvent OnBeforeAddDatasource;
    TqvAfterAddDatasourceEvent OnAfterAddDatasource;
    TqvLinkCreatingEvent OnLinkCreating;
    TqvLinkCreatedEvent OnLinkCreated;
    TqvQueryProcedureParametersEvent OnQueryProcedureParameters;
    TqvDatasourceFieldQueryEvent OnDatasourceFieldAdding;
    TqvDatasourceFieldAddedEvent OnDatasourceFieldAdded;
    TqvDatasourceFieldQueryEvent OnDatasourceFieldRemoving;
    TqvDatasourceFieldRemovedEvent OnDatasourceFieldRemoved;

private:
    // Makes the option objects, watching those whose changes re-apply the settings, and
    // sets the look's colours.
    void CreateOptions();
    // Re-applies the visual settings to the controls; nothing while there are none.
    void UpdateSidePanels();
    void HandleOptionsUpdated(TqvObject* Sender);
    // Stores a changed look value and re-applies the settings.
    template <class T>
    void SetLook(T& AField, const T& AValue);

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
    // Asks the SQL context for the databases of the metadata provider's connection.
    void AskDatabasesList(TSQLQualifiedNamesList* ADatabasesList, const TSQLQualifiedName* AServer);
    // The option objects whose changes re-apply the settings.
    std::vector<TqvUpdatablePersistent*> WatchedOptions() const;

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
    std::unique_ptr<TqvAddObjectFormOptions> fAddObjectFormOptions;
    std::unique_ptr<TqvTreeOptions> fStructureTreeOptions;
    std::unique_ptr<TqvMetadataTreeOptions> fMetadataTreeOptions;
    std::unique_ptr<TqvSelectListOptions> fSelectListOptions;
    std::unique_ptr<TqvFieldsListOptions> fFieldsListOptions;
    std::unique_ptr<TqvLinkOptions> fLinkOptions;
    std::unique_ptr<TqvOptionsView> fOptionsView;
    std::unique_ptr<TqvDesignPaneOptions> fDesignPaneOptions;
    std::unique_ptr<TqvDatasourceOptions> fDatasourceOptions;
    bool fSnapToGrid = true;
    int fGridSize = 2;
    TqvUnionNavBarPosition fUnionNavBarPosition = unbTopRight;
    bool fColumnsPaneVisible = true;
    int fBorderWidth = 0;
    TqvBorderStyle fBorderStyle = qbbs3D;
    QColor fBorderColor;
    int fSplitterHeight = 3;
    int fTreeSplitterWidth = 3;
    QColor fTableColor;
    QFont fTableFont;
    QImage fBkImage;
    TqvBkImagePos fBkImagePos = bkipTopLeft;
    QColor fBkColor;
    bool fTabHotTrack = false;
    TqvTabStyle fTabStyle = tsTabs;
    QColor fSubqueriesTabColor;
    QFont fTreeFont;
    int fDefColumnsPaneHeight = 0;
    // The grid-pane height handed to union parts made later.
    int fColumnsPaneHeightTmp = 0;
    double fDefColumnsPaneRatio = 0.3;
    QFont fGridFont;
    QColor fGridColor;
    QColor fGridAlternateRowColor;
    TqvQueryPart fFilterTabsByActiveQueryPart = qvqpQuery;
    bool fOLEDragDrop = false;
    bool fPartialMetadataLoading = false;
    IqvExpressionEditor* fExpressionEditor = nullptr;
    bool fSwapSidePanels = false;
    bool fWriteExtendedUpdateLog = false;
    std::unique_ptr<QStringList> fUpdateLog;
    QDateTime fUpdateLogCreationTime;
};
