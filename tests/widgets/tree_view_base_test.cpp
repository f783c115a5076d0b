/*
 * Builds a small shown tree and checks it through direct calls and simulated mouse and key input:
 * the objects nodes carry, their listing order, selection, hit testing and nested update locks.
 * The fixture makes a fresh tree for each test, and its node pointers are shared with the test
 * bodies. Tests that use positions need the tree expanded and exposed first, which the setup
 * ensures.
 */
#include "platform/runtime/object.h"
#include "widgets/base/tree_view_base.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class TreeViewBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        fTree = std::make_unique<TqvTreeViewBase>();
        fTree->resize(240, 200);
        // The resulting shape is Tables > Orders > OrderLines, with Views as a second top-level
        // node. Only Tables and Orders carry an object, so both the set and the null case can be
        // tested.
        fTables = fTree->AddChildObject(nullptr, &fTablesObject);
        fTree->SetNodeText(fTables, QStringLiteral("Tables"));
        fOrders = fTree->AddChildObject(fTables, &fOrdersObject);
        fTree->SetNodeText(fOrders, QStringLiteral("Orders"));
        fLines = fTree->AddChildObject(fOrders, nullptr);
        fTree->SetNodeText(fLines, QStringLiteral("OrderLines"));
        fViews = fTree->AddChildObject(nullptr, nullptr);
        fTree->SetNodeText(fViews, QStringLiteral("Views"));
        // Nodes under a collapsed parent have an empty visual rectangle, so without this Orders
        // would have no point to click.
        fTree->expandAll();
        fTree->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fTree.get()));
    }

    // The result is in viewport coordinates, which is why the clicks go to the viewport and not to
    // the tree itself.
    QPoint NodeCentre(QTreeWidgetItem* ANode) const {
        return fTree->visualItemRect(ANode).center();
    }

    // Declared before fTree, so the objects are destroyed after the tree whose nodes refer to
    // them.
    TqvObject fTablesObject;
    TqvObject fOrdersObject;
    std::unique_ptr<TqvTreeViewBase> fTree;
    // The tree owns the nodes; these pointers dangle once Clear() has run.
    QTreeWidgetItem* fTables = nullptr;
    QTreeWidgetItem* fOrders = nullptr;
    QTreeWidgetItem* fLines = nullptr;
    QTreeWidgetItem* fViews = nullptr;
};

TEST_F(TreeViewBaseTest, NodesCarryObjectsAndListInFlatOrder) {
    EXPECT_EQ(fTree->GetFirstNode(), fTables);
    EXPECT_EQ(TqvTreeViewBase::NodeObject(fOrders), &fOrdersObject);
    EXPECT_EQ(TqvTreeViewBase::NodeObject(fViews), nullptr);
    EXPECT_EQ(fTree->GetNodeText(fLines), QStringLiteral("OrderLines"));
    fTree->collapseAll();
    const QList<QTreeWidgetItem*> all = fTree->GetAllItems();
    EXPECT_EQ(all, (QList<QTreeWidgetItem*>{fTables, fOrders, fLines, fViews}))
        << "parents first, collapsed nodes included";
    fTree->Clear();
    EXPECT_EQ(fTree->GetFirstNode(), nullptr);
    EXPECT_TRUE(fTree->GetAllItems().isEmpty());
}

TEST_F(TreeViewBaseTest, ARightClickSelectsAndCaptionsAreNotEdited) {
    QTest::mouseClick(fTree->viewport(), Qt::RightButton, {}, NodeCentre(fOrders));
    EXPECT_EQ(fTree->currentItem(), fOrders);
    EXPECT_TRUE(fOrders->isSelected());
    // Tries the two usual ways to open a caption editor, a double click and F2; an open one would
    // be a QLineEdit child of the tree.
    QTest::mouseDClick(fTree->viewport(), Qt::LeftButton, {}, NodeCentre(fViews));
    QTest::mouseRelease(fTree->viewport(), Qt::LeftButton, {}, NodeCentre(fViews));
    QTest::keyClick(fTree->viewport(), Qt::Key_F2);
    EXPECT_EQ(fTree->findChild<QLineEdit*>(), nullptr) << "no caption editor";
    EXPECT_EQ(fTree->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(TreeViewBaseTest, TheSelectionStaysVisibleWithoutFocus) {
    const QPalette& palette = fTree->palette();
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Highlight),
              palette.color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::HighlightedText),
              palette.color(QPalette::Active, QPalette::HighlightedText));
}

TEST_F(TreeViewBaseTest, HitsCountOnTheCaptionOnly) {
    const QRect orders = fTree->visualItemRect(fOrders);
    EXPECT_TRUE(fTree->IsHitOnTreeNode(orders.left() + 3, orders.center().y()));
    // The item's rectangle reaches to the right edge of the column, well past the short text, so a
    // point can be inside it and still miss the caption.
    EXPECT_FALSE(fTree->IsHitOnTreeNode(orders.right() - 3, orders.center().y()))
        << "the empty space after the caption";
    EXPECT_FALSE(fTree->IsHitOnTreeNode(orders.left() - 5, orders.center().y()))
        << "the indentation";
    EXPECT_FALSE(fTree->IsHitOnTreeNode(10, fTree->viewport()->height() - 3)) << "below the nodes";
}

// Updates resume only when the calls balance: two begins and one end still leave them off, the
// second end turns them on.
TEST_F(TreeViewBaseTest, UpdatesNest) {
    fTree->BeginUpdate();
    fTree->BeginUpdate();
    EXPECT_FALSE(fTree->updatesEnabled());
    fTree->EndUpdate();
    EXPECT_FALSE(fTree->updatesEnabled());
    fTree->EndUpdate();
    EXPECT_TRUE(fTree->updatesEnabled());
    // One end too many is ignored and must not upset the nesting count or switch updates off.
    fTree->EndUpdate();
    EXPECT_TRUE(fTree->updatesEnabled());
}

} // namespace
