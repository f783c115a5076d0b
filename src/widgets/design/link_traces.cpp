/*
 * Finds where link lines pass beneath boxes they do not join and paints those parts dashed on a
 * layer over the pane's viewport. Nothing is cached: each paint asks the pane for its current
 * lines and boxes and tests every visible pair. An event filter on the viewport and on widgets
 * added to it keeps the layer in size, on top and repainted as they move, show or hide.
 */
#include "widgets/design/link_traces.h"

#include "model/link.h"
#include "widgets/base/screen_dpi.h"
#include "widgets/design/datasource_box.h"
#include "widgets/design/design_pane.h"
#include "widgets/links/link_control.h"

#include <QChildEvent>
#include <QLineF>
#include <QPainter>
#include <QPolygon>

#include <array>

namespace {

// The trace of a hidden stretch: a thin dashed line in the lines' usual grey.
const QColor kTraceColor(96, 96, 96);
constexpr int kTracePenWidth = 1;

// Shifts the points from the line control's own coordinates: (5, 3) in a control at (100, 40)
// becomes (105, 43).
QPolygon LineInViewport(const TqvQueryBuilderLinkControl* ALine) {
    QPolygon points;
    for (const QPoint& point : ALine->Line())
        points << point + ALine->pos();
    return points;
}

// A segment may cross the box with both ends outside, so the four edges are tested as well. A
// bounded intersection is required, because the others lie on the extended lines, beyond the
// segments.
bool SegmentCrossesRect(const QPoint& AFrom, const QPoint& ATo, const QRect& ARect) {
    if (ARect.contains(AFrom) || ARect.contains(ATo))
        return true;
    const QLineF segment(AFrom, ATo);
    const QRectF rect(ARect);
    const std::array<QLineF, 4> edges = {
        QLineF(rect.topLeft(), rect.topRight()), QLineF(rect.topRight(), rect.bottomRight()),
        QLineF(rect.bottomRight(), rect.bottomLeft()), QLineF(rect.bottomLeft(), rect.topLeft())};
    for (const QLineF& edge : edges)
        if (segment.intersects(edge, nullptr) == QLineF::BoundedIntersection)
            return true;
    return false;
}

bool PolylineCrossesRect(const QPolygon& APoints, const QRect& ARect) {
    // Starts at the second point, so a line of fewer than two points crosses nothing.
    for (int i = 1; i < APoints.size(); ++i)
        if (SegmentCrossesRect(APoints[i - 1], APoints[i], ARect))
            return true;
    return false;
}

// Whether ABox shows one of the two datasources ALine joins.
bool JoinsBox(const TqvQueryBuilderLinkControl* ALine,
              const TqvQueryBuilderDataSourceControl* ABox) {
    const TqvLink* link = ALine->Link();
    const TqvDatasource* datasource = ABox->DataSource();
    return link && datasource &&
           (link->LeftDatasource() == datasource || link->RightDatasource() == datasource);
}

} // namespace

TqvLinkTraces::TqvLinkTraces(TqvQueryBuilderWorkArea* APane)
    : QWidget(APane->viewport())
    , fPane(APane) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(parentWidget()->rect());
    parentWidget()->installEventFilter(this);
    raise();
}

QColor TqvLinkTraces::TraceColor() {
    return kTraceColor;
}

QList<TqvLinkTraces::THiddenStretch> TqvLinkTraces::HiddenStretches() const {
    QList<THiddenStretch> stretches;
    const QList<TqvQueryBuilderDataSourceControl*> boxes = fPane->Boxes();
    for (TqvQueryBuilderLinkControl* line : fPane->Links()) {
        if (line->isHidden() || !line->Link())
            continue;
        const QPolygon points = LineInViewport(line);
        // Each box is a separate entry: a line beneath two foreign boxes gives two stretches.
        for (TqvQueryBuilderDataSourceControl* box : boxes)
            if (!box->isHidden() && !JoinsBox(line, box) &&
                PolylineCrossesRect(points, box->geometry()))
                stretches.append({line, box->geometry()});
    }
    return stretches;
}

void TqvLinkTraces::paintEvent(QPaintEvent*) {
    const QList<THiddenStretch> stretches = HiddenStretches();
    if (stretches.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(QPen(kTraceColor, ScaleByScreenDPI(kTracePenWidth), Qt::DashLine));
    for (const THiddenStretch& stretch : stretches) {
        // The whole line is drawn each time and the clip keeps the part inside this box. Each call
        // replaces the previous clip.
        painter.setClipRect(stretch.Box);
        painter.drawPolyline(LineInViewport(stretch.Line));
    }
}

// The filter only watches: it leaves the result to the base class, so the events still reach their
// widgets.
bool TqvLinkTraces::eventFilter(QObject* AWatched, QEvent* AEvent) {
    QWidget* viewport = parentWidget();
    switch (AEvent->type()) {
    case QEvent::Resize:
        if (AWatched == viewport)
            setGeometry(viewport->rect());
        break;
    case QEvent::ChildAdded:
        if (AWatched == viewport) {
            QObject* child = static_cast<QChildEvent*>(AEvent)->child();
            // The layer does not watch itself, because its own raise() would come back as a
            // ZOrderChange.
            if (child != this && child->isWidgetType())
                child->installEventFilter(this);
            raise();
        }
        break;
    case QEvent::ZOrderChange:
        // Some child has changed its place in the stack and may now cover the layer.
        if (AWatched != viewport)
            raise();
        break;
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
        // A moved, shown or hidden child can change which stretches are hidden.
        if (AWatched != viewport)
            update();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

void TqvLinkTraces::moveEvent(QMoveEvent* AEvent) {
    QWidget::moveEvent(AEvent);
    // Scrolling the viewport moves its children; the layer stays over the whole view.
    if (pos() != QPoint(0, 0))
        move(0, 0);
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_link_traces.cpp"
