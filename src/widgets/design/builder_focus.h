#pragma once

class IqvQueryBuilderSite;
class QWidget;

// A mouse press inside the component's controls is acted on only while the component
// holds the focus. The press first moves the focus to ATarget (when it takes focus); the
// answer is False only when the focus then lies outside the component, that is when the
// focus change was refused.
bool qvTakeFocusForPress(IqvQueryBuilderSite* ASite, QWidget* ATarget);

// Before AControl leaves the component, the keyboard focus it holds (itself or a child)
// moves to its closest ancestor inside AComponent that takes the focus, or to AComponent:
// left to the platform, the focus would go on to the next control of the window, which
// may be a host's edit that the next key press changes.
void qvKeepFocusInside(QWidget* AControl, QWidget* AComponent);
