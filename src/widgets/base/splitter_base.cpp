/*
 * Turns mouse drags on a thin bar into new sizes for one neighbouring control. The Align
 * operations go through DockTo, which stores the control and the edge; the edge then decides
 * whether widths or heights are used. A press records the start point, the size and the upper
 * limit. Moves compute a candidate size from those and either apply it through SetControlSize or
 * shift a rubber-band line, in which case the release applies it. Size changes end in Realign, so
 * that the parent's layout can place the neighbours anew.
 */
#include "widgets/base/splitter_base.h"

#include "platform/runtime/exceptions.h"
#include "widgets/base/align_layout.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace {

constexpr int kDefaultSplitterSize = 3;
constexpr int kDefaultMinSize = 30;
// The size an opened control gets when it was never closed.
constexpr int kDefaultOpenSize = 30;

} // namespace

TqvSplitterBase::TqvSplitterBase(QWidget* AParent)
    : QWidget(AParent)
    , fSplitterSize(kDefaultSplitterSize)
    , fMinSize(kDefaultMinSize) {
    setAutoFillBackground(false);
    ApplyThickness();
}

TqvSplitterBase::~TqvSplitterBase() {
    // The line is a child of the splitter's parent, so Qt would not delete it along with the
    // splitter. If the parent deleted it first, the QPointer is null and this does nothing.
    delete fDragLine;
}

void TqvSplitterBase::AlignLeftAfterControl(QWidget* AControl) {
    QV_ASSERT(AControl != nullptr);
    DockTo(alLeft, AControl, QPoint(AControl->x() + AControl->width(), y()));
}

void TqvSplitterBase::AlignRightBeforeControl(QWidget* AControl) {
    QV_ASSERT(AControl != nullptr);
    DockTo(alRight, AControl, QPoint(AControl->x() - 1, y()));
}

void TqvSplitterBase::AlignBottomBeforeControl(QWidget* AControl) {
    QV_ASSERT(AControl != nullptr);
    DockTo(alBottom, AControl, QPoint(x(), AControl->y() - 1));
}

void TqvSplitterBase::DockTo(TqvAlign AAlign, QWidget* AControl, const QPoint& APosition) {
    fControl = AControl;
    // Must be set before the cursor and the thickness, since both are chosen through IsVertical().
    fAlign = AAlign;
    setCursor(IsVertical() ? Qt::SplitHCursor : Qt::SplitVCursor);
    move(APosition);
    ApplyThickness();
    if (TqvAlignLayout* layout = TqvAlignLayout::OfParent(this)) {
        // A splitter docked before is already in the layout; it only changes its edge there
        // instead of being added twice.
        if (layout->indexOf(this) < 0)
            layout->AddWidget(this, AAlign);
        else
            layout->SetAlign(this, AAlign);
    }
    Realign();
}

void TqvSplitterBase::SetSplitterSize(int ASize) {
    QV_ASSERT(ASize > 0);
    fSplitterSize = ASize;
    ApplyThickness();
    Realign();
}

void TqvSplitterBase::ApplyThickness() {
    if (IsVertical())
        resize(fSplitterSize, height());
    else
        resize(width(), fSplitterSize);
}

int TqvSplitterBase::ControlSize() const {
    return IsVertical() ? fControl->width() : fControl->height();
}

void TqvSplitterBase::SetControlSize(int ASize) {
    if (IsVertical())
        fControl->resize(ASize, fControl->height());
    else
        fControl->resize(fControl->width(), ASize);
    Realign();
}

void TqvSplitterBase::OpenSplitter() {
    QV_ASSERT(fControl != nullptr);
    // A control closed at 120 comes back at 120; one that was created with size 0 and never closed
    // gets 30.
    if (ControlSize() == 0)
        SetControlSize(fDistance != 0 ? fDistance : kDefaultOpenSize);
}

void TqvSplitterBase::CloseSplitter() {
    QV_ASSERT(fControl != nullptr);
    const int size = ControlSize();
    if (size == 0)
        return;
    // Stored before the control shrinks. The early return above keeps a second close from
    // replacing the remembered size with 0.
    fDistance = size;
    SetControlSize(0);
}

void TqvSplitterBase::Realign() {
    if (TqvAlignLayout* layout = TqvAlignLayout::OfParent(this))
        layout->Realign();
}

