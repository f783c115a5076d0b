/*
 * Maps drawing purposes to roles of the application palette. Purposes that share a role change
 * together: content and editor backgrounds both use Base, while content, editor and header text
 * all use Text.
 */
#include "widgets/base/standard_colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

QColor PaletteColor(QPalette::ColorRole ARole) {
    // The Active group is fixed here, so the colours stay the same when a window loses the focus.
    return QGuiApplication::palette().color(QPalette::Active, ARole);
}

} // namespace

QColor TqvStandardColors::ContentColor() {
    return PaletteColor(QPalette::Base);
}

QColor TqvStandardColors::ContentEvenColor() {
    return PaletteColor(QPalette::ToolTipBase);
}

QColor TqvStandardColors::ContentTextColor() {
    return PaletteColor(QPalette::Text);
}

QColor TqvStandardColors::InactiveTextColor() {
    // Bypasses PaletteColor, which would give the Active group's text colour.
    return QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
}

QColor TqvStandardColors::SelectionColor() {
    return QColor();
}

QColor TqvStandardColors::EditorBackgroundColor() {
    return PaletteColor(QPalette::Base);
}

QColor TqvStandardColors::EditorTextColor() {
    return PaletteColor(QPalette::Text);
}

QColor TqvStandardColors::HeaderTextColor() {
    return PaletteColor(QPalette::Text);
}

QColor TqvStandardColors::GridLinesColor() {
    return QColor();
}

QColor TqvStandardColors::ContainerColor() {
    return PaletteColor(QPalette::Button);
}
