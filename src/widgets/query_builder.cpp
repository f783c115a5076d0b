#include "query_builder.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_filter.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "model/component_update_scope.h"
#include "model/query.h"
#include "model/query_parameters.h"
#include "model/query_statistics.h"
#include "model/sub_queries_list.h"
#include "model/union_sub_query.h"
#include "platform/runtime/format.h"
#include "widgets/query_builder_menu.h"

#include <QMenu>
#include <QMetaObject>

namespace {

// The update log is started afresh for a new user action once it is this old.
constexpr qint64 kUpdateLogLifetimeMs = 1000;

} // namespace

TqvQueryBuilder::TqvQueryBuilder(QWidget* AParent)
    : QWidget(AParent)
    , fSQLContext(std::make_unique<TqvBaseSQLContext>())
    , fSubQueries(std::make_unique<TqvSubQueriesList>()) {
    fLog.SetContext(qvFormat(QStringLiteral("TqvQueryBuilder(%p)."), {static_cast<void*>(this)}));
    fSQLContext->OnSyntaxProviderChangedEvent().AddHandler(
        TNotifyEvent(this, &TqvQueryBuilder::HandleSyntaxProviderChanged));
    fMetadataContainer = std::make_unique<TqvMetadataContainer>(fSQLContext.get());
    fMetadataContainer->SetGetMetadataObjectVisible(
        TqvMetadataObjectVisibleEvent(this, &TqvQueryBuilder::FilterMetadataObject));
    fSQLContext->SetMetadataContainer(fMetadataContainer.get());
    fMetadataFilter = std::make_unique<TqvMetadataFilter>();
    fAddObjectFormOptions = std::make_unique<TqvAddObjectFormOptions>(this);
    fParameters = std::make_unique<TqvParametersList>(static_cast<IqvQueryBuilder*>(this));
    fStatistics = std::make_unique<TqvQueryStatistics>(this, fSQLContext.get());
    resize(300, 280);
    fPopupMenu = new QMenu(this);

    // The model reads the options from its first statement on.
    CreateOptions();
    fQuery.reset(new TqvQuery(this));
    TqvComponentUpdateScope update(this);
    fQuery->LoadFromAST(TSQLSelectStatement::Create(fSQLContext.get()));
    fActiveSubQuery = fQuery.get();
    fQuery->SetActiveUnionSubquery(fQuery->Add());
}

void TqvQueryBuilder::CreateOptions() {
    fStructureTreeOptions = std::make_unique<TqvTreeOptions>(this);
    fMetadataTreeOptions = std::make_unique<TqvMetadataTreeOptions>(this);
    fSelectListOptions = std::make_unique<TqvSelectListOptions>(this);
    fBorderColor = QColor(0, 0, 0x80);
    fSubqueriesTabColor = qvNoColor();
    fBkColor = qvWindowColor();
    fTableColor = qvWindowColor();
    fGridColor = qvWindowColor();
    fGridAlternateRowColor = qvNoColor();
    fFieldsListOptions = std::make_unique<TqvFieldsListOptions>();
    fLinkOptions = std::make_unique<TqvLinkOptions>();
    fOptionsView = std::make_unique<TqvOptionsView>();
    fDesignPaneOptions = std::make_unique<TqvDesignPaneOptions>();
    fDatasourceOptions = std::make_unique<TqvDatasourceOptions>();
    for (TqvUpdatablePersistent* options : WatchedOptions())
        options->OnUpdated().AddHandler(TNotifyEvent(this, &TqvQueryBuilder::HandleOptionsUpdated));
}

std::vector<TqvUpdatablePersistent*> TqvQueryBuilder::WatchedOptions() const {
    return {fStructureTreeOptions.get(), fMetadataTreeOptions.get(), fSelectListOptions.get(),
            fOptionsView.get(), fDatasourceOptions.get()};
}

