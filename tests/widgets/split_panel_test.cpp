/*
 * Checks how a split panel divides its height between an upper part, a splitter and a lower grid
 * part. The ratio is the grid's share of the whole panel: setting it or resizing the panel
 * computes the grid's height anew, while dragging the splitter works backwards from the height to
 * the ratio. A separate flag says whether the grid is wanted at all, and a grid closed through it
 * stays closed across resizes.
 */
#include "widgets/builder/split_panel.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// A split panel shown as a window of its own.
class SplitPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        fPanel = std::make_unique<TqvSplitPanel>();
        fPanel->resize(200, 300);
        fPanel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fPanel.get()));
    }

    int GridHeight() const { return fPanel->BottomPanel()->height(); }

    std::unique_ptr<TqvSplitPanel> fPanel;
};

struct RatioCase {
    const char* Name;
    int PanelHeight;
    double Ratio;
    int GridHeight;
};

// The lower part takes its share of the panel, leaves the upper part 10 pixels at
// least, and is closed when nothing is left for it.
TEST_F(SplitPanelTest, TheGridPartTakesItsShareOfThePanel) {
    // The 10 pixels kept above the grid include the splitter: 95 * 1.0 is cut to 85. A panel 10
    // high has nothing left to give, and 150.5 ends as 150.
    const RatioCase cases[] = {
        {"a third of 300", 300, 0.3, 90},
        {"all of 95 less 10", 95, 1.0, 85},
        {"nothing of 10", 10, 0.3, 0},
        {"half of 301", 301, 0.5, 150},
    };
    for (const RatioCase& c : cases) {
        SCOPED_TRACE(c.Name);
        fPanel->resize(200, c.PanelHeight);
        fPanel->SetRatio(c.Ratio);
        EXPECT_EQ(GridHeight(), c.GridHeight);
        const QRect grid = fPanel->BottomPanel()->geometry();
        EXPECT_EQ(grid.bottom(), c.PanelHeight - 1) << "the grid stays at the bottom";
        EXPECT_EQ(fPanel->TopPanel()->height(),
                  c.PanelHeight - c.GridHeight - fPanel->Splitter()->height());
    }
    // The order of the cases matters here: the second leaves the grid 85 high and the third closes
    // it, which stores 85. Reopening at 150 in the fourth doesn't change the stored height.
    EXPECT_EQ(fPanel->Splitter()->Distance(), 85) << "closing remembers the open height";
    fPanel->resize(200, 300);
    fPanel->SetRatio(0.3);
    EXPECT_EQ(GridHeight(), 90) << "a closed grid opens again at its share";
}

TEST_F(SplitPanelTest, RatiosAreKeptWithinZeroToOne) {
    // NaN fails every comparison, so limiting to a range can't catch it; the ratio reads 0.3, on a
    // panel where no other was set.
    fPanel->SetRatio(std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(fPanel->Ratio(), 0.3);
    fPanel->SetRatio(-2);
    EXPECT_DOUBLE_EQ(fPanel->Ratio(), 0.0);
    EXPECT_EQ(GridHeight(), 0);
    fPanel->SetRatio(7);
    EXPECT_DOUBLE_EQ(fPanel->Ratio(), 1.0);
    EXPECT_EQ(GridHeight(), 290);
}

TEST_F(SplitPanelTest, TheGridKeepsItsShareWhenThePanelIsResized) {
    fPanel->SetRatio(0.25);
    fPanel->resize(200, 400);
    EXPECT_EQ(GridHeight(), 100);
    // Hiding the grid doesn't touch the ratio, so showing it in a panel now 200 high gives 0.25 *
    // 200 = 50.
    fPanel->SetShowBottomPanel(false);
    EXPECT_EQ(GridHeight(), 0);
    fPanel->resize(200, 200);
    EXPECT_EQ(GridHeight(), 0) << "an unwanted grid stays closed";
    fPanel->SetShowBottomPanel(true);
    EXPECT_EQ(GridHeight(), 50);
}

// The user drags the splitter: the share follows, and dragging it to the very bottom
// closes the grid for good.
TEST_F(SplitPanelTest, DraggingTheSplitterRecordsTheShare) {
    fPanel->SetRatio(0.3);
    TqvSplitter* splitter = fPanel->Splitter();
    const QPoint grip(splitter->width() / 2, 1);
    QTest::mousePress(splitter, Qt::LeftButton, Qt::NoModifier, grip);
    // Moving up by 60 grows the grid from 90 to 150, which is half of 300.
    QTest::mouseMove(splitter, grip - QPoint(0, 60));
    QTest::mouseRelease(splitter, Qt::LeftButton, Qt::NoModifier, grip - QPoint(0, 60));
    EXPECT_EQ(GridHeight(), 150);
    EXPECT_DOUBLE_EQ(fPanel->Ratio(), 0.5);
    EXPECT_TRUE(fPanel->ShowBottomPanel());

    QTest::mousePress(splitter, Qt::LeftButton, Qt::NoModifier, grip);
    // 200 down is more than the 150 the grid has, so its height stops at 0.
    QTest::mouseMove(splitter, grip + QPoint(0, 200));
    QTest::mouseRelease(splitter, Qt::LeftButton, Qt::NoModifier, grip + QPoint(0, 200));
    EXPECT_EQ(GridHeight(), 0);
    EXPECT_DOUBLE_EQ(fPanel->Ratio(), 0.0);
    EXPECT_FALSE(fPanel->ShowBottomPanel());
    fPanel->resize(200, 350);
    EXPECT_EQ(GridHeight(), 0);
}

} // namespace
