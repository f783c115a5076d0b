#pragma once

#include "core/foundation/events.h"
#include "core/foundation/log_helper.h"
#include "model/control_owner.h"
#include "widgets/query_builder_site.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <vector>

class QMenu;
class TqvAddObjectForm;
class TqvBuilderMetadataLoading;
class TqvBuilderControls;
class TqvMetadataObject;
class TqvParametersList;
class TqvQueryBuilder;
class TqvQueryStatistics;
class TqvUnionSubQueryTabSheet;
class TqvUpdatablePersistent;

// The query-builder component's private implementation. It owns everything the component
// is made of (the SQL context, the schema, the query model, the option objects, the look)
// and is the component's model-facing side: the query model, the option objects and the
// controls reach the component through it, and it raises the component's events. The
// widget TqvQueryBuilder carries the published properties and operations on top of it,
// makes it first and frees it after its controls. Only the component's sources include
// this header.
// Which fonts a change of scale resizes: none, those sized in pixels (a change of screen
// resolution, since Qt sizes point fonts for the screen itself), or all of them.
enum class TqvFontScaling { Keep, Pixels, All };

class TqvQueryBuilderCore final : public IqvQueryBuilderSite {
public:
    explicit TqvQueryBuilderCore(TqvQueryBuilder& AComponent);
    ~TqvQueryBuilderCore() override;

    // The component is going: the query is emptied, the host told (OnDestroyEvent), and
    // from now on no activation is announced and no union part added.
    void BeginDestruction();

    // ---- settings kept here ----

    void SetCanReorderDatasources(bool AValue);
    void SetLoadJoinsFromWhereClause(bool AValue) { fLoadJoinsFromWhereClause = AValue; }
    bool ParsingErrorOnUnknownObjects() const { return fParsingErrorOnUnknownObjects; }
    void SetParsingErrorOnUnknownObjects(bool AValue) { fParsingErrorOnUnknownObjects = AValue; }
    void SetTableChecksCountInCaption(bool AValue) { fTableChecksCountInCaption = AValue; }
    void SetGenerateShortObjectAliases(bool AValue) { fGenerateShortObjectAliases = AValue; }
    void SetWriteExtendedUpdateLogToException(bool AValue) { fWriteExtendedUpdateLog = AValue; }
    void SetPartialMetadataLoading(bool AValue) { fPartialMetadataLoading = AValue; }
    void SetExpressionEditor(IqvExpressionEditor* AValue) { fExpressionEditor = AValue; }
    TqvParametersList* Parameters() const { return fParameters.get(); }
    TqvQueryStatistics* QueryStatistics() const { return fStatistics.get(); }
    TqvBuilderMetadataLoading& MetadataLoading() const { return *fMetadataLoading; }

    // ---- the look (query_builder_look.cpp) ----

    TqvQueryBuilderLook& EditLook() { return fLook; }
    // Stores a changed value of the look and re-applies the settings; AField is a field
    // of EditLook().
    template <class T>
    void SetLook(T& AField, const T& AValue) {
        if (AField == AValue)
            return;
        AField = AValue;
        UpdateSidePanels();
    }
    // Re-applies the visual settings to the controls; nothing while there are none.
    void UpdateSidePanels();
    // The same for one side panel only.
    void UpdateStructureSide();
    // Rebuilds the structure tree from the model; nothing without controls.
    void UpdateQueryStructure();
    void UpdateMetadataSide();

    // ---- scaling, parent font and language (query_builder_scaling.cpp) ----

    // The select-list column widths scaled, and TableFont, GridFont and TreeFont as AFonts
    // says, in one settings pass; the arguments are checked by the caller.
    void ScaleLook(int AMultiplier, int ADivisor, TqvFontScaling AFonts);
    // The component's own font scaled as AFonts says; nothing while it follows its parent.
    void ScaleOwnFont(int AMultiplier, int ADivisor, TqvFontScaling AFonts);
    // TableFont, GridFont and TreeFont become AFont, in one settings pass.
    void CopyFontToLook(const QFont& AFont);
    // Scales the component from the resolution its sizes were scaled for to the
    // screen's, when they differ.
    void FollowScreenDpi();

    // ---- the controls (query_builder_controls.cpp) ----

