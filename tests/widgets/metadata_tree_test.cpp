// The database-schema tree of a shown component: grouping, filtering and expanding the
// container's objects, the "Loading..." placeholder, and adding objects by double click
// and by dragging them onto the design pane.

#include "model/datasource.h"
#include "model/union_sub_query.h"
#include "trees_scene.h"
#include "widgets/design/design_pane.h"
#include "widgets/design/design_pane_factory.h"
#include "widgets/options/tree_options.h"

#include <QDropEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

// A TTreesScene is built around an XML container, and the metadata tree is then checked through
// its item texts, expansion, tooltips and drag data. The fixture makes a new scene for each test,
// so an option set in one does not reach the next. Option changes go through the builder and are
// expected to show in the tree at once, while new caption and hint handlers are followed by a
// forced reload. The tests that add objects start at the tree with mouse or drop events and end at
// the query, where they count datasources and look at the SQL.
const QString kTwoSchemasXML = QStringLiteral(
    "<metadata>"
    "<table><schema name=\"dbo\"/><name name=\"Orders\"/><long_descr>Orders of the "
    "shop</long_descr>"
    "<fields><field><name><item name=\"order_no\"/></name><type_name>INTEGER</type_name></field>"
    "</fields></table>"
    "<table><schema name=\"dbo\"/><name name=\"Customers\"/>"
    "<fields><field><name><item name=\"customer_no\"/></name><type_name>INTEGER</type_name>"
    "</field></fields></table>"
    "<table><schema name=\"dbo\"/><name name=\"sys_config\"/><system>1</system></table>"
    "<table><schema name=\"sales\"/><name name=\"Invoices\"/><alt_name>Bills</alt_name></table>"
    "<view><schema name=\"sales\"/><name name=\"Totals\"/></view>"
    "</metadata>");

class MetadataTreeTest : public ::testing::Test {
protected:
    TTreesScene fScene{kTwoSchemasXML, QString()};
    TqvTreeViewMetadata* Tree() const { return fScene.MetadataTree(); }
    // Gives the builder's own options object rather than a copy, so a setter called through it
    // acts on the live tree.
    TqvMetadataTreeOptions& Options() { return *fScene.Builder().TreeOptionsMetadata(); }
    // What a drag of the selected nodes carries, as the view asks its model when it starts.
    std::unique_ptr<QMimeData> DragOfSelection() const {
        // QAbstractItemModel::mimeData hands ownership to its caller. No QDrag takes the data over
        // here, so the unique_ptr frees it; the result can be null.
        return std::unique_ptr<QMimeData>(
            Tree()->model()->mimeData(Tree()->selectionModel()->selectedIndexes()));
    }
    int DatasourceCount() const {
        // The const_cast is needed because Builder() is called on a const scene; the count itself
        // only reads. Just the datasources under the first SELECT are counted.
        TqvUnionSubQuery* part = const_cast<TTreesScene&>(fScene).Builder().Query()->FirstSelect();
        return int(part->GetChildrenRecursive<TqvDatasource>(false).size());
    }
};

TEST_F(MetadataTreeTest, SchemasOfOneDatabaseAreTheTopLevelNodes) {
    ASSERT_NE(Tree(), nullptr);
    EXPECT_EQ(TTreesScene::ChildTexts(Tree(), nullptr),
              (QStringList{QStringLiteral("dbo"), QStringLiteral("sales")}))
        << "the single database is left out";
    QTreeWidgetItem* dbo = Tree()->topLevelItem(0);
    // The XML lists Orders before Customers, so this order can only come from sorting. It also
    // holds three dbo tables, and sys_config is the one marked as system.
    EXPECT_EQ(TTreesScene::ChildTexts(Tree(), dbo),
              (QStringList{QStringLiteral("Customers"), QStringLiteral("Orders")}))
        << "sorted by name, without the schema, the system table not listed";
    EXPECT_TRUE(dbo->isExpanded());
    EXPECT_TRUE(Tree()->topLevelItem(1)->isExpanded());
    // A level node stands for no object and gives null; that is how callers tell it from an object
    // node.
    EXPECT_EQ(TqvTreeViewMetadata::NodeMetadataObject(dbo), nullptr);
    EXPECT_NE(TqvTreeViewMetadata::NodeMetadataObject(dbo->child(0)), nullptr);
    fScene.SaveScreenshot(*Tree(), QStringLiteral("metadata_tree_two_schemas"));
}

