// The query-builder component's private implementation: its making and freeing, the
// update bracket with its diagnostic log, the sub-queries and their activation, the host
// events the model raises, the controls' services and the shared popup menu.

#include "widgets/query_builder_core.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_filter.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "model/component_update_scope.h"
#include "model/query.h"
#include "model/query_parameters.h"
#include "model/query_statistics.h"
#include "model/sub_queries_list.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/format.h"
#include "widgets/base/screen_dpi.h"
#include "widgets/builder/builder_controls.h"
#include "widgets/dialects/properties_dialogs.h"
#include "widgets/dialogs/add_object_form.h"
#include "widgets/links/link_painters.h"
#include "widgets/query_builder.h"
#include "widgets/query_builder_loading.h"
#include "widgets/query_builder_menu.h"

#include <QMenu>
#include <QMetaObject>

namespace {

// The update log is started afresh for a new user action once it is this old.
constexpr qint64 kUpdateLogLifetimeMs = 1000;

} // namespace

// Builds from the context outwards: container, options, then the root query with its first union
// part. The initialiser list gives only what needs nothing else; the body's order follows what
// each object is handed.
TqvQueryBuilderCore::TqvQueryBuilderCore(TqvQueryBuilder& AComponent)
    : fComponent(AComponent)
    , fSQLContext(std::make_unique<TqvBaseSQLContext>())
    , fSubQueries(std::make_unique<TqvSubQueriesList>())
    , fScaledPixelsPerInch(qvScreenPixelsPerInch()) {
    fLog.SetContext(
        qvFormat(QStringLiteral("TqvQueryBuilder(%p)."), {static_cast<void*>(&fComponent)}));
    // Both handlers on this event are taken off again in BeginDestruction(), which builds equal
    // TNotifyEvent values to find them. A handler added here needs its counterpart there.
    fSQLContext->OnSyntaxProviderChangedEvent().AddHandler(
        TNotifyEvent(this, &TqvQueryBuilderCore::HandleSyntaxProviderChanged));
    fSQLContext->OnSyntaxProviderChangedEvent().AddHandler(
        TNotifyEvent(this, &TqvQueryBuilderCore::UpdateUnionAddButtons));
    fMetadataContainer = std::make_unique<TqvMetadataContainer>(fSQLContext.get());
    fMetadataContainer->SetGetMetadataObjectVisible(
        TqvMetadataObjectVisibleEvent(this, &TqvQueryBuilderCore::FilterMetadataObject));
    // Context and container now point at each other. The destructor cuts this link before it frees
    // the container.
    fSQLContext->SetMetadataContainer(fMetadataContainer.get());
    fMetadataFilter = std::make_unique<TqvMetadataFilter>();
    fMetadataLoading = std::make_unique<TqvBuilderMetadataLoading>(fComponent);
    fAddObjectFormOptions = std::make_unique<TqvAddObjectFormOptions>(&fComponent);
    fParameters = std::make_unique<TqvParametersList>(static_cast<IqvQueryBuilder*>(this));
    fStatistics = std::make_unique<TqvQueryStatistics>(this, fSQLContext.get());
    // The component is the menu's Qt parent and frees it, which is why a plain pointer is enough.
    fPopupMenu = new QMenu(&fComponent);

    // The model reads the options from its first statement on.
    CreateOptions();
    fQuery.reset(new TqvQuery(this));
    TqvComponentUpdateScope update(this);
    fQuery->LoadFromAST(TSQLSelectStatement::Create(fSQLContext.get()));
    // Set directly, not through SetActiveSubQuery(): there is no previous sub-query to leave, and
    // the host is not asked.
    fActiveSubQuery = fQuery.get();
    // Adds the first union part and makes it the active one, so that the active sub-query has an
    // active part from the start.
    fQuery->SetActiveUnionSubquery(fQuery->Add());
    // Last: a constructor that fails leaves no handler behind.
    RegisterLanguageHandler(true);
}

