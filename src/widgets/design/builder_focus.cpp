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
    QWidget* focus = QApplication::focusWidget();
    return !focus || focus == component || component->isAncestorOf(focus);
}
