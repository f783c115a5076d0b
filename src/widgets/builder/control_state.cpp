/*
 * Keeps the mark as a dynamic property on the object itself, so it vanishes with the object and
 * reads false until set.
 */
#include "widgets/builder/control_state.h"

#include <QObject>
#include <QVariant>

namespace {

constexpr const char* kDestroyingProperty = "qvDestroying";

} // namespace

void qvSetControlDestroying(QObject* AControl) {
    if (AControl)
        AControl->setProperty(kDestroyingProperty, true);
}

bool qvIsControlDestroying(const QObject* AControl) {
    return AControl && AControl->property(kDestroyingProperty).toBool();
}