void TqvQueryBuilderCore::CreateOptions() {
    fStructureTreeOptions = std::make_unique<TqvTreeOptions>(&fComponent);
    fMetadataTreeOptions = std::make_unique<TqvMetadataTreeOptions>(&fComponent);
    fSelectListOptions = std::make_unique<TqvSelectListOptions>(&fComponent);
    fFieldsListOptions = std::make_unique<TqvFieldsListOptions>();
    fLinkOptions = std::make_unique<TqvLinkOptions>();
    fOptionsView = std::make_unique<TqvOptionsView>();
    fDesignPaneOptions = std::make_unique<TqvDesignPaneOptions>();
    fDatasourceOptions = std::make_unique<TqvDatasourceOptions>();
    // WatchedOptions() returns plain pointers read at the time of the call, so every group in it
    // must exist by now.
    for (TqvUpdatablePersistent* options : WatchedOptions())
        options->OnUpdated().AddHandler(
            TNotifyEvent(this, &TqvQueryBuilderCore::HandleOptionsUpdated));
    // Goes through the setter so that the default painter gets its handler like one set later. The
    // refresh at the setter's end does nothing here, as there are no controls yet.
    SetLinkPainter(std::make_unique<TqvQueryBuilderLinkPainterAccess>(this));
}

// Takes ownership. Null is allowed and leaves the builder without a painter.
void TqvQueryBuilderCore::SetLinkPainter(std::unique_ptr<TqvQueryBuilderLinkPainter> APainter) {
    const TNotifyEvent handler(this, &TqvQueryBuilderCore::HandleOptionsUpdated);
    // The handler comes off while the old painter is still alive; the assignment below frees it.
    if (fLinkPainter)
        fLinkPainter->OnUpdated().RemoveHandler(handler);
    fLinkPainter = std::move(APainter);
    // A changed colour or style of the painter repaints every line.
    if (fLinkPainter)
        fLinkPainter->OnUpdated().AddHandler(handler);
    UpdateSidePanels();
}

bool TqvQueryBuilderCore::DoLinkDeleting(TqvUnionSubQuery* AUnionSubQuery, TqvLink* ALink) {
    // The deletion is allowed unless a host handler sets the flag to false.
    bool allow = true;
    if (fComponent.OnLinkDeleting)
        fComponent.OnLinkDeleting(&fComponent, AUnionSubQuery, ALink, allow);
    return allow;
}

// Shared by CreateOptions() and BeginDestruction(), so the groups that get a handler are the ones
// that lose it. The fields list, link and design pane options are not among them.
std::vector<TqvUpdatablePersistent*> TqvQueryBuilderCore::WatchedOptions() const {
    return {fStructureTreeOptions.get(), fMetadataTreeOptions.get(), fSelectListOptions.get(),
            fOptionsView.get(), fDatasourceOptions.get()};
}

// The first half of the teardown, run while the component can still be handed to listeners. The
// handlers go first, so that no option or syntax change starts a refresh during the rest.
void TqvQueryBuilderCore::BeginDestruction() {
    RegisterLanguageHandler(false);
    fSQLContext->OnSyntaxProviderChangedEvent().RemoveHandler(
        TNotifyEvent(this, &TqvQueryBuilderCore::HandleSyntaxProviderChanged));
    fSQLContext->OnSyntaxProviderChangedEvent().RemoveHandler(
        TNotifyEvent(this, &TqvQueryBuilderCore::UpdateUnionAddButtons));
    for (TqvUpdatablePersistent* options : WatchedOptions())
        options->OnUpdated().RemoveHandler(
            TNotifyEvent(this, &TqvQueryBuilderCore::HandleOptionsUpdated));
    if (fLinkPainter)
        fLinkPainter->OnUpdated().RemoveHandler(
            TNotifyEvent(this, &TqvQueryBuilderCore::HandleOptionsUpdated));
    // From here on changes of the active sub-query or union part are allowed without asking the
    // host and are not announced. It has to be set before Clear(), which would otherwise raise
    // those events for a component that is going.
    fDestroying = true;
    fOnDestroyEvent.Fire(&fComponent);
    Clear();
}

