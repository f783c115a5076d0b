// The query-builder component's widget: its making and freeing, and the published
// properties and operations that its private implementation answers.

#include "widgets/query_builder.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_filter.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "model/sub_queries_list.h"
#include "model/sub_query.h"
#include "widgets/builder/builder_controls.h"
#include "widgets/builder/page_control.h"
#include "widgets/dialogs/about_form.h"
#include "widgets/dialogs/metadata_container_editor.h"
#include "widgets/query_builder_core.h"
#include "widgets/trees/metadata_tree.h"
#include "widgets/trees/query_structure_tree.h"

#include <QApplication>
#include <QEvent>

namespace {

// The component's size until its host lays it out.
constexpr int kInitialWidth = 300;
constexpr int kInitialHeight = 280;

} // namespace

// fCore is the last data member declared, so the event members are already constructed when the
// core receives the reference to this component. The core's constructor still runs before this
// body, so the size, focus policy and event filter below are not set yet at that point.
TqvQueryBuilder::TqvQueryBuilder(QWidget* AParent)
    : QWidget(AParent)
    , fCore(std::make_unique<TqvQueryBuilderCore>(*this)) {
    resize(kInitialWidth, kInitialHeight);
    // A mouse click can focus the component itself, while the Tab key passes it by.
    setFocusPolicy(Qt::ClickFocus);
    // The presses on the component's controls, whichever control takes them.
    QApplication::instance()->installEventFilter(this);
}

// The order matters: stop the background load, tell the core that the end has begun, free the
// controls, then free the core. The first three steps all need a living core, so none of them may
// move below the reset.
TqvQueryBuilder::~TqvQueryBuilder() {
    // A load still running reports into the component, which is still whole here.
    CancelAsyncMetadataLoading();
    fCore->BeginDestruction();
    // Freed here and not left to QWidget's destructor, which deletes remaining child widgets only
    // after the core and the event members are gone.
    DestroyControls();
    // An explicit reset lets the core die while the event members and the QWidget part still
    // exist. unique_ptr clears itself before it deletes, so fCore is already null while the core's
    // destructor runs; code reached from there must not use the forwarding methods, and
    // eventFilter tests for this.
    fCore.reset();
}

// The caller gets a borrowed pointer, good only while the component lives. The same object answers
// Site() under its other interface.
IqvQueryBuilder* TqvQueryBuilder::QueryBuilderIntf() {
    return fCore.get();
}

IqvQueryBuilderSite* TqvQueryBuilder::Site() const {
    return fCore.get();
}

// ---- providers and settings ----

TqvBaseSyntaxProvider* TqvQueryBuilder::GetSyntaxProvider() const {
    return SQLContext()->SyntaxProvider();
}

// No copy of the pointer is kept in this class: the getter asks the context each time, so a
// provider set directly on the context shows here too.
void TqvQueryBuilder::SetSyntaxProvider(TqvBaseSyntaxProvider* AValue) {
    SQLContext()->SetSyntaxProvider(AValue);
}

TqvBaseMetadataProvider* TqvQueryBuilder::MetadataProvider() const {
    return SQLContext()->MetadataProvider();
}

void TqvQueryBuilder::SetMetadataProvider(TqvBaseMetadataProvider* AValue) {
    SQLContext()->SetMetadataProvider(AValue);
}

// A const method can hand out a modifiable container because constness stops at the fCore pointer
// and does not reach what it points to. The other const accessors of model objects work the same
// way.
TqvMetadataContainer* TqvQueryBuilder::MetadataContainer() const {
    return fCore->MetadataContainer();
}

TqvMetadataFilter* TqvQueryBuilder::MetadataFilter() const {
    return fCore->MetadataFilter();
}

// The component's own filter object stays in place and takes over the content, so pointers
// obtained earlier from MetadataFilter() remain valid.
void TqvQueryBuilder::SetMetadataFilter(const TqvMetadataFilter* AValue) {
    MetadataFilter()->Assign(AValue);
}

bool TqvQueryBuilder::GetWorkOffline() const {
    return fCore->GetWorkOffline();
}

