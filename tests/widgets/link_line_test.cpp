// The link line of the design pane: its geometry, its hit test, and what a user does with
// it through the pane (focus, menu, keys), with screenshots in each painter's style.

#include "design_scene.h"

#include "model/link.h"
#include "widgets/links/link_control.h"
#include "widgets/links/link_geometry.h"
#include "widgets/links/link_painter.h"
#include "widgets/links/link_painters.h"
#include "widgets/options/design_pane_options.h"

#include <QAction>
#include <QDropEvent>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

const TqvLinkGeometryMetrics kLinkMetrics96;

TqvQueryBuilderLinkControl* LineOf(TqvLink* ALink) {
    return ALink ? qobject_cast<TqvQueryBuilderLinkControl*>(ALink->LinkControl()) : nullptr;
}

TqvLink* OnlyLink(TDesignScene& AScene) {
    const QList<TqvLink*> links = AScene.Part()->GetChildrenRecursive<TqvLink>(false);
    return links.size() == 1 ? links.first() : nullptr;
}

// The action of the menu whose text is ACaption; null when none.
QAction* MenuAction(QObject* AMenu, const QString& ACaption) {
    auto* menu = qobject_cast<QMenu*>(AMenu);
    if (!menu)
        return nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == ACaption)
            return action;
    return nullptr;
}