TqvQueryBuilderCore::~TqvQueryBuilderCore() {
    fAddObjectForm.reset();
    // The posted message may never arrive now, so the controls still waiting are freed directly.
    DestroyQueuedControls();
    // The model calls back into the component while it goes, and its trees go before
    // the providers and the schema they are bound to.
    fQuery.reset();
    fResultQueryAST.reset();
    fStatistics.reset();
    fParameters.reset();
    // The context outlives this body, as a member not reset here. It lets go of its providers and
    // of the container first, so that it never points at a freed container.
    fSQLContext->SetMetadataProvider(nullptr);
    fSQLContext->SetSyntaxProvider(nullptr);
    fSQLContext->SetMetadataContainer(nullptr);
    fMetadataContainer.reset();
}

TqvQuery* TqvQueryBuilderCore::Query() const {
    return fQuery.get();
}

QWidget* TqvQueryBuilderCore::ComponentWidget() const {
    return &fComponent;
}

bool TqvQueryBuilderCore::GetWorkOffline() const {
    return fMetadataContainer->WorkOffline();
}

void TqvQueryBuilderCore::SetCanReorderDatasources(bool AValue) {
    // Setting the same value again must not reach Clear().
    if (fCanReorderDatasources == AValue)
        return;
    fCanReorderDatasources = AValue;
    Clear();
}

// ---- update nesting and its diagnostic log ----

void TqvQueryBuilderCore::BeginUpdate() {
    // Calls nest. The count is kept here and the call is passed on to the root query, so fQuery
    // must exist.
    ++fUpdating;
    fQuery->BeginUpdate();
}

void TqvQueryBuilderCore::EndUpdate() {
    // Lowered before the root query is told, so code run by its announcement already sees the new
    // depth. With two open brackets the inner call leaves 1 and the outer one 0.
    --fUpdating;
    // The sleep-text flag must outlive the announcement the root query makes here.
    const auto clearFlag = qScopeGuard([this] {
        // The guard runs after the root query's EndUpdate(), even if that throws. It reads the
        // count only then: an inner call that leaves 1 keeps the flag, the outermost one clears
        // it.
        if (fUpdating == 0)
            fSleepModeSettingText = false;
    });
    fQuery->EndUpdate();
}

bool TqvQueryBuilderCore::IsUpdateLogStale() const {
    // A missing log is not stale. With the limit of 1000 ms a log aged 999 ms is still continued,
    // and one aged 1000 ms is stale.
    return fUpdateLog &&
           fUpdateLogCreationTime.msecsTo(QDateTime::currentDateTime()) >= kUpdateLogLifetimeMs;
}

void TqvQueryBuilderCore::ClearUpdateLog() {
    if (!fUpdateLog)
        return;
    // The list is emptied but kept, and its age starts again. GetUpdateLogText() then gives an
    // empty text, not the hint about turning the log on.
    fUpdateLog->clear();
    fUpdateLogCreationTime = QDateTime::currentDateTime();
}

void TqvQueryBuilderCore::LogBeginUpdate(TqvQueryBuilderControlOwner* AObject, const QString& ATag,
                                         int ALevel) {
    AppendUpdateLogLine(QLatin1Char('+'), AObject, ATag, ALevel);
}

void TqvQueryBuilderCore::LogEndUpdate(TqvQueryBuilderControlOwner* AObject, const QString& ATag,
                                       int ALevel) {
    AppendUpdateLogLine(QLatin1Char('-'), AObject, ATag, ALevel);
}

// The first line creates the log.
void TqvQueryBuilderCore::AppendUpdateLogLine(QChar ASign, TqvQueryBuilderControlOwner* AObject,
                                              const QString& ATag, int ALevel) {
    if (!fUpdateLog) {
        // The age counts from this first line, not from the making of the component.
        fUpdateLog = std::make_unique<QStringList>();
        fUpdateLogCreationTime = QDateTime::currentDateTime();
    }
    // For a class name X, level 2 and tag t, the begin line reads +X(2): t and the end line -X(2):
    // t, so the two can be matched by eye.
    fUpdateLog->append(qvFormat(QStringLiteral("%s%s(%d): %s"),
                                {QString(ASign), AObject->ClassName(), ALevel, ATag}));
}

QString TqvQueryBuilderCore::GetUpdateLogText() const {
    if (!fUpdateLog)
        return QStringLiteral("Turn on IsWriteUpdateLog to get the log");
    return fUpdateLog->join(QLatin1Char('\n'));
}

// ---- sub-queries and activation ----

