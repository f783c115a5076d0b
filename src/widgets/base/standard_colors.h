#pragma once

#include <QColor>

// The colours the pack's controls draw with, read from the application's palette at each
// call. An invalid QColor stands for "the control's own default colour".
class TqvStandardColors {
public:
    TqvStandardColors() = delete;

    // Background of content areas: the design pane, lists, trees.
    static QColor ContentColor();
    // Background of every second row.
    static QColor ContentEvenColor();
    static QColor ContentTextColor();
    // Text of disabled or inactive items.
    static QColor InactiveTextColor();
    // Invalid: the control's default selection colour.
    static QColor SelectionColor();
    static QColor EditorBackgroundColor();
    static QColor EditorTextColor();
    static QColor HeaderTextColor();
    // Invalid: the control's default grid-line colour.
    static QColor GridLinesColor();
    // Background of panels and other containers.
    static QColor ContainerColor();
};
