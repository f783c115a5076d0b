// The union navigation bar: the row it shows for a union with brackets, the operator
// menu, adding a part and regrouping by dragging buttons and brackets.

#include "design_scene.h"

#include "model/sub_query.h"
#include "model/union_group.h"
#include "support/screen_dpi_scope.h"
#include "support/scripted_dialog_service.h"
#include "widgets/builder/query_tab_sheet.h"
#include "widgets/unions/union_bar_controls.h"
#include "widgets/unions/union_nav_bar.h"

#include <QAction>
#include <QDropEvent>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const QString kBracketedUnion =
    QStringLiteral("select c.customer_no from customers c union (select o.order_no from orders o "
                   "except select i.order_no from order_items i)");

TqvUnionNavBar* BarOf(TDesignScene& AScene) {
    auto* sheet = qobject_cast<TqvQueryTabSheet*>(AScene.Builder().Query()->QueryPage());
    return sheet ? qobject_cast<TqvUnionNavBar*>(sheet->UnionNavBar()) : nullptr;
}

// What a control of the row shows: "Q" for a button, the bracket, or the operator's hint.
QString RowText(QWidget* AControl) {
    if (auto* button = qobject_cast<QToolButton*>(AControl))
        return button->text().isEmpty() ? QStringLiteral("+") : button->text();
    if (auto* bracket = qobject_cast<TqvBracket*>(AControl))
        return bracket->text();
    return AControl->toolTip();
}

// The visible controls of the bar from left to right, the add button as "+".
QStringList VisibleRow(TqvUnionNavBar* ABar) {
    QList<QWidget*> controls;
    for (QWidget* control : ABar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!control->isHidden())
            controls << control;
    std::sort(controls.begin(), controls.end(),
              [](QWidget* A, QWidget* B) { return A->x() < B->x(); });
    QStringList texts;
    for (QWidget* control : controls)
        texts << RowText(control);
    return texts;
}

template <class TControl>
TControl* ControlOf(QObject* AControl) {
    return qobject_cast<TControl*>(AControl);
}

// Drops ASource on ATarget through the drag events a user's drag would send.
bool DragOnto(QWidget* ASource, QWidget* ATarget) {
    TqvUnionBarDragData data(ASource);
    const QPoint point = ATarget->rect().center();
    QDragEnterEvent enter(point, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ATarget, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(point, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ATarget, &drop);
    QApplication::processEvents();
    return true;
}

// The universal dialect without unions.
class TNoUnionsDialect : public TqvUniversalSyntaxProvider {
public:
    bool IsSupportUnions() const override { return false; }
};

QString Compact(const QString& ASql) {
    return ASql.simplified();
}

} // namespace

// A UNION (B EXCEPT C) shows button A, the group's operator, "(", button B, C's operator,
// button C, ")" and the add button; the operators of A and B are hidden.
TEST(UnionNavBarTest, RowOfABracketedUnion) {
    TDesignScene scene(kBracketedUnion);
    TqvUnionNavBar* bar = BarOf(scene);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(VisibleRow(bar),
              QStringList({QStringLiteral("Q"), QStringLiteral("union"), QStringLiteral("("),
                           QStringLiteral("Q"), QStringLiteral("except"), QStringLiteral("Q"),
                           QStringLiteral(")"), QStringLiteral("+")}));
    int width = 3 + bar->AddUnionButton()->width() + 1;
    for (QWidget* control : bar->RowControls())
        width += control->isHidden() ? 0 : control->width();
    EXPECT_EQ(bar->sizeHint().width(), width);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->size(), bar->sizeHint());
    // Three times the size, so that a person sees the small bar.
    const QPixmap grabbed = bar->grab();
    qvSaveScreenshot(grabbed.scaled(grabbed.size() * 3), QStringLiteral("union_bar_bracketed"));
    scene.SaveScreenshot(QStringLiteral("union_bar_in_builder"));
}

