// The query-structure tree of a shown component: the outline it builds from the model,
// activating sub-queries and union parts by selecting nodes, and renaming with F2.

#include "model/control_interfaces.h"
#include "model/datasource.h"
#include "model/select_list.h"
#include "model/sub_query.h"
#include "model/union_sub_query.h"
#include "trees_scene.h"
#include "widgets/application.h"
#include "widgets/options/tree_options.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Two tables that share customer_no, while order_no belongs to Orders alone and cust_name to
// Customers alone. The unqualified order_no in the derived-table queries below therefore has a
// single owner.
const QString kShopXML = QStringLiteral(
    "<metadata>"
    "<table><name name=\"Orders\"/><fields>"
    "<field><name><item name=\"order_no\"/></name><type_name>INTEGER</type_name></field>"
    "<field><name><item name=\"customer_no\"/></name><type_name>INTEGER</type_name></field>"
    "</fields></table>"
    "<table><name name=\"Customers\"/><fields>"
    "<field><name><item name=\"customer_no\"/></name><type_name>INTEGER</type_name></field>"
    "<field><name><item name=\"cust_name\"/></name><type_name>VARCHAR</type_name></field>"
    "</fields></table>"
    "</metadata>");

// Wide enough for the union parts' SQL in the screenshot.
constexpr int kWideTree = 280;

// Collects the messages of the errors the event handlers report.
class ErrorMessages {
public:
    // The handler captures this, so it must not stay installed after the object is gone; the
    // destructor takes it out again. Tests declare this object before the scene, so the scene is
    // destroyed first, while errors can still be recorded.
    ErrorMessages() {
        qvSetExceptionHandler(
            [this](std::exception_ptr AError) { fMessages << qvExceptionMessage(AError); });
    }
    ~ErrorMessages() { qvSetExceptionHandler(nullptr); }
    const QStringList& Messages() const { return fMessages; }

private:
    // Holds the messages in the order they were reported. Tests compare the entire list, so an
    // unexpected extra error fails them too.
    QStringList fMessages;
};

// Selects the node and renames it with F2, typing AText and confirming with Enter.
void RenameWithF2(QTreeWidget* ATree, QTreeWidgetItem* ANode, const QString& AText) {
    // F2 edits the current item, so the node has to be made current before the key is sent.
    ATree->setCurrentItem(ANode);
    ATree->setFocus();
    QTest::keyClick(ATree, Qt::Key_F2);
    // The tree creates the editor itself and gives it the focus, which is how it is found here. A
    // failed ASSERT leaves just this helper; the calling test goes on with its next statement.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "F2 opens the label editor";
    // With everything selected, the typed text replaces the old alias instead of being added to
    // it.
    editor->selectAll();
    QTest::keyClicks(editor, AText);
    QTest::keyClick(editor, Qt::Key_Return);
    // Runs what Return has left in the event queue, such as closing the editor, before the caller
    // looks at the SQL or the tree. A successful rename rebuilds the tree, so callers search for
    // the node again instead of keeping ANode.
    QApplication::processEvents();
}

TEST(QueryStructureTreeTest, OnePartShowsFieldsAndFromUnderMain) {
    TTreesScene scene(kShopXML, QStringLiteral("SELECT o.order_no FROM Orders o"));
    TqvTreeViewQueryStructure* tree = scene.StructureTree();
    ASSERT_NE(tree, nullptr);
    // A null parent asks for the texts of the top-level items.
    EXPECT_EQ(TTreesScene::ChildTexts(tree, nullptr), QStringList{QStringLiteral("Main")});
    QTreeWidgetItem* main = tree->topLevelItem(0);
    EXPECT_EQ(TTreesScene::ChildTexts(tree, main),
              (QStringList{QStringLiteral("FIELDS"), QStringLiteral("FROM")}));
    EXPECT_EQ(TTreesScene::ChildTexts(tree, main->child(0)),
              QStringList{QStringLiteral("o.order_no")});
    EXPECT_EQ(TTreesScene::ChildTexts(tree, main->child(1)),
              QStringList{QStringLiteral("o Orders")});
    EXPECT_TRUE(main->child(1)->isExpanded());
    scene.SaveScreenshot(*tree, QStringLiteral("query_structure_tree_one_part"));
}

