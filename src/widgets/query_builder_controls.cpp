// The component's controls: making and freeing them with the widget's window, the
// settings pass, the sub-query tabs, the model's controls and their deferred
// destruction, the popup menu's showing and the focus.

#include "widgets/query_builder_core.h"

#include "model/datasource_object.h"
#include "model/query.h"
#include "model/sub_queries_list.h"
#include "model/union_sub_query.h"
#include "widgets/base/align_layout.h"
#include "widgets/builder/builder_controls.h"
#include "widgets/builder/control_factory.h"
#include "widgets/builder/control_state.h"
#include "widgets/builder/page_control.h"
#include "widgets/builder/query_tab_sheet.h"
#include "widgets/builder/union_sub_query_tab_sheet.h"
#include "widgets/design/builder_focus.h"
#include "widgets/query_builder.h"
#include "widgets/trees/query_structure_tree.h"
#include "widgets/unions/union_nav_bar.h"

#include <QMenu>
#include <QMetaObject>

namespace {

// Appends, in child order, every sub-query below AObject, each once, and after the
// children of a CTE reference the CTE's sub-query.
void CollectInnerSubQueries(const TqvQueryBuilderControlOwner* AObject,
                            QList<TqvSubQuery*>& AList) {
    // Null is let through to here on purpose: the cast of a child that is no sub-query and an
    // object without a CTE both end in this test. Two references to the same CTE give one entry.
    auto add = [&AList](TqvSubQuery* ASubQuery) {
        if (ASubQuery && !AList.contains(ASubQuery))
            AList.append(ASubQuery);
    };
    for (int i = 0; i < AObject->ChildCount(); ++i) {
        TqvQueryBuilderControlOwner* child = AObject->GetChild(i);
        add(dynamic_cast<TqvSubQuery*>(child));
        // Children that are no sub-queries are walked too, since a sub-query may lie several
        // owners deep. A sub-query is listed before the ones nested in it.
        CollectInnerSubQueries(child, AList);
        if (auto* object = dynamic_cast<TqvDataSourceObject*>(child))
            add(object->SubQueryCTE());
    }
}

// The sub-query and the sub-queries it lies in, the outermost first.
QList<TqvSubQuery*> ChainOf(TqvSubQuery* ASubQuery) {
    // For C inside B inside the root this gives root, B, C. UpdateSubQueryTabs() uses the position
    // in the list as the tab index, so the order matters. Null gives an empty list.
    QList<TqvSubQuery*> chain;
    for (TqvSubQuery* subQuery = ASubQuery; subQuery; subQuery = subQuery->OwnerSubQuery())
        chain.prepend(subQuery);
    return chain;
}

// Gives null when the sub-query has no page or a page of another class, so callers test the
// result. ASubQuery itself must not be null.
TqvQueryTabSheet* SheetOf(const TqvSubQuery* ASubQuery) {
    return qobject_cast<TqvQueryTabSheet*>(ASubQuery->QueryPage());
}

} // namespace

// ---- making and freeing ----

bool TqvQueryBuilderCore::HasWindow() const {
    // Qt sets this attribute once the widget has its window. Testing it does not create the
    // window, as asking for winId() would.
    return fComponent.testAttribute(Qt::WA_WState_Created);
}

void TqvQueryBuilderCore::CreateControls() {
    // A second call, or one before the window exists, does nothing and raises no events.
    if (fControls || !HasWindow())
        return;
    if (fComponent.OnBeforeCreateControls)
        fComponent.OnBeforeCreateControls(&fComponent);
    fIsControlsCreated = true;
    try {
        // fControls stays null until the constructor has returned, so methods here that test it do
        // nothing when called from inside that constructor.
        fControls = std::make_unique<TqvBuilderControls>(*this);
        // The pages get their sizes before the model's controls: a datasource box takes
        // its height from the design pane it is made on.
        fComponent.layout()->activate();
        fQuery->CreateControl();
        if (IqvSubQueryControl* page = fActiveSubQuery->IQueryPage())
            page->ActivatePage();
        // Lays out again what the model's controls and the activated page have changed, before the
        // side panels are brought up to date.
        fComponent.layout()->activate();
        UpdateSidePanels();
    } catch (...) {
        // No half set of controls stays behind.
        DestroyControls();
        throw;
    }
    if (fComponent.OnAfterCreateControls)
        fComponent.OnAfterCreateControls(&fComponent);
}

