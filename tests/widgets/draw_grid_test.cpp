/*
 * Drives the base grid with synthetic keys and mouse events and checks its geometry, scrolling,
 * current cell, in-place editor and row dragging. TextGrid supplies the hooks the base class calls
 * and keeps the texts in Cells, which the editor reads from and writes back to. Moves and
 * EllipsisClicks record hook calls so that tests can count them. Every test starts with a new grid
 * of 300 x 150 pixels that is already on screen, and the expected coordinates and scrolling depend
 * on its cell sizes.
 */
#include "widgets/base/draw_grid_base.h"
#include "widgets/support/screenshots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr int kSortCol = 3;
constexpr int kCriteriaCol = 4;
constexpr int kLockedCol = 5;

// A grid over a table of texts: row 0 and columns 0 and 1 are fixed headers, column 3
// picks from a list, column 4 has an ellipsis button, column 5 cannot be selected.
class TextGrid : public TqvDrawGridBase {
public:
    // The counts must be set before the loop, which takes the size of Cells from them. The hooks
    // index Cells without a check, so each row and column of the grid needs its text; row 1,
    // column 2 holds "r1c2".
    TextGrid() {
        SetColCount(6);
        SetRowCount(10);
        SetFixedCols(2);
        SetFixedRows(1);
        SetDefaultColWidth(60);
        SetDefaultRowHeight(20);
        for (int row = 0; row < RowCount(); ++row) {
            QStringList cells;
            for (int col = 0; col < ColCount(); ++col)
                cells.append(row == 0 ? QStringLiteral("Col %1").arg(col)
                                      : QStringLiteral("r%1c%2").arg(row).arg(col));
            Cells.append(cells);
        }
    }

    // Indexed by row and then column, the reverse of the argument order in the hooks.
    QList<QStringList> Cells;
    std::vector<std::pair<int, int>> Moves;
    int EllipsisClicks = 0;

    // What the base class makes of a pick list.
    QStringList BasePickList(QStringList AItems) {
        // The qualified call bypasses the override below, and the list is a copy, so the caller's
        // items stay as they are.
        TqvDrawGridBase::GetPickList(kSortCol, 1, AItems);
        return AItems;
    }

protected:
    QString GetCellText(int ACol, int ARow) override { return Cells[ARow][ACol]; }
    void SetCellText(int ACol, int ARow, const QString& AText) override {
        Cells[ARow][ACol] = AText;
    }
    // The base call comes first because it empties the list; made last, it would remove the two
    // choices again.
    void GetPickList(int ACol, int ARow, QStringList& AItems) override {
        TqvDrawGridBase::GetPickList(ACol, ARow, AItems);
        AItems << QStringLiteral("Ascending") << QStringLiteral("Descending");
    }
    TqvEditStyle GetEditStyle(int ACol, int) override {
        return ACol == kSortCol ? esPickList : ACol == kCriteriaCol ? esEllipsis : esSimple;
    }
    // Refusing a column here keeps the current cell out of it, which the arrow key test relies on.
    bool SelectCell(int ACol, int) override { return ACol != kLockedCol; }
    void EditButtonClick() override { ++EllipsisClicks; }
    // Moves the texts along with the row. Going from 2 to 4 puts the old row 2 at index 4 and
    // shifts rows 3 and 4 up by one.
    void RowMoved(int AFrom, int ATo) override {
        Moves.emplace_back(AFrom, ATo);
        Cells.move(AFrom, ATo);
    }
    void DrawCell(QPainter& APainter, int ACol, int ARow, const QRect& ARect,
                  TqvGridDrawState AState) override {
        APainter.setPen(AState.testFlag(gdFixed) ? Qt::darkBlue : Qt::black);
        APainter.drawText(ARect.adjusted(3, 0, -2, 0), Qt::AlignVCenter, Cells[ARow][ACol]);
    }
};

class DrawGridTest : public ::testing::Test {
protected:
    // Waits until the window is really shown, since the tests send mouse events to it and read
    // positions from it. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        fGrid = std::make_unique<TextGrid>();
        fGrid->resize(300, 150);
        fGrid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fGrid.get()));
    }

    QWidget* View() const { return fGrid->viewport(); }
    // The point comes from CellRect in viewport coordinates. A cell that is scrolled out has an
    // empty rectangle, so it must be in view to be clicked.
    void Click(int ACol, int ARow) {
        QTest::mouseClick(View(), Qt::LeftButton, {}, fGrid->CellRect(ACol, ARow).center());
    }

    std::unique_ptr<TextGrid> fGrid;
};

