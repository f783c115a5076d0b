// The datasource box's own caption and frame: drawing them, telling their parts apart,
// and dragging the box by its caption or sizing it by its frame.

#include "widgets/design/datasource_box.h"

#include "model/datasource.h"
#include "widgets/base/screen_dpi.h"
#include "widgets/design/design_pane.h"
#include "widgets/design/fields_list.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Caption and frame colours: the look of an active tool window.
const QColor kCaptionColor(0xDD, 0xE6, 0xF2);
const QColor kCaptionTextColor(0x1E, 0x1E, 0x1E);
const QColor kFrameColor(0xF0, 0xF0, 0xF0);
const QColor kFrameOutlineColor(0x9A, 0xA4, 0xB1);
// The frame of a selected box: pure blue.
const QColor kSelectionFrameColor(0, 0, 255);
// Space around the caption's text and close button, at 96 dots per inch.
constexpr int kCaptionPadding = 3;
// Extra reach of the sizing corners along the edges.
constexpr int kCornerReach = 8;

// The one-pixel line along the inside of ARect, the pixels an unsmoothed one-pixel pen
// draws for ARect less its last row and column, filled as four strips: the pen goes
// through the line stroker, which costs far more for a box's whole edge.
void FillOutline(QPainter& APainter, const QRect& ARect, const QColor& AColor) {
    if (ARect.width() <= 0 || ARect.height() <= 0)
        return;
    APainter.fillRect(QRect(ARect.left(), ARect.top(), ARect.width(), 1), AColor);
    APainter.fillRect(QRect(ARect.left(), ARect.bottom(), ARect.width(), 1), AColor);
    const int sideHeight = ARect.height() - 2;
    if (sideHeight <= 0)
        return;
    APainter.fillRect(QRect(ARect.left(), ARect.top() + 1, 1, sideHeight), AColor);
    APainter.fillRect(QRect(ARect.right(), ARect.top() + 1, 1, sideHeight), AColor);
}

} // namespace

QRect TqvQueryBuilderDataSourceControl::CloseButtonRect() const {
    const int frame = FrameWidth();
    const int side = CaptionHeight() - 2 * ScaleByScreenDPI(kCaptionPadding) + 2;
    // The caption reads from the right in right-to-left mode: its close button is at the left.
    const int fromEdge = frame + ScaleByScreenDPI(kCaptionPadding);
    return QRect(isRightToLeft() ? fromEdge : width() - fromEdge - side,
                 frame + (CaptionHeight() - side) / 2, side, side);
}

TqvQueryBuilderDataSourceControl::THitTest
TqvQueryBuilderDataSourceControl::HitTest(const QPoint& APoint) const {
    const int frame = FrameWidth();
    const int reach = frame + ScaleByScreenDPI(kCornerReach);
    const bool left = APoint.x() < frame;
    const bool right = APoint.x() >= width() - frame;
    const bool top = APoint.y() < frame;
    const bool bottom = APoint.y() >= height() - frame;
    const bool nearLeft = APoint.x() < reach;
    const bool nearRight = APoint.x() >= width() - reach;
    const bool nearTop = APoint.y() < reach;
    const bool nearBottom = APoint.y() >= height() - reach;
    if ((top && nearLeft) || (left && nearTop))
        return htTopLeft;
    if ((top && nearRight) || (right && nearTop))
        return htTopRight;
    if ((bottom && nearLeft) || (left && nearBottom))
        return htBottomLeft;
    if ((bottom && nearRight) || (right && nearBottom))
        return htBottomRight;
    if (left)
        return htLeft;
    if (right)
        return htRight;
    if (top)
        return htTop;
    if (bottom)
        return htBottom;
    if (CloseButtonRect().contains(APoint))
        return htClose;
    if (APoint.y() < frame + CaptionHeight())
        return htCaption;
    return htClient;
}

void TqvQueryBuilderDataSourceControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int frame = FrameWidth();
    painter.fillRect(rect(), kFrameColor);
    const QRect caption(frame, frame, width() - 2 * frame, CaptionHeight());
    painter.fillRect(caption, kCaptionColor);

    const QRect close = CloseButtonRect();
    QPen cross(kCaptionTextColor, ScaleByScreenDPI(1) + 0.5);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(cross);
    const QRect mark = close.adjusted(close.width() / 4, close.height() / 4, -close.width() / 4,
                                      -close.height() / 4);
    painter.drawLine(mark.topLeft(), mark.bottomRight());
    painter.drawLine(mark.topRight(), mark.bottomLeft());
    painter.setRenderHint(QPainter::Antialiasing, false);

    const int padding = ScaleByScreenDPI(kCaptionPadding);
    QRect text = caption.adjusted(padding, 0, -padding, 0);
    if (isRightToLeft())
        text.setLeft(close.right() + 1 + padding);
    else
        text.setRight(close.left() - 1 - padding);
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(kCaptionTextColor);
    // Qt::AlignLeading reads from the right in right-to-left mode.
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeading,
                     painter.fontMetrics().elidedText(fCaption, Qt::ElideRight, text.width()));

    FillOutline(painter, rect(), kFrameOutlineColor);
    if (IsSelected()) {
        const int penWidth = ScaleByScreenDPI(1);
        painter.setPen(
            QPen(kSelectionFrameColor, penWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        const int inset = penWidth / 2;
        painter.drawRect(rect().adjusted(inset, inset, -inset - 1, -inset - 1));
    }
}

// ---- dragging and sizing ----

QRect TqvQueryBuilderDataSourceControl::DraggedGeometry(THitTest AHit, const QPoint& ADelta) const {
    QRect bounds = fDragStartGeometry;
    if (AHit == htCaption)
        return bounds.translated(ADelta);
    const QSize minimum = minimumSize();
    const bool leftEdge = AHit == htLeft || AHit == htTopLeft || AHit == htBottomLeft;
    const bool rightEdge = AHit == htRight || AHit == htTopRight || AHit == htBottomRight;
    const bool topEdge = AHit == htTop || AHit == htTopLeft || AHit == htTopRight;
    const bool bottomEdge = AHit == htBottom || AHit == htBottomLeft || AHit == htBottomRight;
    // The opposite edge stays; no edge passes the minimum size.
    if (leftEdge)
        bounds.setLeft(std::min(bounds.left() + ADelta.x(), bounds.right() + 1 - minimum.width()));
    if (rightEdge)
        bounds.setRight(std::max(bounds.right() + ADelta.x(), bounds.left() + minimum.width() - 1));
    if (topEdge)
        bounds.setTop(std::min(bounds.top() + ADelta.y(), bounds.bottom() + 1 - minimum.height()));
    if (bottomEdge)
        bounds.setBottom(
            std::max(bounds.bottom() + ADelta.y(), bounds.top() + minimum.height() - 1));
    return bounds;
}

void TqvQueryBuilderDataSourceControl::UpdateCursorShape(const QPoint& APoint) {
    switch (HitTest(APoint)) {
    case htLeft:
    case htRight:
        setCursor(Qt::SizeHorCursor);
        break;
    case htTop:
    case htBottom:
        setCursor(Qt::SizeVerCursor);
        break;
    case htTopLeft:
    case htBottomRight:
        setCursor(Qt::SizeFDiagCursor);
        break;
    case htTopRight:
    case htBottomLeft:
        setCursor(Qt::SizeBDiagCursor);
        break;
    default:
        unsetCursor();
        break;
    }
}

void TqvQueryBuilderDataSourceControl::mouseMoveEvent(QMouseEvent* AEvent) {
    if (fDragHit == htClient || fDragHit == htClose) {
        UpdateCursorShape(AEvent->position().toPoint());
        return;
    }
    const QPoint delta = AEvent->globalPosition().toPoint() - fDragStartGlobal;
    SetBounds(DraggedGeometry(fDragHit, delta));
}

void TqvQueryBuilderDataSourceControl::mouseReleaseEvent(QMouseEvent* AEvent) {
    const THitTest hit = fDragHit;
    fDragHit = htClient;
    if (AEvent->button() != Qt::LeftButton)
        return;
    if (hit == htClose) {
        if (HitTest(AEvent->position().toPoint()) == htClose)
            Release();
        return;
    }
    FinishCaptionDrag();
}

void TqvQueryBuilderDataSourceControl::contextMenuEvent(QContextMenuEvent* AEvent) {
    // Taken wherever it lands on the box, so that the pane's menu never opens over it.
    AEvent->accept();
    if (HitTest(AEvent->pos()) == htCaption)
        ShowPopupMenu(AEvent->globalPos());
}

// ---- drags forwarded to the pane ----

void TqvQueryBuilderDataSourceControl::dragEnterEvent(QDragEnterEvent* AEvent) {
    dragMoveEvent(AEvent);
}

void TqvQueryBuilderDataSourceControl::dragMoveEvent(QDragMoveEvent* AEvent) {
    TqvQueryBuilderWorkArea* pane = Pane();
    if (pane && pane->AcceptsDrag(AEvent->mimeData()))
        AEvent->acceptProposedAction();
    else
        AEvent->ignore();
}

void TqvQueryBuilderDataSourceControl::dropEvent(QDropEvent* AEvent) {
    TqvQueryBuilderWorkArea* pane = Pane();
    if (!pane || !pane->AcceptsDrag(AEvent->mimeData())) {
        AEvent->ignore();
        return;
    }
    AEvent->acceptProposedAction();
    pane->DropAt(AEvent->mimeData(), mapToParent(AEvent->position().toPoint()));
}
