#pragma once

#include "model/query_builder_intf.h"

class QWidget;

// Moves AWindow where APosition asks: centred on the active window (poMainFormCenter), on
// its owner's window (poOwnerFormCenter) or on its screen; poDesigned leaves it. Without
// such a window the screen's work area is the centre.
void qvPlaceWindow(QWidget* AWindow, TqvFormPosition APosition);