TEST_F(DrawGridTest, FixedColumnsAndRowsStayWhenTheGridScrolls) {
    // Cells are 60 x 20 with one-pixel grid lines.
    EXPECT_EQ(fGrid->CellRect(0, 0), QRect(0, 0, 60, 20));
    // Each column takes 60 pixels plus a line, so column 2 starts at 2 * 61 = 122; row 1 starts at
    // 20 + 1 = 21.
    EXPECT_EQ(fGrid->CellRect(2, 1), QRect(122, 21, 60, 20));
    // The first scrolled column and row take the place right after the fixed ones, so cell (4, 3)
    // now sits at (122, 21), where (2, 1) was before.
    fGrid->SetLeftCol(4);
    fGrid->SetTopRow(3);
    EXPECT_EQ(fGrid->LeftCol(), 4);
    EXPECT_EQ(fGrid->TopRow(), 3);
    EXPECT_EQ(fGrid->CellRect(1, 0), QRect(61, 0, 60, 20)) << "frozen";
    EXPECT_EQ(fGrid->CellRect(0, 3), QRect(0, 21, 60, 20)) << "the header column scrolls with rows";
    EXPECT_TRUE(fGrid->CellRect(2, 1).isEmpty()) << "scrolled out";
    EXPECT_EQ(fGrid->CellRect(4, 3), QRect(122, 21, 60, 20));
    EXPECT_EQ(fGrid->MouseCoord(QPoint(130, 30)), QPoint(4, 3));
    EXPECT_EQ(fGrid->MouseCoord(QPoint(10, 5)), QPoint(0, 0));
    // A point beyond the viewport belongs to no cell and gives -1 for both coordinates.
    EXPECT_EQ(fGrid->MouseCoord(QPoint(fGrid->viewport()->width() + 5, 5)), QPoint(-1, -1));
}

TEST_F(DrawGridTest, ClicksAndArrowsMoveTheCurrentCellOutsideTheFixedOnes) {
    // The grid starts on the first cell outside the two fixed columns and the fixed row.
    EXPECT_EQ(QPoint(fGrid->Col(), fGrid->Row()), QPoint(2, 1));
    Click(3, 2);
    EXPECT_EQ(QPoint(fGrid->Col(), fGrid->Row()), QPoint(3, 2));
    Click(0, 4);
    EXPECT_EQ(QPoint(fGrid->Col(), fGrid->Row()), QPoint(3, 2)) << "a fixed cell is not current";
    // From column 3 the first key goes to 4 and the second is refused by SelectCell. The three
    // Left keys after that go to 3, to 2 and then nowhere.
    QTest::keyClick(fGrid.get(), Qt::Key_Right);
    QTest::keyClick(fGrid.get(), Qt::Key_Right);
    EXPECT_EQ(fGrid->Col(), 4) << "column 5 refuses";
    QTest::keyClick(fGrid.get(), Qt::Key_Left);
    QTest::keyClick(fGrid.get(), Qt::Key_Left);
    QTest::keyClick(fGrid.get(), Qt::Key_Left);
    EXPECT_EQ(fGrid->Col(), 2) << "stops at the frozen columns";
    // Seven keys lead from row 2 to row 9, the last one, and the other five must have no effect. A
    // height of 150 pixels holds about seven rows of 21, so reaching row 9 forces the grid to
    // scroll.
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(fGrid.get(), Qt::Key_Down);
    EXPECT_EQ(fGrid->Row(), 9);
    EXPECT_FALSE(fGrid->CellRect(2, 9).isEmpty()) << "scrolled into view";
    EXPECT_GT(fGrid->TopRow(), 1);
}

