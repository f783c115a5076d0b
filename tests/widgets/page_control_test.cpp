/*
 * Checks a tab control on screen: which tab lies under a point, how far pages are inset, and
 * whether a tab colour reaches the painted pixels. Each test starts from three pages that are
 * already shown, because the checks read real geometry and rendered images. TabRect and PageRect
 * translate positions into the control's own coordinates, so they can be compared with each other
 * and passed to IndexOfTabAt.
 */
#include "widgets/base/page_control_base.h"
#include "widgets/support/screenshots.h"

#include <QLabel>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class PageControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        fPages = std::make_unique<TqvPageControlBase>();
        fPages->resize(360, 160);
        for (const char* caption : {"Main query", "SubQuery 1", "CTE orders"}) {
            auto* page = new QLabel(QStringLiteral("Page: %1").arg(QLatin1String(caption)));
            page->setAutoFillBackground(true);
            // addTab hands the page over to the control, which deletes it later.
            fPages->addTab(page, QLatin1String(caption));
        }
        fPages->show();
        // A failed assertion here keeps the test body from running on a window without settled
        // geometry.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fPages.get()));
    }

    // A tab's rectangle in the page control's coordinates.
    QRect TabRect(int AIndex) const {
        return fPages->tabBar()->tabRect(AIndex).translated(fPages->tabBar()->pos());
    }

    // The current page's rectangle in the page control's coordinates.
    QRect PageRect() const {
        const QWidget* page = fPages->currentWidget();
        return QRect(page->mapTo(fPages.get(), QPoint()), page->size());
    }

    std::unique_ptr<TqvPageControlBase> fPages;
};

TEST_F(PageControlTest, IndexOfTabAtFindsTheTabUnderThePoint) {
    for (int i = 0; i < 3; ++i) {
        const QRect tab = TabRect(i);
        EXPECT_EQ(fPages->IndexOfTabAt(tab.center().x(), tab.center().y()), i);
        EXPECT_EQ(fPages->IndexOfTabAt(tab.left(), tab.top()), i) << "the first tab holding it";
        // QRect::right() and bottom() name the last pixel inside the rectangle, so this corner
        // still belongs to the tab.
        EXPECT_EQ(fPages->IndexOfTabAt(tab.right(), tab.bottom()), i);
    }
    // Qt's tabs touch each other: beside them is the place that belongs to no tab.
    const QRect last = TabRect(2);
    EXPECT_EQ(fPages->IndexOfTabAt(last.right() + 5, last.center().y()), -1) << "after the tabs";
    const QRect page = PageRect();
    EXPECT_EQ(fPages->IndexOfTabAt(page.center().x(), page.center().y()), -1) << "on the page";
    EXPECT_EQ(fPages->IndexOfTabAt(-1, -1), -1);
}

TEST_F(PageControlTest, PagesLieInsideABorderOfFourPixels) {
    EXPECT_EQ(fPages->GetBorderWidth(), 4);
    const QRect page = PageRect();
    const QRect bar = fPages->tabBar()->geometry();
    // The style's pane spans the control's width and ends at its bottom.
    EXPECT_EQ(page.left(), 4);
    // As right() is inclusive, the last column is width - 1: at width 360 the page must end at
    // 355, since 359 - 355 = 4.
    EXPECT_EQ(fPages->width() - 1 - page.right(), 4);
    EXPECT_EQ(fPages->height() - 1 - page.bottom(), 4);
    EXPECT_GT(page.top(), bar.bottom() + 1);
}

TEST_F(PageControlTest, TheTabColourFillsTheTabs) {
    const QColor colour(250, 200, 90);
    EXPECT_FALSE(fPages->TabColor().isValid());
    fPages->setCurrentIndex(1);
    fPages->SetTabColor(colour);
    EXPECT_EQ(fPages->TabColor(), colour);
    // Lets pending events run before the picture is taken.
    QTest::qWait(0);
    const QImage shown = fPages->grab().toImage();
    for (int i = 0; i < 3; ++i) {
        const QRect tab = TabRect(i);
        // Sampled near the corner, because the centre could hit the caption's glyphs.
        EXPECT_EQ(shown.pixelColor(tab.left() + 4, tab.top() + 4), colour) << "tab " << i;
    }
    qvSaveScreenshot(*fPages, QStringLiteral("page_control_tab_color"));
    // An invalid colour switches the colouring off again.
    fPages->SetTabColor(QColor());
    QTest::qWait(0);
    const QRect tab = TabRect(0);
    EXPECT_NE(fPages->grab().toImage().pixelColor(tab.left() + 4, tab.top() + 4), colour);
}

} // namespace