TEST(QueryStructureTreeTest, AUnionShowsItsPartsWithTheirOwnFieldsAndFrom) {
    TTreesScene scene(kShopXML, QStringLiteral("SELECT o.order_no FROM Orders o UNION "
                                               "SELECT c.customer_no FROM Customers c"));
    // A change of the tree options rebuilds the tree: before the nodes are read.
    scene.Builder().TreeOptions()->SetTreeWidth(kWideTree);
    TqvTreeViewQueryStructure* tree = scene.StructureTree();
    QTreeWidgetItem* main = tree->topLevelItem(0);
    // With a union, Main holds just the UNIONS group; FIELDS and FROM move down into the parts, as
    // the loop checks.
    ASSERT_EQ(TTreesScene::ChildTexts(tree, main), QStringList{QStringLiteral("UNIONS")});
    QTreeWidgetItem* unions = main->child(0);
    ASSERT_EQ(unions->childCount(), 2);
    // The parts come in the same order as the nodes under UNIONS, so index i addresses the same
    // part in both. The pointers are used again below to tell which part is active.
    const QList<TqvUnionSubQuery*> parts = scene.Builder().Query()->PlainUnionSubQueries();
    for (int i = 0; i < 2; ++i) {
        QTreeWidgetItem* part = unions->child(i);
        EXPECT_EQ(TqvTreeViewQueryStructure::NodeModelObject(part), parts[i]);
        // The caption of a part is its SQL; ignoring case keeps the check independent of how
        // keywords are written.
        EXPECT_TRUE(part->text(0).startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive))
            << part->text(0).toStdString();
        EXPECT_EQ(TTreesScene::ChildTexts(tree, part),
                  (QStringList{QStringLiteral("FIELDS"), QStringLiteral("FROM")}));
    }
    EXPECT_EQ(TTreesScene::ChildTexts(tree, unions->child(1)->child(1)),
              QStringList{QStringLiteral("c Customers")});
    scene.SaveScreenshot(scene.Builder(), QStringLiteral("query_structure_tree_union"));

    // Clicking the second part's FROM datasource makes that part the active one.
    QTreeWidgetItem* customers = unions->child(1)->child(1)->child(0);
    // Mouse events for items go to the viewport, the child widget that shows them, not to the tree
    // itself.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      TTreesScene::OnCaption(tree, customers));
    // The clicked node lies two levels below its part, so the tree has to work out the owning part
    // from a nested node.
    EXPECT_EQ(scene.Builder().ActiveSubQuery()->ActiveUnionSubquery(), parts[1]);
    // Compares with the item pointer taken before the click, and the next click reuses unions as
    // well. Both rely on activation leaving the existing nodes in place; a rebuild here would make
    // these pointers stale.
    EXPECT_EQ(tree->currentItem(), customers) << "the clicked node stays selected";
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      TTreesScene::OnCaption(tree, unions->child(0)));
    EXPECT_EQ(scene.Builder().ActiveSubQuery()->ActiveUnionSubquery(), parts[0]);
}

TEST(QueryStructureTreeTest, ASubQueryOfAConditionSitsInTheSubQueriesGroup) {
    TTreesScene scene(kShopXML,
                      QStringLiteral("SELECT o.order_no FROM Orders o WHERE o.customer_no "
                                     "IN (SELECT c.customer_no FROM Customers c)"));
    TqvTreeViewQueryStructure* tree = scene.StructureTree();
    QTreeWidgetItem* main = tree->topLevelItem(0);
    // The group for sub-queries from conditions comes first, before FIELDS and FROM, so the child
    // indexes in this test differ from those of a plain query.
    ASSERT_EQ(TTreesScene::ChildTexts(tree, main),
              (QStringList{QStringLiteral("Subqueries in Expressions"), QStringLiteral("FIELDS"),
                           QStringLiteral("FROM")}));
    ASSERT_EQ(main->child(0)->childCount(), 1);
    // The node for the sub-query has its own FIELDS and FROM, just like Main. Its child(1) is
    // FROM, which must list Customers and not the outer Orders.
    QTreeWidgetItem* condition = main->child(0)->child(0);
    EXPECT_EQ(TTreesScene::ChildTexts(tree, condition),
              (QStringList{QStringLiteral("FIELDS"), QStringLiteral("FROM")}));
    EXPECT_EQ(TTreesScene::ChildTexts(tree, condition->child(1)),
              QStringList{QStringLiteral("c Customers")});
}