TqvQueryBuilder::~TqvQueryBuilder() {
    fSQLContext->OnSyntaxProviderChangedEvent().RemoveHandler(
        TNotifyEvent(this, &TqvQueryBuilder::HandleSyntaxProviderChanged));
    for (TqvUpdatablePersistent* options : WatchedOptions())
        options->OnUpdated().RemoveHandler(
            TNotifyEvent(this, &TqvQueryBuilder::HandleOptionsUpdated));
    fDestroying = true;
    fOnDestroyEvent.Fire(this);
    Clear();
    DestroyControls();
    DestroyQueuedControls();
    // The model calls back into the component while it goes, and its trees go before
    // the providers and the schema they are bound to.
    fQuery.reset();
    fResultQueryAST.reset();
    fStatistics.reset();
    fParameters.reset();
    fSQLContext->SetMetadataProvider(nullptr);
    fSQLContext->SetSyntaxProvider(nullptr);
    fSQLContext->SetMetadataContainer(nullptr);
    fMetadataContainer.reset();
}

TqvQuery* TqvQueryBuilder::Query() const {
    return fQuery.get();
}

// ---- providers and settings ----

TqvBaseSyntaxProvider* TqvQueryBuilder::GetSyntaxProvider() const {
    return fSQLContext->SyntaxProvider();
}

void TqvQueryBuilder::SetSyntaxProvider(TqvBaseSyntaxProvider* AValue) {
    fSQLContext->SetSyntaxProvider(AValue);
}

TqvBaseMetadataProvider* TqvQueryBuilder::MetadataProvider() const {
    return fSQLContext->MetadataProvider();
}

void TqvQueryBuilder::SetMetadataProvider(TqvBaseMetadataProvider* AValue) {
    fSQLContext->SetMetadataProvider(AValue);
}

void TqvQueryBuilder::SetMetadataFilter(const TqvMetadataFilter* AValue) {
    fMetadataFilter->Assign(AValue);
}

bool TqvQueryBuilder::GetWorkOffline() const {
    return fMetadataContainer->WorkOffline();
}

void TqvQueryBuilder::SetWorkOffline(bool AValue) {
    fMetadataContainer->SetWorkOffline(AValue);
}

void TqvQueryBuilder::SetCanReorderDatasources(bool AValue) {
    if (fCanReorderDatasources == AValue)
        return;
    fCanReorderDatasources = AValue;
    Clear();
}

// ---- update nesting and its diagnostic log ----

void TqvQueryBuilder::BeginUpdate() {
    ++fUpdating;
    fQuery->BeginUpdate();
}

void TqvQueryBuilder::EndUpdate() {
    --fUpdating;
    // The sleep-text flag must outlive the announcement the root query makes here.
    const auto clearFlag = qScopeGuard([this] {
        if (fUpdating == 0)
            fSleepModeSettingText = false;
    });
    fQuery->EndUpdate();
}

bool TqvQueryBuilder::IsUpdateLogStale() const {
    return fUpdateLog &&
           fUpdateLogCreationTime.msecsTo(QDateTime::currentDateTime()) >= kUpdateLogLifetimeMs;
}

void TqvQueryBuilder::ClearUpdateLog() {
    if (!fUpdateLog)
        return;
    fUpdateLog->clear();
    fUpdateLogCreationTime = QDateTime::currentDateTime();
}

void TqvQueryBuilder::LogBeginUpdate(TqvQueryBuilderControlOwner* AObject, const QString& ATag,
                                     int ALevel) {
    AppendUpdateLogLine(QLatin1Char('+'), AObject, ATag, ALevel);
}

void TqvQueryBuilder::LogEndUpdate(TqvQueryBuilderControlOwner* AObject, const QString& ATag,
                                   int ALevel) {
    AppendUpdateLogLine(QLatin1Char('-'), AObject, ATag, ALevel);
}

// The first line creates the log.
void TqvQueryBuilder::AppendUpdateLogLine(QChar ASign, TqvQueryBuilderControlOwner* AObject,
                                          const QString& ATag, int ALevel) {
    if (!fUpdateLog) {
        fUpdateLog = std::make_unique<QStringList>();
        fUpdateLogCreationTime = QDateTime::currentDateTime();
    }
    fUpdateLog->append(qvFormat(QStringLiteral("%s%s(%d): %s"),
                                {QString(ASign), AObject->ClassName(), ALevel, ATag}));
}

