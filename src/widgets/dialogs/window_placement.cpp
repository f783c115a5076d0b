/*
 * Picks a rectangle for the requested position and centres the window's frame on it.
 */
#include "widgets/dialogs/window_placement.h"

#include <QApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

void qvPlaceWindow(QWidget* AWindow, TqvFormPosition APosition) {
    QRect area;
    switch (APosition) {
    case poDesigned:
        return;
    case poMainFormCenter:
        if (const QWidget* main = QApplication::activeWindow(); main && main != AWindow)
            area = main->frameGeometry();
        break;
    case poOwnerFormCenter:
        if (const QWidget* owner = AWindow->parentWidget())
            area = owner->window()->frameGeometry();
        break;
    case poScreenCenter:
        break;
    }
    // Still empty for poScreenCenter, and when no other active window or no owner was found.
    if (area.isEmpty()) {
        const QScreen* screen = AWindow->screen();
        if (screen == nullptr)
            return;
        area = screen->availableGeometry();
    }
    // The frame includes the title bar, and move() takes the frame's corner too, so the decorated
    // window ends up centred.
    QRect frame = AWindow->frameGeometry();
    frame.moveCenter(area.center());
    AWindow->move(frame.topLeft());
}