TEST(QueryStructureTreeTest, ClickingAColumnMovesTheGridToItsRow) {
    TTreesScene scene(kShopXML, QStringLiteral("SELECT o.order_no, o.customer_no FROM Orders o"));
    TqvTreeViewQueryStructure* tree = scene.StructureTree();
    QTreeWidgetItem* column = TTreesScene::Node(tree, QStringLiteral("o.customer_no"));
    ASSERT_NE(column, nullptr);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, TTreesScene::OnCaption(tree, column));
    TqvSelectList* list = scene.Builder().Query()->FirstSelect()->SelectList();
    // The list reaches its grid through an interface pointer, which is checked here because the
    // next line dereferences it.
    ASSERT_NE(list->ISelectListControl(), nullptr);
    // Rows count from 0, so the second column of the SELECT is row 1.
    EXPECT_EQ(list->ISelectListControl()->GetCurrentRowIndex(), 1);
    EXPECT_EQ(tree->currentItem(), column);
}

TEST(QueryStructureTreeTest, ClickingADerivedTableActivatesItsSubQuery) {
    TTreesScene scene(kShopXML,
                      QStringLiteral("SELECT d.order_no FROM (SELECT order_no FROM Orders) d"));
    TqvTreeViewQueryStructure* tree = scene.StructureTree();
    // A derived table is captioned with its alias alone, whereas a plain table shows alias and
    // name, as in "o Orders".
    QTreeWidgetItem* derived = TTreesScene::Node(tree, QStringLiteral("d"));
    ASSERT_NE(derived, nullptr) << "the derived table is its own sub-query node under FROM";
    EXPECT_EQ(derived->parent()->text(0), QStringLiteral("FROM"));
    // The group is reserved for sub-queries in expressions; one used as a table must not appear
    // there a second time.
    EXPECT_EQ(TTreesScene::Node(tree, QStringLiteral("Subqueries in Expressions")), nullptr);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, TTreesScene::OnCaption(tree, derived));
    // The node carries the sub-query itself as its model object, so the active sub-query can be
    // compared with it directly.
    EXPECT_EQ(scene.Builder().ActiveSubQuery(),
              TqvTreeViewQueryStructure::NodeModelObject(derived));
}

TEST(QueryStructureTreeTest, F2RenamesADatasourceAliasAndRefusesADuplicate) {
    ErrorMessages errors;
    TTreesScene scene(kShopXML,
                      QStringLiteral("SELECT o.order_no, c.cust_name FROM Orders o, Customers c"));
    TqvTreeViewQueryStructure* tree = scene.StructureTree();
    // The node is found by its full caption, "o Orders", but what gets typed is the alias alone;
    // the table name is not part of the edited text.
    RenameWithF2(tree, TTreesScene::Node(tree, QStringLiteral("o Orders")), QStringLiteral("x"));
    EXPECT_TRUE(scene.Sql().contains(QStringLiteral("Orders x"))) << scene.Sql().toStdString();
    ASSERT_NE(TTreesScene::Node(tree, QStringLiteral("x Orders")), nullptr) << "rebuilt";
    // Proves that the first rename reported nothing, so the message expected further down belongs
    // to the second one.
    EXPECT_TRUE(errors.Messages().isEmpty());

    const QString before = scene.Sql();
    // Capital X against the alias x given above: aliases are compared without regard to case, so
    // this counts as a duplicate.
    RenameWithF2(tree, TTreesScene::Node(tree, QStringLiteral("c Customers")), QStringLiteral("X"));
    EXPECT_EQ(errors.Messages(), QStringList{QStringLiteral("Alias \"X\" already exists")});
    EXPECT_EQ(scene.Sql(), before) << "nothing changed";
    EXPECT_NE(TTreesScene::Node(tree, QStringLiteral("c Customers")), nullptr)
        << "the refused edit shows the node as before";
}

TEST(QueryStructureTreeTest, F2RenamesADerivedTableButNotToAnAliasInUse) {
    ErrorMessages errors;
    TTreesScene scene(kShopXML,
                      QStringLiteral("SELECT d.order_no FROM (SELECT order_no FROM Orders) d"));
    TqvTreeViewQueryStructure* tree = scene.StructureTree();
    // Typing D over d is refused because the sub-query's current name already counts as used. The
    // message differs from the one for a plain table's alias.
    RenameWithF2(tree, TTreesScene::Node(tree, QStringLiteral("d")), QStringLiteral("D"));
    EXPECT_EQ(errors.Messages(),
              QStringList{QStringLiteral("Name D conflicts with names already used in the query")})
        << "its own alias in another letter case";
    // Finding "d" again works because the refused edit left the old caption in place; the same
    // node then accepts a name that is free.
    RenameWithF2(tree, TTreesScene::Node(tree, QStringLiteral("d")), QStringLiteral("recent"));
    EXPECT_TRUE(scene.Sql().contains(QStringLiteral("recent"))) << scene.Sql().toStdString();
    EXPECT_NE(TTreesScene::Node(tree, QStringLiteral("recent")), nullptr);
}