QStringList MenuTexts(QObject* AMenu) {
    QStringList texts;
    if (auto* menu = qobject_cast<QMenu*>(AMenu))
        for (QAction* action : menu->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Places the two boxes of the scene's customers and orders side by side.
void PlaceBoxesApart(TDesignScene& AScene) {
    AScene.Box(QStringLiteral("c"))->SetBounds(QRect(20, 40, 150, 160));
    AScene.Box(QStringLiteral("o"))->SetBounds(QRect(320, 90, 150, 160));
    QApplication::processEvents();
}

const QString kJoinSql = QStringLiteral(
    "select * from customers c inner join orders o on o.customer_no = c.customer_no");

// The join of customers and orders with the boxes apart.
class TJoinScene : public TDesignScene {
public:
    TJoinScene()
        : TDesignScene(kJoinSql) {
        PlaceBoxesApart(*this);
    }
    TqvLink* Link() { return OnlyLink(*this); }
    TqvQueryBuilderLinkControl* Line() { return LineOf(Link()); }
};

// The universal dialect with fewer join kinds: without FULL joins, or with Oracle's
// outer-join marks.
class TNoFullJoinDialect : public TqvUniversalSyntaxProvider {
public:
    bool IsSupportFullANSIJoin() const override { return false; }
};

class TOracleJoinsDialect : public TqvUniversalSyntaxProvider {
public:
    bool IsSupportOracleJoins() const override { return true; }
};

// A point in the middle of the line's left stub, in pane viewport coordinates.
QPoint StubPoint(TqvQueryBuilderLinkControl* ALine) {
    return (ALine->Line()[0] + ALine->Line()[1]) / 2 + ALine->pos();
}

// Records the objects whose properties dialog was asked for and refuses to show it.
struct TPropertiesDialogSpy {
    QList<TqvQueryBuilderControlOwner*> Asked;
    void Before(TqvQueryBuilder*, TqvQueryBuilderControlOwner* AOwner, bool& AAllow) {
        Asked << AOwner;
        AAllow = false;
    }
};

} // namespace

// The sides, bounds and line the geometry takes for the cases that decide them.
TEST(LinkLineTest, GeometryChoosesSidesAndSpan) {
    struct Case {
        const char* name;
        TqvLinkEndRect first;
        TqvLinkEndRect second;
        QRect bounds;
        TqvQueryBuilderLinkConnectToSide firstSide;
        TqvQueryBuilderLinkConnectToSide secondSide;
    };
    const Case cases[] = {
        // Boxes apart: the ends face each other.
        {"apart", {10, 40, 110, 56}, {200, 80, 300, 96}, QRect(102, 20, 106, 96), csRight, csLeft},
        {"apart, mirrored",
         {200, 80, 300, 96},
         {10, 40, 110, 56},
         QRect(102, 20, 106, 96),
         csLeft,
         csRight},
        // A gap of 5: the span grows to 27 so that both stubs fit.
        {"gap of 5",
         {10, 40, 110, 56},
         {115, 40, 215, 56},
         QRect(99 - 8, 20, 27 + 16, 56),
         csRight,
         csLeft},
        // Overlapping, right edges closer: both ends on the right, S beyond the outer edge.
        {"right edges closer",
         {10, 40, 110, 56},
         {50, 80, 120, 96},
         QRect(110 - 8, 20, 10 + 16 + 16, 96),
         csRight,
         csRight},
        // Left and right edges equally close: both ends on the left.
        {"equally close",
         {10, 40, 110, 56},
         {30, 80, 130, 96},
         QRect(10 - 16 - 8, 20, 20 + 16 + 16, 96),
         csLeft,
         csLeft},
    };
    for (const Case& c : cases) {
        const TqvLinkGeometry geometry = qvCalcLinkGeometry(c.first, c.second, kLinkMetrics96);
        EXPECT_EQ(geometry.Bounds, c.bounds) << c.name;
        EXPECT_EQ(geometry.FirstSide, c.firstSide) << c.name;
        EXPECT_EQ(geometry.SecondSide, c.secondSide) << c.name;
    }
    const TqvLinkGeometry apart =
        qvCalcLinkGeometry({10, 40, 110, 56}, {200, 80, 300, 96}, kLinkMetrics96);
    const TqvQueryBuilderPointArray line{QPoint(8, 28), QPoint(24, 28), QPoint(82, 68),
                                         QPoint(98, 68)};
    EXPECT_EQ(apart.Line, line);
}

// A point hits within 6 pixels of any segment: across a straight one, by the Manhattan
// distance for a sloped one.
TEST(LinkLineTest, HitTestTolerance) {
    const TqvQueryBuilderPointArray line{QPoint(8, 28), QPoint(24, 28), QPoint(82, 68),
                                         QPoint(98, 68)};
    struct Case {
        QPoint point;
        int segment;
    };
    const Case cases[] = {
        {QPoint(16, 28 - 6), 0}, {QPoint(16, 28 - 7), -1},  {QPoint(16, 28 + 6), 0},
        {QPoint(90, 68 - 6), 2}, {QPoint(90, 68 + 7), -1},  {QPoint(53, 48), 1},
        {QPoint(53, 48 - 6), 1}, {QPoint(53, 48 - 12), -1}, {QPoint(2, 28), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qvLinkHitTest(line, c.point), c.segment) << c.point.x() << "," << c.point.y();
    const TqvQueryBuilderPointArray vertical{QPoint(10, 10), QPoint(10, 40), QPoint(40, 40),
                                             QPoint(40, 60)};
    EXPECT_EQ(qvLinkHitTest(vertical, QPoint(16, 20)), 0);
    EXPECT_EQ(qvLinkHitTest(vertical, QPoint(17, 20)), -1);
}

// The line of a join lies below the boxes and joins the middles of the two field rows.
TEST(LinkLineTest, LineJoinsTheTwoFieldRows) {
    TJoinScene scene;
    TqvLink* link = scene.Link();
    TqvQueryBuilderLinkControl* line = LineOf(link);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(line->parentWidget(), scene.Pane()->viewport());
    const QObjectList siblings = scene.Pane()->viewport()->children();
    EXPECT_LT(siblings.indexOf(line), siblings.indexOf(scene.Box(QStringLiteral("c"))));
    EXPECT_LT(siblings.indexOf(line), siblings.indexOf(scene.Box(QStringLiteral("o"))));

    const auto rowMiddle = [](TqvQueryBuilderDataSourceControl* ABox, const QString& AField) {
        TqvQueryBuilderDatasourceFieldsList* list = ABox->FieldsList();
        const QRect row = list->visualItemRect(list->item(TDesignScene::Row(ABox, AField)));
        return list->viewport()->mapTo(ABox->parentWidget(), row.center());
    };
    TqvQueryBuilderDataSourceControl* left = scene.Box(link->LeftDatasource()->NameInQuery());
    TqvQueryBuilderDataSourceControl* right = scene.Box(link->RightDatasource()->NameInQuery());
    const QPoint leftEnd = line->Line()[0] + line->pos();
    const QPoint rightEnd = line->Line()[3] + line->pos();
    EXPECT_NEAR(leftEnd.y(), rowMiddle(left, QStringLiteral("customer_no")).y(), 1);
    EXPECT_NEAR(rightEnd.y(), rowMiddle(right, QStringLiteral("customer_no")).y(), 1);
    const bool leftIsFirst = left->x() < right->x();
    EXPECT_EQ(leftEnd.x(), leftIsFirst ? left->x() + left->width() : left->x());
    EXPECT_EQ(rightEnd.x(), leftIsFirst ? right->x() : right->x() + right->width());

    // Moving a box moves the line's end with it.
    right->SetBounds(right->geometry().translated(0, 40));
    QApplication::processEvents();
    EXPECT_NEAR((line->Line()[leftIsFirst ? 3 : 0] + line->pos()).y(),
                rowMiddle(right, QStringLiteral("customer_no")).y(), 1);
}

// A press 6 pixels from the line reaches it through the pane and focuses it; one 7
// pixels away stays with the pane.
TEST(LinkLineTest, PaneHandsPressesNearTheLineToIt) {
    TJoinScene scene;
    TqvQueryBuilderLinkControl* line = scene.Line();
    ASSERT_NE(line, nullptr);
    const QPoint stub = StubPoint(line);
    QWidget* viewport = scene.Pane()->viewport();

    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, stub - QPoint(0, 7));
    EXPECT_FALSE(line->hasFocus());
    EXPECT_EQ(scene.Pane()->LinkAt(stub - QPoint(0, 7)), nullptr);
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, stub - QPoint(0, 6));
    EXPECT_TRUE(line->hasFocus());
    scene.SaveScreenshot(QStringLiteral("link_focused"));
}

