#pragma once

#include "widgets/base/design_area_base.h"

#include <QPointer>

class IqvQueryBuilderSite;
class QMimeData;
class TqvObject;
class TqvQueryBuilderDataSourceControl;
class TqvQueryBuilderLinkControl;
class TqvLinkTraces;
class TqvSelectionControl;
class TqvUnionSubQuery;

// The design pane of one union part: the scrolling surface whose viewport holds the
// part's datasource boxes. It paints the component's background colour or picture, keeps
// its scroll range equal to the area the boxes take plus the layout margins, scrolls with
// the wheel (Shift for sideways), selects boxes with a rubber band, deletes the selected
// ones on Delete, opens the part's properties on a double click and its menu on a right
// click. A press, double click or right click within a few pixels of a link line goes to
// that line instead. It accepts schema objects dragged from the component's schema lists
// (TqvMetadataDragData) and, while the component's OLEDragDrop is on, text from other
// programs, which it adds as a new FROM item at the drop point.
class TqvQueryBuilderWorkArea : public TqvDesignAreaBase {
    Q_OBJECT

public:
    TqvQueryBuilderWorkArea(TqvUnionSubQuery* AUnionSubQuery, QWidget* AParent);
    ~TqvQueryBuilderWorkArea() override;

    // Null once the union part is being freed.
    TqvUnionSubQuery* UnionSubQuery() const { return fUnionSubQuery; }
    IqvQueryBuilderSite* QueryBuilder() const { return fQueryBuilder; }
    // The boxes on the pane, in stacking order.
    QList<TqvQueryBuilderDataSourceControl*> Boxes() const;
    // The link lines on the pane, in stacking order.
    QList<TqvQueryBuilderLinkControl*> Links() const;
    // The topmost line that a point of the viewport hits; null when none. The lines are
    // transparent to the mouse: the pane hands what hits one on to it.
    TqvQueryBuilderLinkControl* LinkAt(const QPoint& APoint) const;
    // Keeps a strip of AHeight pixels along the top of the pane out of the scrolled view,
    // for the union navigation bar: no box can lie beneath the bar. A height of 0 gives
    // the view the whole pane again.
    void ReserveBarStrip(int AHeight);
    // That strip in pane coordinates; empty when none is kept.
    QRect BarStrip() const;
    // The layer that shows where lines run beneath boxes they do not join.
    TqvLinkTraces* LinkTraces() const { return fLinkTraces; }
    // The rubber band while one is drawn; null otherwise.
    TqvSelectionControl* SelectionControl() const { return fSelectionControl; }

    // Recomputes the scroll range from the visible boxes and repaints; nothing while a
    // group of boxes is being moved.
    void RealignControls();
    // Holds back realigning and painting while several boxes move; the end realigns once.
    void BeginGroupMove();
    void EndGroupMove();
    // Lets every box of the part show its selection state again.
    void UpdateSelectionMarks();

    // A drag or drop forwarded by a box or a field list, at pane client coordinates.
    bool AcceptsDrag(const QMimeData* AData) const;
    void DropAt(const QMimeData* AData, const QPoint& APoint);

protected:
    // Paints the bar strip in the pane's background colour.
    bool event(QEvent* AEvent) override;
    void PaintArea(QPainter& APainter) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void wheelEvent(QWheelEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void contextMenuEvent(QContextMenuEvent* AEvent) override;
    void dragEnterEvent(QDragEnterEvent* AEvent) override;
    void dragMoveEvent(QDragMoveEvent* AEvent) override;
    void dropEvent(QDropEvent* AEvent) override;

private:
    void UnionSubQueryDestroying(TqvObject* Sender);
    void StartCapturing(const QPoint& APoint);
    void StopCapturing();
    // Selects exactly the boxes the band's rectangle touches.
    void SelectByBand(const QRect& ABand);
    QColor BackgroundColor() const;

    TqvUnionSubQuery* fUnionSubQuery = nullptr;
    IqvQueryBuilderSite* fQueryBuilder = nullptr;
    // Owned by the viewport.
    TqvLinkTraces* fLinkTraces = nullptr;
    int fBarStripHeight = 0;
    bool fCapturing = false;
    TqvSelectionControl* fSelectionControl = nullptr;
    int fGroupMoveDepth = 0;
};
