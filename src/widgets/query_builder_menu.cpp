#include "query_builder_menu.h"

TqvMenuItem::TqvMenuItem(const QString& ACaption, const TqvMenuClickEvent& AOnClick,
                         TqvObject* AData, QObject* AParent)
    : QAction(ACaption, AParent)
    , fOnClick(AOnClick)
    , fData(AData) {
    setSeparator(ACaption == kqvMenuSeparatorCaption);
    connect(this, &QAction::triggered, this, &TqvMenuItem::Clicked);
}

void TqvMenuItem::Clicked() {
    if (fOnClick)
        fOnClick(this);
}
