// The component's layout XML and options XML: what they write, and what reading them
// back into a new component restores.

#include "core/foundation/xml_helpers.h"
#include "core/metadata/metadata_container.h"
#include "design_scene.h"
#include "dialects/universal/universal_syntax_provider.h"
#include "platform/runtime/exceptions.h"
#include "widgets/query_builder.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <memory>

namespace {

// ---- layout XML ----

TEST(QueryBuilderLayoutXMLTest, ACollapsedMovedBoxIsRestoredInANewComponent) {
    // Declared outside the block so that it outlives the first scene. That scene and its builder
    // are destroyed at the closing brace, so what the second scene shows can only come from this
    // text.
    QString layout;
    {
        TDesignScene scene(QStringLiteral("SELECT o.order_no FROM orders o"));
        TqvDatasource* orders = scene.Datasource(QStringLiteral("o"));
        ASSERT_NE(orders, nullptr);
        // Left and top differ on purpose: with equal numbers, a mix-up of X and Y would pass
        // unnoticed.
        orders->SetLeft(40);
        orders->SetTop(30);
        scene.Box(QStringLiteral("o"))->Collapse();
        layout = scene.Builder().LayoutSQL();
    }
    // The document owns the tree, and the pugi nodes below are mere handles into it, so it has to
    // stay alive as long as they are read.
    const std::unique_ptr<pugi::xml_document> document = ParseXMLDocument(layout);
    const pugi::xml_node root = document->document_element();
    EXPECT_STREQ(root.name(), "QuorvaneLayout");
    EXPECT_STREQ(root.first_child().name(), "SQL");
    // In pugixml, child() on an empty node gives another empty node. A missing level therefore
    // surfaces at the ASSERT below, which prints the whole layout, and not as a crash in the
    // middle of the chain.
    const pugi::xml_node box =
        root.child("SubQueries").child("SubQuery").child("UnionSubQuery").child("DataSource");
    ASSERT_TRUE(box) << layout.toStdString();
    EXPECT_EQ(box.attribute("X").as_int(), 40);
    EXPECT_EQ(box.attribute("Y").as_int(), 30);
    // A height of 0 stands for the collapsed state; the restored box is asked for the same state
    // through IsCollapsed().
    EXPECT_EQ(box.attribute("Height").as_int(), 0);

    // The braces matter: with parentheses this line would declare a function named restored
    // instead of creating a scene.
    TDesignScene restored{QString()};
    // The new scene starts from an empty query, so the box "o" can exist only once the SQL element
    // has been loaded. Its position and collapsed state need that box to be applied to.
    restored.Builder().SetLayoutSQL(layout);
    TqvDatasource* orders = restored.Datasource(QStringLiteral("o"));
    ASSERT_NE(orders, nullptr) << "the query is loaded first";
    EXPECT_EQ(QPoint(orders->Left(), orders->Top()), QPoint(40, 30));
    EXPECT_TRUE(restored.Box(QStringLiteral("o"))->IsCollapsed());
}

TEST(QueryBuilderLayoutXMLTest, TextThatIsNoLayoutChangesNothing) {
    TDesignScene scene(QStringLiteral("SELECT o.order_no FROM orders o"));
    const QString sql = scene.Sql();
    // Four ways to carry no layout: plain text, mismatched tags, a well-formed root without SQL,
    // and a null string. The loop reuses one scene, so a change made by an earlier text would also
    // fail the later comparisons.
    for (const QString& text : {QStringLiteral("not xml at all"), QStringLiteral("<a><b></a>"),
                                QStringLiteral("<QuorvaneLayout/>"), QString()}) {
        scene.Builder().SetLayoutSQL(text);
        EXPECT_EQ(scene.Sql(), sql) << text.toStdString();
    }
    // Another root name and a box of no datasource are still applied as far as they go.
    scene.Builder().SetLayoutSQL(QStringLiteral(
        "<Other><SQL>SELECT c.city FROM customers c</SQL><SubQueries><SubQuery SQL=\"none\"/>"
        "</SubQueries></Other>"));
    // Looks for the table name alone, so the formatting of the generated SQL does not matter. The
    // SubQuery element that matches nothing must not keep the SQL element from being applied.
    EXPECT_TRUE(scene.Sql().contains(QStringLiteral("customers"))) << scene.Sql().toStdString();
}

// ---- options XML ----

int ValueCount(const pugi::xml_node& ANode) {
    // Counts the node itself and then, by recursion, everything below it. For
    // <a><value>1</value></a> the outer node gives 0, the value element 1 and its text node, which
    // has an empty name, 0. An empty node has no name and no children, so it gives 0. The
    // std::string is needed because == on two char pointers would compare addresses.
    int count = std::string(ANode.name()) == "value" ? 1 : 0;
    for (pugi::xml_node child : ANode.children())
        count += ValueCount(child);
    return count;
}

TEST(QueryBuilderOptionsXMLTest, ANewComponentWritesItsSixtyKeys) {
    TqvQueryBuilder builder;
    const QString xml = builder.PropertiesXML();
    const std::unique_ptr<pugi::xml_document> document = ParseXMLDocument(xml);
    const pugi::xml_node root = document->document_element();
    EXPECT_STREQ(root.name(), "properties");
    // Writing one more option adds a value element, so this number has to change together with the
    // set of written keys.
    EXPECT_EQ(ValueCount(root), 60);
    // Paths start below the root element. A path that leads nowhere yields an empty node whose
    // text is "", so a missing key fails the comparison without dereferencing null.
    EXPECT_STREQ(root.first_element_by_path("system/offline-mode/value").text().get(), "0");
    // Checks just that the key exists, under exactly this spelling: for a missing path the name
    // would be "" and not "value".
    EXPECT_STREQ(root.first_element_by_path("system/parsing-error-on-unknoun-objects/value").name(),
                 "value");
    // Colours are written as signed decimal integers, so the expected text may start with a minus.
    EXPECT_STREQ(root.first_element_by_path("visual/metadata-tree/color/value").text().get(),
                 "-16777211");
    EXPECT_STREQ(root.first_element_by_path("visual/query-designer/subqueries-tabs/color/value")
                     .text()
                     .get(),
                 "536870911");
    EXPECT_STREQ(root.first_element_by_path("visual/query-builder/border-color/value").text().get(),
                 "8388608");
    const pugi::xml_node link = root.first_element_by_path("visual/query-designer/link/type/value");
    EXPECT_STREQ(link.text().get(), "TqvQueryBuilderLinkPainterAccess");
    // Climbs from value over type and link to query-designer, which has to be the last child of
    // visual, itself the last child of the root. Comparing pugi nodes tests whether both handles
    // mean the same element, not whether their contents are equal.
    EXPECT_EQ(link.parent().parent().parent(), root.last_child().last_child()) << "the last key";

    // The first flag selects the non-visual keys under system, the second the visual ones; the
    // calls below try the remaining combinations apart from both on.
    const QString visual = builder.GetPropertiesXMLByTypes(false, true);
    EXPECT_FALSE(visual.contains(QStringLiteral("<system>")));
    EXPECT_TRUE(visual.contains(QStringLiteral("<visual>")));
    const QString nonVisual = builder.GetPropertiesXMLByTypes(true, false);
    EXPECT_TRUE(nonVisual.contains(QStringLiteral("offline-mode")));
    EXPECT_FALSE(nonVisual.contains(QStringLiteral("<visual>")));
    // The temporary document lives until the end of the full expression, so the node is still
    // valid while ValueCount walks it.
    EXPECT_EQ(
        ValueCount(
            ParseXMLDocument(builder.GetPropertiesXMLByTypes(false, false))->document_element()),
        0);
}

// Changes options, writes them, reads them into a fresh component and compares the XML of both. An
// option left at its default would pass even if reading ignored its key, so a setter added here
// needs a value other than the default.
TEST(QueryBuilderOptionsXMLTest, EveryOptionComesBackInANewComponent) {
    TqvQueryBuilder changed;
    changed.SetWorkOffline(true);
    changed.SetUseCustomExpressionBuilder(false);
    changed.SetParsingErrorOnUnknownObjects(true);
    changed.SetCanReorderDatasources(false);
    changed.SetUseAltNames(false);
    changed.SetQuoteAllIdentifiers(true);
    changed.SetObjectPrefixSkipping(opsSkipNone);
    changed.SetColor(QColor(10, 20, 30));
    changed.SetBorderColor(QColor(1, 2, 3));
    changed.SetBorderStyle(qbbsUltraFlat);
    changed.SetBorderWidth(3);
    TqvMetadataTreeOptions& schema = *changed.TreeOptionsMetadata();
    schema.SetTreeVisible(false);
    schema.SetTreeWidth(210);
    schema.SetTreeColor(QColor(200, 100, 50));
    schema.SetGroupingType(ogtTypeDatabaseSchema);
    schema.SetSortingType(ostNone);
    schema.SetDefaultExpandLevel(2);
    schema.SetShowUserTables(false);
    schema.SetShowSystemTables(true);
    schema.SetShowUserViews(false);
    schema.SetShowSystemViews(true);
    schema.SetShowUserProcedures(false);
    schema.SetShowSystemProcedures(true);
    schema.SetShowUserSynonyms(false);
    schema.SetShowSystemSynonyms(true);
    TqvTreeOptions& structure = *changed.TreeOptions();
    structure.SetTreeVisible(false);
    structure.SetTreeWidth(180);
    // An invalid colour is a value of its own: it has to come back invalid, as checked at the end,
    // and not as black.
    structure.SetTreeColor(QColor());
    structure.SetExpandUnionsNodes(false);
    structure.SetExpandCTENodes(false);
    structure.SetExpandQueryNodes(false);
    structure.SetExpandFromNodes(false);
    structure.SetExpandFieldsNodes(false);
    structure.SetShowFields(false);
    structure.SetShowFrom(false);
    changed.SetTabStyle(tsFlatButtons);
    changed.SetTabHotTrack(true);
    changed.SetSubqueriesTabColor(QColor(7, 8, 9));
    changed.SetUnionNavBarPos(unbBottomLeft);
    changed.SetGridColor(QColor(11, 12, 13));
    changed.SetColumnsPaneVisible(false);
    TqvSelectListOptions& grid = *changed.GetSelectListOptions();
    grid.SetUseMSStyleGrouping(true);
    // The widths become 101 to 110 in list order, all different, so reading one column's key into
    // another would alter the XML. The conditions column is last, at index 9, and gets 101 + 9 =
    // 110, the number expected below; reordering the list breaks that check.
    const QList<void (TqvSelectListOptions::*)(int)> widthSetters = {
        &TqvSelectListOptions::SetSelectColumnWidth,
        &TqvSelectListOptions::SetExpressionColumnWidth,
        &TqvSelectListOptions::SetAggregateColumnWidth,
        &TqvSelectListOptions::SetAliasColumnWidth,
        &TqvSelectListOptions::SetSortTypeColumnWidth,
        &TqvSelectListOptions::SetSortOrderColumnWidth,
        &TqvSelectListOptions::SetGroupingColumnWidth,
        &TqvSelectListOptions::SetGroupingTypeColumnWidth,
        &TqvSelectListOptions::SetConditionsTypeColumnWidth,
        &TqvSelectListOptions::SetConditionsColumnWidth};
    for (int i = 0; i < widthSetters.size(); ++i)
        (grid.*widthSetters[i])(101 + i);
    changed.SetBkColor(QColor(21, 22, 23));
    changed.SetSnapToGrid(false);
    changed.SetGridSize(9);
    changed.SetTableColor(QColor(31, 32, 33));
    changed.SetDefaultTableWidth(222);
    changed.SetMaxTableHeight(333);
    changed.SetTableChecksCountInCaption(true);
    changed.SetLinkPainterClassName(QStringLiteral("TqvQueryBuilderLinkPainterSimple"));

    const QString xml = changed.PropertiesXML();
    TqvQueryBuilder copy;
    copy.SetPropertiesXML(xml);
    // Equal XML shows that what was written is also read. It would stay equal if an option were
    // never written at all, which is why the getters below look at the copy's values directly.
    EXPECT_EQ(copy.PropertiesXML(), xml);
    EXPECT_TRUE(copy.GetWorkOffline());
    EXPECT_EQ(copy.ObjectPrefixSkipping(), opsSkipNone);
    EXPECT_EQ(copy.Color(), QColor(10, 20, 30));
    EXPECT_EQ(copy.BorderStyle(), qbbsUltraFlat);
    EXPECT_EQ(copy.TreeOptionsMetadata()->GroupingType(), ogtTypeDatabaseSchema);
    EXPECT_FALSE(copy.TreeOptions()->TreeColor().isValid());
    EXPECT_EQ(copy.GetSelectListOptions()->ConditionsColumnWidth(), 110);
    EXPECT_EQ(copy.LinkPainterClassName(), QStringLiteral("TqvQueryBuilderLinkPainterSimple"));
}

TEST(QueryBuilderOptionsXMLTest, ReadingTakesNamesClampsAndStopsAtABadValue) {
    TqvQueryBuilder builder;
    // The root is named p and visual comes before system, the reverse of the written order;
    // neither keeps the keys from being found. The values also show that booleans are accepted as
    // words and a border style by its enumerator name.
    builder.SetPropertiesXML(QStringLiteral(
        "<p><visual><query-designer><work-area><grid-size><value>500</value></grid-size>"
        "<snap-to-grid><value>False</value></snap-to-grid></work-area></query-designer>"
        "<query-builder><border-style><value>qbbsFlat</value></border-style></query-builder>"
        "</visual><system><offline-mode><value>True</value></offline-mode></system></p>"));
    // 500 is above the upper limit and is cut to 100 instead of being refused.
    EXPECT_EQ(builder.GridSize(), 100);
    EXPECT_FALSE(builder.SnapToGrid());
    EXPECT_EQ(builder.BorderStyle(), qbbsFlat);
    EXPECT_TRUE(builder.GetWorkOffline()) << "keys are found in any element order";

    const QString before = builder.PropertiesXML();
    builder.SetPropertiesXML(QStringLiteral("<properties><system"));
    builder.SetPropertiesXML(
        QStringLiteral("<properties><system><offline-mode/></system></properties>"));
    EXPECT_EQ(builder.PropertiesXML(), before) << "no XML, or a key without value, changes nothing";

    // Values are applied one by one, with no rollback. Offline mode was on from the first XML and
    // is switched off here, then "maybe" cannot be converted and throws, so the border width of 4
    // is never reached.
    EXPECT_THROW(builder.SetPropertiesXML(QStringLiteral(
                     "<properties><system><offline-mode><value>0</value></offline-mode>"
                     "<can-reorder-datasources><value>maybe</value></can-reorder-datasources>"
                     "</system><visual><query-builder><border-width><value>4</value>"
                     "</border-width></query-builder></visual></properties>")),
                 EqvConvertError);
    EXPECT_FALSE(builder.GetWorkOffline()) << "the key before the bad one is applied";
    EXPECT_EQ(builder.BorderWidth(), 0) << "the keys after it are not";
}

} // namespace