// The menu offers Remove, the two outer-join toggles and Properties; the toggles turn
// the join into a left, then a full outer join, and back.
TEST(LinkLineTest, MenuTogglesTheOuterSides) {
    TJoinScene scene;
    TqvLink* link = scene.Link();
    TqvQueryBuilderLinkControl* line = LineOf(link);
    ASSERT_NE(line, nullptr);
    const QString leftCaption = link->LeftDatasource()->Caption();
    const QString rightCaption = link->RightDatasource()->Caption();
    const QString leftToggle = QStringLiteral("Select all rows from ") + leftCaption;
    const QString rightToggle = QStringLiteral("Select all rows from ") + rightCaption;
    QObject* menu = line->BuildPopupMenu();
    EXPECT_EQ(MenuTexts(menu),
              QStringList({QStringLiteral("Remove"), QStringLiteral("-"), leftToggle, rightToggle,
                           QStringLiteral("-"), QStringLiteral("Properties...")}));
    ASSERT_NE(MenuAction(menu, leftToggle), nullptr);
    EXPECT_FALSE(MenuAction(menu, leftToggle)->isChecked());

    MenuAction(menu, leftToggle)->trigger();
    EXPECT_EQ(link->LeftType(), ltOuter);
    EXPECT_EQ(link->RightType(), ltInner);
    const QString leftJoinSql = scene.Sql();
    EXPECT_TRUE(leftJoinSql.contains(QStringLiteral("Left Outer Join")) ||
                leftJoinSql.contains(QStringLiteral("Right Outer Join")))
        << leftJoinSql.toStdString();
    scene.SaveScreenshot(QStringLiteral("link_left_outer"));

    menu = line->BuildPopupMenu();
    EXPECT_TRUE(MenuAction(menu, leftToggle)->isChecked());
    MenuAction(menu, rightToggle)->trigger();
    EXPECT_TRUE(scene.Sql().contains(QStringLiteral("Full Outer Join")))
        << scene.Sql().toStdString();

    MenuAction(line->BuildPopupMenu(), leftToggle)->trigger();
    MenuAction(line->BuildPopupMenu(), rightToggle)->trigger();
    EXPECT_TRUE(scene.Sql().contains(QStringLiteral("Inner Join"))) << scene.Sql().toStdString();

    scene.Builder().GetLinkOptions()->SetLinkManipulations(lmDeny);
    EXPECT_EQ(line->BuildPopupMenu(), nullptr);
}