void TqvQueryBuilderCore::AddSubQuery(TqvSubQuery* ASubQuery) {
    fSubQueries->Add(ASubQuery);
}

void TqvQueryBuilderCore::RemoveSubQuery(TqvSubQuery* ASubQuery) {
    // Leaves the list before anything is announced, so handlers called below no longer find it
    // there.
    fSubQueries->Remove(ASubQuery);
    // Removing an inactive sub-query changes nothing else. The root query is excluded because it
    // is itself the replacement.
    if (ASubQuery != fActiveSubQuery || ASubQuery == fQuery.get())
        return;
    // The active sub-query is going: the root query takes over whatever the host says.
    if (!fDestroying)
        (void)CanChangeActiveSubQuery(fQuery.get());
    // Assigned directly, since SetActiveSubQuery() would let the host refuse and leave a removed
    // sub-query active.
    fActiveSubQuery = fQuery.get();
    if (fControls)
        if (IqvSubQueryControl* page = fQuery->IQueryPage())
            page->ActivatePage();
    // The removed sub-query is passed as the previous one and its active union part is read, so it
    // must still be alive here.
    if (!fDestroying)
        AnnounceActiveSubQueryChanged(ASubQuery);
}

void TqvQueryBuilderCore::SetActiveSubQuery(TqvSubQuery* ASubQuery) {
    QV_ASSERT(ASubQuery != nullptr);
    // Choosing the active sub-query again asks nobody and announces nothing.
    if (ASubQuery == fActiveSubQuery)
        return;
    // The question comes first, so the changing events are raised during a query load as well; a
    // refusal is then ignored.
    if (!CanChangeActiveSubQuery(ASubQuery) && !fQueryLoadingFlag) {
        // A refused tab click is undone.
        if (fControls)
            if (IqvSubQueryControl* page = fActiveSubQuery->IQueryPage())
                page->ActivatePage();
        return;
    }
    TqvSubQuery* previous = fActiveSubQuery;
    // Switched before any control is made, so that code called from CreateControl() already sees
    // the new active sub-query.
    fActiveSubQuery = ASubQuery;
    if (fControls) {
        // The controls may be missing because UpdateSubQueryTabs() destroys those of sub-queries
        // outside the current filter.
        if (!ASubQuery->ControlsCreated())
            ASubQuery->CreateControl();
        if (IqvSubQueryControl* page = ASubQuery->IQueryPage())
            page->ActivatePage();
        if (TqvUnionSubQuery* part = ASubQuery->ActiveUnionSubquery())
            SetControlVisible(part->UnionPage(), true);
    }
    UpdateStructureTreePosition(ASubQuery);
    // Last, when page and tree already show the new sub-query. The announcement ends in
    // UpdateSubQueryTabs(), which sorts the tabs around it.
    AnnounceActiveSubQueryChanged(previous);
}

// Asks on two levels: first the host about the sub-query, then about the union part that would
// become active with it. Both must agree.
bool TqvQueryBuilderCore::CanChangeActiveSubQuery(TqvSubQuery* ASubQuery) {
    if (fDestroying)
        return true;
    bool allow = true;
    if (fComponent.OnActiveSubQueryChanging)
        fComponent.OnActiveSubQueryChanging(&fComponent, ASubQuery, allow);
    // Fired even when the host has refused, unlike fUnionChanging, which is fired after a consent
    // only.
    fSubQueryChanging.Fire(&fComponent);
    // After a refusal the union level is not asked at all. A null sub-query is passed on as a null
    // part.
    return allow &&
           CanChangeActiveUnionSubQuery(ASubQuery ? ASubQuery->ActiveUnionSubquery() : nullptr);
}

void TqvQueryBuilderCore::AnnounceActiveSubQueryChanged(TqvSubQuery* APrevious) {
    if (fDestroying)
        return;
    if (fComponent.OnActiveSubQueryChanged)
        fComponent.OnActiveSubQueryChanged(&fComponent, APrevious);
    fSubQueryChanged.Fire(&fComponent);
    // A new active sub-query brings a new active part, so the union listeners hear of it too,
    // after those of the sub-query.
    NotifyActiveUnionSubQueryChanged(APrevious ? APrevious->ActiveUnionSubquery() : nullptr);
}

