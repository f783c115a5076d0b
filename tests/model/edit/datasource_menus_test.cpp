/*
 * Opens the popup menus of datasources and checks their captions, then clicks the items that
 * create links and add related tables. SetUp builds a schema in which Customers and Orders are
 * related through CustomerID; the linked-object entries and the join conditions come from that
 * relation or from the focused field. GetPopupMenu fills the component's menu, so it has to be
 * called again before items of another datasource, or a fresh state, are looked up.
 */
#include "edit_test_fixture.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_names_list.h"
#include "core/metadata/metadata_object.h"
#include "core/metadata/metadata_relation.h"
#include "model/datasource.h"
#include "model/datasource_group.h"
#include "model/datasource_object.h"
#include "model/sub_query.h"
#include "model/union_sub_query.h"

namespace {

class DatasourceMenuTest : public EditTest {
protected:
    // Must run before a statement is loaded, since names are bound to their sources during Load.
    // The leading '*' marks a primary-key field and is not part of its name.
    void SetUp() override {
        TqvMetadataTable* customers =
            AddTable(QStringLiteral("Customers"), {QStringLiteral("*CustomerID")});
        AddTable(QStringLiteral("Orders"),
                 {QStringLiteral("*OrderID"), QStringLiteral("CustomerID")});
        TqvMetadataRelation* relation = customers->Relations()->Add();
        relation->SetChildTableStr(QStringLiteral("Orders"));
        relation->KeyFields()->Add(QStringLiteral("CustomerID"));
        relation->ChildFields()->Add(QStringLiteral("CustomerID"));
    }
};

TEST_F(DatasourceMenuTest, EachKindOfDatasourceHasItsMenu) {
    TqvUnionSubQuery* part =
        Load(QStringLiteral("SELECT * FROM Customers, (SELECT 1 AS x) q, f(1) g"));
    // Customers is bound to a schema table with a relation, so its menu has a linked-object
    // section listing Orders; the derived table q gets none, but can be switched to.
    Datasource(part, "Customers")->GetPopupMenu(nullptr);
    EXPECT_EQ(MenuCaptions(), QStringList({"Filter fields by name", "Hide unused fields",
                                           "Check all", "Uncheck all", "Wrap into derived table",
                                           "-", "Remove", "Add Linked object", "- (disabled)",
                                           "Orders", "Properties...", "Autofit Object Height"}));
    Datasource(part, "q")->GetPopupMenu(nullptr);
    EXPECT_EQ(MenuCaptions(), QStringList({"Check all", "Uncheck all", "-",
                                           "Switch to derived table", "Wrap into derived table",
                                           "Remove", "Properties...", "Autofit Object Height"}));
    auto& selection = const_cast<QList<TqvDatasource*>&>(part->DataSourcesSelection());
    selection << Datasource(part, "q") << Datasource(part, "g");
    // With q and g both selected, the menu opened on g starts with the wrapping command and has
    // six items.
    Datasource(part, "g")->GetPopupMenu(nullptr);
    EXPECT_EQ(MenuCaptions().first(), QStringLiteral("Wrap into derived table"));
    EXPECT_EQ(MenuCaptions().size(), 6);
}

TEST_F(DatasourceMenuTest, LinkItemsFollowTheFocusedField) {
    TqvUnionSubQuery* part = Load(QStringLiteral("SELECT * FROM Customers, Orders"));
    TqvDatasource* customers = Datasource(part, "Customers");
    TqvDatasource* orders = Datasource(part, "Orders");
    // Stands for the field the user has focused in the box; the link items take their field from
    // it. Index 0 of Customers is CustomerID.
    Component().Focused = customers->Fields()->GetItems(0);
    customers->GetPopupMenu(nullptr);
    Component().MenuItem(QStringLiteral("Start Link by CustomerID"))->Click();
    // The first click only remembers where the link starts, on the SELECT itself. That is why the
    // menu of the other datasource can offer to complete it.
    EXPECT_EQ(part->StartFieldLinkDataSource(), customers);
    // Index 1 of Orders is its CustomerID, after the key OrderID.
    Component().Focused = orders->Fields()->GetItems(1);
    orders->GetPopupMenu(nullptr);
    FakeMenuItem* create =
        Component().MenuItem(QStringLiteral("Create Link from Customers.CustomerID to CustomerID"));
    ASSERT_NE(create, nullptr);
    create->Click();
    // The new link turns the comma-separated sources into a join, with the focused fields as its
    // condition.
    EXPECT_EQ(Sql(), Normalized(QStringLiteral("SELECT * FROM Customers INNER JOIN Orders "
                                               "ON Customers.CustomerID = Orders.CustomerID")));
}

TEST_F(DatasourceMenuTest, ALinkedObjectIsAddedOnceWithItsLinks) {
    TqvUnionSubQuery* part = Load(QStringLiteral("SELECT * FROM Customers"));
    TqvDatasource* customers = Datasource(part, "Customers");
    customers->GetPopupMenu(nullptr);
    FakeMenuItem* orders = Component().MenuItem(QStringLiteral("Orders"));
    ASSERT_NE(orders, nullptr);
    // Adds the table and joins it on the key and child fields of the relation in one step.
    orders->Click();
    EXPECT_EQ(Sql(), Normalized(QStringLiteral("SELECT * FROM Customers INNER JOIN Orders "
                                               "ON Customers.CustomerID = Orders.CustomerID")));
    // Linked fully already: its box gets the focus, nothing is added.
    customers->GetPopupMenu(nullptr);
    Component().MenuItem(QStringLiteral("Orders"))->Click();
    EXPECT_EQ(DatasourceNames(part).size(), 2);
    // The list collects over both clicks, so a count of 1 also shows that the first click, which
    // added Orders, did not ask for the focus.
    EXPECT_EQ(Component().FocusedBoxes.size(), 1);
}

} // namespace
