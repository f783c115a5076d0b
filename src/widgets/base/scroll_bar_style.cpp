/*
 * Has the underlying style draw the scroll bar without its thumb, then paints the thumb on top in
 * colours from the option's palette. Other controls, and scroll bar draws that don't ask for the
 * thumb, go straight to the underlying style. One shared instance serves both bars of an area.
 */
#include "widgets/base/scroll_bar_style.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyleOptionSlider>

namespace {

// The thumb stays this far inside the groove across the bar.
constexpr int kThumbInset = 2;

} // namespace

void TqvScrollBarStyle::drawComplexControl(ComplexControl AControl,
                                           const QStyleOptionComplex* AOption, QPainter* APainter,
                                           const QWidget* AWidget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(AOption);
    if (AControl != CC_ScrollBar || !bar || !(bar->subControls & SC_ScrollBarSlider)) {
        QProxyStyle::drawComplexControl(AControl, AOption, APainter, AWidget);
        return;
    }
    // The option is const, so the flag is cleared in a copy; bar keeps the original for placing
    // the thumb.
    QStyleOptionSlider withoutThumb = *bar;
    withoutThumb.subControls &= ~SC_ScrollBarSlider;
    QProxyStyle::drawComplexControl(AControl, &withoutThumb, APainter, AWidget);
    // With nothing to scroll, or when disabled, the groove stays without a thumb.
    if (bar->maximum == bar->minimum || !(bar->state & State_Enabled))
        return;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    // Only the sides across the bar are trimmed: a vertical thumb 16 wide becomes 12, its length
    // unchanged.
    const QRect thumb = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, AWidget)
                            .adjusted(horizontal ? 0 : kThumbInset, horizontal ? kThumbInset : 0,
                                      horizontal ? 0 : -kThumbInset, horizontal ? -kThumbInset : 0);
    const bool pressed =
        (bar->state & State_Sunken) && (bar->activeSubControls & SC_ScrollBarSlider);
    APainter->save();
    APainter->setPen(bar->palette.color(QPalette::Dark));
    APainter->setBrush(bar->palette.color(pressed ? QPalette::Dark : QPalette::Mid));
    // The one-pixel outline reaches one past the rectangle's width and height, hence the -1.
    APainter->drawRect(thumb.adjusted(0, 0, -1, -1));
    APainter->restore();
}

TqvScrollBarStyle* TqvScrollBarStyle::Shared() {
    // Becomes null when the application deletes the style, so a later call makes a new one.
    static QPointer<TqvScrollBarStyle> shared;
    if (!shared) {
        shared = new TqvScrollBarStyle();
        shared->setParent(qApp);
    }
    return shared;
}

void qvUseScrollBarStyle(QAbstractScrollArea* AArea) {
    TqvScrollBarStyle* style = TqvScrollBarStyle::Shared();
    AArea->verticalScrollBar()->setStyle(style);
    AArea->horizontalScrollBar()->setStyle(style);
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_scroll_bar_style.cpp"
