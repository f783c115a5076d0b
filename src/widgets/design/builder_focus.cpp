/*
 * Keeps the keyboard focus within the component, both on a mouse press and when a control is about
 * to leave it.
 */
#include "widgets/design/builder_focus.h"

#include "widgets/query_builder_site.h"

#include <QApplication>
#include <QWidget>

bool qvTakeFocusForPress(IqvQueryBuilderSite* ASite, QWidget* ATarget) {
    if (!ASite)
        return false;
    if (ATarget && ATarget->focusPolicy() != Qt::NoFocus && !ATarget->hasFocus())
        ATarget->setFocus(Qt::MouseFocusReason);
    QWidget* component = ASite->ComponentWidget();
    // Read only after setFocus, whose handlers may have moved the focus elsewhere; no focus widget
    // at all counts as success.
    QWidget* focus = QApplication::focusWidget();
    return !focus || focus == component || component->isAncestorOf(focus);
}

namespace {

bool TakesFocusNow(const QWidget* AWidget) {
    return AWidget->focusPolicy() != Qt::NoFocus && AWidget->isVisible() && AWidget->isEnabled();
}

} // namespace

void qvKeepFocusInside(QWidget* AControl, QWidget* AComponent) {
    QWidget* focus = QApplication::focusWidget();
    if (!AControl || !AComponent || !focus || (focus != AControl && !AControl->isAncestorOf(focus)))
        return;
    QWidget* heir = AControl->parentWidget();
    while (heir && heir != AComponent && !TakesFocusNow(heir))
        heir = heir->parentWidget();
    // The component is not its own ancestor, so a walk that ended at it also lands here.
    if (!heir || !AComponent->isAncestorOf(heir))
        heir = AComponent;
    heir->setFocus(Qt::OtherFocusReason);
}
