/*
 * Collects change marks inside nested brackets and passes them to the parent when the outermost
 * bracket closes. fUpdating counts the open brackets, while fUpdated and fUpdatedChildren hold the
 * marks. The last EndUpdate fires the update event and reports inside a bracket of the parent,
 * whose own closing carries the change further up. The marks are cleared only after the handlers
 * have run.
 */
#include "core/foundation/updatable_persistent.h"

#include "platform/runtime/exceptions.h"

namespace {

// Runs body, then cleanup, also when body raises (the error then propagates).
template <typename Body, typename Cleanup>
void TryFinally(Body&& body, Cleanup&& cleanup) {
    try {
        body();
    } catch (...) {
        // If cleanup raises here, its error replaces the one from body.
        cleanup();
        throw;
    }
    cleanup();
}

TqvNotificationEvent& CreatedOnFirstUse(std::unique_ptr<TqvNotificationEvent>& event) {
    if (!event)
        event = std::make_unique<TqvNotificationEvent>();
    return *event;
}

} // namespace

TqvUpdatablePersistent::TqvUpdatablePersistent(TqvPersistent* owner, IqvBatchUpdatable* parent)
    : fOwner(owner)
    , fParent(parent) {}

TqvUpdatablePersistent::TqvUpdatablePersistent(IqvBatchUpdatable* parent)
    : TqvUpdatablePersistent(nullptr, parent) {}

TqvUpdatablePersistent::~TqvUpdatablePersistent() {
    // Must come first: handlers may still ask for the parent and the other events, which are
    // released below.
    NotifyDestroying();
    fParent = nullptr;
    fOnDestroyEvent.reset();
    fOnUpdated.reset();
    fUpdatedChildren.reset();
    fOnBeginUpdate.reset();
    fOnEndUpdate.reset();
}

void TqvUpdatablePersistent::NotifyDestroying() {
    if (fIsDestroying)
        return;
    // Set before firing, so a handler that calls NotifyDestroying again returns at once.
    fIsDestroying = true;
    if (fOnDestroyEvent)
        fOnDestroyEvent->Fire(this);
}

TqvNotificationEvent& TqvUpdatablePersistent::GetOnUpdateEvent() {
    return CreatedOnFirstUse(fOnUpdated);
}

TqvNotificationEvent& TqvUpdatablePersistent::GetOnBeginUpdate() {
    return CreatedOnFirstUse(fOnBeginUpdate);
}

TqvNotificationEvent& TqvUpdatablePersistent::GetOnEndUpdate() {
    return CreatedOnFirstUse(fOnEndUpdate);
}

TqvNotificationEvent& TqvUpdatablePersistent::GetOnDestroyEvent() {
    return CreatedOnFirstUse(fOnDestroyEvent);
}

void TqvUpdatablePersistent::BeginUpdate() {
    if (fDoNotNotify)
        return;
    if (fUpdating++ > 0)
        return;
    // A raising OnBeginUpdate handler leaves no bracket open: the caller's
    // EndUpdate is not reached in that case.
    try {
        DoBeginUpdate();
    } catch (...) {
        --fUpdating;
        throw;
    }
}

void TqvUpdatablePersistent::EndUpdate() {
    if (fDoNotNotify)
        return;
    // A negative depth would silence the object for good; refuse the unmatched call.
    QV_ASSERT_MSG(fUpdating > 0, "EndUpdate without a matching BeginUpdate");
    if (fUpdating > 1) {
        --fUpdating;
        return;
    }
    // The depth stays at 1 while handlers run, so a bracket opened by a handler is a nested one
    // and starts no second round. A raising handler still leaves the marks cleared and the bracket
    // closed.
    TryFinally([this] { CloseOutermostBracket(); },
               [this] {
                   ForgetChanges();
                   --fUpdating;
               });
}

void TqvUpdatablePersistent::CloseOutermostBracket() {
    if (fUpdated || (fUpdatedChildren && !fUpdatedChildren->isEmpty()))
        DoUpdated();
    DoEndUpdate();
}

void TqvUpdatablePersistent::ForgetChanges() noexcept {
    fUpdated = false;
    if (fUpdatedChildren)
        fUpdatedChildren->clear();
}

void TqvUpdatablePersistent::NotifyUpdated() {
    if (fDoNotNotify)
        return;
    if (GetIsUpdating()) {
        fUpdated = true;
        return;
    }
    // A bracket around a single mark, so listeners get the begin, update and end events here too.
    // The mark is set after BeginUpdate, so none is left behind when that raises.
    BeginUpdate();
    fUpdated = true;
    EndUpdate();
}

void TqvUpdatablePersistent::NotifyChildUpdated(TqvObject* child) {
    if (!fUpdatedChildren)
        fUpdatedChildren = std::make_unique<QList<TqvObject*>>();
    // Only recorded here; the list is sent on when this object's outermost bracket closes.
    fUpdatedChildren->append(child);
}

void TqvUpdatablePersistent::DoUpdated() {
    GetOnUpdateEvent().Fire(this);
    if (fParent)
        ReportToParent();
}

void TqvUpdatablePersistent::ReportToParent() {
    // Held locally so that EndUpdate reaches the object that got BeginUpdate, even if a handler
    // calls SetParent in between.
    IqvBatchUpdatable* parent = fParent;
    parent->BeginUpdate();
    TryFinally(
        [this, parent] {
            // By index: a listener may report further children while we walk.
            for (qsizetype i = 0; fUpdatedChildren && i < fUpdatedChildren->size(); ++i)
                parent->NotifyChildUpdated(fUpdatedChildren->at(i));
            // When only a child changed, the child alone is passed up, and this object is not
            // named as changed.
            if (fUpdated)
                parent->NotifyChildUpdated(this);
        },
        [parent] { parent->EndUpdate(); });
}

void TqvUpdatablePersistent::DoBeginUpdate() {
    if (fOnBeginUpdate)
        fOnBeginUpdate->Fire(this);
}

void TqvUpdatablePersistent::DoEndUpdate() {
    if (fOnEndUpdate)
        fOnEndUpdate->Fire(this);
}
