// The boxes and lines of a larger query as a user first meets them: no box lies beneath
// the union navigation bar, and no link line runs unseen beneath a box it does not join.

#include "design_scene.h"

#include "model/link.h"
#include "widgets/builder/query_tab_sheet.h"
#include "widgets/design/link_traces.h"
#include "widgets/links/link_control.h"

#include <QImage>
#include <QLineF>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Seven tables, two of them on LEFT JOINs.
const QString kSevenTables =
    QStringLiteral("select c.city, o.total, i.quantity, p.title, o2.note, i2.line_no, p2.price "
                   "from customers c inner join orders o on o.customer_no = c.customer_no "
                   "inner join order_items i on i.order_no = o.order_no "
                   "inner join products p on p.product_no = i.product_no "
                   "left join orders o2 on o2.customer_no = c.customer_no "
                   "inner join order_items i2 on i2.order_no = o2.order_no "
                   "left join products p2 on p2.product_no = i2.product_no");

QRect BoundsIn(QWidget* AWidget, QWidget* AAncestor) {
    return QRect(AWidget->mapTo(AAncestor, QPoint(0, 0)), AWidget->size());
}

bool Joins(TqvQueryBuilderLinkControl* ALine, TqvQueryBuilderDataSourceControl* ABox) {
    const TqvLink* link = ALine->Link();
    return link->LeftDatasource() == ABox->DataSource() ||
           link->RightDatasource() == ABox->DataSource();
}

// The points of the line, a pixel apart, in viewport coordinates.
QList<QPoint> PointsOf(TqvQueryBuilderLinkControl* ALine) {
    QList<QPoint> points;
    const TqvQueryBuilderPointArray& line = ALine->Line();
    for (std::size_t i = 1; i < line.size(); ++i) {
        const QLineF segment(line[i - 1] + ALine->pos(), line[i] + ALine->pos());
        const int steps = std::max(1, int(std::ceil(segment.length())));
        for (int step = 0; step <= steps; ++step)
            points << segment.pointAt(double(step) / steps).toPoint();
    }
    return points;
}

// Whether the picture shows the trace colour at APoint or right beside it.
bool TracedAt(const QImage& APicture, const QPoint& APoint) {
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const QPoint at = APoint + QPoint(dx, dy);
            if (APicture.rect().contains(at) &&
                APicture.pixelColor(at).rgb() == TqvLinkTraces::TraceColor().rgb())
                return true;
        }
    return false;
}

} // namespace

// Whatever the boxes' places, none lies beneath the bar: the pane keeps a strip at its top
// for it, also when a box is dragged to the top-right corner.
TEST(DesignLayoutTest, NoBoxLiesBeneathTheUnionBar) {
    TDesignScene scene(kSevenTables, QSize(900, 420));
    auto* sheet = qobject_cast<TqvQueryTabSheet*>(scene.Builder().Query()->QueryPage());
    ASSERT_NE(sheet, nullptr);
    QWidget* bar = sheet->UnionNavBar();
    ASSERT_TRUE(bar && bar->isVisible());
    TqvQueryBuilderWorkArea* pane = scene.Pane();
    ASSERT_EQ(pane->Boxes().size(), 7);
    const auto expectBarClear = [&] {
        const QRect barBounds = BoundsIn(bar, sheet);
        EXPECT_TRUE(BoundsIn(pane, sheet).contains(barBounds)) << "the bar stays on the pane";
        for (TqvQueryBuilderDataSourceControl* box : pane->Boxes()) {
            SCOPED_TRACE(box->DataSource()->NameInQuery().toStdString());
            EXPECT_FALSE(BoundsIn(box, sheet).intersects(barBounds));
        }
    };
    SCOPED_TRACE("as placed");
    expectBarClear();
    scene.SaveScreenshot(QStringLiteral("design_seven_tables_as_placed"));

    SCOPED_TRACE("moved to the top-right corner");
    TqvQueryBuilderDataSourceControl* last = pane->Boxes().last();
    last->SetBounds(
        QRect(pane->viewport()->width() - last->width(), 0, last->width(), last->height()));
    QApplication::processEvents();
    expectBarClear();
    scene.SaveScreenshot(QStringLiteral("design_seven_tables_bar"));
}

// Where a line runs beneath a box it does not join, the box would seem to be joined: the
// stretch is traced dashed above the box, so the line visibly runs on.
TEST(DesignLayoutTest, LinesBeneathOtherBoxesAreTraced) {
    TDesignScene scene(kSevenTables, QSize(900, 420));
    TqvQueryBuilderWorkArea* pane = scene.Pane();
    ASSERT_EQ(pane->Links().size(), 6);
    // One box put across the middle of a line it does not join, so that one such stretch
    // is there whatever the first placement.
    TqvQueryBuilderDataSourceControl* products = scene.Box(QStringLiteral("p2"));
    TqvQueryBuilderLinkControl* customersOrders = nullptr;
    for (TqvQueryBuilderLinkControl* line : pane->Links())
        if (!Joins(line, products) &&
            line->Link()->LeftDatasource()->NameInQuery() == QStringLiteral("c"))
            customersOrders = line;
    ASSERT_NE(customersOrders, nullptr);
    const QList<QPoint> across = PointsOf(customersOrders);
    const QPoint middle = across.at(across.size() / 2);
    products->SetBounds(
        QRect(middle - QPoint(products->width() / 2, products->height() / 2), products->size()));
    QApplication::processEvents();

    const QImage picture = pane->viewport()->grab().toImage();
    int stretches = 0;
    for (TqvQueryBuilderLinkControl* line : pane->Links())
        for (TqvQueryBuilderDataSourceControl* box : pane->Boxes()) {
            if (Joins(line, box))
                continue;
            const QRect inside = box->geometry().adjusted(box->FrameWidth(), box->FrameWidth(),
                                                          -box->FrameWidth(), -box->FrameWidth());
            int hidden = 0;
            int traced = 0;
            for (const QPoint& point : PointsOf(line))
                if (inside.contains(point)) {
                    ++hidden;
                    traced += TracedAt(picture, point) ? 1 : 0;
                }
            if (hidden == 0)
                continue;
            ++stretches;
            SCOPED_TRACE(box->DataSource()->NameInQuery().toStdString());
            EXPECT_GT(traced, hidden / 3) << "the stretch beneath the box shows";
        }
    EXPECT_GE(stretches, 1);
    scene.SaveScreenshot(QStringLiteral("design_seven_tables"));
}