// Frees in a fixed order: the model gives up its controls, the queue is emptied at once, then the
// component's own controls go. The two host events enclose all of it; the second is not raised
// when the model throws.
void TqvQueryBuilderCore::DestroyControls() {
    if (!fControls)
        return;
    fIsControlsCreated = false;
    if (fComponent.OnBeforeDestroyControls)
        fComponent.OnBeforeDestroyControls(&fComponent);
    // The model's controls go to the queue, which is emptied before the component's own.
    auto freeControls = [this] {
        // A control still on the keep list would be put back in the queue by
        // DestroyQueuedControls() instead of being deleted, so the list is emptied first.
        fControlsToKeep.clear();
        DestroyQueuedControls();
        fControls.reset();
    };
    // An exception from the model must not leave the component's own controls behind: they are
    // freed on both paths before the error goes on.
    try {
        fQuery->DestroyControl();
    } catch (...) {
        freeControls();
        throw;
    }
    freeControls();
    if (fComponent.OnAfterDestroyControls)
        fComponent.OnAfterDestroyControls(&fComponent);
}

// ---- the settings pass ----

void TqvQueryBuilderCore::UpdateSidePanels() {
    // Options may change before there are controls. Nothing is lost then, because CreateControls()
    // ends with this same pass.
    if (!fControls)
        return;
    fControls->Update();
    fQuery->UpdateControlsRecursive();
}

void TqvQueryBuilderCore::UpdateStructureSide() {
    if (fControls)
        fControls->UpdateStructureSide();
}

void TqvQueryBuilderCore::UpdateQueryStructure() {
    if (fControls)
        fControls->StructureTree()->UpdateQueryStructure();
}

void TqvQueryBuilderCore::UpdateStructureTreePosition(TqvQueryBuilderControlOwner* AObject) {
    if (fControls && fStructureTreeOptions->TreeVisible())
        fControls->StructureTree()->UpdateTreePosition(AObject);
}

void TqvQueryBuilderCore::UpdateMetadataSide() {
    if (fControls)
        fControls->UpdateMetadataSide();
}

void TqvQueryBuilderCore::HandleOptionsUpdated(TqvObject*) {
    UpdateSidePanels();
}

// The value is stored even without controls, so it is there to be read when they are made.
void TqvQueryBuilderCore::SetSubQueryTabsVisible(bool AValue) {
    fSubQueryTabsVisible = AValue;
    if (fControls)
        fControls->Pages()->SetTabsVisible(AValue);
}

void TqvQueryBuilderCore::SetUnionNavBarVisible(bool AValue) {
    fUnionNavBarVisible = AValue;
    if (!fControls)
        return;
    // Sheets without a bar are passed over; the others place their bar again once its visibility
    // has changed.
    for (TqvQueryTabSheet* sheet : fControls->Pages()->Sheets())
        if (QWidget* bar = sheet->UnionNavBar()) {
            bar->setVisible(AValue);
            sheet->PlaceUnionNavBar();
        }
}

void TqvQueryBuilderCore::UpdateUnionAddButtons(TqvObject*) {
    // Attached to the context's syntax provider event in the constructor, so each bar decides
    // again about its add button when the provider changes.
    if (!fControls || fDestroying)
        return;
    for (TqvQueryTabSheet* sheet : fControls->Pages()->Sheets())
        if (auto* bar = qobject_cast<TqvUnionNavBar*>(sheet->UnionNavBar()))
            bar->DecideAddButton();
}

// Null when there is no active sub-query, no active union part in it, or no page of this class for
// the part. Callers must expect it.
TqvUnionSubQueryTabSheet* TqvQueryBuilderCore::ActiveUnionPage() const {
    TqvUnionSubQuery* part = fActiveSubQuery ? fActiveSubQuery->ActiveUnionSubquery() : nullptr;
    return part ? qobject_cast<TqvUnionSubQueryTabSheet*>(part->UnionPage()) : nullptr;
}

// ---- the sub-query tabs ----

