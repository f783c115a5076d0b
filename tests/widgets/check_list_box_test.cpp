/*
 * Exercises a check list with synthetic mouse and wheel events: row height, where a press toggles
 * a row, and how far a notch scrolls. SetUp gives each test a fresh, exposed list of twenty rows,
 * five of them in view. Mouse points are computed from a row's current rectangle and sent to the
 * viewport, so font, direction and scroll position must be settled before a point is taken.
 */
#include "widgets/base/check_list_box.h"
#include "widgets/base/screen_dpi.h"
#include "widgets/support/screen_dpi_scope.h"
#include "widgets/support/screenshots.h"

#include <QApplication>
#include <QFontInfo>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A check list that writes each row's text, as the field list does with its columns.
class TextCheckList : public TqvCheckListBox {
public:
    using TqvCheckListBox::TqvCheckListBox;

protected:
    void DrawListItem(QPainter& APainter, int AIndex, const QRect& ARect, QStyle::State) override {
        APainter.drawText(ARect.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft,
                          item(AIndex)->text());
    }
};

class CheckListBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        fList = std::make_unique<TextCheckList>();
        QFont font = fList->font();
        // A size in pixels keeps the expected row height at 12 + 5 = 17 whatever the screen's
        // resolution; a point size would vary with it.
        font.setPixelSize(12);
        fList->setFont(font);
        for (int i = 0; i < 20; ++i)
            fList->AddObject(QStringLiteral("Field %1").arg(i), nullptr);
        // The height depends on the font, so this comes after setFont. Five rows of 17 pixels make
        // 85, which leaves fifteen rows for the wheel test to scroll through.
        fList->resize(200, 5 * fList->ItemHeight());
        fList->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fList.get()));
    }

    QWidget* View() const { return fList->viewport(); }
    QRect RowRect(int ARow) const { return fList->visualItemRect(fList->item(ARow)); }
    // A point of row ARow that is AX pixels from the row's left edge.
    QPoint FromLeft(int ARow, int AX) const {
        const QRect row = RowRect(ARow);
        return QPoint(row.left() + AX, row.center().y());
    }
    // The mirror of FromLeft: AX 0 is the row's last pixel, hence the - 1. A row from 0 that is
    // 200 wide gives x = 197 for AX 2.
    QPoint FromRight(int ARow, int AX) const {
        const QRect row = RowRect(ARow);
        return QPoint(row.left() + row.width() - 1 - AX, row.center().y());
    }

    std::unique_ptr<TextCheckList> fList;
};

TEST_F(CheckListBoxTest, RowsAreTheFontHeightPlusFiveScaledPixels) {
    EXPECT_EQ(fList->ItemHeight(), 12 + 5);
    EXPECT_EQ(RowRect(0).height(), 17);
    EXPECT_EQ(fList->CalcOptimalHeight(), 20 * 17);
    {
        TScreenDpiScope dpi(144);
        QFont font = fList->font();
        font.setPixelSize(18);
        fList->setFont(font);
        // At 144 dpi the five pixels become 5 * 1.5 = 7.5, rounded up to 8, so a row is 18 + 8 =
        // 26 pixels high.
        EXPECT_EQ(fList->ItemHeight(), 18 + 8);
        // The distance between two rows shows that the view has laid them out at the new height,
        // not just that ItemHeight reports it.
        EXPECT_EQ(RowRect(1).top() - RowRect(0).top(), 26);
    }
    EXPECT_EQ(fList->frameShape(), QFrame::NoFrame);
}

TEST_F(CheckListBoxTest, ALeftPressTogglesOnlyInsideTheCheckBoxArea) {
    QSignalSpy clicked(fList.get(), &TqvCheckListBox::ClickCheck);
    const int area = fList->CheckAreaWidth();
    for (const bool rightToLeft : {false, true}) {
        SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
        fList->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        // Lets pending layout events run, so that the row rectangles read below belong to the new
        // direction.
        QTest::qWait(0);
        // AX counts from the edge where the check box sits, so the same offsets serve both
        // directions.
        const auto at = [&](int ARow, int AX) {
            return rightToLeft ? FromRight(ARow, AX) : FromLeft(ARow, AX);
        };
        fList->SetChecked(1, false);
        fList->SetChecked(2, false);
        // The first pass leaves the signal of its last click on row 2 behind, which would spoil
        // the count of 2 in the second pass.
        clicked.clear();

        QTest::mouseClick(View(), Qt::LeftButton, {}, at(1, area + 20));
        EXPECT_EQ(fList->currentRow(), 1) << "a press on the text selects";
        EXPECT_FALSE(fList->Checked(1)) << "but does not toggle";
        QTest::mouseClick(View(), Qt::LeftButton, {}, at(1, 2));
        EXPECT_TRUE(fList->Checked(1));
        // The area is half open: offsets 0 to area - 1 toggle, while area itself, tried below,
        // does not.
        QTest::mouseClick(View(), Qt::LeftButton, {}, at(1, area - 1));
        EXPECT_FALSE(fList->Checked(1));
        ASSERT_EQ(clicked.count(), 2);
        EXPECT_EQ(clicked[0][0].toInt(), 1);

        QTest::mouseClick(View(), Qt::LeftButton, {}, at(1, area));
        EXPECT_FALSE(fList->Checked(1)) << "just beyond the area";
        QTest::mouseClick(View(), Qt::RightButton, {}, at(2, 2));
        EXPECT_FALSE(fList->Checked(2)) << "only the left button toggles";
        QTest::mouseClick(View(), Qt::LeftButton, {}, at(2, 2));
        EXPECT_TRUE(fList->Checked(2)) << "a press on another row's box selects and toggles it";
        EXPECT_EQ(fList->currentRow(), 2);
    }
}

