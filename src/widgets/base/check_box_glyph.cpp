/*
 * Draws a check box with the application's current style, without needing a widget.
 * DrawCheckBoxGlyph centres a rectangle of the cached indicator size in the given one, translates
 * state and enabling into style flags, and lets the style paint it.
 */
#include "widgets/base/check_box_glyph.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

QSize CheckBoxGlyphSize() {
    // Measured once, on the first call, which therefore needs the application object to exist; a
    // later change of style does not alter the size.
    static const QSize size = [] {
        const QStyle* style = QApplication::style();
        return QSize(style->pixelMetric(QStyle::PM_IndicatorWidth),
                     style->pixelMetric(QStyle::PM_IndicatorHeight));
    }();
    return size;
}

namespace {

QStyle::State StyleState(TqvCheckBoxState AState, bool AEnabled) {
    QStyle::State state = AEnabled ? QStyle::State_Enabled : QStyle::State_None;
    switch (AState) {
    case cbsUnchecked:
        return state | QStyle::State_Off;
    case cbsChecked:
        return state | QStyle::State_On;
    case cbsMixed:
        return state | QStyle::State_NoChange;
    }
    return state;
}

} // namespace

void DrawCheckBoxGlyph(QPainter& APainter, const QRect& ARect, TqvCheckBoxState AState,
                       bool AEnabled) {
    const QSize glyph = CheckBoxGlyphSize();
    const int centreX = ARect.left() + ARect.width() / 2;
    const int centreY = ARect.top() + ARect.height() / 2;
    // Halves are rounded down: a glyph 13 wide in a rectangle 20 wide starting at 0 begins at 10 -
    // 6 = 4.
    const QRect glyphRect(centreX - glyph.width() / 2, centreY - glyph.height() / 2, glyph.width(),
                          glyph.height());
    APainter.save();
    // Keeps a glyph larger than ARect from painting outside it, while intersecting preserves the
    // clip the caller has already set.
    APainter.setClipRect(glyphRect.intersected(ARect), Qt::IntersectClip);
    QStyleOptionButton option;
    option.rect = glyphRect;
    option.state = StyleState(AState, AEnabled);
    option.palette = QApplication::palette();
    option.palette.setCurrentColorGroup(AEnabled ? QPalette::Active : QPalette::Disabled);
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &APainter);
    APainter.restore();
}
