/*
 * Counts nested requests so that only the outermost pair sets and restores Qt's override cursor,
 * however deep the calls between them go.
 */
#include "widgets/base/busy_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

int gBusyCursorDepth = 0;

} // namespace

void BeginBusyCursor() {
    if (gBusyCursorDepth == 0)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    ++gBusyCursorDepth;
}

void EndBusyCursor() {
    if (gBusyCursorDepth <= 0)
        return;
    if (--gBusyCursorDepth == 0)
        QGuiApplication::restoreOverrideCursor();
}