// Delete alone removes the link unless the host refuses; with Control held it does
// nothing, and the pane's boxes stay too.
TEST(LinkLineTest, DeleteKeyRemovesTheLink) {
    TJoinScene scene;
    TqvQueryBuilderLinkControl* line = scene.Line();
    ASSERT_NE(line, nullptr);
    QTest::mouseClick(scene.Pane()->viewport(), Qt::LeftButton, Qt::NoModifier, StubPoint(line));
    ASSERT_TRUE(line->hasFocus());

    QTest::keyClick(line, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_NE(OnlyLink(scene), nullptr);
    EXPECT_EQ(scene.DatasourceCount(), 2);

    struct TRefuser {
        int calls = 0;
        void Deleting(TqvQueryBuilder*, TqvUnionSubQuery*, TqvLink*, bool& AAllow) {
            ++calls;
            AAllow = false;
        }
    } refuser;
    scene.Builder().OnLinkDeleting = TqvLinkDeletingEvent(&refuser, &TRefuser::Deleting);
    QTest::keyClick(line, Qt::Key_Delete);
    EXPECT_EQ(refuser.calls, 1);
    EXPECT_NE(OnlyLink(scene), nullptr);

    scene.Builder().OnLinkDeleting = TqvLinkDeletingEvent();
    QTest::keyClick(line, Qt::Key_Delete);
    EXPECT_EQ(OnlyLink(scene), nullptr);
    EXPECT_EQ(scene.DatasourceCount(), 2);
    EXPECT_FALSE(scene.Sql().contains(QStringLiteral("Join"))) << scene.Sql().toStdString();
}

// A field dropped on a field of another box makes a link with its line on the pane.
TEST(LinkLineTest, DraggingAFieldMakesALine) {
    TDesignScene scene(QStringLiteral("select * from customers c, orders o"));
    PlaceBoxesApart(scene);
    TqvQueryBuilderDataSourceControl* customers = scene.Box(QStringLiteral("c"));
    TqvQueryBuilderDataSourceControl* orders = scene.Box(QStringLiteral("o"));
    TqvQueryBuilderDatasourceFieldsList* source = customers->FieldsList();
    TqvQueryBuilderDatasourceFieldsList* target = orders->FieldsList();
    source->setCurrentRow(TDesignScene::Row(customers, QStringLiteral("customer_no")));
    const QPoint onField =
        target
            ->visualItemRect(target->item(TDesignScene::Row(orders, QStringLiteral("customer_no"))))
            .center();
    TqvFieldDragData data(source);
    QDragEnterEvent enter(onField, Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target->viewport(), &enter);
    QDropEvent drop(onField, Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target->viewport(), &drop);
    QApplication::processEvents();

    EXPECT_TRUE(scene.Sql().contains(QStringLiteral(" On "))) << scene.Sql().toStdString();
    TqvQueryBuilderLinkControl* line = LineOf(OnlyLink(scene));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->FirstSide() == csRight ? line->SecondSide() : line->FirstSide(), csLeft);
    scene.SaveScreenshot(QStringLiteral("link_made_by_drag"));
}

// The same left join drawn by each painter, and the painter's colour followed at once.
TEST(LinkLineTest, JoinsInEachPainterStyle) {
    TDesignScene scene(QStringLiteral(
        "select * from customers c left outer join orders o on o.customer_no = c.customer_no "
        "inner join order_items i on i.order_no = o.order_no"));
    scene.Box(QStringLiteral("c"))->SetBounds(QRect(20, 30, 150, 150));
    scene.Box(QStringLiteral("o"))->SetBounds(QRect(250, 120, 150, 150));
    scene.Box(QStringLiteral("i"))->SetBounds(QRect(460, 20, 150, 150));
    const struct {
        const char* className;
        const char* screenshot;
    } styles[] = {
        {"TqvQueryBuilderLinkPainterSimple", "link_painter_simple"},
        {"TqvQueryBuilderLinkPainterMSSQL", "link_painter_mssql"},
        {"TqvQueryBuilderLinkPainterAccess", "link_painter_access"},
    };
    for (const auto& style : styles) {
        scene.Builder().SetLinkPainterClassName(QLatin1String(style.className));
        EXPECT_EQ(scene.Builder().LinkPainterClassName(), QLatin1String(style.className));
        scene.SaveScreenshot(QLatin1String(style.screenshot));
    }
    for (TqvLink* link : scene.Part()->GetChildrenRecursive<TqvLink>(false))
        ASSERT_NE(LineOf(link), nullptr);
}

// A right click on the line shows the link's menu in the component's popup menu; one
// beside it the pane's.
TEST(LinkLineTest, RightClickOnTheLineShowsItsMenu) {
    TJoinScene scene;
    TqvQueryBuilderLinkControl* line = scene.Line();
    ASSERT_NE(line, nullptr);
    QWidget* viewport = scene.Pane()->viewport();
    const auto rightClick = [&](const QPoint& APoint) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, APoint, viewport->mapToGlobal(APoint));
        QApplication::sendEvent(viewport, &event);
        auto* menu = qobject_cast<QMenu*>(scene.Builder().Site()->PopupMenu());
        if (!menu || !menu->isVisible())
            return QStringList();
        const QStringList texts = MenuTexts(menu);
        if (menu)
            menu->hide();
        return texts;
    };
    EXPECT_TRUE(rightClick(StubPoint(line)).contains(QStringLiteral("Remove")));
    EXPECT_FALSE(rightClick(StubPoint(line) - QPoint(0, 7)).contains(QStringLiteral("Remove")));
}

