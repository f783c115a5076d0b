// The design pane with the boxes of a query: their sizes, snapping, selection, moving,
// removal and what can be dropped on the pane.

#include "design_scene.h"

#include "core/metadata/metadata_object.h"
#include "widgets/design/metadata_drag_data.h"
#include "widgets/options/design_pane_options.h"
#include "widgets/support/screen_dpi_scope.h"

#include <QAction>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

const QString kThreeTableJoin = QStringLiteral(
    "select c.city, o.total, i.quantity from customers c inner join orders o on o.customer_no = "
    "c.customer_no inner join order_items i on i.order_no = o.order_no");

// Drags the box's caption so that, unsnapped, the box would land at ATarget.
void DragCaptionTo(TqvQueryBuilderDataSourceControl* ABox, const QPoint& ATarget,
                   Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
    const QPoint grip = TDesignScene::CaptionPoint(ABox);
    const QPoint startGlobal = ABox->mapToGlobal(grip);
    const QPoint endGlobal = startGlobal + (ATarget - ABox->pos());
    QTest::mousePress(ABox, Qt::LeftButton, AModifiers, grip);
    QTest::mouseMove(ABox, ABox->mapFromGlobal((startGlobal + endGlobal) / 2));
    QTest::mouseMove(ABox, ABox->mapFromGlobal(endGlobal));
    QTest::mouseRelease(ABox, Qt::LeftButton, AModifiers, ABox->mapFromGlobal(endGlobal));
}

void ClickCaption(TqvQueryBuilderDataSourceControl* ABox, Qt::KeyboardModifiers AModifiers) {
    QTest::mouseClick(ABox, Qt::LeftButton, AModifiers, TDesignScene::CaptionPoint(ABox));
}

// Draws a rubber band on empty pane space from AFrom to ATo (viewport coordinates).
void DrawBand(TqvQueryBuilderWorkArea* APane, const QPoint& AFrom, const QPoint& ATo) {
    QWidget* viewport = APane->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, AFrom);
    QTest::mouseMove(viewport, ATo);
}

struct HeightCase {
    const char* Name;
    int Dpi;
    int PaneHeight;
    int MaxTableHeight;
    // 0: the box's minimum height, which wins over a pane too low for it.
    int Expected;
};

} // namespace

// A box of thirty fields is as high as the pane allows (its height less 20, at least 60)
// or as the datasource options allow, whatever the screen's resolution.
TEST(DesignPaneTest, BoxHeightFollowsPaneAndMaxTableHeight) {
    const HeightCase cases[] = {
        {"pane of 300", 96, 300, 0, 280},
        {"max table height", 96, 300, 150, 150},
        {"low pane", 96, 70, 0, 60},
        {"pane of 300 at 120 dpi", 120, 300, 0, 280},
        {"pane of 300 at 144 dpi", 144, 300, 0, 280},
        {"low pane at 144 dpi", 144, 70, 0, 0},
    };
    for (const HeightCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TScreenDpiScope dpi(c.Dpi);
        TDesignScene scene(QStringLiteral("select * from wide"), QSize(600, c.PaneHeight));
        scene.Builder().DatasourceOptions()->SetMaxTableHeight(c.MaxTableHeight);
        ASSERT_EQ(scene.Pane()->viewport()->height(), c.PaneHeight);
        TqvQueryBuilderDataSourceControl* box = scene.Box(QStringLiteral("wide"));
        ASSERT_NE(box, nullptr);
        box->TuneHeight();
        EXPECT_EQ(box->height(), c.Expected != 0 ? c.Expected : box->minimumHeight());
        if (c.Expected == 0) {
            EXPECT_GT(box->minimumHeight(), 60);
        }
        if (c.Dpi == 96 && c.PaneHeight == 300 && c.MaxTableHeight == 0)
            scene.SaveScreenshot(QStringLiteral("design_box_thirty_fields"));
    }
}