// Written straight to the container, although the getter asks the core. A reaction to this switch
// therefore cannot be added in a core setter, as it could for the settings below.
void TqvQueryBuilder::SetWorkOffline(bool AValue) {
    MetadataContainer()->SetWorkOffline(AValue);
}

bool TqvQueryBuilder::CanReorderDatasources() const {
    return fCore->CanReorderDatasources();
}

void TqvQueryBuilder::SetCanReorderDatasources(bool AValue) {
    fCore->SetCanReorderDatasources(AValue);
}

bool TqvQueryBuilder::LoadJoinsFromWhereClause() const {
    return fCore->LoadJoinsFromWhereClause();
}

void TqvQueryBuilder::SetLoadJoinsFromWhereClause(bool AValue) {
    fCore->SetLoadJoinsFromWhereClause(AValue);
}

bool TqvQueryBuilder::ParsingErrorOnUnknownObjects() const {
    return fCore->ParsingErrorOnUnknownObjects();
}

void TqvQueryBuilder::SetParsingErrorOnUnknownObjects(bool AValue) {
    fCore->SetParsingErrorOnUnknownObjects(AValue);
}

bool TqvQueryBuilder::TableChecksCountInCaption() const {
    return fCore->TableChecksCountInCaption();
}

void TqvQueryBuilder::SetTableChecksCountInCaption(bool AValue) {
    fCore->SetTableChecksCountInCaption(AValue);
}

bool TqvQueryBuilder::GenerateShortObjectAliases() const {
    return fCore->GenerateShortObjectAliases();
}

void TqvQueryBuilder::SetGenerateShortObjectAliases(bool AValue) {
    fCore->SetGenerateShortObjectAliases(AValue);
}

bool TqvQueryBuilder::SubQueryTabsVisible() const {
    return fCore->SubQueryTabsVisible();
}

void TqvQueryBuilder::SetSubQueryTabsVisible(bool AValue) {
    fCore->SetSubQueryTabsVisible(AValue);
}

void TqvQueryBuilder::SetUnionNavBarVisible(bool AValue) {
    fCore->SetUnionNavBarVisible(AValue);
}

bool TqvQueryBuilder::UnionNavBarVisible() const {
    return fCore->UnionNavBarVisible();
}

// ---- the SQL text road ----

bool TqvQueryBuilder::AllowSleepMode() const {
    return fCore->AllowSleepMode();
}

void TqvQueryBuilder::SetAllowSleepMode(bool AValue) {
    fCore->SetAllowSleepMode(AValue);
}

bool TqvQueryBuilder::SleepMode() const {
    return fCore->SleepMode();
}

QString TqvQueryBuilder::GetSyncSql() {
    return fCore->GetSyncSql();
}

void TqvQueryBuilder::SetSyncSql(const QString& AValue) {
    fCore->SetSyncSql(AValue);
}

bool TqvQueryBuilder::IsSelectStatement(const QString& ASQL) const {
    return fCore->IsSelectStatement(ASQL);
}

// Taken by value and moved on, so the caller's pointer is empty afterwards, whether or not the
// loading succeeds.
void TqvQueryBuilder::SetSqlAst(std::unique_ptr<TSQLSelectStatement> AValue) {
    fCore->SetSqlAst(std::move(AValue));
}

std::unique_ptr<TSQLSelectStatement> TqvQueryBuilder::GetSqlAst(TqvBaseSQLContext* ASqlContext) {
    return fCore->GetSqlAst(ASqlContext);
}

// A borrowed pointer to a cache that the next announced change of the query drops. Use it at once
// and ask again after an edit; GetSqlAst gives a copy that may be kept.
TSQLSelectStatement* TqvQueryBuilder::ResultQueryAST() {
    return fCore->GetResultQueryAST();
}

QString TqvQueryBuilder::GetActivePartSQL(TqvQueryPart ATargetQueryPart) {
    return fCore->GetActivePartSQL(ATargetQueryPart);
}