void TqvQueryBuilderCore::UpdateSubQueryTabs() {
    if (!fControls)
        return;
    TqvQueryBuilderPageControl* pages = fControls->Pages();
    // Makes a missing control only if the owner has its controls already. A sheet made here is
    // always moved, whatever AMove says, since its place was not yet chosen. Returns null when
    // there is no sheet.
    auto showTab = [pages](TqvSubQuery* ASubQuery, int AIndex, bool AMove) {
        if (!ASubQuery->ControlsCreated() && ASubQuery->IsOwnerControlsCreated()) {
            ASubQuery->CreateControl();
            AMove = true;
        }
        TqvQueryTabSheet* sheet = SheetOf(ASubQuery);
        if (sheet && AMove)
            pages->SetPageIndex(sheet, AIndex);
        return sheet;
    };
    // Held as a separate list, so that making and destroying controls below cannot disturb the
    // loops over it.
    const QList<TqvSubQuery*> all = fSubQueries->GetList();
    // A sub-query learns its role (and so its caption) only after its tab was made.
    for (TqvSubQuery* subQuery : all)
        subQuery->UpdatePageCaption();
    // Without a filter each sub-query keeps a tab in list order. Sheets that already exist are not
    // moved, and nothing is destroyed.
    if (Look().Tabs.FilterTabsByActiveQueryPart == qvqpQuery) {
        for (int i = 0; i < all.size(); ++i)
            showTab(all[i], i, false);
        return;
    }
    // With an active union part the chain ends at the part's root query, otherwise at the active
    // sub-query.
    TqvUnionSubQuery* part = fActiveSubQuery->ActiveUnionSubquery();
    const QList<TqvSubQuery*> chain = ChainOf(part ? part->RootQuery() : fActiveSubQuery);
    QList<TqvSubQuery*> inner;
    const bool belowPart = Look().Tabs.FilterTabsByActiveQueryPart == qvqpUnionSubQuery && part;
    // The cast gives both branches of the conditional a common pointer type. The walk starts at
    // the part when the filter is by union part, else at the whole active sub-query.
    CollectInnerSubQueries(
        belowPart ? static_cast<TqvQueryBuilderControlOwner*>(part) : fActiveSubQuery, inner);
    // The chain takes the first tabs and its last sheet is activated. That sheet belongs to the
    // chain, so the destroying loop below cannot take it away.
    for (int k = 0; k < chain.size(); ++k)
        if (TqvQueryTabSheet* sheet = showTab(chain[k], k, true); sheet && k == chain.size() - 1)
            pages->ActivateSheet(sheet);
    // Inner sub-queries follow the chain: with a chain of two, the first two inner ones get
    // indexes 2 and 3.
    for (int k = 0; k < inner.size(); ++k)
        showTab(inner[k], int(chain.size()) + k, true);
    // The active sub-query is tested apart from the chain, because the chain may have been built
    // from the part's root query.
    for (TqvSubQuery* subQuery : all)
        if (subQuery->ControlsCreated() && subQuery != fActiveSubQuery &&
            !chain.contains(subQuery) && !inner.contains(subQuery))
            subQuery->DestroyControl();
}

// ---- the model's controls ----

QObject* TqvQueryBuilderCore::CreateModelControl(TqvControlKind AKind,
                                                 TqvQueryBuilderControlOwner* AOwner) {
    // Without controls there is no page control to build on; the model gets null and must accept
    // it.
    if (!fControls)
        return nullptr;
    return qvCreateModelControl(*this, fControls->Pages(), AKind, AOwner);
}

void TqvQueryBuilderCore::SetControlVisible(QObject* AControl, bool AVisible) {
    auto* widget = qobject_cast<QWidget*>(AControl);
    // Null is accepted, so SetActiveSubQuery() can pass a union page without testing it.
    if (!widget)
        return;
    widget->setVisible(AVisible);
    // A shown child takes its place at once, not on the next layout request.
    if (TqvAlignLayout* layout = TqvAlignLayout::OfParent(widget))
        layout->Realign();
}

void TqvQueryBuilderCore::SetControlDestroying(QObject* AControl) {
    qvSetControlDestroying(AControl);
}

void TqvQueryBuilderCore::DetachControl(QObject* AControl) {
    auto* widget = qobject_cast<QWidget*>(AControl);
    if (!widget)
        return;
    // Taking a sheet out of the page control switches tabs; that is no user's choice.
    TqvQueryBuilderPageControl::TSilentScope silent(fControls ? fControls->Pages() : nullptr);
    // Must come before hide(): Qt moves the focus on by itself when the focused widget is hidden,
    // and it could leave the component.
    qvKeepFocusInside(widget, &fComponent);
    widget->hide();
    // The widget is not deleted here. As a child of the component it lives until it is freed
    // elsewhere or the component goes.
    widget->setParent(&fComponent);
}

