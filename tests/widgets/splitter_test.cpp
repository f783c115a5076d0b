/*
 * Checks a layout that docks a window's children to its edges, and the splitters that resize a
 * docked child. Top and bottom children take their strips first, left and right ones share the
 * height between them, and the client gets what remains. A splitter docks beside the control it is
 * tied to, and changes that control's size by opening, closing or dragging; the layout then moves
 * the neighbours. The tests read the outcome from the widgets' geometry, so the window has to be
 * filled and shown before they measure.
 */
#include "platform/runtime/exceptions.h"
#include "widgets/base/align_layout.h"
#include "widgets/base/panel_base.h"
#include "widgets/base/splitter_base.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A 400 x 300 window laid out by alignment.
class AlignedWindow : public ::testing::Test {
protected:
    void SetUp() override {
        fWindow = std::make_unique<QWidget>();
        fWindow->resize(400, 300);
        fLayout = new TqvAlignLayout(fWindow.get());
    }

    // A child of the window with that alignment and size.
    QWidget* Child(TqvAlign AAlign, int AWidth, int AHeight) {
        auto* child = new TqvPanelBase(fWindow.get());
        child->resize(AWidth, AHeight);
        fLayout->AddWidget(child, AAlign);
        return child;
    }

    // A failed ASSERT returns from this method only; the test that called it goes on.
    void Show() {
        fWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fWindow.get()));
    }

    std::unique_ptr<QWidget> fWindow;
    TqvAlignLayout* fLayout = nullptr;
};

TEST_F(AlignedWindow, DockedChildrenKeepTheirSizeAndTheClientFillsTheRest) {
    // Docking replaces one dimension of the size given here: the top child keeps its height of 20
    // but becomes 400 wide. The side children get 300 - 20 - 30 = 250 in height, and the client
    // 400 - 50 - 60 = 290 in width.
    QWidget* top = Child(alTop, 10, 20);
    QWidget* bottom = Child(alBottom, 10, 30);
    QWidget* left = Child(alLeft, 50, 10);
    QWidget* right = Child(alRight, 60, 10);
    QWidget* client = Child(alClient, 10, 10);
    // A hidden child takes no room, so the client starts at 50 and not at 120.
    QWidget* hidden = Child(alLeft, 70, 10);
    hidden->hide();
    Show();
    EXPECT_EQ(top->geometry(), QRect(0, 0, 400, 20));
    EXPECT_EQ(bottom->geometry(), QRect(0, 270, 400, 30));
    EXPECT_EQ(left->geometry(), QRect(0, 20, 50, 250));
    EXPECT_EQ(right->geometry(), QRect(340, 20, 60, 250));
    EXPECT_EQ(client->geometry(), QRect(50, 20, 290, 250));
    EXPECT_EQ(fLayout->ClientRect(), client->geometry());

    left->resize(80, left->height());
    EXPECT_EQ(client->geometry(), QRect(80, 20, 260, 250)) << "resizing realigns at once";
    fWindow->resize(500, 300);
    // The window's own resize gets a turn of the event loop before the geometry is read; the
    // child's resize above is checked without one.
    QTest::qWait(0);
    EXPECT_EQ(right->geometry(), QRect(440, 20, 60, 250));
    hidden->show();
    fLayout->Realign();
    // 80 for the left child and 70 for the one just shown.
    EXPECT_EQ(client->x(), 150) << "a shown child takes its room";
}

TEST_F(AlignedWindow, ChildrenOnOneEdgeDockInTheOrderOfTheirPositions) {
    // Neither child has been moved, so they dock in the order they were added. After that the
    // current position decides, which is why moving the second to -1 puts it ahead of the first at
    // 0.
    QWidget* first = Child(alLeft, 50, 10);
    QWidget* second = Child(alLeft, 40, 10);
    Show();
    EXPECT_EQ(first->x(), 0);
    EXPECT_EQ(second->x(), 50);
    // Placed before the first one, the second docks first.
    second->move(-1, 0);
    fLayout->Realign();
    EXPECT_EQ(second->x(), 0);
    EXPECT_EQ(first->x(), 40);
}