// The boxes of a query loaded before the component shows are sized on their pane when
// the component makes them: each shows all its fields, whose checks follow the query.
TEST(DesignPaneTest, BoxesOfAShownQueryShowAllTheirFields) {
    TDesignScene scene(kThreeTableJoin);
    for (const char* alias : {"c", "o", "i"}) {
        SCOPED_TRACE(alias);
        TqvQueryBuilderDataSourceControl* box = scene.Box(QString::fromLatin1(alias));
        ASSERT_NE(box, nullptr);
        TqvQueryBuilderDatasourceFieldsList* list = box->FieldsList();
        EXPECT_GT(list->count(), 3);
        EXPECT_EQ(list->verticalScrollBar()->maximum(), 0) << "no field is scrolled away";
    }
    TqvQueryBuilderDataSourceControl* customers = scene.Box(QStringLiteral("c"));
    EXPECT_TRUE(customers->FieldsList()->Checked(TDesignScene::Row(customers, "city")));
    EXPECT_FALSE(customers->FieldsList()->Checked(TDesignScene::Row(customers, "name")));
    scene.SaveScreenshot(QStringLiteral("design_three_table_join"));
}

// Each part of a union shows its own boxes on the design pane of its own page; the part
// that is not active is sized like the active one, so that its boxes show their fields.
TEST(DesignPaneTest, EachUnionPartShowsOnItsOwnPane) {
    TDesignScene scene(
        QStringLiteral("select c.city from customers c union select o.note from orders o"));
    const QList<TqvUnionSubQuery*> parts = scene.Builder().GetUnionSubQueriesList();
    ASSERT_EQ(parts.size(), 2);
    TqvQueryBuilderWorkArea* panes[] = {qvDesignPaneOf(parts[0]), qvDesignPaneOf(parts[1])};
    ASSERT_TRUE(panes[0] && panes[1]);
    EXPECT_NE(panes[0], panes[1]);
    EXPECT_EQ(panes[0], scene.Pane());
    const char* aliases[] = {"c", "o"};
    QImage pictures[2];
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(aliases[i]);
        scene.Builder().Query()->SetActiveUnionSubquery(parts[i]);
        QApplication::processEvents();
        EXPECT_TRUE(panes[i]->isVisible());
        EXPECT_FALSE(panes[1 - i]->isVisible());
        const QList<TqvQueryBuilderDataSourceControl*> boxes = panes[i]->Boxes();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0]->DataSource()->NameInQuery(), QString::fromLatin1(aliases[i]));
        EXPECT_EQ(boxes[0]->FieldsList()->verticalScrollBar()->maximum(), 0)
            << "no field is scrolled away";
        pictures[i] = scene.Builder().grab().toImage();
    }
    // Both parts side by side in one picture.
    QImage both(pictures[0].width() * 2, pictures[0].height(), QImage::Format_RGB32);
    QPainter painter(&both);
    painter.drawImage(0, 0, pictures[0]);
    painter.drawImage(pictures[0].width(), 0, pictures[1]);
    painter.end();
    qvSaveScreenshot(both, QStringLiteral("design_union_of_two_parts"));
}

// Moving snaps to the grid in the scrolled area, and never past its top-left corner.
TEST(DesignPaneTest, MovedBoxSnapsToTheGridOfTheScrolledArea) {
    TDesignScene scene(QStringLiteral("select * from customers"), QSize(200, 300));
    scene.Builder().SetGridSize(10);
    TqvQueryBuilderWorkArea* pane = scene.Pane();
    TqvQueryBuilderDataSourceControl* box = scene.Box(QStringLiteral("customers"));
    ASSERT_NE(box, nullptr);
    pane->SetHorzPosition(5);
    ASSERT_EQ(pane->HorzPosition(), 5);
    DragCaptionTo(box, QPoint(123, 47));
    EXPECT_EQ(box->pos(), QPoint(115, 40));

    // Stopped at the corner of the scrolled area, which then shrinks back to the view.
    DragCaptionTo(box, QPoint(-50, -30));
    EXPECT_EQ(box->pos() + QPoint(pane->HorzPosition(), pane->VertPosition()), QPoint(0, 0));
}