QString TqvQueryBuilder::GetUpdateLogText() const {
    if (!fUpdateLog)
        return QStringLiteral("Turn on IsWriteUpdateLog to get the log");
    return fUpdateLog->join(QLatin1Char('\n'));
}

// ---- sub-queries and activation ----

void TqvQueryBuilder::AddSubQuery(TqvSubQuery* ASubQuery) {
    fSubQueries->Add(ASubQuery);
}

void TqvQueryBuilder::RemoveSubQuery(TqvSubQuery* ASubQuery) {
    fSubQueries->Remove(ASubQuery);
    if (ASubQuery == fActiveSubQuery && ASubQuery != fQuery.get())
        SetActiveSubQuery(fQuery.get());
}

QList<TqvSubQuery*> TqvQueryBuilder::GetSubQueriesList() const {
    return fSubQueries->GetList();
}

QList<TqvUnionSubQuery*> TqvQueryBuilder::GetUnionSubQueriesList() const {
    QList<TqvUnionSubQuery*> result;
    for (TqvSubQuery* subQuery : fSubQueries->GetList())
        subQuery->GatherUnionSubQueries(result);
    return result;
}

void TqvQueryBuilder::SetActiveSubQuery(TqvSubQuery* ASubQuery) {
    bool allow = true;
    if (!fDestroying && OnActiveSubQueryChanging)
        OnActiveSubQueryChanging(this, ASubQuery, allow);
    if (!fDestroying)
        fSubQueryChanging.Fire(this);
    if (!allow && !fQueryLoadingFlag)
        return;
    TqvSubQuery* previous = fActiveSubQuery;
    fActiveSubQuery = ASubQuery;
    if (fDestroying)
        return;
    if (OnActiveSubQueryChanged)
        OnActiveSubQueryChanged(this, previous);
    fSubQueryChanged.Fire(this);
}

bool TqvQueryBuilder::CanChangeActiveUnionSubQuery(TqvUnionSubQuery* ANewUnionSubQuery) {
    if (fDestroying)
        return true;
    bool allow = true;
    if (OnActiveUnionSubQueryChanging)
        OnActiveUnionSubQueryChanging(this, ANewUnionSubQuery, allow);
    if (allow)
        fUnionChanging.Fire(this);
    return allow;
}

void TqvQueryBuilder::NotifyActiveUnionSubQueryChanged(TqvUnionSubQuery* APrevious) {
    if (fDestroying)
        return;
    if (OnActiveUnionSubQueryChanged)
        OnActiveUnionSubQueryChanged(this, APrevious);
    fUnionChanged.Fire(this);
}

// ---- host events the model raises ----

void TqvQueryBuilder::DoGetTabHeaderText(TqvSubQuery* ASubQuery, QString& ACaption) {
    if (OnGetTabHeaderText)
        OnGetTabHeaderText(this, ASubQuery, ACaption);
}

void TqvQueryBuilder::DoCustomizeDatasourceCaption(TqvUnionSubQuery* AUnionSubQuery,
                                                   TqvDatasource* ADatasource, QString& ACaption) {
    if (OnCustomizeDatasourceCaption)
        OnCustomizeDatasourceCaption(this, AUnionSubQuery, ADatasource, ACaption);
}

bool TqvQueryBuilder::DoBeforeDeleteDatasource(TqvUnionSubQuery* AUnionSubQuery,
                                               TqvDatasource* ADatasource) {
    bool allow = true;
    if (OnBeforeDeleteDatasource)
        OnBeforeDeleteDatasource(this, AUnionSubQuery, ADatasource, allow);
    return allow;
}

void TqvQueryBuilder::DoCustomizeDatasourceFieldsList(TqvDatasource* ADatasource,
                                                      TqvMetadataFieldsList* AFields) {
    if (OnCustomizeDatasourceFieldsList)
        OnCustomizeDatasourceFieldsList(this, ADatasource, AFields);
}

