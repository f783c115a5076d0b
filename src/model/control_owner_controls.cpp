// Controls, the properties dialog and popup menus of model objects. The controls
// belong to the component: the model creates them through it, and hands them back to
// its deferred destruction instead of freeing them.

#include "model/control_interface_cast.h"
#include "model/control_owner.h"

#include "core/foundation/log_helper.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "model/first_error.h"
#include "model/model_helpers.h"
#include "model/sub_query.h"
#include "model/sub_query_proxy.h"
#include "platform/runtime/exceptions.h"

// ---- controls ----

QObject* TqvQueryBuilderControlOwner::CreateControlAt(int) {
    return nullptr;
}

QObject*
TqvQueryBuilderControlOwner::CreateControlOfKind(int i,
                                                 std::initializer_list<TqvControlKind> AKinds) {
    // With two kinds listed, i = 1 makes the second kind and i = 2 gives null, which CreateControl
    // takes as an empty slot.
    if (i < 0 || i >= int(AKinds.size()))
        return nullptr;
    return fQueryBuilder->CreateModelControl(AKinds.begin()[i], this);
}

bool TqvQueryBuilderControlOwner::IsControlInitiallyVisible(int) const {
    return true;
}

// With a count of zero CreateControl still marks the controls as created and goes on to the
// children, so an object without visuals does not cut off those below it.
int TqvQueryBuilderControlOwner::GetControlsCount() const {
    return 0;
}

// An object without an owner, such as the root query, answers false here.
bool TqvQueryBuilderControlOwner::IsOwnerControlsCreated() const {
    return fQvOwner && fQvOwner->ControlsCreated();
}

QObject* TqvQueryBuilderControlOwner::GetControls(int i) const {
    if (i < 0 || i >= int(fControls.size()))
        return nullptr;
    return fControls[std::size_t(i)];
}

void TqvQueryBuilderControlOwner::CreateControl() {
    CheckIsAlive();
    if (fControlsCreated)
        return;
    // A negative count is treated as zero. The slots start as null so that the error path can tell
    // the controls already made from those not reached.
    fControls.assign(std::size_t(std::max(GetControlsCount(), 0)), nullptr);
    try {
        for (int i = 0; i < int(fControls.size()); ++i) {
            // The control goes into its slot before anything else is done with it; if a later step
            // throws, the cleanup below finds it there.
            QObject* control = CreateControlAt(i);
            fControls[std::size_t(i)] = control;
            if (!control)
                continue;
            // Saved state comes first, then the object's current settings, then the component's
            // handler; the control is shown last, once it is set up.
            if (auto* saver = qvControlInterface<IqvStateSaver>(control))
                saver->RestoreState(this);
            if (auto* updatable = qvControlInterface<IqvControl>(control))
                updatable->UpdateFromOwner(this);
            fQueryBuilder->DoAfterCreateControl(this, control);
            if (IsControlInitiallyVisible(i))
                fQueryBuilder->SetControlVisible(control, true);
        }
    } catch (...) {
        // No half set of controls stays behind: what was made goes to the component's
        // deferred destruction.
        for (int i = 0; i < int(fControls.size()); ++i)
            if (QObject* control = fControls[std::size_t(i)]) {
                try {
                    fQueryBuilder->DetachControl(control);
                    fQueryBuilder->ScheduleControlDestroy(control);
                } catch (...) {
                    // The creation error is the one that goes on.
                }
            }
        // The created flag is still false here, so a later CreateControl can start over with an
        // empty array.
        fControls.clear();
        throw;
    }
    // Set before the children are visited, because their IsOwnerControlsCreated reads this flag.
    // An error in a child therefore leaves this object's own controls in place.
    fControlsCreated = true;
    for (std::size_t i = 0; i < fChildren.size(); ++i)
        fChildren[i]->CreateControl();
}

// Marks the controls of the whole subtree before DestroyControl releases the first one, so
// handlers run during the release find the others marked too.
void TqvQueryBuilderControlOwner::MarkControlsDestroying() {
    for (TqvQueryBuilderControlOwner* child : fChildren)
        child->MarkControlsDestroying();
    for (QObject* control : fControls)
        if (control)
            fQueryBuilder->SetControlDestroying(control);
}

void TqvQueryBuilderControlOwner::DestroyControl() {
    CheckIsAlive();
    // Returning here also skips the children, so a repeated call does no work.
    if (!fControlsCreated)
        return;
    TqvFirstError errors;
    errors.Run([this] { MarkControlsDestroying(); });
    for (std::size_t i = 0; i < fChildren.size(); ++i) {
        TqvQueryBuilderControlOwner* child = fChildren[i];
        errors.Run([child] { child->DestroyControl(); });
    }
    // The flag drops after the children are done and before the own controls are released:
    // handlers called by ReleaseControl see ControlsCreated() as false, and a nested
    // DestroyControl returns at once.
    fControlsCreated = false;
    for (int i = 0; i < int(fControls.size()); ++i)
        errors.Run([this, i] { ReleaseControl(i); });
    fControls.clear();
    errors.Rethrow();
}

