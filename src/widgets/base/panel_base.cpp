#include "widgets/base/panel_base.h"

TqvPanelBase::TqvPanelBase(QWidget* AParent)
    : QFrame(AParent) {}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_panel_base.cpp"
