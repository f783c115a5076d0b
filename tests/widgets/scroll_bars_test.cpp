// The scroll bars of the pack's own controls as a person reads them: the thumb is the
// darker part of the bar, at the top (or the left) while the control shows its start and
// at the bottom (or the right) at its end, moving the way the content scrolls.

#include "design_scene.h"
#include "trees_scene.h"

#include "model/select_list.h"
#include "widgets/grid/select_list_grid.h"

#include <QScrollBar>
#include <QStyleOptionSlider>

#include <gtest/gtest.h>

namespace {

// How a scroll bar looks along its middle line: the mean grey level where the style puts
// the thumb for the bar's value and in the rest of the groove, and whether that place is
// at the start or the end of the groove.
struct TThumbLook {
    double Inside = 0;
    double Outside = 0;
    bool AtStart = false;
    bool AtEnd = false;
};

QStyleOptionSlider OptionOf(const QScrollBar* ABar) {
    QStyleOptionSlider option;
    option.initFrom(ABar);
    option.subControls = QStyle::SC_All;
    option.orientation = ABar->orientation();
    option.minimum = ABar->minimum();
    option.maximum = ABar->maximum();
    option.sliderPosition = ABar->sliderPosition();
    option.sliderValue = ABar->value();
    option.singleStep = ABar->singleStep();
    option.pageStep = ABar->pageStep();
    option.upsideDown = ABar->invertedAppearance();
    if (ABar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    return option;
}

TThumbLook LookOf(QScrollBar* ABar) {
    const QStyleOptionSlider option = OptionOf(ABar);
    QStyle* style = ABar->style();
    const QRect thumb =
        style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, ABar);
    const QRect groove =
        style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, ABar);
    const QImage picture = ABar->grab().toImage();
    const bool horizontal = ABar->orientation() == Qt::Horizontal;
    double inside = 0;
    double outside = 0;
    int insideCount = 0;
    int outsideCount = 0;
    const int from = horizontal ? groove.left() : groove.top();
    const int to = horizontal ? groove.right() : groove.bottom();
    for (int along = from; along <= to; ++along) {
        const QPoint point =
            horizontal ? QPoint(along, groove.center().y()) : QPoint(groove.center().x(), along);
        // The thumb's own outline is left out of both.
        const int edge = horizontal ? thumb.left() : thumb.top();
        const int end = horizontal ? thumb.right() : thumb.bottom();
        if (std::abs(along - edge) <= 2 || std::abs(along - end) <= 2)
            continue;
        const int grey = qGray(picture.pixel(point));
        if (thumb.contains(point)) {
            inside += grey;
            ++insideCount;
        } else {
            outside += grey;
            ++outsideCount;
        }
    }
    TThumbLook look;
    look.Inside = insideCount ? inside / insideCount : 0;
    look.Outside = outsideCount ? outside / outsideCount : 0;
    look.AtStart = (horizontal ? thumb.left() - groove.left() : thumb.top() - groove.top()) <= 1;
    look.AtEnd =
        (horizontal ? groove.right() - thumb.right() : groove.bottom() - thumb.bottom()) <= 1;
    return look;
}

// A person sees the thumb where the bar is darkest: it must be where the style puts it,
// at the start of the groove at the bar's minimum and at its end at the maximum.
void ExpectThumbAt(QScrollBar* ABar, bool AAtStart) {
    ASSERT_TRUE(ABar->isVisible());
    ASSERT_LT(ABar->minimum(), ABar->maximum());
    EXPECT_EQ(ABar->value(), AAtStart ? ABar->minimum() : ABar->maximum());
    const TThumbLook look = LookOf(ABar);
    EXPECT_TRUE(AAtStart ? look.AtStart : look.AtEnd);
    // A clear step in grey, darker on the thumb.
    constexpr double kSeenDarker = 24;
    EXPECT_LT(look.Inside + kSeenDarker, look.Outside)
        << "thumb " << look.Inside << ", groove " << look.Outside;
}

// A component with a select list of many output columns, narrow enough for its grid to
// scroll both ways.
QString ManyColumns() {
    QStringList columns;
    for (int i = 1; i <= 30; ++i)
        columns << QStringLiteral("a.c%1").arg(i);
    return QStringLiteral("select %1 from a").arg(columns.join(QStringLiteral(", ")));
}

QString ManyTablesXML() {
    QString xml = QStringLiteral("<metadata>");
    for (int i = 1; i <= 40; ++i)
        xml += QStringLiteral("<table><name name=\"table_%1\"/></table>").arg(i, 2, 10, QChar('0'));
    return xml + QStringLiteral("</metadata>");
}

} // namespace

