/*
 * Tests what happens when objects, derived tables, procedures and links are added to a select.
 * Most tests call an Add method of the union sub-query and compare the resulting SQL, which shows
 * aliases, join order and conditions at once. The test component plays the host: its flags, set
 * before the call, refuse, move or replace what is being added, and its lists and counters record
 * what it was told. The link tests also need tables, fields and relations in the metadata before
 * the objects that use them are added.
 */
#include "edit_test_fixture.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_names_list.h"
#include "core/metadata/metadata_object.h"
#include "core/metadata/metadata_parameter.h"
#include "core/metadata/metadata_relation.h"
#include "core/sql/ast/statements/from_sources.h"
#include "model/datasource.h"
#include "model/datasource_group.h"
#include "model/datasource_object.h"
#include "model/datasource_query.h"
#include "model/link.h"
#include "model/sub_query.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"

namespace {

class AddingTest : public EditTest {
protected:
    // Usable without Load: the root then holds an empty select, to which the tests add their first
    // item.
    TqvUnionSubQuery* Part() { return Root()->FirstSelect(); }
};

TEST_F(AddingTest, ObjectsGetUniqueAliasesInTheirSelect) {
    TqvUnionSubQuery* part = Part();
    EXPECT_NE(part->AddObject(QStringLiteral("Orders")), nullptr);
    EXPECT_NE(part->AddObject(QStringLiteral("Orders")), nullptr);
    // Names are compared without case but written as given. Orders and Orders1 are taken, so this
    // one becomes ORDERS2, not ORDERS.
    EXPECT_NE(part->AddObject(QStringLiteral("ORDERS")), nullptr);
    EXPECT_EQ(DatasourceNames(part),
              QStringList({QStringLiteral("Orders"), QStringLiteral("Orders1"),
                           QStringLiteral("ORDERS2")}));
    EXPECT_EQ(Sql(), Normalized(QStringLiteral("SELECT * FROM Orders, Orders Orders1, "
                                               "ORDERS ORDERS2")));
    // The host is told once for each object added.
    EXPECT_EQ(Component().Added.size(), 3);
    // An alias given that is still free stays.
    part->AddObject(QStringLiteral("Orders"), QStringLiteral("o"));
    EXPECT_EQ(DatasourceNames(part).last(), QStringLiteral("o"));
}

TEST_F(AddingTest, DerivedTablesAreNamedAfterQueries) {
    TqvUnionSubQuery* part = Part();
    // With two arguments the first is the text of the query and the second the alias; with one
    // argument, as further down, it is the alias, and the query starts out empty. An empty alias
    // falls back to Query.
    TqvDatasourceQuery* parsed = part->AddDerivedTable(QStringLiteral("(SELECT a FROM t)"), "");
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(parsed->Alias(), QStringLiteral("Query"));
    TqvDatasourceQuery* empty = part->AddDerivedTable(QStringLiteral("dt"));
    ASSERT_NE(empty, nullptr);
    // A number is added even though dt itself is free at this point.
    EXPECT_EQ(empty->Alias(), QStringLiteral("dt1"));
    ASSERT_NE(empty->Query(), nullptr);
    EXPECT_EQ(DatasourceNames(part), QStringList({"Query", "dt1"}));
}

TEST_F(AddingTest, TextThatIsNoDerivedTableIsRefusedBeforeAnyChange) {
    TqvUnionSubQuery* part = Load(QStringLiteral("SELECT * FROM a"));
    // Taken before the failing calls. A refused text must leave neither a half-added item in the
    // FROM clause nor a datasource in the part, so both are compared afterwards.
    const QString before = Sql();
    EXPECT_THROW(part->AddDerivedTable(QStringLiteral("t"), QStringLiteral("x")), EqvException);
    EXPECT_THROW(part->AddFromExpression(QStringLiteral("(((")), EqvException);
    EXPECT_EQ(Sql(), before);
    EXPECT_EQ(DatasourceNames(part), QStringList({"a"}));
}

TEST_F(AddingTest, TheHostMayRefuseOrMoveANewItem) {
    TqvUnionSubQuery* part = Part();
    Component().AllowAdd = false;
    // A refusal by the host is an ordinary result, reported as a null pointer and not as an
    // exception. Callers have to check for it.
    EXPECT_EQ(part->AddObject(QStringLiteral("t")), nullptr);
    EXPECT_EQ(part->AddDerivedTable(QStringLiteral("(SELECT 1 AS x)"), ""), nullptr);
    EXPECT_TRUE(DatasourceNames(part).isEmpty());
    EXPECT_TRUE(Component().Added.isEmpty());

    Component().AllowAdd = true;
    Component().MoveTo = QPoint(40, 70);
    // The host has the last word on the position: the point (5, 5) passed in gives way to its (40,
    // 70).
    TqvDatasource* datasource = part->AddObjectAt(QStringLiteral("t"), "", QPoint(5, 5));
    ASSERT_NE(datasource, nullptr);
    EXPECT_EQ(datasource->Left(), 40);
    EXPECT_EQ(datasource->Top(), 70);
}

TEST_F(AddingTest, StoredProceduresAreCalledWithTheirParameters) {
    TqvMetadataProcedure* procedure = Metadata()->AddProcedure(QStringLiteral("p3"), false);
    // The parameters have neither names nor types; their number alone decides how many Nulls the
    // call gets, here three.
    for (int i = 0; i < 3; ++i)
        procedure->Parameters()->Add();
    TqvUnionSubQuery* part = Part();
    ASSERT_NE(part->AddStoredProc(QStringLiteral("p3")), nullptr);
    // No procedure of this name was put into the metadata, so it is called with empty brackets.
    ASSERT_NE(part->AddStoredProc(QStringLiteral("other"), QStringLiteral("u")), nullptr);
    // A call text from the host replaces the generated one completely, arguments included. As no
    // alias is given, this item ends up as Object.
    Component().ProcedureCall = QStringLiteral("given(7)");
    ASSERT_NE(part->AddStoredProc(QStringLiteral("given")), nullptr);
    EXPECT_EQ(Sql(), Normalized(QStringLiteral(
                         "SELECT * FROM p3(Null, Null, Null), other() u, given(7) Object")));

    // Aborting gives null, while an empty name is an error and throws. Neither leaves a datasource
    // behind, so the count stays at the three added before.
    Component().AbortProcedure = true;
    EXPECT_EQ(part->AddStoredProc(QStringLiteral("p3")), nullptr);
    EXPECT_THROW(part->AddStoredProc(QString()), EqvException);
    EXPECT_EQ(DatasourceNames(part).size(), 3);
}

TEST_F(AddingTest, AddObjectUIAddsToTheActivePartWithTheComponentsOptions) {
    // The star marks a field of the primary key, as the relation tests below rely on.
    AddTable(QStringLiteral("Orders"), {QStringLiteral("*OrderID"), QStringLiteral("Total")});
    TqvMetadataObject* orders = Metadata()->FindObjectByFullName(QStringLiteral("Orders"));
    TqvMetadataProcedure* procedure = Metadata()->AddProcedure(QStringLiteral("calc"), false);
    // SelectAll checks the fields of each new object: Orders has two, so two are expected below.
    Component().SelectAll = true;
    Component().ShortAliases = true;
    TqvUnionSubQuery* part = Part();
    TqvDatasource* first = part->AddObjectUI(orders, QPoint());
    TqvDatasource* second = part->AddObjectUI(orders, QPoint());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->Alias(), QStringLiteral("ord"));
    // A short alias goes through the same numbering as a full name when it is already taken.
    EXPECT_EQ(second->Alias(), QStringLiteral("ord1"));
    EXPECT_EQ(first->CheckedFields().size(), 2);
    Component().ShortAliases = false;
    TqvDatasource* call = part->AddObjectUI(procedure, QPoint());
    ASSERT_NE(call, nullptr);
    // With short aliases off, the procedure gets its own name plus an underscore, so the alias
    // differs from the name being called.
    EXPECT_EQ(call->Alias(), QStringLiteral("calc_"));
}