// The second half leaves only rows 0 and 1; takeItem hands each item to the caller, so the loop
// deletes it. Row 1 is then checked and current, so a toggle that went by the current row instead
// of the pointer would show.
TEST_F(CheckListBoxTest, DisabledRowsAndEmptySpaceDoNotToggle) {
    fList->SetItemEnabled(3, false);
    QTest::mouseClick(View(), Qt::LeftButton, {}, FromLeft(3, 2));
    EXPECT_FALSE(fList->Checked(3));

    // Below the last row, where the current row's box is not.
    while (fList->count() > 2)
        delete fList->takeItem(fList->count() - 1);
    QTest::mouseClick(View(), Qt::LeftButton, {}, FromLeft(1, 2));
    ASSERT_TRUE(fList->Checked(1));
    QTest::mouseClick(View(), Qt::LeftButton, {}, QPoint(2, RowRect(1).bottom() + 20));
    EXPECT_TRUE(fList->Checked(1));
}

TEST_F(CheckListBoxTest, ADoubleClickCountsOnlyBesideTheCheckBox) {
    QSignalSpy doubleClicked(fList.get(), &QListWidget::itemDoubleClicked);
    // A double click reaches a widget as press, release, double-click event, release. The second
    // press is thus no ordinary press, and the check box has to toggle on it as well to end
    // unchecked.
    const auto doubleClick = [&](const QPoint& APoint) {
        QTest::mouseClick(View(), Qt::LeftButton, {}, APoint);
        QTest::mouseDClick(View(), Qt::LeftButton, {}, APoint);
        QTest::mouseRelease(View(), Qt::LeftButton, {}, APoint);
    };
    doubleClick(FromLeft(4, 2));
    EXPECT_FALSE(fList->Checked(4)) << "each press toggled: twice";
    EXPECT_EQ(doubleClicked.count(), 0);
    doubleClick(FromLeft(4, fList->CheckAreaWidth() + 10));
    EXPECT_FALSE(fList->Checked(4));
    EXPECT_EQ(doubleClicked.count(), 1);
}

TEST_F(CheckListBoxTest, TheWheelScrollsThreeRowsPerNotch) {
    const auto wheel = [&](int ADelta, Qt::KeyboardModifiers AModifiers) {
        const QPointF pos = FromLeft(1, 30);
        // Qt counts 120 units of angle to a notch, negative towards the end of the list. The event
        // goes straight to the viewport, so it arrives even when row 1 has scrolled out of view.
        QWheelEvent event(pos, View()->mapToGlobal(pos), QPoint(), QPoint(0, ADelta), Qt::NoButton,
                          AModifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(View(), &event);
    };
    QScrollBar* bar = fList->verticalScrollBar();
    wheel(-120, Qt::NoModifier);
    EXPECT_EQ(bar->value(), 3);
    wheel(-240, Qt::NoModifier);
    EXPECT_EQ(bar->value(), 9);
    wheel(60, Qt::NoModifier);
    EXPECT_EQ(bar->value(), 9) << "half a notch waits for the other half";
    wheel(60, Qt::NoModifier);
    EXPECT_EQ(bar->value(), 6);
    // From 6, the three-row rule would lead to exactly 9, so any other value shows that the rule
    // was not applied.
    wheel(-120, Qt::ShiftModifier);
    EXPECT_NE(bar->value(), 9) << "with a modifier the list scrolls its own way";
}

TEST_F(CheckListBoxTest, Screenshot) {
    fList->SetChecked(0, true);
    fList->SetState(2, cbsMixed);
    fList->SetChecked(3, true);
    fList->SetItemEnabled(3, false);
    fList->setCurrentRow(1);
    QTest::qWait(0);
    qvSaveScreenshot(*fList, QStringLiteral("check_list_box"));
    fList->setLayoutDirection(Qt::RightToLeft);
    QTest::qWait(0);
    qvSaveScreenshot(*fList, QStringLiteral("check_list_box_right_to_left"));
}

} // namespace
