/*
 * Checks that a layout snapshot restores box geometry, grid column widths and page ratios after a
 * query is loaded again. GetLayout turns the query into a tree of records, a new statement then
 * replaces the query's objects, and SetLayout matches the records with the new objects. The
 * snapshot therefore has to be taken before the second load and applied after it.
 */
#include "derived_test_fixture.h"

#include "model/datasource.h"
#include "model/query_layout.h"
#include "model/select_list.h"
#include "model/union_sub_query.h"

#include <QRect>

namespace {

class LayoutTest : public DerivedTest {
protected:
    // Looks the box up afresh on each call, because a box pointer from before a reload is of no
    // use afterwards.
    TqvDatasource* Box(const QString& AName) { return Datasource(Root()->FirstSelect(), AName); }
    static void Place(TqvDatasource* ABox, const QRect& AGeometry) {
        ABox->SetLeft(AGeometry.left());
        ABox->SetTop(AGeometry.top());
        ABox->SetWidth(AGeometry.width());
        ABox->SetHeight(AGeometry.height());
    }
    static QRect Geometry(TqvDatasource* ABox) {
        return QRect(ABox->Left(), ABox->Top(), ABox->Width(), ABox->Height());
    }
    // Loads the first statement, places its boxes, then reloads with the second one
    // around a layout snapshot of the root query.
    void Reload(const QString& AFirst, const QList<std::pair<QString, QRect>>& APlaces,
                const QString& ASecond) {
        Part(AFirst);
        for (const auto& place : APlaces)
            Place(Box(place.first), place.second);
        // The caller owns the records, and they do not depend on the old boxes, so they can be
        // applied once those are gone.
        std::unique_ptr<TqvLayoutItem> layout = TqvLayout::GetLayout(Root());
        Part(ASecond);
        TqvLayout::SetLayout(Root(), layout.get());
    }

    // The two rectangles differ in every value, so a box that received the other one's record is
    // noticed.
    const QRect fOrders{10, 20, 100, 80};
    const QRect fPeople{200, 30, 90, 70};
};

TEST_F(LayoutTest, BoxesFindTheirRecordsByPlaceNameOrBestFit) {
    const struct {
        const char* Second;
        const char* OrdersName;
        const char* PeopleName;
    } cases[] = {
        {"select o.Price from Orders o, People p", "o", "p"},
        // Swapped: the exact fit anywhere.
        {"select o.Price from People p, Orders o", "o", "p"},
        // A new alias: the best fit of the same kind.
        {"select ord.Price from Orders ord, People p", "ord", "p"},
    };
    for (const auto& c : cases) {
        // Each case loads and places the first statement again, so nothing restored by an earlier
        // case can make it pass.
        Reload("select o.Price from Orders o, People p", {{"o", fOrders}, {"p", fPeople}},
               c.Second);
        EXPECT_EQ(Geometry(Box(c.OrdersName)), fOrders) << c.Second;
        EXPECT_EQ(Geometry(Box(c.PeopleName)), fPeople) << c.Second;
    }
}

TEST_F(LayoutTest, NewBoxesAndBoxesWithoutFullGeometryAreNotRestored) {
    // The record of p has a left of 0, which makes it unusable although its width is set. The box
    // x has no record at all.
    Reload("select o.Price from Orders o, People p", {{"o", fOrders}, {"p", QRect(0, 30, 90, 70)}},
           "select o.Price from Orders o, People p, x");
    EXPECT_EQ(Geometry(Box("o")), fOrders);
    // A box without a usable record goes to a free place, not over a restored box.
    EXPECT_FALSE(Geometry(Box("p")).intersects(fOrders));
    // 90 is the width recorded for p. Any other width shows that neither p nor x took that record.
    EXPECT_NE(Box("p")->Width(), 90);
    EXPECT_NE(Box("x")->Width(), 90);
}

TEST_F(LayoutTest, GridWidthsAndPageRatiosComeBack) {
    Component().CreateControls();
    Part("select Orders.Price from Orders");
    TqvUnionSubQuery* part = Root()->FirstSelect();
    auto* grid = Component().ControlOf<FakeSelectGrid>(part->SelectList(), 0);
    auto* page = Component().ControlOf<FakeUnionPage>(part, 0);
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(page, nullptr);
    // These values are set on the fake controls alone, so the snapshot has to ask the controls for
    // them.
    grid->GeneralWidths = QList<int>(9, 77);
    grid->ConditionWidths = {40, 41};
    page->Ratio = 0.6;
    std::unique_ptr<TqvLayoutItem> layout = TqvLayout::GetLayout(Root());
    Part("select Orders.Price, Orders.Flag from Orders");
    // The part and its controls are fetched again after the load, since the earlier pointers
    // belong to the previous query.
    part = Root()->FirstSelect();
    grid = Component().ControlOf<FakeSelectGrid>(part->SelectList(), 0);
    page = Component().ControlOf<FakeUnionPage>(part, 0);
    TqvLayout::SetLayout(Root(), layout.get());
    EXPECT_EQ(grid->GeneralWidths, QList<int>(9, 77));
    EXPECT_EQ(grid->ConditionWidths, QList<int>({40, 41}));
    EXPECT_DOUBLE_EQ(page->Ratio, 0.6);
}

TEST_F(LayoutTest, RecordsNeverCrossKindsAndPagelessPartsKeepTheirRatio) {
    Part("select Orders.Price from Orders");
    // Captured without controls: the union part had no page.
    std::unique_ptr<TqvLayoutItem> layout = TqvLayout::GetLayout(Root());
    ASSERT_EQ(layout->Items().size(), 1u);
    const TqvLayoutItem* partRecord = layout->Items()[0].get();
    EXPECT_EQ(partRecord->ItemType(), qvliUnionSubQuery);
    // A height of -1 says that no page was there to record. When the layout is applied at the end,
    // the page therefore keeps its 0.45.
    EXPECT_EQ(partRecord->Height, -1);
    std::vector<TqvLayoutItemType> kinds;
    for (const auto& item : partRecord->Items())
        kinds.push_back(item->ItemType());
    EXPECT_EQ(kinds, std::vector<TqvLayoutItemType>({qvliDatasource, qvliSelectList}));
    // Created only after the snapshot, so that restoring meets a page for which the record has no
    // ratio.
    Component().CreateControls();
    auto* page = Component().ControlOf<FakeUnionPage>(Root()->FirstSelect(), 0);
    ASSERT_NE(page, nullptr);
    page->Ratio = 0.45;
    TqvLayout::SetLayout(Root(), layout.get());
    EXPECT_DOUBLE_EQ(page->Ratio, 0.45);
}

} // namespace