// ---- links ----

class LinkAddingTest : public AddingTest {};

TEST_F(LinkAddingTest, NewLinksGoWhereTheDialectAndTheExistingLinksSay) {
    // Read from the top: without ANSI joins a link has to go to WHERE. With them FROM is the rule,
    // unless WHERE is asked for by default. An existing link outweighs that wish, so the INNER
    // JOIN of the fourth case brings the link back to FROM. With Oracle joins allowed too, an
    // existing WHERE link draws the new one to WHERE, and without one FROM is used.
    const struct {
        const char* Sql;
        bool ANSIJoins;
        bool OracleJoins;
        bool WhereByDefault;
        TqvQueryBuilderLinkPlace Place;
    } cases[] = {
        {"SELECT * FROM a, b", false, false, false, lpWhere},
        {"SELECT * FROM a, b", true, false, false, lpFrom},
        {"SELECT * FROM a, b", true, false, true, lpWhere},
        {"SELECT * FROM a INNER JOIN c ON a.x = c.x, b", true, false, true, lpFrom},
        {"SELECT * FROM a, c, b WHERE a.x = c.x", true, true, false, lpWhere},
        {"SELECT * FROM a, b", true, true, false, lpFrom},
    };
    // Lets the condition a.x = c.x of the fifth case count as a link; otherwise that query would
    // have none to follow.
    Component().LoadJoinsFromWhere = true;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Sql);
        // The dialect is set before Load, so the query is read under the same rules as the link is
        // made.
        Provider()->ANSIJoins = test.ANSIJoins;
        Provider()->OracleJoins = test.OracleJoins;
        Component().Links.CreateWhereJoinsByDefault = test.WhereByDefault;
        TqvUnionSubQuery* part = Load(QString::fromLatin1(test.Sql));
        TqvLink* link = part->AddLink(Datasource(part, "a"), QStringLiteral("y"),
                                      Datasource(part, "b"), QStringLiteral("y"));
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->Place(), test.Place);
    }
}