// A band that overlaps a box by one pixel selects it; Delete removes the selection and the
// SQL text follows.
TEST(DesignPaneTest, RubberBandSelectsAndDeleteRemoves) {
    TDesignScene scene(kThreeTableJoin);
    TqvQueryBuilderWorkArea* pane = scene.Pane();
    TqvQueryBuilderDataSourceControl* orders = scene.Box(QStringLiteral("o"));
    ASSERT_NE(orders, nullptr);
    TqvUnionSubQuery* part = scene.Part();
    const QPoint corner = orders->geometry().bottomRight();
    const QPoint outside(std::min(corner.x() + 40, pane->viewport()->width() - 2),
                         std::min(corner.y() + 40, pane->viewport()->height() - 2));
    ASSERT_EQ(pane->viewport()->childAt(outside), nullptr);

    DrawBand(pane, outside, corner + QPoint(1, 1));
    EXPECT_TRUE(part->DataSourcesSelection().isEmpty());
    QTest::mouseMove(pane->viewport(), corner);
    EXPECT_EQ(part->DataSourcesSelection(), QList<TqvDatasource*>{orders->DataSource()});
    ASSERT_NE(pane->SelectionControl(), nullptr);
    QTest::qWait(20);
    scene.SaveScreenshot(QStringLiteral("design_rubber_band"));
    QTest::mouseRelease(pane->viewport(), Qt::LeftButton, Qt::NoModifier, corner);
    EXPECT_EQ(pane->SelectionControl(), nullptr);

    QTest::keyClick(pane, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(scene.DatasourceCount(), 3);
    QTest::keyClick(pane, Qt::Key_Delete);
    EXPECT_EQ(scene.DatasourceCount(), 2);
    EXPECT_FALSE(scene.Sql().contains(QStringLiteral("orders")));
    EXPECT_TRUE(scene.Sql().contains(QStringLiteral("order_items")));
    QApplication::processEvents();
    EXPECT_EQ(pane->Boxes().size(), 2);

    // A band across empty space clears the selection.
    DrawBand(pane, outside, outside + QPoint(1, 1));
    EXPECT_TRUE(part->DataSourcesSelection().isEmpty());
    QTest::mouseRelease(pane->viewport(), Qt::LeftButton);
}

// Control-click toggles one box; Shift-click adds the boxes on the links' way to the
// selection; a plain click selects the box alone.
TEST(DesignPaneTest, ControlAndShiftClicksSelect) {
    TDesignScene scene(kThreeTableJoin);
    TqvUnionSubQuery* part = scene.Part();
    TqvQueryBuilderDataSourceControl* customers = scene.Box(QStringLiteral("c"));
    TqvQueryBuilderDataSourceControl* orders = scene.Box(QStringLiteral("o"));
    TqvQueryBuilderDataSourceControl* items = scene.Box(QStringLiteral("i"));
    ASSERT_TRUE(customers && orders && items);

    ClickCaption(items, Qt::ShiftModifier);
    EXPECT_EQ(part->DataSourcesSelection(), QList<TqvDatasource*>{items->DataSource()});

    ClickCaption(customers, Qt::NoModifier);
    EXPECT_EQ(part->DataSourcesSelection(), QList<TqvDatasource*>{customers->DataSource()});
    ClickCaption(items, Qt::ShiftModifier);
    EXPECT_TRUE(part->IsDataSourceSelected(orders->DataSource()));
    EXPECT_TRUE(part->IsDataSourceSelected(items->DataSource()));
    EXPECT_EQ(part->DataSourcesSelection().size(), 3);

    ClickCaption(orders, Qt::ControlModifier);
    EXPECT_FALSE(part->IsDataSourceSelected(orders->DataSource()));
    EXPECT_EQ(part->DataSourcesSelection().size(), 2);
    ClickCaption(orders, Qt::ControlModifier);
    EXPECT_TRUE(part->IsDataSourceSelected(orders->DataSource()));
    scene.SaveScreenshot(QStringLiteral("design_three_table_join_selected"));

    // A plain click on one box of the selection keeps that box alone.
    ClickCaption(customers, Qt::NoModifier);
    EXPECT_EQ(part->DataSourcesSelection(), QList<TqvDatasource*>{customers->DataSource()});
}

// Dragging one box of a selection moves every selected box by the same offset; a
// Control-click adds a box without moving anything.
TEST(DesignPaneTest, MovingOneSelectedBoxMovesAll) {
    TDesignScene scene(kThreeTableJoin, QSize(900, 500));
    TqvQueryBuilderDataSourceControl* customers = scene.Box(QStringLiteral("c"));
    TqvQueryBuilderDataSourceControl* orders = scene.Box(QStringLiteral("o"));
    TqvQueryBuilderDataSourceControl* items = scene.Box(QStringLiteral("i"));
    ASSERT_TRUE(customers && orders && items);
    ClickCaption(customers, Qt::NoModifier);
    const QPoint before[] = {customers->pos(), orders->pos(), items->pos()};
    ClickCaption(orders, Qt::ControlModifier);
    ClickCaption(items, Qt::ControlModifier);
    EXPECT_EQ(orders->pos(), before[1]);
    EXPECT_EQ(scene.Part()->DataSourcesSelection().size(), 3);

    const QPoint offset(40, 60);
    DragCaptionTo(orders, orders->pos() + offset);
    EXPECT_EQ(customers->pos(), before[0] + offset);
    EXPECT_EQ(orders->pos(), before[1] + offset);
    EXPECT_EQ(items->pos(), before[2] + offset);
    EXPECT_EQ(scene.Part()->DataSourcesSelection().size(), 3);
}

// A schema object dropped on the pane becomes a datasource at the drop point; text from
// other programs does so only while OLEDragDrop is on, and a folder entry is refused.
TEST(DesignPaneTest, DroppedObjectsAndTextBecomeDatasources) {
    TDesignScene scene(QStringLiteral("select * from customers"));
    TqvQueryBuilderWorkArea* pane = scene.Pane();
    QWidget* viewport = pane->viewport();
    // Enters the pane with the data and drops it there when the pane accepts it.
    auto drop = [viewport](QMimeData* AData, const QPoint& APoint) {
        QDragEnterEvent enter(APoint, Qt::CopyAction, AData, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent event(APoint, Qt::CopyAction, AData, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
        return event.isAccepted();
    };

    TqvMetadataObject* products =
        scene.Builder().MetadataContainer()->FindObjectByFullName(QStringLiteral("products"));
    ASSERT_NE(products, nullptr);
    TqvMetadataDragData object(products);
    EXPECT_TRUE(drop(&object, QPoint(300, 120)));
    EXPECT_EQ(scene.DatasourceCount(), 2);
    EXPECT_TRUE(scene.Sql().contains(QStringLiteral("products")));
    ASSERT_NE(scene.Box(QStringLiteral("products")), nullptr);
    EXPECT_EQ(scene.Box(QStringLiteral("products"))->pos(), QPoint(300, 120));

    TqvMetadataDragData folder(nullptr);
    EXPECT_FALSE(drop(&folder, QPoint(300, 300)));

    QMimeData text;
    text.setText(QStringLiteral("orders o"));
    EXPECT_FALSE(drop(&text, QPoint(40, 250)));
    EXPECT_EQ(scene.DatasourceCount(), 2);
    scene.Builder().SetOLEDragDrop(true);
    EXPECT_TRUE(drop(&text, QPoint(40, 250)));
    EXPECT_EQ(scene.DatasourceCount(), 3);
    EXPECT_TRUE(scene.Sql().contains(QStringLiteral("orders o")));
    scene.SaveScreenshot(QStringLiteral("design_dropped_objects"));
}

// Delete on the list of an unselected box removes only its datasource, once the key's
// event has returned; the close button does the same; a refusal of the host keeps it.
TEST(DesignPaneTest, DeleteKeyAndCloseButtonRemoveTheBox) {
    TDesignScene scene(kThreeTableJoin);
    TqvQueryBuilderDataSourceControl* items = scene.Box(QStringLiteral("i"));
    ASSERT_NE(items, nullptr);
    scene.Part()->ClearDataSourcesSelection();
    items->FieldsList()->setFocus();
    QTest::keyClick(items->FieldsList(), Qt::Key_Delete);
    EXPECT_EQ(scene.DatasourceCount(), 3);
    QApplication::processEvents();
    EXPECT_EQ(scene.DatasourceCount(), 2);
    EXPECT_FALSE(scene.Sql().contains(QStringLiteral("order_items")));

    struct Refuser {
        bool Allow = false;
        void BeforeDelete(TqvQueryBuilder*, TqvUnionSubQuery*, TqvDatasource*, bool& AAllow) {
            AAllow = Allow;
        }
    } refuser;
    scene.Builder().OnBeforeDeleteDatasource =
        TqvBeforeDeleteDatasourceEvent(&refuser, &Refuser::BeforeDelete);
    TqvQueryBuilderDataSourceControl* orders = scene.Box(QStringLiteral("o"));
    ASSERT_NE(orders, nullptr);
    const QPoint close = orders->CloseButtonRect().center();
    ASSERT_EQ(orders->HitTest(close), TqvQueryBuilderDataSourceControl::htClose);
    QTest::mouseClick(orders, Qt::LeftButton, Qt::NoModifier, close);
    QApplication::processEvents();
    EXPECT_EQ(scene.DatasourceCount(), 2);

    refuser.Allow = true;
    QTest::mouseClick(orders, Qt::LeftButton, Qt::NoModifier, close);
    QApplication::processEvents();
    EXPECT_EQ(scene.DatasourceCount(), 1);
    EXPECT_EQ(scene.Sql(), QStringLiteral("Select c.city From customers c"));
    scene.Builder().OnBeforeDeleteDatasource = TqvBeforeDeleteDatasourceEvent();
}

// Removing a box by the Delete key leaves the keyboard focus on its design pane, whether the
// box was removed alone or as the selection: the next key goes to the pane, which has
// nothing selected then, and not to whatever control of the window comes next.
TEST(DesignPaneTest, DeleteLeavesTheFocusOnThePane) {
    TDesignScene scene(kThreeTableJoin);
    TqvQueryBuilderWorkArea* pane = scene.Pane();
    TqvQueryBuilderDataSourceControl* items = scene.Box(QStringLiteral("i"));
    ASSERT_NE(items, nullptr);
    scene.Part()->ClearDataSourcesSelection();
    items->FieldsList()->setFocus();
    QTest::keyClick(items->FieldsList(), Qt::Key_Delete);
    QApplication::processEvents();
    ASSERT_EQ(scene.DatasourceCount(), 2);
    EXPECT_EQ(QApplication::focusWidget(), pane) << "an unselected box";

    TqvQueryBuilderDataSourceControl* orders = scene.Box(QStringLiteral("o"));
    ASSERT_NE(orders, nullptr);
    ClickCaption(orders, Qt::NoModifier);
    ASSERT_TRUE(orders->IsSelected());
    ASSERT_EQ(QApplication::focusWidget(), orders->FieldsList());
    QTest::keyClick(orders->FieldsList(), Qt::Key_Delete);
    QApplication::processEvents();
    ASSERT_EQ(scene.DatasourceCount(), 1);
    EXPECT_EQ(QApplication::focusWidget(), pane) << "the selection";

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(scene.DatasourceCount(), 1) << "nothing is selected";
}

// A right click on a box's caption opens the box's own menu, and one elsewhere on the box
// does not open the pane's beneath it; the menu's separators carry no text of their own.
TEST(DesignPaneTest, ARightClickOnTheCaptionOpensTheBoxMenu) {
    TDesignScene scene(kThreeTableJoin);
    TqvQueryBuilderDataSourceControl* orders = scene.Box(QStringLiteral("o"));
    ASSERT_NE(orders, nullptr);
    const auto captions = [](QObject* AMenu) {
        QStringList texts;
        for (QAction* action : qobject_cast<QMenu*>(AMenu)->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    };
    const QStringList paneMenu = captions(scene.Part()->GetPopupMenuWA(scene.Pane()));
    const QStringList boxMenu =
        captions(scene.Datasource(QStringLiteral("o"))->GetPopupMenu(orders));
    ASSERT_NE(boxMenu, paneMenu);
    ASSERT_TRUE(boxMenu.contains(QStringLiteral("-")));

    // Through the window, as the platform sends it: the press also brings the context menu
    // event, which goes to the pane unless the box takes it.
    QWidget* window = orders->window();
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, Qt::NoModifier,
                      orders->mapTo(window, TDesignScene::CaptionPoint(orders)));
    QApplication::processEvents();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(captions(menu), boxMenu);
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            EXPECT_TRUE(action->text().isEmpty()) << "the style would draw it beside the line";
        }
    }
    qvSaveScreenshot(*menu, QStringLiteral("design_box_menu"));
    menu->close();
    QApplication::processEvents();

    // On the box's frame below its fields neither menu opens.
    const QPoint frame(orders->width() / 2, orders->height() - 1);
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, Qt::NoModifier,
                      orders->mapTo(window, frame));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// A box that keeps the size it was given follows the table font: with a larger font it
// grows, so that its fields still show without scrolling. A box the user resized keeps its
// height; its width follows the width mode.
TEST(DesignPaneTest, BoxesFollowTheTableFont) {
    TDesignScene scene(QStringLiteral("select o.order_no from orders o"));
    scene.Builder().DatasourceOptions()->SetTableWidthMode(twmAutosizeByContent);
    TqvQueryBuilderDataSourceControl* box = scene.Box(QStringLiteral("o"));
    ASSERT_NE(box, nullptr);
    const QSize small = box->size();
    QFont font = scene.Builder().TableFont();
    font.setPointSize(24);
    scene.Builder().SetTableFont(font);
    EXPECT_GT(box->height(), small.height());
    EXPECT_GT(box->width(), small.width());
    EXPECT_EQ(box->FieldsList()->verticalScrollBar()->maximum(), 0) << "no field is scrolled away";
    scene.SaveScreenshot(QStringLiteral("design_box_large_table_font"));

    const QSize large = box->size();
    box->SetBounds(QRect(box->pos(), large - QSize(0, 20)));
    const int userHeight = box->height();
    font.setPointSize(12);
    scene.Builder().SetTableFont(font);
    EXPECT_EQ(box->height(), userHeight) << "the user's height stays";
    EXPECT_LT(box->width(), large.width()) << "the width follows the content";
}

// Right to left the caption reads from the right: the close button is at the box's left
// edge and closes the box there.
TEST(DesignPaneTest, RightToLeftMirrorsTheBoxCaption) {
    TDesignScene scene(kThreeTableJoin);
    scene.Builder().setLayoutDirection(Qt::RightToLeft);
    TqvQueryBuilderDataSourceControl* orders = scene.Box(QStringLiteral("o"));
    ASSERT_NE(orders, nullptr);
    ASSERT_TRUE(orders->isRightToLeft());
    const QPoint close = orders->CloseButtonRect().center();
    EXPECT_LT(close.x(), orders->width() / 2);
    scene.SaveScreenshot(QStringLiteral("design_right_to_left"));
    QTest::mouseClick(orders, Qt::LeftButton, Qt::NoModifier, close);
    QApplication::processEvents();
    EXPECT_EQ(scene.DatasourceCount(), 2);
}

// The wheel scrolls the pane down, or sideways with Shift, when there is room to scroll.
TEST(DesignPaneTest, WheelScrollsThePane) {
    TDesignScene scene(QStringLiteral("select * from wide"), QSize(160, 120));
    TqvQueryBuilderWorkArea* pane = scene.Pane();
    scene.Box(QStringLiteral("wide"))->SetBounds(QRect(10, 10, 300, 400));
    ASSERT_GT(pane->ScrollRange().height(), pane->viewport()->height());
    auto wheel = [pane](int ADelta, Qt::KeyboardModifiers AModifiers) {
        QWheelEvent event(QPointF(5, 5), pane->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(),
                          QPoint(0, ADelta), Qt::NoButton, AModifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(pane->viewport(), &event);
    };
    wheel(-120, Qt::NoModifier);
    EXPECT_EQ(pane->VertPosition(), 120);
    EXPECT_EQ(pane->HorzPosition(), 0);
    wheel(-120, Qt::ShiftModifier);
    EXPECT_EQ(pane->HorzPosition(), std::min(120, pane->horizontalScrollBar()->maximum()));
    wheel(120, Qt::NoModifier);
    EXPECT_EQ(pane->VertPosition(), 0);
}