// A double click on the line asks for the link's properties, beside it for the union
// part's; links that may not be changed ask for nothing.
TEST(LinkLineTest, DoubleClickOpensTheLinkProperties) {
    TJoinScene scene;
    TqvLink* link = scene.Link();
    TqvQueryBuilderLinkControl* line = LineOf(link);
    ASSERT_NE(line, nullptr);
    TPropertiesDialogSpy spy;
    scene.Builder().OnBeforePropertiesDialog =
        TqvBeforePropertiesDialogEvent(&spy, &TPropertiesDialogSpy::Before);
    QWidget* viewport = scene.Pane()->viewport();
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, StubPoint(line));
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, StubPoint(line) - QPoint(0, 7));
    ASSERT_EQ(spy.Asked.size(), 2);
    EXPECT_EQ(spy.Asked[0], link);
    EXPECT_EQ(spy.Asked[1], scene.Part());
    EXPECT_NE(OnlyLink(scene), nullptr) << "a link that keeps its condition stays";

    scene.Builder().GetLinkOptions()->SetLinkManipulations(lmDeny);
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, StubPoint(line));
    EXPECT_EQ(spy.Asked.size(), 2);
    scene.Builder().OnBeforePropertiesDialog = TqvBeforePropertiesDialogEvent();
}

// Without FULL joins, turning one side outer turns the other inner first: the join is
// LEFT or RIGHT, never FULL.
TEST(LinkLineTest, WithoutFullJoinsOnlyOneSideIsOuter) {
    TNoFullJoinDialect dialect;
    TDesignScene scene(kJoinSql);
    scene.Builder().SetSyntaxProvider(&dialect);
    TqvLink* link = OnlyLink(scene);
    TqvQueryBuilderLinkControl* line = LineOf(link);
    ASSERT_NE(line, nullptr);
    line->ToggleRightOuter();
    line->ToggleLeftOuter();
    EXPECT_EQ(link->LeftType(), ltOuter);
    EXPECT_EQ(link->RightType(), ltInner);
    EXPECT_FALSE(scene.Sql().contains(QStringLiteral("Full"))) << scene.Sql().toStdString();
    line->ToggleLeftOuter();
    EXPECT_EQ(link->LeftType(), ltInner);
    EXPECT_TRUE(scene.Sql().contains(QStringLiteral("Inner Join"))) << scene.Sql().toStdString();
}

// A join written in WHERE offers the outer-join toggles only under a dialect with
// Oracle-style or Transact-SQL outer joins.
TEST(LinkLineTest, WhereJoinTogglesNeedOldStyleOuterJoins) {
    TOracleJoinsDialect oracleJoins;
    TDesignScene scene(
        QStringLiteral("select * from customers c, orders o where o.customer_no = c.customer_no"));
    TqvLink* link = OnlyLink(scene);
    ASSERT_NE(link, nullptr);
    ASSERT_EQ(link->Place(), lpWhere);
    TqvQueryBuilderLinkControl* line = LineOf(link);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(MenuTexts(line->BuildPopupMenu()),
              QStringList({QStringLiteral("Remove"), QStringLiteral("-"),
                           QStringLiteral("Properties...")}));
    scene.Builder().SetSyntaxProvider(&oracleJoins);
    EXPECT_EQ(MenuTexts(line->BuildPopupMenu()).size(), 6);
}

// Changing the colour of the component's painter repaints the lines in it.
TEST(LinkLineTest, PainterColourReachesTheLines) {
    TJoinScene scene;
    TqvQueryBuilderLinkControl* line = scene.Line();
    ASSERT_NE(line, nullptr);
    auto* painter = dynamic_cast<TqvQueryBuilderLinkPainterAccess*>(scene.Builder().LinkPainter());
    ASSERT_NE(painter, nullptr);
    painter->SetLinkColor(Qt::red);
    const QPoint onStub = (line->Line()[0] + line->Line()[1]) / 2 + QPoint(4, 0);
    EXPECT_EQ(line->grab().toImage().pixelColor(onStub), QColor(Qt::red));
}