TEST_F(LinkAddingTest, FieldAndExpressionLinksJoinTheirDatasources) {
    TqvUnionSubQuery* part = Load(QStringLiteral("SELECT * FROM a, b, c"));
    part->AddLink(Datasource(part, "a"), QStringLiteral("k1"), Datasource(part, "b"),
                  QStringLiteral("ak"));
    // A link can be given as two field names or as a whole condition text. Either way the comma
    // between the two sources turns into a join.
    part->AddLink(Datasource(part, "b"), Datasource(part, "c"), QStringLiteral("b.k = c.k"));
    EXPECT_EQ(Sql(), Normalized(QStringLiteral("SELECT * FROM a INNER JOIN b ON a.k1 = b.ak "
                                               "INNER JOIN c ON b.k = c.k")));
    // An empty field name and a condition that cannot be parsed are both errors, not links without
    // a condition.
    EXPECT_THROW(
        part->AddLink(Datasource(part, "a"), QString(), Datasource(part, "c"), QStringLiteral("k")),
        EqvException);
    EXPECT_THROW(part->AddLink(Datasource(part, "a"), Datasource(part, "c"), QStringLiteral("((")),
                 EqvException);
}

TEST_F(LinkAddingTest, ExpressionLinksGoToTheLaterItemOfTheCommonGroup) {
    // The group that holds both a and d is the outer list, whose items are d and the bracketed
    // join. The bracketed join comes later and so receives the condition, although a is named
    // first and sits inside the brackets.
    TqvUnionSubQuery* part = Load(QStringLiteral("SELECT * FROM d, (a INNER JOIN b ON a.x = b.x)"));
    TqvLinksList links = part->AddLinksFromExpression(Datasource(part, "a"), Datasource(part, "d"),
                                                      QStringLiteral("a.y = d.y"));
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(Sql(), Normalized(QStringLiteral(
                         "SELECT * FROM d INNER JOIN (a INNER JOIN b ON a.x = b.x) ON a.y = d.y")));
}