    // Makes the side panels, the page control and the model's controls; nothing while
    // they exist or the widget has no window yet.
    void CreateControls();
    // Frees them all, the queued ones too; nothing while there are none.
    void DestroyControls();
    // Null without controls.
    TqvBuilderControls* Controls() const { return fControls.get(); }
    // Shows the tabs of the sub-queries the component's filter asks for, in its order.
    void UpdateSubQueryTabs() override;
    // The strip of sub-query tabs shows.
    void SetSubQueryTabsVisible(bool AValue);
    void SetUnionNavBarVisible(bool AValue);
    // The page of the active sub-query's active union part; null when there is none.
    TqvUnionSubQueryTabSheet* ActiveUnionPage() const;

    // ---- the text road (query_builder_sql.cpp) ----

    bool AllowSleepMode() const { return fAllowSleepMode; }
    void SetAllowSleepMode(bool AValue) { fAllowSleepMode = AValue; }
    bool IsSelectStatement(const QString& ASQL) const;
    void SetSqlAst(std::unique_ptr<TSQLSelectStatement> AValue);
    std::unique_ptr<TSQLSelectStatement> GetSqlAst(TqvBaseSQLContext* ASqlContext);
    QString GetActivePartSQL(TqvQueryPart ATargetQueryPart);
    void LoadQueryFromAST(std::unique_ptr<TSQLSelectStatement> AStatement);
    void Clear();

    // ---- IqvQueryBuilder ----

    TqvBaseSQLContext* SQLContext() const override { return fSQLContext.get(); }
    TqvLogHelper& Log() override { return fLog; }
    TqvQuery* Query() const override;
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
    // Selects the object's node in the structure tree while that tree is shown.
    void UpdateStructureTreePosition(TqvQueryBuilderControlOwner* AObject) override;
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
    QObject* CreateModelControl(TqvControlKind AKind, TqvQueryBuilderControlOwner* AOwner) override;
    void SetControlVisible(QObject* AControl, bool AVisible) override;
    void SetControlDestroying(QObject* AControl) override;
    void DetachControl(QObject* AControl) override;
    void ScheduleControlDestroy(QObject* AControl) override;
    void DoAfterCreateControl(TqvQueryBuilderControlOwner* AObject, QObject* AControl) override;
    void DoBeforeDestroyControl(TqvQueryBuilderControlOwner* AObject, QObject* AControl) override;
    bool DoBeforePropertiesDialog(TqvQueryBuilderControlOwner* AObject) override;
    void DoAfterPropertiesDialog(TqvQueryBuilderControlOwner* AObject) override;
    // The dialog of the object's dialect, from the registry the widgets' start-up fills.
    std::unique_ptr<IqvPropertiesDialog>
    CreatePropertiesDialog(TqvQueryBuilderControlOwner* AObject) override;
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
    TqvNotificationEvent& OnActiveSubQueryChangingEvent() override { return fSubQueryChanging; }
    TqvNotificationEvent& OnActiveSubQueryChangedEvent() override { return fSubQueryChanged; }
    TqvNotificationEvent& OnActiveUnionSubQueryChangingEvent() override { return fUnionChanging; }
    TqvNotificationEvent& OnActiveUnionSubQueryChangedEvent() override { return fUnionChanged; }
    bool SleepMode() const override { return fSleepMode; }
    QString GetSyncSql() override;
    void SetSyncSql(const QString& AValue) override;

    // ---- IqvQueryBuilderEditing (query_builder_editing.cpp) ----

    TqvLinkOptionValues LinkOptions() const override;
    bool SelectAllFieldsByDefault() const override;
    bool GenerateShortObjectAliases() const override { return fGenerateShortObjectAliases; }
    bool CanReorderDatasources() const override { return fCanReorderDatasources; }
    TqvDesignPaneSpacing DesignPaneSpacing() const override;
    bool AddObjectFormEnabled() const override;
    // Opens the add-object dialog, made on first use and kept; modal or not as its options say.
    void ShowAddObjectForm() override;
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
    int DesignPaneWidth(TqvUnionSubQuery* AUnionSubQuery) const override;
    int UnionPageWidth(TqvUnionSubQuery* AUnionSubQuery) const override;
    int ComponentWidth() const override;
    bool IsActiveControlInside() const override;
    void FocusComponent() override;

