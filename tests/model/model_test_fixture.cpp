/*
 * Implements the component that the model tests run against: it owns a SQL context and a root
 * query, answers the model's questions from public fields and records its calls in lists and
 * counters. Loading parses a text, empties the root and refills it inside one update bracket. When
 * the model reports a change, the cached result statement is dropped, and the next request builds
 * it again from the root. Controls are created by kind, kept here and handed to the model as plain
 * objects.
 */
#include "model_test_fixture.h"

#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/fast_builder.h"
#include "model/select_list.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"

FakeQueryBuilder::FakeQueryBuilder()
    : fProvider(std::make_unique<TestModelProvider>())
    , fContext(std::make_unique<TqvBaseSQLContext>()) {
    fContext->SetSyntaxProvider(fProvider.get());
    fQuery.reset(new TqvQuery(this));
    // Forwards to the root query, so it can run only once fQuery is set.
    BeginUpdate();
    fQuery->LoadFromAST(TSQLSelectStatement::Create(fContext.get()));
    fActiveSubQuery = fQuery.get();
    fQuery->SetActiveUnionSubquery(fQuery->Add());
    EndUpdate();
}

FakeQueryBuilder::~FakeQueryBuilder() {
    // Raised before anything is freed: the union callbacks then return early, so a dying model
    // neither fires events nor adds to the records.
    fDestroying = true;
    fOnDestroyEvent.Fire(nullptr);
    fResultQuery.reset();
    fQuery.reset();
}

void FakeQueryBuilder::LogBeginUpdate(TqvQueryBuilderControlOwner* AObject, const QString& ATag,
                                      int ALevel) {
    UpdateLog.append(QStringLiteral("+%1(%2): %3").arg(AObject->ClassName()).arg(ALevel).arg(ATag));
}

void FakeQueryBuilder::LogEndUpdate(TqvQueryBuilderControlOwner* AObject, const QString& ATag,
                                    int ALevel) {
    UpdateLog.append(QStringLiteral("-%1(%2): %3").arg(AObject->ClassName()).arg(ALevel).arg(ATag));
}

void FakeQueryBuilder::HandleQueryChanged() {
    ++QueryChanged;
    // Dropped before the event fires, so a listener that asks for the SQL gets a statement built
    // from the changed query.
    fResultQuery.reset();
    fOnSqlUpdatedEvent.Fire(nullptr);
}

// Listeners of the first event still see the old sub-query. There is no test for an equal value,
// so setting the same one fires both events too.
void FakeQueryBuilder::SetActiveSubQuery(TqvSubQuery* ASubQuery) {
    fSubQueryChanging.Fire(nullptr);
    fActiveSubQuery = ASubQuery;
    fSubQueryChanged.Fire(nullptr);
}

QString FakeQueryBuilder::GetSyncSql() {
    return Sleeping ? SleepText : TextOf(GetResultQueryAST());
}

bool FakeQueryBuilder::CanChangeActiveUnionSubQuery(TqvUnionSubQuery*) {
    if (fDestroying)
        return true;
    // Counted before the answer is chosen, so refused requests show up as well; a refusal fires no
    // changing event.
    ++UnionChangeAsked;
    if (AllowUnionChange)
        fUnionChanging.Fire(nullptr);
    return AllowUnionChange;
}

void FakeQueryBuilder::NotifyActiveUnionSubQueryChanged(TqvUnionSubQuery* APrevious) {
    if (fDestroying)
        return;
    UnionChangedFrom.append(APrevious);
    fUnionChanged.Fire(nullptr);
}

// The statement stays owned here, and the returned pointer holds only until the next
// HandleQueryChanged.
TSQLSelectStatement* FakeQueryBuilder::GetResultQueryAST() {
    if (!fResultQuery)
        fResultQuery = qvAstDowncast<TSQLSelectStatement>(fQuery->ResultAST());
    return fResultQuery.get();
}

void FakeSelectGrid::RebuildColumns() {
    ++Rebuilds;
    // The cast is unchecked and relies on a grid being created with a select list as its owner. A
    // later rebuild overwrites the value.
    LoadingSeen = static_cast<TqvSelectList*>(Owner)->IsListLoading();
}

QObject* FakeQueryBuilder::CreateModelControl(TqvControlKind AKind,
                                              TqvQueryBuilderControlOwner* AObject) {
    std::unique_ptr<FakeControl> control;
    switch (AKind) {
    case ckQueryTabSheet:
        control = std::make_unique<FakeQueryPage>(AKind, AObject);
        break;
    case ckUnionOperator:
        control = std::make_unique<FakeOperator>(AKind, AObject);
        break;
    case ckUnionSubQueryTabSheet:
        control = std::make_unique<FakeUnionPage>(AKind, AObject);
        break;
    case ckUnionButton:
        control = std::make_unique<FakeUnionButton>(AKind, AObject);
        break;
    case ckDatasourceBox:
        control = std::make_unique<FakeDatasourceBox>(AKind, AObject);
        break;
    case ckLinkLine:
        control = std::make_unique<FakeLinkLine>(AKind, AObject);
        break;
    case ckSelectListGrid:
        control = std::make_unique<FakeSelectGrid>(AKind, AObject);
        break;
    default:
        // Kinds without a case of their own get the plain control.
        control = std::make_unique<FakeBracket>(AKind, AObject);
        break;
    }
    // Recorded before the move, which leaves the local pointer null.
    Created.append(control.get());
    fControls.push_back(std::move(control));
    return fControls.back().get();
}