TEST_F(LinkAddingTest, RelationsOfTheSchemaBecomeLinks) {
    TqvMetadataTable* customers = AddTable(QStringLiteral("Customers"),
                                           {QStringLiteral("*CustomerID"), QStringLiteral("Name")});
    AddTable(QStringLiteral("Orders"),
             {QStringLiteral("*OrderID"), QStringLiteral("CustomerID"), QStringLiteral("Name")});
    // The relation belongs to the parent table and names its child: Customers holds the key,
    // Orders refers to it.
    TqvMetadataRelation* relation = customers->Relations()->Add();
    relation->SetChildTableStr(QStringLiteral("Orders"));
    relation->KeyFields()->Add(QStringLiteral("CustomerID"));
    relation->ChildFields()->Add(QStringLiteral("CustomerID"));
    TqvUnionSubQuery* part = Part();
    part->AddObject(QStringLiteral("Customers"));
    auto* orders = part->AddObject(QStringLiteral("Orders"));
    ASSERT_NE(orders, nullptr);
    // The 2 is not the number of joins made: the host hears of one new link, and the SQL holds one
    // join.
    EXPECT_EQ(part->AddFKLinksForObject(orders), 2);
    EXPECT_EQ(Component().LinkCreated, 1);
    EXPECT_EQ(Sql(), Normalized(QStringLiteral("SELECT * FROM Customers INNER JOIN Orders "
                                               "ON Customers.CustomerID = Orders.CustomerID")));
    // Name is a key of neither table: no link of equal names unless the host allows it.
    EXPECT_EQ(part->AddIdenticalFieldsLinksForObject(orders), 0);
    Component().AllowAllLinks = true;
    // CustomerID is already linked by the relation, so Name is the one new link. Asking again adds
    // nothing, which lets the call be repeated without doubling links.
    EXPECT_EQ(part->AddIdenticalFieldsLinksForObject(orders), 1);
    EXPECT_EQ(part->AddIdenticalFieldsLinksForObject(orders), 0);
}

TEST_F(LinkAddingTest, ARelationWithoutKeyFieldsUsesThePrimaryKey) {
    TqvMetadataTable* customers =
        AddTable(QStringLiteral("Customers"), {QStringLiteral("*Key1"), QStringLiteral("Name")});
    AddTable(QStringLiteral("Orders"), {QStringLiteral("*OrderID"), QStringLiteral("CustId")});
    TqvMetadataRelation* relation = customers->Relations()->Add();
    relation->SetChildTableStr(QStringLiteral("Orders"));
    // KeyFields stays empty on purpose. The key side then has to come from the primary key, and
    // Key1 shares no name with CustId, so the join cannot come from equal names.
    relation->ChildFields()->Add(QStringLiteral("CustId"));
    Component().Links.CreateLinksByIdenticalFieldNames = true;
    TqvUnionSubQuery* part = Part();
    part->AddObject(QStringLiteral("Orders"));
    // The parent is added second here. The FROM clause follows the order of adding, Orders first,
    // while the condition keeps the key side on the left.
    ASSERT_NE(part->AddObjectWithFK(QStringLiteral("Customers")), nullptr);
    EXPECT_EQ(Sql(),
              Normalized(QStringLiteral(
                  "SELECT * FROM Orders INNER JOIN Customers ON Customers.Key1 = Orders.CustId")));
}

TEST_F(LinkAddingTest, AFieldLinkIsDrawnFromItsStart) {
    AddTable(QStringLiteral("a"), {QStringLiteral("x")});
    AddTable(QStringLiteral("b"), {QStringLiteral("y")});
    TqvUnionSubQuery* part = Part();
    TqvDatasource* a = part->AddObject(QStringLiteral("a"));
    TqvDatasource* b = part->AddObject(QStringLiteral("b"));
    // A field link takes two steps: the start is remembered in the part, and CreateFieldLink joins
    // it to the given end. A successful link clears the start, so the next one cannot begin from
    // an old field by accident.
    part->SetStartFieldLink(a, a->Fields()->GetItems(0));
    ASSERT_NE(part->CreateFieldLink(b, b->Fields()->GetItems(0)), nullptr);
    EXPECT_EQ(part->StartFieldLinkDataSource(), nullptr);
    EXPECT_EQ(Sql(), Normalized(QStringLiteral("SELECT * FROM a INNER JOIN b ON a.x = b.y")));
}

} // namespace