// One union part: its button and the add button only.
TEST(UnionNavBarTest, RowOfASingleSelect) {
    TDesignScene scene(QStringLiteral("select c.customer_no from customers c"));
    TqvUnionNavBar* bar = BarOf(scene);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(VisibleRow(bar), QStringList({QStringLiteral("Q"), QStringLiteral("+")}));
    EXPECT_TRUE(bar->AddUnionButton()->isEnabled());
}

// The operator's menu lists the dialect's operators, the current one ticked; choosing
// another changes the SQL.
TEST(UnionNavBarTest, OperatorMenuChangesTheOperator) {
    TDesignScene scene(kBracketedUnion);
    TqvSubQuery* query = scene.Builder().Query();
    auto* group = dynamic_cast<TqvUnionGroup*>(query->GetItems(1));
    ASSERT_NE(group, nullptr);
    auto* exceptControl = ControlOf<TqvUnionOperator>(group->GetItems(1)->UnionOperatorControl());
    ASSERT_NE(exceptControl, nullptr);
    auto* menu = qobject_cast<QMenu*>(exceptControl->BuildPopupMenu());
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    QAction* intersect = nullptr;
    for (QAction* action : menu->actions()) {
        texts << action->text() + (action->isChecked() ? QStringLiteral("*") : QString());
        if (action->text() == QStringLiteral("Intersect"))
            intersect = action;
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("Except*"))) << texts.join(',').toStdString();
    ASSERT_NE(intersect, nullptr);
    intersect->trigger();
    EXPECT_TRUE(scene.Sql().contains(QStringLiteral("Intersect"))) << scene.Sql().toStdString();
    EXPECT_FALSE(scene.Sql().contains(QStringLiteral("Except")));
    EXPECT_EQ(exceptControl->toolTip(), QStringLiteral("intersect"));
}