// Also the second step of CanChangeActiveSubQuery(), so the host's handler runs for a changed part
// and for a changed sub-query alike.
bool TqvQueryBuilderCore::CanChangeActiveUnionSubQuery(TqvUnionSubQuery* ANewUnionSubQuery) {
    if (fDestroying)
        return true;
    bool allow = true;
    if (fComponent.OnActiveUnionSubQueryChanging)
        fComponent.OnActiveUnionSubQueryChanging(&fComponent, ANewUnionSubQuery, allow);
    if (allow)
        fUnionChanging.Fire(&fComponent);
    return allow;
}

void TqvQueryBuilderCore::NotifyActiveUnionSubQueryChanged(TqvUnionSubQuery* APrevious) {
    if (fDestroying)
        return;
    if (fComponent.OnActiveUnionSubQueryChanged)
        fComponent.OnActiveUnionSubQueryChanged(&fComponent, APrevious);
    fUnionChanged.Fire(&fComponent);
    // Comes after the listeners, because the tab filter depends on the active part and should see
    // whatever they have changed.
    UpdateSubQueryTabs();
}

// ---- host events the model raises ----

void TqvQueryBuilderCore::DoGetTabHeaderText(TqvSubQuery* ASubQuery, QString& ACaption) {
    // The caption is passed by reference: without a handler, the text the caller put in stays as
    // it is. The tree and datasource caption events below work in the same way.
    if (fComponent.OnGetTabHeaderText)
        fComponent.OnGetTabHeaderText(&fComponent, ASubQuery, ACaption);
}

void TqvQueryBuilderCore::DoMetadataTreeNodeGetCaptionText(QObject* ATree,
                                                           TqvMetadataObject* AObject,
                                                           QString& AText) {
    // The sender is the tree and not the component, unlike in the other caption events.
    if (fComponent.OnMetadataTreeNodeGetCaptionText)
        fComponent.OnMetadataTreeNodeGetCaptionText(ATree, AObject, AText);
}

void TqvQueryBuilderCore::DoMetadataTreeNodeGetHintText(QObject* ATree, TqvMetadataObject* AObject,
                                                        QString& AText) {
    if (fComponent.OnMetadataTreeNodeGetHintText)
        fComponent.OnMetadataTreeNodeGetHintText(ATree, AObject, AText);
}

void TqvQueryBuilderCore::DoCustomizeDatasourceCaption(TqvUnionSubQuery* AUnionSubQuery,
                                                       TqvDatasource* ADatasource,
                                                       QString& ACaption) {
    if (fComponent.OnCustomizeDatasourceCaption)
        fComponent.OnCustomizeDatasourceCaption(&fComponent, AUnionSubQuery, ADatasource, ACaption);
}

bool TqvQueryBuilderCore::DoBeforeDeleteDatasource(TqvUnionSubQuery* AUnionSubQuery,
                                                   TqvDatasource* ADatasource) {
    // Starts as true, so without a handler the datasource may be deleted.
    bool allow = true;
    if (fComponent.OnBeforeDeleteDatasource)
        fComponent.OnBeforeDeleteDatasource(&fComponent, AUnionSubQuery, ADatasource, allow);
    return allow;
}

void TqvQueryBuilderCore::DoCustomizeDatasourceFieldsList(TqvDatasource* ADatasource,
                                                          TqvMetadataFieldsList* AFields) {
    // The host gets the list itself and not a copy, so what it changes there is seen by the
    // caller.
    if (fComponent.OnCustomizeDatasourceFieldsList)
        fComponent.OnCustomizeDatasourceFieldsList(&fComponent, ADatasource, AFields);
}

void TqvQueryBuilderCore::DoAfterCreateControl(TqvQueryBuilderControlOwner* AObject,
                                               QObject* AControl) {
    if (fComponent.OnAfterCreateControl)
        fComponent.OnAfterCreateControl(&fComponent, AObject, AControl);
}

void TqvQueryBuilderCore::DoBeforeDestroyControl(TqvQueryBuilderControlOwner* AObject,
                                                 QObject* AControl) {
    if (fComponent.OnBeforeDestroyControl)
        fComponent.OnBeforeDestroyControl(&fComponent, AObject, AControl);
}

