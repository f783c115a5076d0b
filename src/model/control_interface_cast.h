#pragma once

#include "model/control_interfaces.h"

#include <QObject>

// The interface I of a control, or null when the control is null or lacks it.
template <class I>
I* qvControlInterface(QObject* AControl) {
    return dynamic_cast<I*>(AControl);
}