// The add button appends an empty part to the active part's group and activates it.
TEST(UnionNavBarTest, AddButtonAddsAPart) {
    TDesignScene scene(QStringLiteral("select c.customer_no from customers c"));
    TqvUnionNavBar* bar = BarOf(scene);
    ASSERT_NE(bar, nullptr);
    TqvSubQuery* query = scene.Builder().Query();
    QTest::mouseClick(bar->AddUnionButton(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(query->Count(), 2);
    EXPECT_EQ(query->ActiveUnionSubquery(), query->GetItems(1));
    EXPECT_EQ(VisibleRow(bar), QStringList({QStringLiteral("Q"), QStringLiteral("union"),
                                            QStringLiteral("Q"), QStringLiteral("+")}));
    auto* second = ControlOf<TqvUnionButton>(query->PlainUnionSubQueries().at(1)->UnionButton());
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isChecked());
    EXPECT_TRUE(scene.Sql().contains(QStringLiteral("Union"))) << scene.Sql().toStdString();

    // Pressing the first button activates the first part again.
    auto* first = ControlOf<TqvUnionButton>(query->PlainUnionSubQueries().at(0)->UnionButton());
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_EQ(query->ActiveUnionSubquery(), query->PlainUnionSubQueries().at(0));
    EXPECT_TRUE(first->isChecked());
    EXPECT_FALSE(second->isChecked());
}

// Dragging the first part's button behind the second swaps them; the moved part takes
// the operator of the part that became first.
TEST(UnionNavBarTest, DraggingAButtonBehindTheNext) {
    TDesignScene scene(QStringLiteral(
        "select c.customer_no from customers c union all select o.order_no from orders o"));
    TqvSubQuery* query = scene.Builder().Query();
    auto* first = ControlOf<TqvUnionButton>(query->PlainUnionSubQueries().at(0)->UnionButton());
    auto* second = ControlOf<TqvUnionButton>(query->PlainUnionSubQueries().at(1)->UnionButton());
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(DragOnto(first, second));
    EXPECT_EQ(Compact(scene.Sql()),
              QStringLiteral("Select o.order_no From orders o Union All Select c.customer_no "
                             "From customers c"));
}

// Brackets and buttons dropped on each other regroup the parts.
TEST(UnionNavBarTest, RegroupingByDrag) {
    enum TWhat { wButtonA, wButtonB, wButtonC, wLeftBracket, wRightBracket };
    const QString groupFirst = QStringLiteral(
        "(select c.customer_no from customers c except select o.order_no from orders o) "
        "union select i.order_no from order_items i");
    const struct {
        const char* name;
        const QString& query;
        TWhat source;
        TWhat target;
        bool accepted;
        const char* sql;
    } cases[] = {
        // The right bracket on the group's last part pushes that part out.
        {"right bracket on C", kBracketedUnion, wRightBracket, wButtonC, true,
         "Select c.customer_no From customers c union (Select o.order_no From orders o) except "
         "Select i.order_no From order_items i"},
        // The left bracket on a part before the group pulls it in.
        {"left bracket on A", kBracketedUnion, wLeftBracket, wButtonA, true,
         "(Select c.customer_no From customers c Union Select o.order_no From orders o except "
         "Select i.order_no From order_items i)"},
        // A button dropped on the left bracket of a group it precedes joins it first.
        {"A on left bracket", kBracketedUnion, wButtonA, wLeftBracket, true,
         "(Select c.customer_no From customers c Union Select o.order_no From orders o except "
         "Select i.order_no From order_items i)"},
        // The right bracket may not go before the left one.
        {"right bracket on A", kBracketedUnion, wRightBracket, wButtonA, false, nullptr},
        // The right bracket on a part after the group pulls that part in.
        {"right bracket on C after", groupFirst, wRightBracket, wButtonC, true,
         "(Select c.customer_no From customers c except Select o.order_no From orders o union "
         "Select i.order_no From order_items i)"},
        // A button dropped on the right bracket of a group it follows joins it last.
        {"C on right bracket", groupFirst, wButtonC, wRightBracket, true,
         "(Select c.customer_no From customers c except Select o.order_no From orders o union "
         "Select i.order_no From order_items i)"},
        // The left bracket moved behind the group's last part empties the group, which goes.
        {"left bracket on B", groupFirst, wLeftBracket, wButtonB, true,
         "Select c.customer_no From customers c except Select o.order_no From orders o union "
         "Select i.order_no From order_items i"},
    };
    for (const auto& c : cases) {
        TDesignScene scene(c.query);
        TqvSubQuery* query = scene.Builder().Query();
        TqvUnionGroup* group = nullptr;
        for (int i = 0; i < query->Count() && !group; ++i)
            group = dynamic_cast<TqvUnionGroup*>(query->GetItems(i));
        ASSERT_NE(group, nullptr) << c.name;
        const QList<TqvUnionSubQuery*> parts = query->PlainUnionSubQueries();
        ASSERT_EQ(parts.size(), 3) << c.name;
        const auto control = [&](TWhat AWhat) -> QWidget* {
            switch (AWhat) {
            case wButtonA:
            case wButtonB:
            case wButtonC:
                return qobject_cast<QWidget*>(parts.at(int(AWhat))->UnionButton());
            case wLeftBracket:
                return qobject_cast<QWidget*>(group->LeftBracket());
            case wRightBracket:
                return qobject_cast<QWidget*>(group->RightBracket());
            }
            return nullptr;
        };
        const QString before = Compact(scene.Sql());
        EXPECT_EQ(DragOnto(control(c.source), control(c.target)), c.accepted) << c.name;
        if (c.sql)
            EXPECT_EQ(Compact(scene.Sql()), QLatin1String(c.sql)) << c.name;
        else
            EXPECT_EQ(Compact(scene.Sql()), before) << c.name;
    }
}

// Removing the last item of a group by a drop frees the group and its brackets.
TEST(UnionNavBarTest, EmptiedGroupGoes) {
    TDesignScene scene(QStringLiteral(
        "select c.customer_no from customers c union (select o.order_no from orders o)"));
    TqvSubQuery* query = scene.Builder().Query();
    auto* group = dynamic_cast<TqvUnionGroup*>(query->GetItems(1));
    ASSERT_NE(group, nullptr);
    const QList<TqvUnionSubQuery*> parts = query->PlainUnionSubQueries();
    auto* rightBracket = qobject_cast<QWidget*>(group->RightBracket());
    ASSERT_TRUE(DragOnto(rightBracket, qobject_cast<QWidget*>(parts.at(1)->UnionButton())));
    EXPECT_EQ(query->Count(), 2);
    EXPECT_EQ(dynamic_cast<TqvUnionGroup*>(query->GetItems(1)), nullptr);
    EXPECT_EQ(VisibleRow(BarOf(scene)), QStringList({QStringLiteral("Q"), QStringLiteral("union"),
                                                     QStringLiteral("Q"), QStringLiteral("+")}));
    EXPECT_EQ(Compact(scene.Sql()), QStringLiteral("Select c.customer_no From customers c Union "
                                                   "Select o.order_no From orders o"));
}

// Under a dialect without unions the add button is disabled; pressed after the dialect
// was changed to such a one, it tells the user and adds nothing.
TEST(UnionNavBarTest, AddButtonFollowsTheDialect) {
    TNoUnionsDialect noUnions;
    {
        TDesignScene scene(QStringLiteral("select c.customer_no from customers c"), QSize(640, 400),
                           &noUnions);
        ASSERT_NE(BarOf(scene), nullptr);
        EXPECT_FALSE(BarOf(scene)->AddUnionButton()->isEnabled());
    }
    TDesignScene scene(QStringLiteral("select c.customer_no from customers c"));
    TqvUnionNavBar* bar = BarOf(scene);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->AddUnionButton()->isEnabled());
    scene.Builder().SetSyntaxProvider(&noUnions);
    TScriptedDialogService& dialogs = TScriptedDialogService::Instance();
    dialogs.Reset();
    QTest::mouseClick(bar->AddUnionButton(), Qt::LeftButton);
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_EQ(dialogs.Shown[0].Text, QStringLiteral("The server doesn't support unions."));
    EXPECT_EQ(scene.Builder().Query()->Count(), 1);
    dialogs.Reset();
}

