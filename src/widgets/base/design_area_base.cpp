/*
 * Turns the size set by SetScrollRange into scroll-bar ranges and keeps the scroll position in the
 * bars alone. A new size or a resized view recomputes the ranges; a changed bar value comes back
 * through scrollContentsBy, which shifts the viewport, and the repaint goes to PaintArea.
 */
#include "widgets/base/design_area_base.h"

#include "widgets/base/scroll_bar_style.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

// Pixels one click on a scroll-bar arrow scrolls.
constexpr int kScrollLineStep = 8;

} // namespace

TqvDesignAreaBase::TqvDesignAreaBase(QWidget* AParent)
    : QAbstractScrollArea(AParent) {
    qvUseScrollBarStyle(this);
    horizontalScrollBar()->setSingleStep(kScrollLineStep);
    verticalScrollBar()->setSingleStep(kScrollLineStep);
    UpdateScrollBars();
}

int TqvDesignAreaBase::HorzPosition() const {
    return horizontalScrollBar()->value();
}

int TqvDesignAreaBase::VertPosition() const {
    return verticalScrollBar()->value();
}

void TqvDesignAreaBase::SetHorzPosition(int AValue) {
    horizontalScrollBar()->setValue(AValue);
}

void TqvDesignAreaBase::SetVertPosition(int AValue) {
    verticalScrollBar()->setValue(AValue);
}

void TqvDesignAreaBase::SetScrollRange(const QSize& ARange) {
    if (fScrollRange == ARange)
        return;
    fScrollRange = ARange;
    UpdateScrollBars();
}

void TqvDesignAreaBase::PaintArea(QPainter&) {}

void TqvDesignAreaBase::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    PaintArea(painter);
}

void TqvDesignAreaBase::resizeEvent(QResizeEvent* AEvent) {
    QAbstractScrollArea::resizeEvent(AEvent);
    UpdateScrollBars();
}

// QWidget::scroll moves the viewport's child widgets along with its pixels and repaints the
// uncovered strip; a plain update() would leave the children where they were.
void TqvDesignAreaBase::scrollContentsBy(int ADx, int ADy) {
    viewport()->scroll(ADx, ADy);
}

void TqvDesignAreaBase::UpdateScrollBars() {
    const QSize view = viewport()->size();
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setPageStep(view.width());
    // An area 500 wide in a view of 300 scrolls from 0 to 200. An area that fits, or one not set
    // yet (QSize starts at -1), gives 0.
    horizontal->setRange(0, std::max(0, fScrollRange.width() - view.width()));
    QScrollBar* vertical = verticalScrollBar();
    vertical->setPageStep(view.height());
    vertical->setRange(0, std::max(0, fScrollRange.height() - view.height()));
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_design_area_base.cpp"
