/*
 * Tests a scrolling area whose child widgets move with it. SetUp shows a 300 by 200 view on an 800
 * by 600 range, with one edit placed outside the view. The tests set positions or ranges and
 * compare the edit's place in the viewport with the scroll offsets.
 */
#include "widgets/base/design_area_base.h"

#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Paints its background in one colour and counts the paints.
class PaintedArea : public TqvDesignAreaBase {
public:
    using TqvDesignAreaBase::TqvDesignAreaBase;
    int Paints = 0;

protected:
    void PaintArea(QPainter& APainter) override {
        ++Paints;
        APainter.fillRect(viewport()->rect(), QColor(230, 240, 250));
    }
};

class DesignAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        fArea = std::make_unique<PaintedArea>();
        fArea->resize(300, 200);
        fArea->SetScrollRange(QSize(800, 600));
        fBox = new QLineEdit(fArea->viewport());
        fBox->setGeometry(500, 400, 120, 24);
        fArea->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fArea.get()));
    }

    std::unique_ptr<PaintedArea> fArea;
    // Owned by the viewport, its parent, and so deleted together with fArea.
    QLineEdit* fBox = nullptr;
};

TEST_F(DesignAreaTest, ScrollingMovesTheChildrenWithTheArea) {
    const QSize view = fArea->viewport()->size();
    EXPECT_EQ(fArea->horizontalScrollBar()->maximum(), 800 - view.width());
    EXPECT_EQ(fArea->verticalScrollBar()->maximum(), 600 - view.height());
    fArea->SetHorzPosition(100);
    fArea->SetVertPosition(250);
    EXPECT_EQ(fArea->HorzPosition(), 100);
    // The child moves against the scroll offset: 500 - 100 = 400 and 400 - 250 = 150.
    EXPECT_EQ(fBox->pos(), QPoint(400, 150));
    fArea->SetHorzPosition(0);
    fArea->SetVertPosition(0);
    EXPECT_EQ(fBox->pos(), QPoint(500, 400));
}

TEST_F(DesignAreaTest, TheRangeBoundsThePositions) {
    fArea->SetHorzPosition(10000);
    EXPECT_EQ(fArea->HorzPosition(), 800 - fArea->viewport()->width());
    fArea->SetScrollRange(QSize(100, 100));
    EXPECT_EQ(fArea->HorzPosition(), 0) << "a smaller range pulls the position back";
    EXPECT_EQ(fBox->pos(), QPoint(500, 400));
    EXPECT_EQ(fArea->horizontalScrollBar()->maximum(), 0) << "nothing to scroll";
}

TEST_F(DesignAreaTest, AFocusedChildIsNotScrolledIntoView) {
    // The edit lies outside the view, so an area that followed the focus or the typing would have
    // to leave position 0.
    fBox->setFocus();
    QTest::qWait(0);
    QTest::keyClick(fBox, Qt::Key_A);
    EXPECT_EQ(fArea->HorzPosition(), 0);
    EXPECT_EQ(fArea->VertPosition(), 0);
    EXPECT_EQ(fBox->pos(), QPoint(500, 400));
}

TEST_F(DesignAreaTest, PaintAreaPaintsTheView) {
    // Showing the area has already painted it, so the count restarts to cover only the repaint
    // below.
    fArea->Paints = 0;
    fArea->viewport()->repaint();
    EXPECT_GE(fArea->Paints, 1);
    const QImage shown = fArea->viewport()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(230, 240, 250));
}

} // namespace
