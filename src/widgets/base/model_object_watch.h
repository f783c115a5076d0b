#pragma once

#include "core/foundation/events.h"
#include "platform/runtime/object.h"

// A control's reference to the model object it shows, null from the moment the object
// starts going (its OnDestroyEvent), so that a control freed later by the component
// touches nothing of the model. The watch unsubscribes when it goes itself; a class that
// holds one defines its destructor where T is complete.
template <class T>
class TqvModelObjectWatch {
public:
    explicit TqvModelObjectWatch(T* AObject)
        : fObject(AObject) {
        if (fObject)
            fObject->OnDestroyEvent().AddHandler(Handler());
    }
    ~TqvModelObjectWatch() {
        if (fObject)
            fObject->OnDestroyEvent().RemoveHandler(Handler());
    }
    TqvModelObjectWatch(const TqvModelObjectWatch&) = delete;
    TqvModelObjectWatch& operator=(const TqvModelObjectWatch&) = delete;

    T* get() const { return fObject; }
    operator T*() const { return fObject; }
    T* operator->() const { return fObject; }

private:
    TNotifyEvent Handler() { return TNotifyEvent(this, &TqvModelObjectWatch::Destroying); }
    void Destroying(TqvObject*) { fObject = nullptr; }

    T* fObject;
};
