#include "query_builder_menu.h"

TqvMenuItem::TqvMenuItem(const QString& ACaption, const TqvMenuClickEvent& AOnClick,
                         TqvObject* AData, QObject* AParent)
    : QAction(AParent)
    , fOnClick(AOnClick)
    , fData(AData) {
    // A separator carries no text: the style would draw it beside the line.
    if (ACaption == kqvMenuSeparatorCaption)
        setSeparator(true);
    else
        setText(ACaption);
    connect(this, &QAction::triggered, this, &TqvMenuItem::Clicked);
}

void TqvMenuItem::Clicked() {
    if (fOnClick)
        fOnClick(this);
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_query_builder_menu.cpp"