void TqvQueryBuilderControlOwner::ReleaseControl(int AIndex) {
    QObject* control = fControls[std::size_t(AIndex)];
    if (!control)
        return;
    // The slot is cleared and the control queued whatever the handlers do.
    fControls[std::size_t(AIndex)] = nullptr;
    TqvFirstError errors;
    errors.Run([&] { fQueryBuilder->DoBeforeDestroyControl(this, control); });
    // State is saved while the control is still attached, for RestoreState in a later
    // CreateControl. An object that is itself being destroyed skips this.
    errors.Run([&] {
        if (!IsDestroying())
            if (auto* saver = qvControlInterface<IqvStateSaver>(control))
                saver->SaveState(this);
    });
    errors.Run([&] { fQueryBuilder->DetachControl(control); });
    errors.Run([&] { fQueryBuilder->ScheduleControlDestroy(control); });
    errors.Rethrow();
}

void TqvQueryBuilderControlOwner::UpdateControlsRecursive() {
    if (!fControlsCreated)
        return;
    for (QObject* control : fControls)
        if (auto* updatable = qvControlInterface<IqvControl>(control))
            updatable->UpdateFromOwner(this);
    for (std::size_t i = 0; i < fChildren.size(); ++i)
        fChildren[i]->UpdateControlsRecursive();
}

// ---- properties dialog ----

void TqvQueryBuilderControlOwner::EditProps(TqvFormPosition APosition) {
    CheckIsAlive();
    if (!fSQLContext->SyntaxProvider())
        return;
    // A handler that answers false cancels the dialog, and DoAfterPropertiesDialog is then not
    // called either.
    if (!fQueryBuilder->DoBeforePropertiesDialog(this))
        return;
    std::unique_ptr<IqvPropertiesDialog> dialog = fQueryBuilder->CreatePropertiesDialog(this);
    if (!dialog)
        return;
    dialog->SetPosition(APosition);
    // The bracket spans the edit and the closing handler, so their changes are announced together
    // on return. It is declared after the dialog and so closes first, while the dialog still
    // exists.
    TqvModelUpdateScope update(this, QStringLiteral("EditProps"));
    if (Log().IsActive())
        Log().Debug(QStringLiteral("%s(%p).EditProps"),
                    {ClassName(), static_cast<const void*>(this)});
    if (dialog->Edit(this, fSQLContext))
        NotifySQLUpdated();
    fQueryBuilder->DoAfterPropertiesDialog(this);
}

void TqvQueryBuilderControlOwner::EditPropsHandler(IqvMenuItem*) {
    EditProps(poMainFormCenter);
}

void TqvQueryBuilderControlOwner::RemoveHandler(IqvMenuItem*) {
    // The root query belongs to the component and is never removed this way.
    QV_ASSERT(fQvOwner != nullptr);
    // The object is gone after this call, so nothing may touch its members afterwards.
    Free();
}

// ---- popup menus ----

QObject* TqvQueryBuilderControlOwner::GetPopupMenu(QObject*) {
    return nullptr;
}

void TqvQueryBuilderControlOwner::AddSubQueriesMenuItems(const TqvSubQueryProxiesList& AProxies) {
    for (TqvSubSelectStatementProxy* proxy : AProxies) {
        // The statement serves just to produce the caption and is freed at the end of each pass;
        // the menu item refers to the proxy.
        std::unique_ptr<TSQLSubSelectStatement> statement =
            proxy->CreateSubSelectStatement(fSQLContext);
        const QString caption =
            qvAbbreviateSQL(statement->SimpleSQL(fSQLContext->SQLBuilderExpression()));
        fQueryBuilder->AddPopupMenuItem(
            nullptr, caption,
            TqvMenuClickEvent(this, &TqvQueryBuilderControlOwner::SubQueryMenuItemClick), {},
            proxy);
    }
}

void TqvQueryBuilderControlOwner::SubQueryMenuItemClick(IqvMenuItem* Sender) {
    if (!Sender)
        return;
    // An item whose data is null or of another type gives null here, and a proxy without a
    // sub-query is ignored as well.
    auto* proxy = dynamic_cast<TqvSubSelectStatementProxy*>(Sender->Data());
    if (proxy && proxy->SubQuery())
        fQueryBuilder->SetActiveSubQuery(proxy->SubQuery());
}
