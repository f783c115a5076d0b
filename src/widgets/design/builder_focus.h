#pragma once

class IqvQueryBuilderSite;
class QWidget;

// A mouse press inside the component's controls is acted on only while the component
// holds the focus. The press first moves the focus to ATarget (when it takes focus); the
// answer is False only when the focus then lies outside the component, that is when the
// focus change was refused.
bool qvTakeFocusForPress(IqvQueryBuilderSite* ASite, QWidget* ATarget);
