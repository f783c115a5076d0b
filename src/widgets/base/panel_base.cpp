#include "widgets/base/panel_base.h"

TqvPanelBase::TqvPanelBase(QWidget* AParent)
    : QFrame(AParent) {}