void TqvQueryBuilder::LoadQueryFromAST(std::unique_ptr<TSQLSelectStatement> AStatement) {
    fCore->LoadQueryFromAST(std::move(AStatement));
}

bool TqvQueryBuilder::IsQueryLoading() const {
    return fCore->IsQueryLoading();
}

void TqvQueryBuilder::Clear() {
    fCore->Clear();
}

// ---- the model ----

TqvBaseSQLContext* TqvQueryBuilder::SQLContext() const {
    return fCore->SQLContext();
}

TqvLogHelper& TqvQueryBuilder::Log() {
    return fCore->Log();
}

TqvQuery* TqvQueryBuilder::Query() const {
    return fCore->Query();
}

TqvParametersList* TqvQueryBuilder::Parameters() const {
    return fCore->Parameters();
}

TqvQueryStatistics* TqvQueryBuilder::QueryStatistics() const {
    return fCore->QueryStatistics();
}

TqvSubQuery* TqvQueryBuilder::ActiveSubQuery() const {
    return fCore->ActiveSubQuery();
}

void TqvQueryBuilder::SetActiveSubQuery(TqvSubQuery* ASubQuery) {
    fCore->SetActiveSubQuery(ASubQuery);
}

// Each call needs its own EndUpdate, also when an exception leaves the code in between, since
// nothing here closes the bracket by itself.
void TqvQueryBuilder::BeginUpdate() {
    fCore->BeginUpdate();
}

void TqvQueryBuilder::EndUpdate() {
    fCore->EndUpdate();
}

bool TqvQueryBuilder::IsUpdating() const {
    return fCore->IsUpdating();
}

bool TqvQueryBuilder::WriteExtendedUpdateLogToException() const {
    return fCore->WriteExtendedUpdateLogToException();
}

void TqvQueryBuilder::SetWriteExtendedUpdateLogToException(bool AValue) {
    fCore->SetWriteExtendedUpdateLogToException(AValue);
}

QString TqvQueryBuilder::GetUpdateLogText() const {
    return fCore->GetUpdateLogText();
}

// ---- the sub-queries ----

const TqvSubQueriesList& TqvQueryBuilder::SubQueries() const {
    return fCore->SubQueries();
}

// The list belongs to the caller, but the sub-queries in it still belong to the model.
QList<TqvSubQuery*> TqvQueryBuilder::GetSubQueriesList() const {
    return SubQueries().GetList();
}

// One list is passed through all sub-queries and each adds its parts to it, so the result follows
// the order of the sub-queries. If the first adds two parts and the second adds one, the list
// holds three, the first sub-query's two in front. Without sub-queries it is empty.
QList<TqvUnionSubQuery*> TqvQueryBuilder::GetUnionSubQueriesList() const {
    QList<TqvUnionSubQuery*> result;
    for (TqvSubQuery* subQuery : SubQueries().GetList())
        subQuery->GatherUnionSubQueries(result);
    return result;
}

// ---- names, messages and controls ----

bool TqvQueryBuilder::IsNameOfTable(const TSQLQualifiedName* AName) {
    return fCore->IsNameOfTable(AName);
}

bool TqvQueryBuilder::IsNameOfView(const TSQLQualifiedName* AName) {
    return fCore->IsNameOfView(AName);
}

bool TqvQueryBuilder::IsNameOfProcedure(const TSQLQualifiedName* AName) {
    return fCore->IsNameOfProcedure(AName);
}

void TqvQueryBuilder::DoUserMessage(TqvUserMessageId AMessageId) {
    fCore->DoUserMessage(AMessageId);
}

// ---- controls ----

bool TqvQueryBuilder::ControlsCreated() const {
    return fCore->ControlsCreated();
}

void TqvQueryBuilder::CreateControls() {
    fCore->CreateControls();
}

// Also part of the destructor, so it must work when no controls were ever made. After a call on a
// living component, the next show event or an explicit CreateControls makes them again.
void TqvQueryBuilder::DestroyControls() {
    fCore->DestroyControls();
}