TEST_F(MetadataTreeTest, OptionsRegroupFilterAndExpandTheTree) {
    Options().SetShowSystemTables(true);
    // Three are Customers, Orders and now sys_config.
    EXPECT_EQ(TTreesScene::ChildTexts(Tree(), Tree()->topLevelItem(0)).size(), 3);

    Options().SetGroupingType(ogtNone);
    // Five counts three dbo tables and two sales objects, because system tables are still shown
    // from the step above.
    EXPECT_EQ(TTreesScene::ChildTexts(Tree(), nullptr).size(), 5) << "one flat level";
    EXPECT_NE(TTreesScene::Node(Tree(), QStringLiteral("sales.Totals")), nullptr)
        << "schema-qualified names";

    Options().SetGroupingType(ogtDatabaseSchemaType);
    Options().SetDefaultExpandLevel(1);
    // The node is fetched after both option changes, since a rebuild of the tree may delete the
    // items that older pointers refer to.
    QTreeWidgetItem* sales = Tree()->topLevelItem(1);
    // Sales holds one table and one view, so both type nodes appear below it.
    EXPECT_EQ(TTreesScene::ChildTexts(Tree(), sales),
              (QStringList{QStringLiteral("Tables"), QStringLiteral("Views")}));
    EXPECT_TRUE(sales->isExpanded());
    EXPECT_FALSE(sales->child(0)->isExpanded()) << "only the top level";

    Options().SetDefaultExpandLevel(0);
    EXPECT_FALSE(Tree()->topLevelItem(0)->isExpanded());
}

// Marks the captions of object nodes and extends every hint, as a host's handlers would.
class TextDecorator {
public:
    void Caption(QObject*, TqvMetadataObject* AObject, QString& AText) {
        // AObject may be null for a node without an object, such as a schema. The check leaves
        // those captions as they are.
        if (AObject)
            AText = QStringLiteral("* ") + AText;
    }
    void Hint(QObject*, TqvMetadataObject*, QString& AText) { AText += QStringLiteral(" (hint)"); }
};

TEST_F(MetadataTreeTest, TheHostsEventsGiveCaptionsAndHints) {
    TextDecorator decorator;
    fScene.Builder().OnMetadataTreeNodeGetCaptionText =
        TqvMetadataTreeTextEvent(&decorator, &TextDecorator::Caption);
    fScene.Builder().OnMetadataTreeNodeGetHintText =
        TqvMetadataTreeTextEvent(&decorator, &TextDecorator::Hint);
    // The handlers take effect on captions when the nodes are made again, so the reload comes
    // after both assignments.
    Tree()->ReloadNodes(true);
    EXPECT_EQ(TTreesScene::ChildTexts(Tree(), nullptr),
              (QStringList{QStringLiteral("dbo"), QStringLiteral("sales")}));
    // The lookup goes by the text on display, so it needs the decorated caption and not the bare
    // name.
    QTreeWidgetItem* orders = TTreesScene::Node(Tree(), QStringLiteral("* Orders"));
    ASSERT_NE(orders, nullptr);
    // Customers and Orders must still meet under one dbo node although their own captions were
    // changed.
    EXPECT_EQ(Tree()->topLevelItem(0)->childCount(), 2) << "the level nodes are still shared";

    const QPoint onText = TTreesScene::OnCaption(Tree(), orders);
    // Qt's item views answer tooltip requests in their viewport, so the event goes there with a
    // viewport position, and the global one serves to place the tip. sendEvent returns after
    // handling, so the text can be read at once.
    QHelpEvent help(QEvent::ToolTip, onText, Tree()->viewport()->mapToGlobal(onText));
    QApplication::sendEvent(Tree()->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Orders of the shop (hint)"))
        << "the long description through the host's handler";
    // QToolTip is shared by the whole process, so the tip is dismissed before another test reads
    // it.
    QToolTip::hideText();
}

// A name too long for the tree's width is cut short on screen; its hint gives it whole,
// above the description. A name that fits keeps the description alone.
TEST(MetadataTreeHintTest, ANameCutShortIsShownWholeInTheHint) {
    const QString longName = QStringLiteral("customer_delivery_addresses_by_region");
    TTreesScene scene(QStringLiteral("<metadata><table><name name=\"%1\"/><long_descr>Where "
                                     "goods go</long_descr></table><table><name name=\"tiny\"/>"
                                     "<long_descr>Small</long_descr></table></metadata>")
                          .arg(longName),
                      QString());
    TqvTreeViewMetadata* tree = scene.MetadataTree();
    ASSERT_NE(tree, nullptr);
    // Copies the tip's text before dismissing it, so two calls in a row do not read each other's
    // hint.
    const auto hintOf = [tree](QTreeWidgetItem* ANode) {
        const QPoint onText = TTreesScene::OnCaption(tree, ANode);
        QHelpEvent help(QEvent::ToolTip, onText, tree->viewport()->mapToGlobal(onText));
        QApplication::sendEvent(tree->viewport(), &help);
        const QString text = QToolTip::text();
        QToolTip::hideText();
        return text;
    };
    QTreeWidgetItem* cut = TTreesScene::Node(tree, longName);
    QTreeWidgetItem* whole = TTreesScene::Node(tree, QStringLiteral("tiny"));
    ASSERT_TRUE(cut && whole);
    // This depends on the font and the tree's width, so it is asserted first: with a name that
    // fits, the two-line hint expected below would not apply.
    ASSERT_TRUE(tree->IsNodeTextCut(cut)) << "the tree is narrower than the name";
    EXPECT_FALSE(tree->IsNodeTextCut(whole));
    EXPECT_EQ(hintOf(cut), longName + QStringLiteral("\nWhere goods go"));
    EXPECT_EQ(hintOf(whole), QStringLiteral("Small"));
    scene.SaveScreenshot(*tree, QStringLiteral("metadata_tree_long_name"));
}

TEST_F(MetadataTreeTest, AlternativeNamesAreShownWhileTheComponentUsesThem) {
    // Bills is the alternative name of sales.Invoices, and it replaces the real name instead of
    // standing beside it.
    EXPECT_NE(TTreesScene::Node(Tree(), QStringLiteral("Bills")), nullptr);
    fScene.Builder().SetUseAltNames(false);
    EXPECT_EQ(TTreesScene::Node(Tree(), QStringLiteral("Bills")), nullptr);
    EXPECT_NE(TTreesScene::Node(Tree(), QStringLiteral("Invoices")), nullptr);
}

TEST_F(MetadataTreeTest, AnEmptyTreeShowsLoadingWhileTheSchemaLoads) {
    fScene.Builder().MetadataContainer()->Clear();
    ASSERT_EQ(Tree()->topLevelItemCount(), 0);
    Tree()->NotifyAsyncLoadingStarted();
    // The placeholder is an ordinary top-level item, so it shows up in the list of texts and in
    // the item count.
    EXPECT_EQ(TTreesScene::ChildTexts(Tree(), nullptr), QStringList{QStringLiteral("Loading...")});
    Tree()->NotifyAsyncLoadingCompleted();
    // Loading ended without bringing any object, so the placeholder must go and leave nothing
    // behind.
    EXPECT_EQ(Tree()->topLevelItemCount(), 0);
}

TEST_F(MetadataTreeTest, ADoubleClickOnAnObjectsTextAddsIt) {
    QTreeWidgetItem* orders = TTreesScene::Node(Tree(), QStringLiteral("Orders"));
    ASSERT_NE(orders, nullptr);
    // The item's rectangle reaches past its caption, so a point two pixels from its right edge is
    // on the row but beside the text.
    const QRect row = Tree()->visualItemRect(orders);
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {},
                      QPoint(row.right() - 2, row.center().y()));
    QTest::mouseDClick(Tree()->viewport(), Qt::LeftButton, {},
                       QPoint(row.right() - 2, row.center().y()));
    EXPECT_EQ(DatasourceCount(), 0) << "beside the text nothing is added";

    const QPoint onText = TTreesScene::OnCaption(Tree(), orders);
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, onText);
    QTest::mouseDClick(Tree()->viewport(), Qt::LeftButton, {}, onText);
    // Exactly one also confirms that the earlier clicks beside the text left nothing behind.
    EXPECT_EQ(DatasourceCount(), 1);
    EXPECT_TRUE(fScene.Sql().contains(QStringLiteral("Orders"))) << fScene.Sql().toStdString();

    QTreeWidgetItem* dbo = Tree()->topLevelItem(0);
    QTest::mouseDClick(Tree()->viewport(), Qt::LeftButton, {}, TTreesScene::OnCaption(Tree(), dbo));
    EXPECT_EQ(DatasourceCount(), 1) << "a level node adds nothing";
}