// The list of a box of thirty fields, at its top and at its end.
TEST(ScrollBarsTest, TheFieldsListOfABoxShowsWhereItIs) {
    TDesignScene scene(QStringLiteral("select * from wide"), QSize(600, 300));
    TqvQueryBuilderDatasourceFieldsList* list = scene.Box(QStringLiteral("wide"))->FieldsList();
    list->setFocus();
    QScrollBar* bar = list->verticalScrollBar();
    QTest::keyClick(list, Qt::Key_Home);
    ExpectThumbAt(bar, true);
    scene.SaveScreenshot(QStringLiteral("scroll_box_thirty_fields_top"));
    QTest::keyClick(list, Qt::Key_End);
    ExpectThumbAt(bar, false);
    scene.SaveScreenshot(QStringLiteral("scroll_box_thirty_fields_end"));
}

// The schema tree of forty tables, at its top and at its end.
TEST(ScrollBarsTest, TheSchemaTreeShowsWhereItIs) {
    TTreesScene scene(ManyTablesXML(), QString());
    TqvTreeViewMetadata* tree = scene.MetadataTree();
    ASSERT_NE(tree, nullptr);
    tree->setFocus();
    QScrollBar* bar = tree->verticalScrollBar();
    QTest::keyClick(tree, Qt::Key_Home);
    ExpectThumbAt(bar, true);
    scene.SaveScreenshot(scene.Builder(), QStringLiteral("scroll_schema_tree_top"));
    QTest::keyClick(tree, Qt::Key_End);
    ExpectThumbAt(bar, false);
    scene.SaveScreenshot(scene.Builder(), QStringLiteral("scroll_schema_tree_end"));
}

// The design pane with a box beyond its right and bottom edges, scrolled by the wheel.
TEST(ScrollBarsTest, TheDesignPaneShowsWhereItIs) {
    TDesignScene scene(QStringLiteral("select * from wide"), QSize(240, 160));
    TqvQueryBuilderWorkArea* pane = scene.Pane();
    scene.Box(QStringLiteral("wide"))->SetBounds(QRect(200, 150, 300, 400));
    QApplication::processEvents();
    const auto wheel = [pane](int ADelta, Qt::KeyboardModifiers AModifiers) {
        QWheelEvent event(QPointF(5, 5), pane->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(),
                          QPoint(0, ADelta), Qt::NoButton, AModifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(pane->viewport(), &event);
    };
    ExpectThumbAt(pane->verticalScrollBar(), true);
    ExpectThumbAt(pane->horizontalScrollBar(), true);
    for (int i = 0; i < 10; ++i) {
        wheel(-120, Qt::NoModifier);
        wheel(-120, Qt::ShiftModifier);
    }
    ExpectThumbAt(pane->verticalScrollBar(), false);
    ExpectThumbAt(pane->horizontalScrollBar(), false);
}

// The select-list grid of thirty output columns, walked to its last row and last column
// by the arrow keys and back.
TEST(ScrollBarsTest, TheGridShowsWhereItIsBothWays) {
    TqvUniversalSyntaxProvider provider;
    TqvQueryBuilder builder;
    builder.SetSyntaxProvider(&provider);
    builder.resize(700, 520);
    builder.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&builder));
    QApplication::setActiveWindow(&builder);
    builder.SetSyncSql(ManyColumns());
    QApplication::processEvents();
    auto* grid = qobject_cast<TqvQueryBuilderSelectListControl*>(
        builder.GetUnionSubQueriesList().first()->SelectList()->SelectListControl());
    ASSERT_NE(grid, nullptr);
    grid->setFocus();
    QScrollBar* rows = grid->verticalScrollBar();
    QScrollBar* columns = grid->horizontalScrollBar();
    ExpectThumbAt(rows, true);
    ExpectThumbAt(columns, true);
    for (int i = 0; i < grid->RowCount() + grid->ColCount(); ++i) {
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Right);
    }
    ExpectThumbAt(rows, false);
    ExpectThumbAt(columns, false);
    qvSaveScreenshot(*grid, QStringLiteral("scroll_grid_end"));
    for (int i = 0; i < grid->RowCount() + grid->ColCount(); ++i) {
        QTest::keyClick(grid, Qt::Key_Up);
        QTest::keyClick(grid, Qt::Key_Left);
    }
    ExpectThumbAt(rows, true);
    ExpectThumbAt(columns, true);
    builder.SetSyncSql(QString());
    builder.hide();
}