void FakeQueryBuilder::SetControlVisible(QObject* AControl, bool AVisible) {
    static_cast<FakeControl*>(AControl)->Visible = AVisible;
}

void FakeQueryBuilder::SetControlDestroying(QObject* AControl) {
    static_cast<FakeControl*>(AControl)->Destroying = true;
}

void FakeQueryBuilder::DetachControl(QObject* AControl) {
    auto* control = static_cast<FakeControl*>(AControl);
    control->Visible = false;
    control->Detached = true;
}

void FakeQueryBuilder::ScheduleControlDestroy(QObject* AControl) {
    // Nothing is deleted: the control lives on in fControls, so a test can still inspect it
    // afterwards.
    Scheduled.append(AControl);
}

namespace {

bool IsNameIn(const QStringList& ANames, const QStringList& AFailing,
              const TSQLQualifiedName* AName) {
    const QString name = AName ? AName->QualifiedNameWithoutQuotes() : QString();
    // The failing list is looked at first, so a name in both lists throws. A null name is checked
    // as an empty string, and letter case is ignored.
    if (AFailing.contains(name, Qt::CaseInsensitive))
        throw EqvException(QStringLiteral("The metadata cannot tell: ") + name);
    return ANames.contains(name, Qt::CaseInsensitive);
}

} // namespace

bool FakeQueryBuilder::IsNameOfTable(const TSQLQualifiedName* AName) {
    return IsNameIn(TableNames, NameCheckFails, AName);
}

bool FakeQueryBuilder::IsNameOfView(const TSQLQualifiedName* AName) {
    return IsNameIn(ViewNames, NameCheckFails, AName);
}

bool FakeQueryBuilder::IsNameOfProcedure(const TSQLQualifiedName* AName) {
    return IsNameIn(ProcedureNames, NameCheckFails, AName);
}

std::unique_ptr<IqvPropertiesDialog>
FakeQueryBuilder::CreatePropertiesDialog(TqvQueryBuilderControlOwner*) {
    if (!DialogResult)
        return nullptr;
    return std::make_unique<FakePropertiesDialog>(*DialogResult, &DialogsFreed);
}

// The parent is ignored, so submenu items land in the same flat list. The returned item belongs to
// MenuItems and dies with ClearPopupMenu.
IqvMenuItem* FakeQueryBuilder::AddPopupMenuItem(IqvMenuItem*, const QString& ACaption,
                                                const TqvMenuClickEvent& AOnClick,
                                                const TqvMenuItemOptions& AOptions,
                                                TqvObject* AData) {
    auto item = std::make_unique<FakeMenuItem>();
    item->Text = ACaption;
    item->OnClick = AOnClick;
    item->Enabled = AOptions.Enabled;
    item->Object = AData;
    MenuItems.push_back(std::move(item));
    return MenuItems.back().get();
}

IqvMenuItem* FakeQueryBuilder::AddPopupMenuSeparator(IqvMenuItem* AParent,
                                                     const TqvMenuItemOptions& AOptions) {
    return AddPopupMenuItem(AParent, QStringLiteral("-"), TqvMenuClickEvent(), AOptions, nullptr);
}

FakeMenuItem* FakeQueryBuilder::MenuItem(const QString& ACaption) {
    for (const std::unique_ptr<FakeMenuItem>& item : MenuItems)
        if (item->Text == ACaption)
            return item.get();
    return nullptr;
}

void FakeQueryBuilder::LoadQueryFromAST(std::unique_ptr<TSQLSelectStatement> AStatement) {
    BeginUpdate();
    fQueryLoading = true;
    try {
        fQuery->SetActiveUnionSubquery(nullptr);
        // Assigned directly rather than through SetActiveSubQuery, so loading itself fires no
        // sub-query events here.
        fActiveSubQuery = fQuery.get();
        fQuery->Clear();
        fQuery->LoadFromAST(std::move(AStatement));
    } catch (...) {
        // Without this a throwing load would leave the component reporting that it is loading,
        // with its bracket still open.
        fQueryLoading = false;
        EndUpdate();
        throw;
    }
    // Lowered before the bracket closes, so whatever the model does at that point no longer sees a
    // load in progress.
    fQueryLoading = false;
    EndUpdate();
}

void FakeQueryBuilder::LoadQuery(const QString& ASQL) {
    // Parsing comes before the loader opens its bracket, so a throw from the parser leaves the
    // current query untouched.
    LoadQueryFromAST(fContext->ParseSelect(ASQL));
}

void FakeQueryBuilder::CreateControls() {
    // Set first, so the model already reads true from ControlsCreated while it builds its
    // controls.
    fControlsCreated = true;
    fQuery->CreateControl();
}

std::unique_ptr<TSQLSubQuerySelectExpression> FakeQueryBuilder::Block(const QString& ASQL) {
    std::unique_ptr<TSQLSubSelectStatement> statement = fContext->ParseSubQuery(ASQL);
    // Takes the first item out of the parsed statement, which is freed on return; the caller owns
    // the block.
    return qvAstDowncast<TSQLSubQuerySelectExpression>(statement->Extract(0));
}

QString FakeQueryBuilder::TextOf(TastNode* ANode) {
    return ANode->SimpleSQL(fContext->SQLBuilderExpression());
}

QString ModelTest::Normalized(const QString& ASQL) {
    std::unique_ptr<TSQLSelectStatement> statement = Context()->ParseSelect(ASQL);
    return Component().TextOf(statement.get());
}
