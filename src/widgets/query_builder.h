#pragma once

#include "core/metadata/metadata_events.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/builder_types.h"
#include "widgets/options/add_object_options.h"
#include "widgets/options/design_pane_options.h"
#include "widgets/options/fields_list_options.h"
#include "widgets/options/select_list_options.h"
#include "widgets/options/tree_options.h"
#include "widgets/query_builder_events.h"
#include "widgets/query_builder_look.h"
#include "widgets/query_builder_site.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi

class IqvExpressionEditor;
class TqvBuilderMetadataLoading;
class TqvBaseMetadataProvider;
class TqvBaseSQLContext;
class TqvBaseSyntaxProvider;
class TqvLogHelper;
class TqvMetadataContainer;
class TqvMetadataFilter;
class TqvNotificationEvent;
class TqvParametersList;
class TqvQuery;
class TqvQueryBuilderCore;
class TqvQueryBuilderLinkPainter;
class TqvQueryBuilderPageControl;
class TqvQueryStatistics;
class TqvTreeViewMetadata;
class TqvTreeViewQueryStructure;
class TqvSubQueriesList;
class TqvSubQuery;
class TqvUnionSubQuery;
class TSQLQualifiedName;
class TSQLQualifiedNamesList;
class TSQLSelectStatement;
struct TqvLinkPainterClass;

// The query-builder component: the widget a host places to let a user build a SELECT
// statement. It owns its SQL context, the metadata container and filter on that
// context, and the root query with the whole query model; the syntax and metadata
// providers are only referred to. Its SQL property is the road between text and model:
// writing parses, prepares and loads the statement (text that is no SELECT may put the
// component to sleep, keeping the text as it stands); reading gives the model's SQL for
// the server. Every announced change of the model ends in the query-changed handling,
// which drops the cached result statement and fires the SQL-updated events.
//
// The widget carries the published properties, operations and events. Everything the
// component owns lives in its private implementation, which is also its model-facing
// side: the query model, the option objects and the controls reach the component through
// that object's interfaces (Site(), IqvQueryBuilderSite), never through this class.
//
// The visual controls are made only once the widget is shown (CreateControls); until
// then the control services of the model interface make nothing.
class TqvQueryBuilder : public QWidget, public TqvObject, public IqvQueryBuilderHolder {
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
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)