TEST_F(AlignedWindow, SplittersDockRightBesideTheirControls) {
    QWidget* left = Child(alLeft, 150, 10);
    QWidget* right = Child(alRight, 100, 10);
    QWidget* bottom = Child(alBottom, 10, 90);
    QWidget* client = Child(alClient, 10, 10);
    auto* leftSplitter = new TqvSplitterBase(fWindow.get());
    leftSplitter->AlignLeftAfterControl(left);
    auto* rightSplitter = new TqvSplitterBase(fWindow.get());
    rightSplitter->AlignRightBeforeControl(right);
    rightSplitter->SetSplitterSize(5);
    auto* bottomSplitter = new TqvSplitterBase(fWindow.get());
    bottomSplitter->AlignBottomBeforeControl(bottom);
    Show();
    // The bottom splitter lies at 300 - 90 - 3 = 207, where 3 is the size of a splitter that was
    // given none. The right one was set to 5 and lies at 400 - 100 - 5 = 295, which leaves the
    // client 295 - 153 = 142.
    EXPECT_EQ(bottomSplitter->geometry(), QRect(0, 207, 400, 3));
    EXPECT_EQ(leftSplitter->geometry(), QRect(150, 0, 3, 207));
    EXPECT_EQ(rightSplitter->geometry(), QRect(295, 0, 5, 207));
    EXPECT_EQ(client->geometry(), QRect(153, 0, 142, 207));
    EXPECT_EQ(leftSplitter->Control(), left);
    EXPECT_EQ(leftSplitter->cursor().shape(), Qt::SplitHCursor);
    EXPECT_EQ(bottomSplitter->cursor().shape(), Qt::SplitVCursor);

    EXPECT_THROW(leftSplitter->SetSplitterSize(0), EqvAssertionFailed);
    EXPECT_THROW(leftSplitter->AlignLeftAfterControl(nullptr), EqvAssertionFailed);
    // A splitter tied to no control has nothing to open or close, so both calls throw.
    TqvSplitterBase lonely;
    EXPECT_THROW(lonely.OpenSplitter(), EqvAssertionFailed);
    EXPECT_THROW(lonely.CloseSplitter(), EqvAssertionFailed);
}

TEST_F(AlignedWindow, OpeningAndClosingRemembersTheControlsSize) {
    struct Case {
        TqvAlign Align;
        const char* Name;
    };
    for (const Case& c : {Case{alLeft, "left"}, Case{alRight, "right"}, Case{alBottom, "bottom"}}) {
        SCOPED_TRACE(c.Name);
        // Gives each case a fresh window and layout. Assigning the new window destroys the one
        // before, so pointers to its children must not be kept from one case to the next.
        SetUp();
        const bool across = c.Align == alBottom;
        // The control starts at zero in the direction the splitter works in, height for the bottom
        // and width for the sides, so it counts as closed although CloseSplitter has not run.
        QWidget* control = Child(c.Align, across ? 10 : 0, across ? 0 : 10);
        auto* splitter = new TqvSplitterBase(fWindow.get());
        if (c.Align == alLeft)
            splitter->AlignLeftAfterControl(control);
        else if (c.Align == alRight)
            splitter->AlignRightBeforeControl(control);
        else
            splitter->AlignBottomBeforeControl(control);
        Child(alClient, 10, 10);
        Show();
        const auto size = [&] { return across ? control->height() : control->width(); };
        const auto setSize = [&](int AValue) {
            across ? control->resize(control->width(), AValue)
                   : control->resize(AValue, control->height());
        };

        splitter->OpenSplitter();
        EXPECT_EQ(size(), 30) << "never closed: 30";
        setSize(120);
        splitter->OpenSplitter();
        EXPECT_EQ(size(), 120) << "an open control keeps its size";
        splitter->CloseSplitter();
        EXPECT_EQ(size(), 0);
        EXPECT_EQ(splitter->Distance(), 120);
        // A second close must not store the present size of 0 over the 120, or the next opening
        // would have no size to return to.
        splitter->CloseSplitter();
        EXPECT_EQ(splitter->Distance(), 120) << "closing a closed control changes nothing";
        splitter->OpenSplitter();
        EXPECT_EQ(size(), 120) << "opened at the size it had";
        EXPECT_EQ(splitter->isVisible(), true);
    }
}