    // ---- IqvQueryBuilderSite ----

    QWidget* ComponentWidget() const override;
    const TqvQueryBuilderLook& Look() const override { return fLook; }
    bool SubQueryTabsVisible() const override { return fSubQueryTabsVisible; }
    bool UnionNavBarVisible() const override { return fUnionNavBarVisible; }
    TqvAddObjectFormOptions* AddObjectFormOptions() const override {
        return fAddObjectFormOptions.get();
    }
    TqvTreeOptions* TreeOptions() const override { return fStructureTreeOptions.get(); }
    TqvMetadataTreeOptions* TreeOptionsMetadata() const override {
        return fMetadataTreeOptions.get();
    }
    TqvSelectListOptions* GetSelectListOptions() const override { return fSelectListOptions.get(); }
    TqvFieldsListOptions* FieldsListOptions() const override { return fFieldsListOptions.get(); }
    TqvLinkOptions* GetLinkOptions() const override { return fLinkOptions.get(); }
    TqvOptionsView* OptionsView() const override { return fOptionsView.get(); }
    TqvDesignPaneOptions* DesignPaneOptions() const override { return fDesignPaneOptions.get(); }
    TqvDatasourceOptions* DatasourceOptions() const override { return fDatasourceOptions.get(); }
    IqvExpressionEditor* ExpressionEditor() const override { return fExpressionEditor; }
    TqvMetadataContainer* MetadataContainer() const override { return fMetadataContainer.get(); }
    TqvMetadataFilter* MetadataFilter() const override { return fMetadataFilter.get(); }
    bool GetWorkOffline() const override;
    bool PartialMetadataLoading() const override { return fPartialMetadataLoading; }
    const TqvSubQueriesList& SubQueries() const override { return *fSubQueries; }
    bool DoDatasourceFieldAdding(TqvDatasource* ADatasource, TqvMetadataField* AField) override;
    bool DoGridCellChanging(TqvSelectItem* AItem, QObject* AGrid, int ACol, int ARow,
                            const QString& AOldText, QString& ANewText) override;
    void DoGridCellChanged(TqvSelectItem* AItem, QObject* AGrid, int ACol, int ARow,
                           const QString& AOldText, const QString& ANewText) override;
    void DoSelectListColumnWidthsChanged(QObject* AGrid) override;
    bool IsCustomExpressionBuilderAvailable() const override;
    void
    DoCustomExpressionBuilder(const std::shared_ptr<IqvExpressionBuilderParams>& AParams) override;
    void DoDatasourceFieldAdded(TqvDatasource* ADatasource, TqvMetadataField* AField,
                                TqvSelectItem* ASelectItem) override;
    bool DoDatasourceFieldRemoving(TqvDatasource* ADatasource, TqvMetadataField* AField) override;
    void DoDatasourceFieldRemoved(TqvDatasource* ADatasource, TqvMetadataField* AField) override;
    void DoMetadataTreeNodeGetCaptionText(QObject* ATree, TqvMetadataObject* AObject,
                                          QString& AText) override;
    void DoMetadataTreeNodeGetHintText(QObject* ATree, TqvMetadataObject* AObject,
                                       QString& AText) override;
    void PopupMenuAt(const QPoint& AScreenPoint) override;
    TqvQueryBuilderLinkPainter* LinkPainter() const override { return fLinkPainter.get(); }
    bool DoLinkDeleting(TqvUnionSubQuery* AUnionSubQuery, TqvLink* ALink) override;
    // Takes APainter (null: none) in place of the current painter, which is freed.
    void SetLinkPainter(std::unique_ptr<TqvQueryBuilderLinkPainter> APainter);
    void AddControlToKeep(QObject* AControl) override;
    void RemoveControlToKeep(QObject* AControl) override;
    bool DoWorkAreaDragOver(const QMimeData* ASource, const QPoint& APoint) override;
    void DoWorkAreaDragDrop(const QMimeData* ASource, const QPoint& APoint) override;

private:
    // The current language's reading order becomes the component's layout direction
    // (the application's without a language); then the settings are re-applied.
    void HandleLanguageChanged(TqvObject* Sender);
    void RegisterLanguageHandler(bool ARegister);