public:
    explicit TqvQueryBuilder(QWidget* AParent = nullptr);
    ~TqvQueryBuilder() override;

    // The component's model-facing side, for code that binds to the component.
    IqvQueryBuilder* QueryBuilderIntf() override;
    // What the component's controls reach of it.
    IqvQueryBuilderSite* Site() const;

    // ---- providers, schema and settings ----

    TqvBaseSyntaxProvider* GetSyntaxProvider() const;
    // Hands the provider to the context, which re-binds every live syntax tree; the
    // model then counts as changed.
    void SetSyntaxProvider(TqvBaseSyntaxProvider* AValue);
    TqvBaseMetadataProvider* MetadataProvider() const;
    void SetMetadataProvider(TqvBaseMetadataProvider* AValue);
    TqvMetadataContainer* MetadataContainer() const;
    TqvMetadataFilter* MetadataFilter() const;
    // Copies the given filter.
    void SetMetadataFilter(const TqvMetadataFilter* AValue);
    bool GetWorkOffline() const;
    void SetWorkOffline(bool AValue);
    bool CanReorderDatasources() const;
    // A change empties the query.
    void SetCanReorderDatasources(bool AValue);
    // WHERE equalities between two datasources become links.
    bool LoadJoinsFromWhereClause() const;
    void SetLoadJoinsFromWhereClause(bool AValue);
    bool ParsingErrorOnUnknownObjects() const;
    void SetParsingErrorOnUnknownObjects(bool AValue);
    // A box caption starts with the number of checked fields.
    bool TableChecksCountInCaption() const;
    void SetTableChecksCountInCaption(bool AValue);
    bool GenerateShortObjectAliases() const;
    void SetGenerateShortObjectAliases(bool AValue);
    // The alternative names of the expression and metadata builders (not the server's).
    bool GetUseAltNames() const;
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
    // The strip of sub-query tabs shows.
    bool SubQueryTabsVisible() const;
    void SetSubQueryTabsVisible(bool AValue);
    // Each sub-query tab shows its union navigation bar.
    bool UnionNavBarVisible() const;
    void SetUnionNavBarVisible(bool AValue);
    // The dialect can select all fields of a table and the all-columns row is shown.
    bool IsAsteriskItemVisible() const;

    // ---- option objects (owned; each setter copies the given object) ----
    // The select-list and link objects are read through Get...: the plain names give
    // the values the query model reads.

    TqvAddObjectFormOptions* AddObjectFormOptions() const;
    void SetAddObjectFormOptions(const TqvAddObjectFormOptions* AValue);
    TqvTreeOptions* TreeOptions() const;
    void SetTreeOptions(const TqvTreeOptions* AValue);
    TqvMetadataTreeOptions* TreeOptionsMetadata() const;
    void SetTreeOptionsMetadata(const TqvMetadataTreeOptions* AValue);
    TqvSelectListOptions* GetSelectListOptions() const;
    void SetSelectListOptions(const TqvSelectListOptions* AValue);
    TqvFieldsListOptions* FieldsListOptions() const;
    void SetFieldsListOptions(const TqvFieldsListOptions* AValue);
    TqvLinkOptions* GetLinkOptions() const;
    void SetLinkOptions(const TqvLinkOptions* AValue);
    // The painter of the link lines, owned; null when the component has none (the shared
    // default painter draws then). Each setter frees the current painter first.
    TqvQueryBuilderLinkPainter* LinkPainter() const;
    void SetLinkPainter(std::unique_ptr<TqvQueryBuilderLinkPainter> AValue);
    // The current painter's class name; empty without a painter. A name no registered
    // class has gives an Access painter.
    QString LinkPainterClassName() const;
    void SetLinkPainterClassName(const QString& AValue);
    // A painter of that class; none when the class is not registered.
    void SetLinkPainterClass(const TqvLinkPainterClass* AValue);
    TqvOptionsView* OptionsView() const;
    void SetOptionsView(const TqvOptionsView* AValue);
    TqvDesignPaneOptions* DesignPaneOptions() const;
    void SetDesignPaneOptions(const TqvDesignPaneOptions* AValue);
    TqvDatasourceOptions* DatasourceOptions() const;
    void SetDatasourceOptions(const TqvDatasourceOptions* AValue);
    // The values of the select-list, fields-list and add-object options the model reads.
    TqvSelectListOptionValues SelectListOptions() const;
    TqvFieldsListSortOptions FieldsListSortOptions() const;
    TqvDatasourceImageIndexes DatasourceImageIndexes() const;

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
    // The values live in one TqvQueryBuilderLook, grouped by the controls that show them.

    // Boxes snap to a grid of GridSize pixels (0 to 100) when moved.
    bool SnapToGrid() const;
    void SetSnapToGrid(bool AValue);
    int GridSize() const;
    void SetGridSize(int AValue);
    TqvUnionNavBarPosition UnionNavBarPos() const;
    void SetUnionNavBarPos(TqvUnionNavBarPosition AValue);
    // Frame of the side panels and union pages; the colour serves qbbsUltraFlat.
    int BorderWidth() const;
    // A negative width is stored as 0.
    void SetBorderWidth(int AValue);
    TqvBorderStyle BorderStyle() const;
    void SetBorderStyle(TqvBorderStyle AValue);
    const QColor& BorderColor() const;
    void SetBorderColor(const QColor& AValue);
    int SplitterHeight() const;
    void SetSplitterHeight(int AValue);
    int TreeSplitterWidth() const;
    void SetTreeSplitterWidth(int AValue);
    // The datasource boxes.
    const QColor& TableColor() const;
    void SetTableColor(const QColor& AValue);
    const QFont& TableFont() const;
    void SetTableFont(const QFont& AValue);
    // The design pane's background.
    const QImage& BkImage() const;
    void SetBkImage(const QImage& AValue);
    TqvBkImagePos BkImagePos() const;
    void SetBkImagePos(TqvBkImagePos AValue);
    const QColor& BkColor() const;
    void SetBkColor(const QColor& AValue);
    // The sub-query tabs.
    bool TabHotTrack() const;
    void SetTabHotTrack(bool AValue);
    TqvTabStyle TabStyle() const;
    void SetTabStyle(TqvTabStyle AValue);
    const QColor& SubqueriesTabColor() const;
    void SetSubqueriesTabColor(const QColor& AValue);
    // Both side trees.
    const QFont& TreeFont() const;
    void SetTreeFont(const QFont& AValue);
    // The select-list grids.
    const QFont& GridFont() const;
    void SetGridFont(const QFont& AValue);
    const QColor& GridColor() const;
    void SetGridColor(const QColor& AValue);
    const QColor& GridAlternateRowColor() const;
    void SetGridAlternateRowColor(const QColor& AValue);
    // The schema tree goes left and the structure tree right.
    bool SwapSidePanels() const;
    void SetSwapSidePanels(bool AValue);
    // Which sub-query tabs are shown.
    TqvQueryPart FilterTabsByActiveQueryPart() const;
    void SetFilterTabsByActiveQueryPart(TqvQueryPart AValue);
    // The design pane accepts text dropped from other programs.
    bool OLEDragDrop() const;
    void SetOLEDragDrop(bool AValue);
    // Objects met while editing are loaded from the server as needed.
    bool PartialMetadataLoading() const;
    void SetPartialMetadataLoading(bool AValue);
    // An external expression editor for the grid; not owned.
    IqvExpressionEditor* ExpressionEditor() const;
    void SetExpressionEditor(IqvExpressionEditor* AValue);

    // Background of the component around its controls.
    QColor Color() const;
    void SetColor(const QColor& AValue);

    // ---- options XML (query_builder_options_xml.cpp) ----

    // The component's main settings and those of its option objects as one document:
    // each setting a chain of elements by its path under the root element, its value in
    // a child element "value". Reading a document applies every key it holds, in one
    // update; a key without value is left alone, a value the setting cannot take raises
    // EqvConvertError (the keys before it stay applied). Text that is no XML is ignored.
    QString PropertiesXML();
    void SetPropertiesXML(const QString& AValue);
    // The document filtered: kept what AIncludeXPath selects (with ancestors and
    // descendants), then removed what AExcludeXPath selects; empty paths filter nothing.
    QString GetPropertiesXMLByXPath(const QString& AIncludeXPath, const QString& AExcludeXPath);
    // The non-visual settings (those under "system"), the visual ones, both or none.
    QString GetPropertiesXMLByTypes(bool ANonVisual, bool AVisual);
    void GetPropertiesXMLNodes(pugi::xml_document& ADoc, pugi::xml_node ARootElement);
    void SetPropertiesXMLNodes(pugi::xml_document& ADoc, pugi::xml_node ARootElement);

    // ---- layout XML (query_builder_layout_xml.cpp) ----

    // The query's SQL with the place and size of every box, per sub-query and union
    // part; empty when it cannot be written.
    QString LayoutSQL();
    // Loads the document's SQL through the SQL property, then places the boxes whose
    // SQL matches. Never raises: text that is no XML or lacks the SQL changes nothing,
    // and whatever fails ends the reading, keeping what was applied before.
    void SetLayoutSQL(const QString& AValue);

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
    int DefColumnsPaneHeight() const;
    void SetDefColumnsPaneHeight(int AValue);
    // Share of the grid in a new union page.
    double DefColumnsPaneRatio() const;
    void SetDefColumnsPaneRatio(double AValue);

    // ---- the SQL text road ----

    bool AllowSleepMode() const;
    void SetAllowSleepMode(bool AValue);
    // True while the component keeps a text that is no SELECT unchanged.
    bool SleepMode() const;
    // The SQL property: the kept text in sleep mode, else the query's SQL; writing parses
    // and loads the text.
    QString GetSyncSql();
    void SetSyncSql(const QString& AValue);
    // The context's test: the text's first token is SELECT, or WITH without a later
    // INSERT or UPDATE.
    bool IsSelectStatement(const QString& ASQL) const;
    // Prepares a statement built elsewhere (in this component's context) and loads it;
    // the model takes it over.
    void SetSqlAst(std::unique_ptr<TSQLSelectStatement> AValue);
    // A copy of the result statement in ASqlContext (null while asleep); the caller owns it.
    std::unique_ptr<TSQLSelectStatement> GetSqlAst(TqvBaseSQLContext* ASqlContext);
    // The cached result statement of the whole query, rebuilt when stale; the component
    // owns it.
    TSQLSelectStatement* ResultQueryAST();
    // The SQL of the whole query, the active sub-query or its active union part (empty
    // when that sub-query has no active part).
    QString GetActivePartSQL(TqvQueryPart ATargetQueryPart);
    // Loads a prepared statement of this component's context in place of the model.
    void LoadQueryFromAST(std::unique_ptr<TSQLSelectStatement> AStatement);
    // True while a parsed statement is being loaded into the root query.
    bool IsQueryLoading() const;
    // Empties the query: the root query keeps one empty union part.
    void Clear();
    // Shows the pack's about box modally.
    static void About();
    // Edits the component's metadata container in the editor dialog; True after OK.
    bool EditMetadataContainer();

    // ---- the model ----

    TqvBaseSQLContext* SQLContext() const;
    TqvLogHelper& Log();
    // The root query.
    TqvQuery* Query() const;
    // The query's parameters and the statistics of its result statement.
    TqvParametersList* Parameters() const;
    TqvQueryStatistics* QueryStatistics() const;
    // The sub-query whose tab is active; the root query when no other.
    TqvSubQuery* ActiveSubQuery() const;
    void SetActiveSubQuery(TqvSubQuery* ASubQuery);
    // One announcement of the model's changes for the whole bracket.
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const;

    // ---- the diagnostic update log ----

    bool WriteExtendedUpdateLogToException() const;
    void SetWriteExtendedUpdateLogToException(bool AValue);
    QString GetUpdateLogText() const;

    // ---- the sub-queries ----

    const TqvSubQueriesList& SubQueries() const;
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
    // Whether the metadata container holds such an object of that full name.
    bool IsNameOfTable(const TSQLQualifiedName* AName);
    bool IsNameOfView(const TSQLQualifiedName* AName);
    bool IsNameOfProcedure(const TSQLQualifiedName* AName);
    // The databases of the metadata provider's connection on AServer (null: the
    // connected one). Working offline asks nothing and gives an empty list.
    void GetDatabasesList(TSQLQualifiedNamesList* ADatabasesList, const TSQLQualifiedName* AServer);
    // The same as quoted SQL names, in the order received; always asks the server.
    QStringList GetDatabasesList(const QString& AServer);

    // ---- schema loading (query_builder_loading.cpp) ----

    // Loads the schema of ADatabase (null: the connection's default) by the builder's
    // filter in the background: a worker thread reads it on copies of the providers and
    // of the connection, and the builder's container takes it over on the main thread
    // (replacing what it held of that database), then OnMetadataLoaded fires and the
    // query's datasources are refreshed. A load still held is cancelled first. Raises
    // without a syntax or metadata provider or without a connection, before anything
    // changes; a failure of the worker reaches the application's exception handler.
    void LoadMetadataAsync(const TSQLQualifiedName* ADatabase = nullptr);
    // Empties the container, then loads the connection's default database in the
    // background.
    void RefreshMetadataAsync();
    // Stops a background load and waits for it; what it had read is merged.
    void CancelAsyncMetadataLoading();
    bool IsAsyncMetadataLoading() const;
    // Every datasource of every sub-query binds to the schema again.
    void RefreshDatasourcesMetadata();

    // The metadata container's object-loading events.
    const TqvMetadataObjectNotification& OnObjectMetadataLoading() const;
    void SetOnObjectMetadataLoading(const TqvMetadataObjectNotification& AValue);
    const TqvMetadataObjectNotification& OnObjectMetadataLoaded() const;
    void SetOnObjectMetadataLoaded(const TqvMetadataObjectNotification& AValue);

    // ---- user messages ----

    // Shows a warning to the user (OnUserMessage, else a message box); an id outside
    // TqvUserMessageId raises.
    void DoUserMessage(TqvUserMessageId AMessageId);

    // ---- controls ----

    // The visual controls: the structure side panel, the schema side panel and the page
    // control with a tab per shown sub-query, a page per union part. Made when the widget
    // is first shown; CreateControls does nothing while they exist or before the widget
    // has a window.
    void CreateControls();
    void DestroyControls();
    bool ControlsCreated() const;
    bool IsControlsCreated() const { return ControlsCreated(); }
    // The query-structure and schema trees; null without controls.
    TqvTreeViewQueryStructure* StructureTree() const;
    TqvTreeViewMetadata* MetadataTree() const;
    // The page control of the sub-query tabs; null without controls.
    TqvQueryBuilderPageControl* Pages() const;
    // The settings pass: every visual setting applied to the controls again.
    void UpdateSidePanels();
    // Shows the sub-query tabs FilterTabsByActiveQueryPart asks for.
    void UpdateSubQueryTabs();
    // Pops the shared popup menu up at that point of the screen.
    void PopupMenuAt(const QPoint& AScreenPoint);

    // ---- scaling, parent font and language (query_builder_scaling.cpp) ----

    // True while the component has no font of its own and follows its parent's; then
    // TableFont, GridFont and TreeFont copy every font the parent passes on. Writing True
    // drops the component's own font (the three copy the parent's at once); writing False
    // keeps the present font as its own.
    bool ParentFont() const;
    void SetParentFont(bool AValue);
    // Scales the component's sizes by AMultiplier / ADivisor (both above 0, else
    // EqvException and nothing changes), rounded to the nearest integer: unless ParentFont,
    // TableFont, GridFont, TreeFont and the component's own font; always the ten column
    // widths of the select-list options. Nothing when both are equal. Showing the
    // component calls it when the screen resolution differs from the one its sizes were
    // scaled for.
    void ChangeScale(int AMultiplier, int ADivisor);

    // ---- multicast events ----

    // Fired with the component early in its destruction.
    TqvNotificationEvent& OnDestroyEvent();
    // Fired after every announced change of the query.
    TqvNotificationEvent& OnSqlUpdatedEvent();
    TqvNotificationEvent& GetOnSQLUpdatedEvent();
    TqvNotificationEvent& OnActiveSubQueryChangingEvent();
    TqvNotificationEvent& OnActiveSubQueryChangedEvent();
    TqvNotificationEvent& OnActiveUnionSubQueryChangingEvent();
    TqvNotificationEvent& OnActiveUnionSubQueryChangedEvent();

    // ---- single-handler events ----

    // Around making and freeing the controls.
    TNotifyEvent OnBeforeCreateControls;
    TNotifyEvent OnAfterCreateControls;
    TNotifyEvent OnBeforeDestroyControls;
    TNotifyEvent OnAfterDestroyControls;

    TqvSQLErrorEvent OnSQLError;
    // After a background load was taken over.
    TNotifyEvent OnMetadataLoaded;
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
    // The schema tree's node captions and hints, with the tree as sender.
    TqvMetadataTreeTextEvent OnMetadataTreeNodeGetCaptionText;
    TqvMetadataTreeTextEvent OnMetadataTreeNodeGetHintText;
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
    // Before a link is deleted by the Delete key on its line; AAllow False keeps it.
    TqvLinkDeletingEvent OnLinkDeleting;
    TqvQueryProcedureParametersEvent OnQueryProcedureParameters;
    TqvDatasourceFieldQueryEvent OnDatasourceFieldAdding;
    TqvDatasourceFieldAddedEvent OnDatasourceFieldAdded;
    TqvDatasourceFieldQueryEvent OnDatasourceFieldRemoving;
    TqvDatasourceFieldRemovedEvent OnDatasourceFieldRemoved;
    TqvGridCellChangingEvent OnGridCellChanging;
    TqvGridCellChangedEvent OnGridCellChanged;
    TqvSelectListColumnWidthsChangedEvent OnSelectListColumnWidthsChanged;
    TqvCustomExpressionBuilderEvent OnCustomExpressionBuilder;
    // What a design pane does not take itself; the component accepts no drop of its own.
    TqvWorkAreaDragOverEvent OnDragOver;
    TqvWorkAreaDragDropEvent OnDragDrop;

protected:
    // The controls come with the first showing.
    void showEvent(QShowEvent* AEvent) override;
    // A press on any of the component's controls gives the component the focus first,
    // unless the focus is inside it already.
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    // A font passed on by the parent reaches the three fonts while ParentFont holds.
    void changeEvent(QEvent* AEvent) override;

private:
    TqvBuilderMetadataLoading& MetadataLoading() const;

    // Everything the component owns; made first and freed last.
    std::unique_ptr<TqvQueryBuilderCore> fCore;
};