void TqvSplitterBase::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(backgroundRole()));
    QStyleOption option;
    option.initFrom(this);
    // Qt names the state after the direction in which the panes lie side by side, so an upright
    // bar counts as horizontal.
    if (IsVertical())
        option.state |= QStyle::State_Horizontal;
    style()->drawControl(QStyle::CE_Splitter, &option, &painter, this);
}

void TqvSplitterBase::mousePressEvent(QMouseEvent* AEvent) {
    QWidget::mousePressEvent(AEvent);
    if (AEvent->button() != Qt::LeftButton || fControl == nullptr)
        return;
    fDragging = true;
    // Global coordinates, because in a live drag the splitter moves under the mouse and local
    // positions would shift with it.
    fPressPosition = AEvent->globalPosition().toPoint();
    fPressSize = ControlSize();
    // The limit is taken once per drag and belongs to fPressSize; DraggedSize works from these
    // two, not from the current size.
    fLargestSize = LargestSize();
    fDraggedSize = fPressSize;
}

int TqvSplitterBase::LargestSize() const {
    int room = 0;
    if (const TqvAlignLayout* layout = TqvAlignLayout::OfParent(this))
        room = IsVertical() ? layout->ClientRect().width() : layout->ClientRect().height();
    const int size = ControlSize();
    // With a control of 200, a client area of 300 and MinSize 30 the limit is 470. With a client
    // area of only 10 the sum is 180, and the maximum keeps 200, so a cramped control is not
    // forced to shrink. Without a layout the room is 0 and the present size is the limit.
    return std::max(size, size + room - fMinSize);
}

int TqvSplitterBase::DraggedSize(const QPoint& ADelta) const {
    int delta = 0;
    switch (fAlign) {
    case alLeft:
        delta = ADelta.x();
        break;
    case alRight:
        delta = -ADelta.x();
        // Docked right, the control grows as the mouse goes left: from 200, a move of -50 gives
        // 250.
        break;
    case alTop:
        delta = ADelta.y();
        break;
    default:
        delta = -ADelta.y();
        break;
    }
    const int size = std::min(fPressSize + delta, fLargestSize);
    if (size >= fMinSize)
        return size;
    // With MinSize 30, a drag to 20 gives 0 when snapping and 30 otherwise, or the upper limit
    // where that is below 30.
    return fAutoSnap ? 0 : std::min(fMinSize, fLargestSize);
}

void TqvSplitterBase::mouseMoveEvent(QMouseEvent* AEvent) {
    QWidget::mouseMoveEvent(AEvent);
    if (!fDragging || fControl == nullptr)
        return;
    const int size = DraggedSize(AEvent->globalPosition().toPoint() - fPressPosition);
    // Mouse moves that leave the size unchanged, such as those past a limit, cause no new layout
    // and no further Moved.
    if (size == fDraggedSize)
        return;
    fDraggedSize = size;
    if (fResizeUpdate) {
        SetControlSize(size);
        Q_EMIT Moved();
    } else {
        ShowDragLine(size);
    }
}

void TqvSplitterBase::mouseReleaseEvent(QMouseEvent* AEvent) {
    QWidget::mouseReleaseEvent(AEvent);
    if (!fDragging || AEvent->button() != Qt::LeftButton)
        return;
    fDragging = false;
    // Deleting clears the QPointer, so the next drag without live update makes a new line.
    delete fDragLine;
    // A live drag has already applied its size and emitted Moved; a line brought back to the start
    // changes nothing.
    if (fControl == nullptr || fResizeUpdate || fDraggedSize == ControlSize())
        return;
    SetControlSize(fDraggedSize);
    Q_EMIT Moved();
}

void TqvSplitterBase::ShowDragLine(int ASize) {
    if (fDragLine == nullptr)
        fDragLine = new QRubberBand(QRubberBand::Line, parentWidget());
    const int shift = ASize - ControlSize();
    QPoint offset;
    switch (fAlign) {
    case alLeft:
        offset = QPoint(shift, 0);
        break;
    case alRight:
        offset = QPoint(-shift, 0);
        break;
    case alTop:
        offset = QPoint(0, shift);
        break;
    default:
        offset = QPoint(0, -shift);
        break;
    }
    fDragLine->setGeometry(geometry().translated(offset));
    fDragLine->show();
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_splitter_base.cpp"