// The window for the drag tests: a panel 150 wide on the left, its splitter at 150 to 152, and the
// client from 153 on.
class SplitterDrag : public AlignedWindow {
protected:
    void SetUp() override {
        // Comes first because Child and the splitter need the window and the layout it creates.
        AlignedWindow::SetUp();
        fPanel = Child(alLeft, 150, 10);
        fSplitter = new TqvSplitterBase(fWindow.get());
        fSplitter->AlignLeftAfterControl(fPanel);
        fClient = Child(alClient, 10, 10);
        Show();
    }

    QWidget* fPanel = nullptr;
    TqvSplitterBase* fSplitter = nullptr;
    QWidget* fClient = nullptr;
};

TEST_F(SplitterDrag, ALiveDragResizesTheControlAsTheMouseMoves) {
    QSignalSpy moved(fSplitter, &TqvSplitterBase::Moved);
    const QPoint start(1, 10);
    QTest::mousePress(fSplitter, Qt::LeftButton, {}, start);
    QTest::mouseMove(fSplitter, start + QPoint(40, 0));
    EXPECT_EQ(fPanel->width(), 190) << "live";
    EXPECT_EQ(fSplitter->x(), 190);
    EXPECT_EQ(fClient->x(), 193);
    // Positions are local to the splitter, which has moved along with the mouse. The starting
    // point therefore lies at the same place on the screen as the last move, and the width stays
    // at 190.
    QTest::mouseRelease(fSplitter, Qt::LeftButton, {}, start);
    EXPECT_EQ(fPanel->width(), 190);
    EXPECT_EQ(moved.count(), 1);
}

TEST_F(SplitterDrag, APatternDragResizesOnRelease) {
    fSplitter->SetResizeUpdate(false);
    QSignalSpy moved(fSplitter, &TqvSplitterBase::Moved);
    const QPoint start(1, 10);
    QTest::mousePress(fSplitter, Qt::LeftButton, {}, start);
    QTest::mouseMove(fSplitter, start + QPoint(-60, 0));
    EXPECT_EQ(fPanel->width(), 150) << "only the line moves";
    EXPECT_EQ(moved.count(), 0);
    // The splitter itself has stayed in place during the move, so the release needs the full
    // offset of -60: 150 - 60 = 90.
    QTest::mouseRelease(fSplitter, Qt::LeftButton, {}, start + QPoint(-60, 0));
    EXPECT_EQ(fPanel->width(), 90);
    EXPECT_EQ(fSplitter->x(), 90);
    EXPECT_EQ(moved.count(), 1);
}

TEST_F(SplitterDrag, SizesBelowTheMinimumSnapToZeroOrStopAtTheMinimum) {
    const QPoint start(1, 10);
    const struct {
        bool AutoSnap;
        int Dx;
        int Expected;
    } cases[] = {
        {true, -125, 0},           // 25 < 30 snaps closed
        {false, -125, 30},         // stops at MinSize
        {true, -120, 30},          // exactly MinSize
        {true, 400, 400 - 3 - 30}, // leaves MinSize to the client
    };
    for (const auto& c : cases) {
        // The cases share one window, so each starts by putting the panel back to 150, which also
        // brings the splitter back to where the next press expects it.
        fPanel->resize(150, fPanel->height());
        fSplitter->SetAutoSnap(c.AutoSnap);
        QTest::mousePress(fSplitter, Qt::LeftButton, {}, start);
        // The press at local 1 is at 151 in the window, so the target is 151 + Dx there, turned
        // back into the splitter's coordinates. For -125 that is 26, asking for a width of 150 -
        // 125 = 25.
        QTest::mouseMove(fSplitter,
                         fSplitter->mapFromGlobal(fWindow->mapToGlobal(QPoint(151 + c.Dx, 10))));
        // The same grip point on the splitter's new place, so the release asks for the width
        // already reached.
        QTest::mouseRelease(fSplitter, Qt::LeftButton, {}, QPoint(1, 10));
        EXPECT_EQ(fPanel->width(), c.Expected) << c.Dx << (c.AutoSnap ? " snapping" : "");
    }
}

} // namespace
