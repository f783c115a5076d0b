#pragma once

#include "widgets/base/align.h"

#include <QPointer>
#include <QWidget>

class QRubberBand;

// A bar the user drags to resize one docked control of the same parent, the splitter's
// control: the splitter docks to the same edge right beside it (TqvAlignLayout), and
// dragging it changes the control's width (left, right) or height (top, bottom). The
// splitter can close its control (size 0) and open it again at the size it had.
//
// While dragged, the control follows live (ResizeUpdate) or a line shows where the
// splitter will be and the control is resized when the button is released. A size below
// MinSize snaps to 0 (AutoSnap) or stops at MinSize; the control never grows beyond what
// leaves MinSize to the client area.
class TqvSplitterBase : public QWidget {
    Q_OBJECT

public:
    explicit TqvSplitterBase(QWidget* AParent = nullptr);
    ~TqvSplitterBase() override;

    // The control the splitter resizes; null until one of the Align operations.
    QWidget* Control() const { return fControl; }
    TqvAlign Align() const { return fAlign; }
    // The size the control had when it was last closed; 0 until then.
    int Distance() const { return fDistance; }

    // Docks the splitter left, just right of AControl (not null), and remembers AControl.
    void AlignLeftAfterControl(QWidget* AControl);
    // Docks the splitter right, just left of AControl (not null), and remembers AControl.
    void AlignRightBeforeControl(QWidget* AControl);
    // Docks the splitter to the bottom, just above AControl (not null), and remembers it.
    void AlignBottomBeforeControl(QWidget* AControl);

    // The splitter's thickness: its width when docked left or right, else its height.
    int SplitterSize() const { return fSplitterSize; }
    void SetSplitterSize(int ASize);

    // Gives a closed control (size 0) the remembered size, or 30 when none was
    // remembered; a control that is not closed keeps its size. Needs a control.
    void OpenSplitter();
    // Remembers the control's size and makes it 0, unless it is 0 already. Needs a control.
    void CloseSplitter();

    // True: the control follows the drag live; False: a line shows the new place.
    bool ResizeUpdate() const { return fResizeUpdate; }
    void SetResizeUpdate(bool AValue) { fResizeUpdate = AValue; }
    int MinSize() const { return fMinSize; }
    void SetMinSize(int AValue) { fMinSize = AValue; }
    bool AutoSnap() const { return fAutoSnap; }
    void SetAutoSnap(bool AValue) { fAutoSnap = AValue; }

Q_SIGNALS:
    // The user dragged the control to a new size.
    void Moved();

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

private:
    bool IsVertical() const { return fAlign == alLeft || fAlign == alRight; }
    void DockTo(TqvAlign AAlign, QWidget* AControl, const QPoint& APosition);
    void ApplyThickness();
    int ControlSize() const;
    void SetControlSize(int ASize);
    // The largest size the control may take: what leaves MinSize to the client controls.
    int LargestSize() const;
    // The control size a drag by ADelta pixels from the press gives.
    int DraggedSize(const QPoint& ADelta) const;
    void ShowDragLine(int ASize);
    void Realign();

    QPointer<QWidget> fControl;
    TqvAlign fAlign = alLeft;
    int fDistance = 0;
    int fSplitterSize;
    bool fResizeUpdate = true;
    int fMinSize;
    bool fAutoSnap = true;
    // A drag in progress: where it started and the control's size then.
    bool fDragging = false;
    QPoint fPressPosition;
    int fPressSize = 0;
    int fLargestSize = 0;
    int fDraggedSize = 0;
    // Child of the parent while a drag without live update runs.
    QPointer<QRubberBand> fDragLine;
};
