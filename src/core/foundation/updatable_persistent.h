#pragma once

#include "core/foundation/events.h"
#include "platform/runtime/object.h"

#include <QList>

#include <memory>

// An object that collects changes inside nested BeginUpdate/EndUpdate brackets and
// reports them to its parent once per outermost bracket. Interface references never
// own the object; whoever owns it frees it.
class IqvBatchUpdatable {
public:
    virtual TqvNotificationEvent& GetOnUpdateEvent() = 0;
    virtual TqvNotificationEvent& GetOnBeginUpdate() = 0;
    virtual TqvNotificationEvent& GetOnEndUpdate() = 0;
    virtual bool GetIsUpdating() const = 0;
    virtual bool GetIsUpdated() const = 0;
    virtual IqvBatchUpdatable* GetParent() const = 0;
    virtual void SetParent(IqvBatchUpdatable* parent) = 0;
    virtual void NotifyUpdated() = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual void NotifyChildUpdated(TqvObject* child) = 0;

protected:
    ~IqvBatchUpdatable() = default;
};

// An object that announces the start of its destruction.
class IqvDestroyNotification {
public:
    virtual bool GetIsDestroying() const = 0;
    virtual TqvNotificationEvent& GetOnDestroyEvent() = 0;

protected:
    ~IqvDestroyNotification() = default;
};

// Base of the settings objects, the text builders, the SQL context and the metadata
// model. A change marked with NotifyUpdated inside a bracket is remembered; at the
// end of the outermost bracket OnUpdated fires once and the change (this object
// and/or the children that reported to it) is reported to the parent inside a
// bracket of the parent, so a change deep in a tree travels up once per bracket.
//
// The four events are created only when somebody asks for them.
//
// Destruction: OnDestroyEvent must reach listeners while the object is still whole,
// but a base destructor only sees the base part. Therefore a derived class whose
// listeners may look at more than the TqvObject identity calls NotifyDestroying()
// first thing in its destructor (or the owner calls it before deleting). The base
// destructor calls it when nobody did. It fires at most once. Handlers of
// OnDestroyEvent must not raise when the notification comes from a destructor.
class TqvUpdatablePersistent : public TqvPersistent,
                               public IqvBatchUpdatable,
                               public IqvDestroyNotification {
public:
    TqvUpdatablePersistent(TqvPersistent* owner, IqvBatchUpdatable* parent);
    explicit TqvUpdatablePersistent(IqvBatchUpdatable* parent);
    TqvUpdatablePersistent(const TqvUpdatablePersistent&) = delete;
    TqvUpdatablePersistent& operator=(const TqvUpdatablePersistent&) = delete;
    ~TqvUpdatablePersistent() override;

    TqvPersistent* GetOwner() const override { return fOwner; }

    // Opens a bracket; the outermost one fires OnBeginUpdate (IsUpdating already True).
    // When an OnBeginUpdate handler raises, the bracket is not opened.
    void BeginUpdate() override;
    // Closes a bracket. The outermost one calls DoUpdated when this object or a child
    // changed, then fires OnEndUpdate (both still see IsUpdating True), then forgets
    // the changes. An EndUpdate without a matching BeginUpdate is a programming error.
    void EndUpdate() override;
    // Marks this object changed; outside a bracket the change is reported at once.
    void NotifyUpdated() override;
    // Records a changed child (duplicates kept). Call it inside a bracket of this object.
    void NotifyChildUpdated(TqvObject* child) override;
    // Marks the object as being destroyed and fires OnDestroyEvent, once.
    void NotifyDestroying();

    TqvNotificationEvent& GetOnUpdateEvent() override;
    TqvNotificationEvent& GetOnBeginUpdate() override;
    TqvNotificationEvent& GetOnEndUpdate() override;
    TqvNotificationEvent& GetOnDestroyEvent() override;
    bool GetIsUpdating() const override { return fUpdating > 0; }
    bool GetIsUpdated() const override { return fUpdated; }
    bool GetIsDestroying() const override { return fIsDestroying; }
    IqvBatchUpdatable* GetParent() const override { return fParent; }
    void SetParent(IqvBatchUpdatable* parent) override { fParent = parent; }

    // Property-style names of the getters above.
    TqvNotificationEvent& OnUpdated() { return GetOnUpdateEvent(); }
    TqvNotificationEvent& OnUpdateEvent() { return GetOnUpdateEvent(); }
    TqvNotificationEvent& OnBeginUpdate() { return GetOnBeginUpdate(); }
    TqvNotificationEvent& OnEndUpdate() { return GetOnEndUpdate(); }
    TqvNotificationEvent& OnDestroyEvent() { return GetOnDestroyEvent(); }
    bool IsUpdating() const { return GetIsUpdating(); }
    bool IsUpdated() const { return fUpdated; }
    bool IsDestroying() const { return fIsDestroying; }
    IqvBatchUpdatable* Parent() const { return fParent; }
    // Children that reported a change in the current bracket; null until the first one.
    const QList<TqvObject*>* UpdatedChildren() const { return fUpdatedChildren.get(); }
    // While True, BeginUpdate, EndUpdate and NotifyUpdated do nothing at all.
    bool DoNotNotify() const { return fDoNotNotify; }
    void SetDoNotNotify(bool value) { fDoNotNotify = value; }

protected:
    // Fires OnUpdated, then reports the changed children and, if this object changed
    // itself, this object to the parent inside one bracket of the parent.
    // Descendants that override it call the inherited operation.
    virtual void DoUpdated();
    // Fire OnBeginUpdate / OnEndUpdate when somebody created them.
    virtual void DoBeginUpdate();
    virtual void DoEndUpdate();

private:
    void CloseOutermostBracket();
    void ReportToParent();
    void ForgetChanges() noexcept;

    TqvPersistent* fOwner = nullptr;
    bool fIsDestroying = false;
    std::unique_ptr<TqvNotificationEvent> fOnDestroyEvent;
    std::unique_ptr<TqvNotificationEvent> fOnBeginUpdate;
    int fUpdating = 0;
    std::unique_ptr<TqvNotificationEvent> fOnUpdated;
    bool fUpdated = false;
    std::unique_ptr<TqvNotificationEvent> fOnEndUpdate;
    IqvBatchUpdatable* fParent = nullptr;
    std::unique_ptr<QList<TqvObject*>> fUpdatedChildren;
    bool fDoNotNotify = false;
};