    // Makes the option objects and watches those whose changes re-apply the settings.
    void CreateOptions();
    void HandleOptionsUpdated(TqvObject* Sender);
    // The option objects whose changes re-apply the settings.
    std::vector<TqvUpdatablePersistent*> WatchedOptions() const;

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
    // Lets the union bars decide their add buttons once a syntax provider is set: a host
    // may set it after the pages were made.
    void UpdateUnionAddButtons(TqvObject* Sender);
    // Frees the queued controls once the current event has returned; nothing is posted
    // while the widget has no window.
    void PostDestroyQueuedControls();
    bool HasWindow() const;
    // The activation question for ASubQuery: the host's answer on the sub-query, then
    // on its active union part.
    bool CanChangeActiveSubQuery(TqvSubQuery* ASubQuery);
    void AnnounceActiveSubQueryChanged(TqvSubQuery* APrevious);

    // The schema container's visibility question, answered by the host's filters.
    void FilterMetadataObject(TqvMetadataContainer* ASender, TqvMetadataObject* AObject,
                              bool& AVisible);

    void AppendUpdateLogLine(QChar ASign, TqvQueryBuilderControlOwner* AObject, const QString& ATag,
                             int ALevel);
    void DestroyQueuedControls();

    // The widget whose implementation this is: the sender of every event it fires.
    TqvQueryBuilder& fComponent;
    std::unique_ptr<TqvBaseSQLContext> fSQLContext;
    std::unique_ptr<TqvMetadataContainer> fMetadataContainer;
    std::unique_ptr<TqvMetadataFilter> fMetadataFilter;
    std::unique_ptr<TqvSubQueriesList> fSubQueries;
    // Both follow the component's SQL-updated event and rebuild on their next read.
    std::unique_ptr<TqvParametersList> fParameters;
    std::unique_ptr<TqvQueryStatistics> fStatistics;
    TqvLogHelper fLog;
    std::unique_ptr<TqvBuilderMetadataLoading> fMetadataLoading;
    TqvNotificationEvent fOnDestroyEvent;
    TqvNotificationEvent fOnSqlUpdatedEvent;
    TqvNotificationEvent fSubQueryChanging;
    TqvNotificationEvent fSubQueryChanged;
    TqvNotificationEvent fUnionChanging;
    TqvNotificationEvent fUnionChanged;
    // A child of the component's widget.
    QMenu* fPopupMenu = nullptr;
    QList<QPointer<QObject>> fControlsToDestroy;
    bool fDestroyContainedControlsMsgPosted = false;
    // Queued controls that a destruction pass leaves for a later one.
    QList<QObject*> fControlsToKeep;
    std::unique_ptr<TqvBuilderControls> fControls;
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
    bool fPartialMetadataLoading = false;
    IqvExpressionEditor* fExpressionEditor = nullptr;
    std::unique_ptr<TqvAddObjectFormOptions> fAddObjectFormOptions;
    std::unique_ptr<TqvAddObjectForm> fAddObjectForm;
    std::unique_ptr<TqvTreeOptions> fStructureTreeOptions;
    std::unique_ptr<TqvMetadataTreeOptions> fMetadataTreeOptions;
    std::unique_ptr<TqvSelectListOptions> fSelectListOptions;
    std::unique_ptr<TqvFieldsListOptions> fFieldsListOptions;
    std::unique_ptr<TqvLinkOptions> fLinkOptions;
    std::unique_ptr<TqvOptionsView> fOptionsView;
    std::unique_ptr<TqvDesignPaneOptions> fDesignPaneOptions;
    std::unique_ptr<TqvDatasourceOptions> fDatasourceOptions;
    std::unique_ptr<TqvQueryBuilderLinkPainter> fLinkPainter;
    TqvQueryBuilderLook fLook;
    bool fWriteExtendedUpdateLog = false;
    // The screen resolution the stored sizes (fonts, column widths) are scaled for.
    int fScaledPixelsPerInch;
    std::unique_ptr<QStringList> fUpdateLog;
    QDateTime fUpdateLogCreationTime;
};