TEST_F(MetadataTreeTest, AnObjectDraggedOntoTheDesignPaneIsAddedThere) {
    QTreeWidgetItem* invoices = TTreesScene::Node(Tree(), QStringLiteral("Bills"));
    ASSERT_NE(invoices, nullptr);
    // setCurrentItem also selects the item unless selection is switched off, which is what
    // DragOfSelection reads.
    Tree()->setCurrentItem(Tree()->topLevelItem(0));
    EXPECT_EQ(DragOfSelection(), nullptr) << "a level node is no drag source";

    Tree()->setCurrentItem(invoices);
    // The drag and drop events below keep only a raw pointer to this data, so it has to live until
    // both are handled.
    std::unique_ptr<QMimeData> drag = DragOfSelection();
    ASSERT_NE(drag, nullptr);
    TqvQueryBuilderWorkArea* pane = qvDesignPaneOf(fScene.Builder().Query()->FirstSelect());
    ASSERT_NE(pane, nullptr);
    const QPoint dropPoint(120, 80);
    // A drop is preceded by an enter event, and in a real drag Qt delivers the drop only to a
    // widget that accepted the drag.
    QDragEnterEvent enter(dropPoint, Qt::CopyAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pane->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(dropPoint, Qt::CopyAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pane->viewport(), &drop);
    ASSERT_EQ(DatasourceCount(), 1);
    // The tree shows Bills, but the SQL must carry the object's real name.
    EXPECT_TRUE(fScene.Sql().contains(QStringLiteral("Invoices"))) << fScene.Sql().toStdString();
    // first() needs a non-empty list, which the asserted count above guarantees.
    TqvDatasource* added =
        fScene.Builder().Query()->FirstSelect()->GetChildrenRecursive<TqvDatasource>(false).first();
    EXPECT_EQ(QPoint(added->Left(), added->Top()), dropPoint) << "the box lands at the drop point";
}

} // namespace