// Asked of the core at each call and not stored, so the answer follows the controls as they are
// made and freed. Callers must expect null before the first showing.
TqvTreeViewQueryStructure* TqvQueryBuilder::StructureTree() const {
    return fCore->Controls() ? fCore->Controls()->StructureTree() : nullptr;
}

TqvTreeViewMetadata* TqvQueryBuilder::MetadataTree() const {
    return fCore->Controls() ? fCore->Controls()->MetadataTree() : nullptr;
}

TqvQueryBuilderPageControl* TqvQueryBuilder::Pages() const {
    return fCore->Controls() ? fCore->Controls()->Pages() : nullptr;
}

void TqvQueryBuilder::UpdateSidePanels() {
    fCore->UpdateSidePanels();
}

void TqvQueryBuilder::UpdateSubQueryTabs() {
    fCore->UpdateSubQueryTabs();
}

void TqvQueryBuilder::PopupMenuAt(const QPoint& AScreenPoint) {
    fCore->PopupMenuAt(AScreenPoint);
}

// Runs at every showing, also when a minimised window is restored, and relies on CreateControls
// doing nothing when the controls exist.
void TqvQueryBuilder::showEvent(QShowEvent* AEvent) {
    QWidget::showEvent(AEvent);
    // Before the controls are made, so that they are built from sizes already scaled for this
    // screen.
    fCore->FollowScreenDpi();
    CreateControls();
}

// Installed on the application, so it receives the events of every object in the GUI thread, not
// only those of this component. It must stay cheap and let foreign events through.
bool TqvQueryBuilder::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // The event type is compared first because it rules out nearly all calls. The fCore test
    // covers events that arrive while the component is being destroyed.
    if (AEvent->type() == QEvent::MouseButtonPress && fCore && fCore->ControlsCreated()) {
        // Null for watched objects that are no widgets, such as the native window object, which
        // sees the press as well.
        auto* widget = qobject_cast<QWidget*>(AWatched);
        // isAncestorOf is false for the component itself, whose own presses the click focus policy
        // handles, and for widgets in another window, such as a dialog opened from here. The last
        // test keeps the focus in an inner editor that already has it.
        if (widget && isAncestorOf(widget) && isEnabled() && isVisible() &&
            !fCore->IsActiveControlInside())
            setFocus(Qt::MouseFocusReason);
    }
    // The base gives false, so the press is not swallowed and still reaches the control that was
    // hit.
    return QWidget::eventFilter(AWatched, AEvent);
}

// ---- multicast events ----

TqvNotificationEvent& TqvQueryBuilder::OnDestroyEvent() {
    return fCore->OnDestroyEvent();
}

TqvNotificationEvent& TqvQueryBuilder::OnSqlUpdatedEvent() {
    return fCore->OnSqlUpdatedEvent();
}

// A second name for the event of OnSqlUpdatedEvent(): a handler added through one is seen through
// the other. The single handler OnSQLUpdated is a separate member.
TqvNotificationEvent& TqvQueryBuilder::GetOnSQLUpdatedEvent() {
    return fCore->OnSqlUpdatedEvent();
}

TqvNotificationEvent& TqvQueryBuilder::OnActiveSubQueryChangingEvent() {
    return fCore->OnActiveSubQueryChangingEvent();
}

TqvNotificationEvent& TqvQueryBuilder::OnActiveSubQueryChangedEvent() {
    return fCore->OnActiveSubQueryChangedEvent();
}

TqvNotificationEvent& TqvQueryBuilder::OnActiveUnionSubQueryChangingEvent() {
    return fCore->OnActiveUnionSubQueryChangingEvent();
}

TqvNotificationEvent& TqvQueryBuilder::OnActiveUnionSubQueryChangedEvent() {
    return fCore->OnActiveUnionSubQueryChangedEvent();
}

// Static and without use of the core, so it can be called when no component exists.
void TqvQueryBuilder::About() {
    ShowAboutForm();
}

// The dialog gets the component's own container and filter, not copies made here.
bool TqvQueryBuilder::EditMetadataContainer() {
    return qvShowMetadataContainerEditor(this, MetadataContainer(), MetadataFilter());
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_query_builder.cpp"