bool TqvQueryBuilderCore::DoBeforePropertiesDialog(TqvQueryBuilderControlOwner* AObject) {
    // The dialog may open unless the handler clears the flag.
    bool allow = true;
    if (fComponent.OnBeforePropertiesDialog)
        fComponent.OnBeforePropertiesDialog(&fComponent, AObject, allow);
    return allow;
}

void TqvQueryBuilderCore::DoAfterPropertiesDialog(TqvQueryBuilderControlOwner* AObject) {
    if (fComponent.OnAfterPropertiesDialog)
        fComponent.OnAfterPropertiesDialog(&fComponent, AObject);
}

std::unique_ptr<IqvPropertiesDialog>
TqvQueryBuilderCore::CreatePropertiesDialog(TqvQueryBuilderControlOwner* AObject) {
    // The dialog is looked up by the syntax provider of the object's own context, so the object
    // must not be null and must have a context.
    return GlobalPropertiesDialogs()->CreateDialog(AObject->SQLContext()->SyntaxProvider(),
                                                   AObject);
}

// ---- the popup menu ----

QObject* TqvQueryBuilderCore::PopupMenu() {
    return fPopupMenu;
}

void TqvQueryBuilderCore::ClearPopupMenu() {
    fPopupMenu->clear();
    // The items of sub-menus and the sub-menus themselves belong to the menu too; they
    // go once the current event (maybe a click on one of them) has returned.
    const QObjectList children = fPopupMenu->children();
    // The walk uses a copy of the child list. Children of other classes are left alone, since Qt
    // keeps helper objects of its own under a menu.
    for (QObject* child : children)
        if (qobject_cast<TqvMenuItem*>(child) || qobject_cast<QMenu*>(child))
            child->deleteLater();
}

IqvMenuItem* TqvQueryBuilderCore::AddPopupMenuItem(IqvMenuItem* AParent, const QString& ACaption,
                                                   const TqvMenuClickEvent& AOnClick,
                                                   const TqvMenuItemOptions& AOptions,
                                                   TqvObject* AData) {
    // The popup menu is passed as owner even for an item shown in a sub-menu. ClearPopupMenu()
    // relies on this, as it looks through the direct children of that menu.
    auto* item = new TqvMenuItem(ACaption, AOnClick, AData, fPopupMenu);
    // An item is checkable only if it starts checked, so an ordinary item gets no empty check box.
    item->setCheckable(AOptions.Checked);
    item->setChecked(AOptions.Checked);
    item->setEnabled(AOptions.Enabled);
    if (AOptions.Default) {
        // The default item is marked by its bold font alone; nothing here makes it react to a key.
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
    }
    QMenu* menu = fPopupMenu;
    // A null parent, or one of another class, puts the item in the top menu.
    if (auto* parent = dynamic_cast<TqvMenuItem*>(AParent)) {
        // A parent turns into a sub-menu with its first child; later children are added to the
        // same one. The sub-menu belongs to the popup menu, so that ClearPopupMenu() finds it.
        if (!parent->menu()) {
            auto* subMenu = new QMenu(fPopupMenu);
            parent->setMenu(subMenu);
        }
        menu = parent->menu();
    }
    menu->addAction(item);
    return item;
}

IqvMenuItem* TqvQueryBuilderCore::AddPopupMenuSeparator(IqvMenuItem* AParent,
                                                        const TqvMenuItemOptions& AOptions) {
    // Takes the same path as an item, so a separator can also be the first child of a parent and
    // open its sub-menu. It has no click handler and no data.
    return AddPopupMenuItem(AParent, kqvMenuSeparatorCaption, TqvMenuClickEvent(),
                            {.Enabled = AOptions.Enabled}, nullptr);
}

void TqvQueryBuilderCore::DoValidatePopupMenu(TqvQueryBuilderControlOwner* AObject,
                                              QObject* AForControl) {
    // The host gets the live menu, so the items it adds or removes here are those the user will
    // see.
    if (fComponent.OnValidatePopupMenu)
        fComponent.OnValidatePopupMenu(&fComponent, AObject, AForControl, fPopupMenu);
}