TEST_F(DrawGridTest, TheEditorReadsAndWritesTheCellText) {
    QTest::keyClick(fGrid.get(), Qt::Key_F2);
    EXPECT_FALSE(fGrid->EditorMode()) << "editing is off";
    fGrid->SetEditing(true);
    QTest::keyClick(fGrid.get(), Qt::Key_F2);
    ASSERT_TRUE(fGrid->EditorMode());
    // FocusWidget is the control inside the editor that takes the input: a line edit for a simple
    // cell, a combo box for a pick list.
    auto* edit = qobject_cast<QLineEdit*>(fGrid->InplaceEditor()->FocusWidget());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("r1c2"));
    EXPECT_EQ(fGrid->InplaceEditor()->geometry(), fGrid->CellRect(2, 1));
    // Without the selection the typed text would be added to "r1c2" instead of replacing it.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Price * Qty"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(fGrid->EditorMode());
    EXPECT_EQ(fGrid->Cells[1][2], QStringLiteral("Price * Qty"));

    // Typing starts the editor with the key; Escape drops the change.
    QTest::keyClick(fGrid.get(), Qt::Key_Down);
    // The key goes to the grid, not to an editor. The editor opens holding just "x" instead of the
    // cell's old text.
    QTest::keyClicks(fGrid.get(), QStringLiteral("x"));
    ASSERT_TRUE(fGrid->EditorMode());
    EXPECT_EQ(fGrid->InplaceEditor()->Text(), QStringLiteral("x"));
    QTest::keyClick(fGrid->InplaceEditor()->FocusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(fGrid->EditorMode());
    EXPECT_EQ(fGrid->Cells[2][2], QStringLiteral("r2c2"));

    // A click on the current cell opens the editor; moving away writes it back.
    Click(2, 2);
    ASSERT_TRUE(fGrid->EditorMode());
    // Setting the text changes only the editor; the cell gets it when the click on (4, 3) closes
    // the editor.
    fGrid->InplaceEditor()->SetText(QStringLiteral("Amount"));
    Click(4, 3);
    EXPECT_FALSE(fGrid->EditorMode());
    EXPECT_EQ(fGrid->Cells[2][2], QStringLiteral("Amount"));
}

TEST_F(DrawGridTest, PickListAndEllipsisCells) {
    fGrid->SetEditing(true);
    // A click on a cell that is not current only makes it current, so F2 is still needed to open
    // the editor.
    Click(kSortCol, 1);
    QTest::keyClick(fGrid.get(), Qt::Key_F2);
    ASSERT_TRUE(fGrid->EditorMode());
    EXPECT_EQ(fGrid->InplaceEditor()->EditStyle(), esPickList);
    EXPECT_EQ(fGrid->InplaceEditor()->PickList(),
              (QStringList{QStringLiteral("Ascending"), QStringLiteral("Descending")}));
    auto* combo = qobject_cast<QComboBox*>(fGrid->InplaceEditor()->FocusWidget());
    ASSERT_NE(combo, nullptr);
    // Index 1 is "Descending", the second item added by GetPickList. Return then writes it to the
    // cell.
    combo->setCurrentIndex(1);
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(fGrid->Cells[1][kSortCol], QStringLiteral("Descending"));

    Click(kCriteriaCol, 1);
    QTest::keyClick(fGrid.get(), Qt::Key_F2);
    ASSERT_TRUE(fGrid->EditorMode());
    EXPECT_EQ(fGrid->InplaceEditor()->EditStyle(), esEllipsis);
    auto* button = fGrid->InplaceEditor()->findChild<QAbstractButton*>();
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(fGrid->EllipsisClicks, 1);

    // Passing a filled list shows that the base class empties it and adds nothing of its own.
    EXPECT_TRUE(fGrid->BasePickList({QStringLiteral("old")}).isEmpty())
        << "the base only clears the list";
}

// The same drag is tried with row moving off and then on. Press and release are both in header
// column 0, from the middle of row 2 to the middle of row 4.
TEST_F(DrawGridTest, ARowDraggedByItsHeaderMoves) {
    const QPoint from = fGrid->CellRect(0, 2).center();
    const QPoint to = fGrid->CellRect(0, 4).center();
    QTest::mousePress(View(), Qt::LeftButton, {}, from);
    QTest::mouseRelease(View(), Qt::LeftButton, {}, to);
    EXPECT_TRUE(fGrid->Moves.empty()) << "row moving is off";
    fGrid->SetRowMoving(true);
    QTest::mousePress(View(), Qt::LeftButton, {}, from);
    QTest::mouseMove(View(), to);
    QTest::mouseRelease(View(), Qt::LeftButton, {}, to);
    ASSERT_EQ(fGrid->Moves.size(), 1u);
    EXPECT_EQ(fGrid->Moves[0], std::make_pair(2, 4));
    EXPECT_EQ(fGrid->Cells[4][2], QStringLiteral("r2c2"));
    EXPECT_EQ(fGrid->Cells[2][2], QStringLiteral("r3c2"));
    // Row 0 is the fixed header, so the call is ignored and no second move is recorded.
    fGrid->MoveRow(0, 3);
    EXPECT_EQ(fGrid->Moves.size(), 1u) << "fixed rows do not move";
}

// Has no expectations and only saves a picture. The click makes (3, 2) the current cell, and the
// short wait lets pending events be handled first.
TEST_F(DrawGridTest, Screenshot) {
    Click(3, 2);
    QTest::qWait(0);
    qvSaveScreenshot(*fGrid, QStringLiteral("draw_grid"));
}

} // namespace