TEST(QueryStructureTreeTest, EscapeCancelsAnEditAndLeavesTheModel) {
    TTreesScene scene(kShopXML, QStringLiteral("SELECT o.order_no FROM Orders o"));
    TqvTreeViewQueryStructure* tree = scene.StructureTree();
    const QString before = scene.Sql();
    // This pointer is read again after the edit, which works because a cancelled edit does not
    // rebuild the tree.
    QTreeWidgetItem* orders = TTreesScene::Node(tree, QStringLiteral("o Orders"));
    tree->setCurrentItem(orders);
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // The caption is "o Orders", but the editor opens with the part that can be changed.
    EXPECT_EQ(editor->text(), QStringLiteral("o")) << "the alias alone is edited";
    QTest::keyClicks(editor, QStringLiteral("zz"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(scene.Sql(), before);
    EXPECT_EQ(orders->text(0), QStringLiteral("o Orders")) << "the node shows its text again";
}

TEST(QueryStructureTreeTest, F2OnAGroupNodeOpensNoEditorAndRenamesAColumnAlias) {
    TTreesScene scene(kShopXML, QStringLiteral("SELECT o.order_no AS n FROM Orders o"));
    TqvTreeViewQueryStructure* tree = scene.StructureTree();
    tree->setCurrentItem(TTreesScene::Node(tree, QStringLiteral("FROM")));
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_F2);
    // The cast gives null both when nothing has the focus and when another widget, such as the
    // tree, has it; either way no editor was opened.
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);

    // A column with an alias is captioned with the alias followed by the expression; without one,
    // the expression stands alone, as in the first test.
    RenameWithF2(tree, TTreesScene::Node(tree, QStringLiteral("n o.order_no")),
                 QStringLiteral("number"));
    EXPECT_TRUE(scene.Sql().contains(QStringLiteral("number"))) << scene.Sql().toStdString();
    EXPECT_NE(TTreesScene::Node(tree, QStringLiteral("number o.order_no")), nullptr);
}

TEST(QueryStructureTreeTest, ARebuildKeepsCollapsedNodesAndTheSelection) {
    TTreesScene scene(kShopXML, QStringLiteral("SELECT o.order_no FROM Orders o"));
    TqvTreeViewQueryStructure* tree = scene.StructureTree();
    TTreesScene::Node(tree, QStringLiteral("FIELDS"))->setExpanded(false);
    QTreeWidgetItem* orders = TTreesScene::Node(tree, QStringLiteral("o Orders"));
    tree->setCurrentItem(orders);
    auto* datasource =
        dynamic_cast<TqvDatasource*>(TqvTreeViewQueryStructure::NodeModelObject(orders));
    ASSERT_NE(datasource, nullptr);
    // Renames through the model, without any key press, so the tree has to notice the change by
    // itself. The rebuild replaces the items, and orders must not be used after this line.
    datasource->SetAlias(QStringLiteral("p"));
    QTreeWidgetItem* renamed = TTreesScene::Node(tree, QStringLiteral("p Orders"));
    ASSERT_NE(renamed, nullptr);
    // The caption went from "o Orders" to "p Orders", so the selection cannot have been carried
    // over by text; it has to follow the datasource behind the node.
    EXPECT_EQ(tree->currentItem(), renamed);
    EXPECT_FALSE(TTreesScene::Node(tree, QStringLiteral("FIELDS"))->isExpanded());

    // While hidden, the tree keeps its old nodes even though the query is replaced, so "p Orders"
    // can still be found. Showing it again has to catch up with the model, which is when "c
    // Customers" appears.
    scene.Builder().TreeOptions()->SetTreeVisible(false);
    scene.Builder().SetSyncSql(QStringLiteral("SELECT c.cust_name FROM Customers c"));
    EXPECT_NE(TTreesScene::Node(tree, QStringLiteral("p Orders")), nullptr)
        << "a hidden tree is not rebuilt";
    scene.Builder().TreeOptions()->SetTreeVisible(true);
    EXPECT_NE(TTreesScene::Node(tree, QStringLiteral("c Customers")), nullptr);
}

} // namespace