void TqvQueryBuilder::DoAfterCreateControl(TqvQueryBuilderControlOwner* AObject,
                                           QObject* AControl) {
    if (OnAfterCreateControl)
        OnAfterCreateControl(this, AObject, AControl);
}

void TqvQueryBuilder::DoBeforeDestroyControl(TqvQueryBuilderControlOwner* AObject,
                                             QObject* AControl) {
    if (OnBeforeDestroyControl)
        OnBeforeDestroyControl(this, AObject, AControl);
}

bool TqvQueryBuilder::DoBeforePropertiesDialog(TqvQueryBuilderControlOwner* AObject) {
    bool allow = true;
    if (OnBeforePropertiesDialog)
        OnBeforePropertiesDialog(this, AObject, allow);
    return allow;
}

void TqvQueryBuilder::DoAfterPropertiesDialog(TqvQueryBuilderControlOwner* AObject) {
    if (OnAfterPropertiesDialog)
        OnAfterPropertiesDialog(this, AObject);
}

// ---- controls ----

void TqvQueryBuilder::SetControlVisible(QObject* AControl, bool AVisible) {
    if (auto* widget = qobject_cast<QWidget*>(AControl))
        widget->setVisible(AVisible);
}

void TqvQueryBuilder::DetachControl(QObject* AControl) {
    if (auto* widget = qobject_cast<QWidget*>(AControl)) {
        widget->hide();
        widget->setParent(this);
    }
}

void TqvQueryBuilder::ScheduleControlDestroy(QObject* AControl) {
    fControlsToDestroy.append(AControl);
    if (fDestroyContainedControlsMsgPosted)
        return;
    fDestroyContainedControlsMsgPosted = true;
    QMetaObject::invokeMethod(
        this, [this] { DestroyQueuedControls(); }, Qt::QueuedConnection);
}

void TqvQueryBuilder::DestroyQueuedControls() {
    fDestroyContainedControlsMsgPosted = false;
    const QList<QPointer<QObject>> controls = std::exchange(fControlsToDestroy, {});
    for (const QPointer<QObject>& control : controls)
        delete control.data();
}

// ---- the popup menu ----

QObject* TqvQueryBuilder::PopupMenu() {
    return fPopupMenu;
}

void TqvQueryBuilder::ClearPopupMenu() {
    fPopupMenu->clear();
}

IqvMenuItem* TqvQueryBuilder::AddPopupMenuItem(IqvMenuItem* AParent, const QString& ACaption,
                                               const TqvMenuClickEvent& AOnClick,
                                               const TqvMenuItemOptions& AOptions,
                                               TqvObject* AData) {
    auto* item = new TqvMenuItem(ACaption, AOnClick, AData, fPopupMenu);
    item->setCheckable(AOptions.Checked);
    item->setChecked(AOptions.Checked);
    item->setEnabled(AOptions.Enabled);
    if (AOptions.Default) {
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
    }
    QMenu* menu = fPopupMenu;
    if (auto* parent = dynamic_cast<TqvMenuItem*>(AParent)) {
        if (!parent->menu()) {
            auto* subMenu = new QMenu(fPopupMenu);
            parent->setMenu(subMenu);
        }
        menu = parent->menu();
    }
    menu->addAction(item);
    return item;
}

IqvMenuItem* TqvQueryBuilder::AddPopupMenuSeparator(IqvMenuItem* AParent,
                                                    const TqvMenuItemOptions& AOptions) {
    return AddPopupMenuItem(AParent, kqvMenuSeparatorCaption, TqvMenuClickEvent(),
                            {.Enabled = AOptions.Enabled}, nullptr);
}

void TqvQueryBuilder::DoValidatePopupMenu(TqvQueryBuilderControlOwner* AObject,
                                          QObject* AForControl) {
    if (OnValidatePopupMenu)
        OnValidatePopupMenu(this, AObject, AForControl, fPopupMenu);
}