// Deletion waits for the event loop, so a control can be scheduled while its own code is still
// running.
void TqvQueryBuilderCore::ScheduleControlDestroy(QObject* AControl) {
    qvSetControlDestroying(AControl);
    fControlsToDestroy.append(AControl);
    PostDestroyQueuedControls();
}

void TqvQueryBuilderCore::PostDestroyQueuedControls() {
    // One posted message serves the whole queue. Without a window none is posted, and the controls
    // wait for a direct call such as the one in the destructor.
    if (fDestroyContainedControlsMsgPosted || !HasWindow())
        return;
    fDestroyContainedControlsMsgPosted = true;
    // With the component as context object, Qt drops the call if the component is destroyed first.
    QMetaObject::invokeMethod(
        &fComponent, [this] { DestroyQueuedControls(); }, Qt::QueuedConnection);
}

void TqvQueryBuilderCore::DestroyQueuedControls() {
    // Lowered before the deletes, so that a control scheduled by one of them can post a new
    // message.
    fDestroyContainedControlsMsgPosted = false;
    // The member is emptied first: whatever a delete schedules goes to a fresh list, not to the
    // one being walked.
    const QList<QPointer<QObject>> controls = std::exchange(fControlsToDestroy, {});
    for (const QPointer<QObject>& control : controls) {
        // The pointer is null if the control has died meanwhile, for example with its parent, and
        // deleting null does nothing. A kept control returns to the queue for a later pass.
        if (control && fControlsToKeep.contains(control.data()))
            fControlsToDestroy.append(control);
        else
            delete control.data();
    }
}

// The list may hold a control twice; each RemoveControlToKeep() takes out one entry, so calls have
// to be paired.
void TqvQueryBuilderCore::AddControlToKeep(QObject* AControl) {
    fControlsToKeep.append(AControl);
}

void TqvQueryBuilderCore::RemoveControlToKeep(QObject* AControl) {
    fControlsToKeep.removeOne(AControl);
}

// ---- the popup menu ----

void TqvQueryBuilderCore::PopupMenuAt(const QPoint& AScreenPoint) {
    // Unlike exec(), popup() returns at once, so the menu must stay filled after this call.
    fPopupMenu->popup(AScreenPoint);
}

// ---- drops the design panes leave to the host ----

bool TqvQueryBuilderCore::DoWorkAreaDragOver(const QMimeData* ASource, const QPoint& APoint) {
    if (!fComponent.OnDragOver || !fActiveSubQuery)
        return false;
    // With a handler the drag is accepted unless the handler refuses it; without one it is refused
    // above.
    bool accept = true;
    fComponent.OnDragOver(fActiveSubQuery->ActiveUnionSubquery(), ASource, APoint, accept);
    return accept;
}

void TqvQueryBuilderCore::DoWorkAreaDragDrop(const QMimeData* ASource, const QPoint& APoint) {
    if (fComponent.OnDragDrop && fActiveSubQuery)
        fComponent.OnDragDrop(fActiveSubQuery->ActiveUnionSubquery(), ASource, APoint);
}

// ---- sizes and focus the editing commands read ----

int TqvQueryBuilderCore::DesignPaneWidth(TqvUnionSubQuery* AUnionSubQuery) const {
    auto* page = AUnionSubQuery
                     ? qobject_cast<TqvUnionSubQueryTabSheet*>(AUnionSubQuery->UnionPage())
                     : nullptr;
    // Zero stands for a part without a page, as before the controls are made.
    return page ? page->WorkArea()->width() : 0;
}

int TqvQueryBuilderCore::UnionPageWidth(TqvUnionSubQuery* AUnionSubQuery) const {
    auto* page = AUnionSubQuery ? qobject_cast<QWidget*>(AUnionSubQuery->UnionPage()) : nullptr;
    return page ? page->width() : 0;
}

int TqvQueryBuilderCore::ComponentWidth() const {
    return fComponent.width();
}

bool TqvQueryBuilderCore::IsActiveControlInside() const {
    // The window remembers its focus widget while it is inactive, so the answer holds even when
    // another window has the keyboard. The component is compared separately, as a widget is not
    // its own ancestor.
    const QWidget* active = fComponent.window()->focusWidget();
    return active && (active == &fComponent || fComponent.isAncestorOf(active));
}

void TqvQueryBuilderCore::FocusComponent() {
    fComponent.setFocus(Qt::MouseFocusReason);
}