// A host may show the component before it sets a syntax provider, as Vestrel does until it
// connects: the main query's add button is disabled until then and decided by the first
// provider set, not left disabled for good.
TEST(UnionNavBarTest, AddButtonWaitsForTheFirstProvider) {
    TqvUniversalSyntaxProvider provider;
    TqvQueryBuilder builder;
    builder.resize(800, 500);
    builder.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&builder));
    QApplication::setActiveWindow(&builder);
    auto* sheet = qobject_cast<TqvQueryTabSheet*>(builder.Query()->QueryPage());
    ASSERT_NE(sheet, nullptr);
    auto* bar = qobject_cast<TqvUnionNavBar*>(sheet->UnionNavBar());
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->AddUnionButton()->isEnabled()) << "no provider yet";
    builder.SetSyntaxProvider(&provider);
    ASSERT_TRUE(bar->AddUnionButton()->isEnabled());
    QTest::mouseClick(bar->AddUnionButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(builder.Query()->Count(), 2);
    builder.hide();
}

// The union buttons' font shrinks above 96 dots per inch: 8 points at 120.
TEST(UnionNavBarTest, ButtonFontFollowsTheScreen) {
    const struct {
        int dpi;
        int pointSize;
    } cases[] = {{96, 11}, {120, 8}, {144, 7}};
    for (const auto& c : cases) {
        TScreenDpiScope dpi(c.dpi);
        TDesignScene scene(QStringLiteral("select c.customer_no from customers c"));
        auto* button = ControlOf<TqvUnionButton>(
            scene.Builder().Query()->PlainUnionSubQueries().at(0)->UnionButton());
        ASSERT_NE(button, nullptr) << c.dpi;
        EXPECT_EQ(button->font().pointSize(), c.pointSize) << c.dpi;
    }
}
