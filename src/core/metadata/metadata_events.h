#pragma once

#include "core/foundation/events.h"
#include "platform/runtime/method.h"

class TqvMetadataContainer;
class TqvMetadataObject;

// A handler told about one schema object of a container.
using TqvMetadataObjectNotification =
    TqvMethod<void(TqvMetadataContainer* ASender, TqvMetadataObject* AObject)>;

// Asked whether a loaded object is shown; the handler may clear AVisible.
using TqvMetadataObjectVisibleEvent =
    TqvMethod<void(TqvMetadataContainer* ASender, TqvMetadataObject* AObject, bool& AVisible)>;

// The multicast form of TqvMetadataObjectNotification: every handler is called, in
// the order added, with the sending container and the object. The fire is closed
// also when a handler raises.
class TqvMetadataObjectNotificationEvent final
    : public TqvTypedEvent<TqvMetadataContainer*, TqvMetadataObject*> {};
