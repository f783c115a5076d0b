/*
 * Checks the XML that WriteQueryStructureXML builds from a select statement. Prepared turns SQL
 * text into a bound tree with its usage counted, Write puts that tree into fDocument, and Count,
 * Value and Children then ask fDocument by XPath, so a test has to write before it looks. The last
 * two tests go further: one takes the XML as text from TqvQueryStatistics, the other compares a
 * whole document with a fixture file.
 */
#include "derived_test_fixture.h"

#include "core/foundation/xml_helpers.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/join_kinds.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "model/query_statistics.h"
#include "model/query_structure_xml.h"
#include "model/tree_operations.h"
#include "platform/runtime/exceptions.h"

#include <QFile>

namespace {

class StructureXMLTest : public DerivedTest {
protected:
    // The statement bound, fixed up and counted, as the statistics leave it.
    std::unique_ptr<TSQLSelectStatement> Prepared(const QString& ASQL) {
        std::unique_ptr<TSQLSelectStatement> statement = ParseBound(ASQL);
        // Fixing up comes before counting, so the counting passes below work on the prepared tree.
        // Both lists are empty because a whole statement has no enclosing query to take CTEs or
        // sources from.
        qvPrepareAndFixupRecursive(statement.get(), TqvCteItemsList(), TqvFromSourcesList());
        statement->PrepareCalcStatisticsRecursive();
        // Passes are repeated until one returns zero; a single pass is not taken as enough. The
        // work is done in the condition, so the empty body is intended.
        while (statement->CalcStatisticsRecursive() > 0) {
        }
        return statement;
    }
    void Write(TSQLSelectStatement* AStatement) {
        // Without the reset, a second Write in the same test could leave nodes of the earlier
        // statement for the paths to match.
        fDocument.reset();
        WriteQueryStructureXML(AStatement, Context()->SQLBuilderExpressionForServer(), fDocument);
    }
    // The statement is a temporary that dies when this call ends, so afterwards the test can look
    // at fDocument but no longer at the tree. A test that needs to change the tree between two
    // writes keeps the pointer from Prepared itself.
    void Write(const QString& ASQL) { Write(Prepared(ASQL).get()); }
    int Count(const char* AXPath) { return int(fDocument.select_nodes(AXPath).size()); }
    // Works for attribute and element paths alike: an attribute gives its value, an element its
    // text. A path that matches nothing gives an empty string and no failure, so expecting "" does
    // not prove that the node exists.
    QString Value(const char* AXPath) {
        const pugi::xpath_node found = fDocument.select_node(AXPath);
        if (found.attribute())
            return QString::fromUtf8(found.attribute().value());
        return QString::fromUtf8(found.node().text().get());
    }
    // The names of the child elements of the first node of the path.
    QStringList Children(const char* AXPath) {
        QStringList names;
        for (pugi::xml_node child : fDocument.select_node(AXPath).node().children())
            if (child.type() == pugi::node_element)
                names << QString::fromUtf8(child.name());
        return names;
    }

    IqvXMLDOMDocument fDocument;
};

TEST_F(StructureXMLTest, PartsClausesJoinsConditionsAndParameters) {
    // "and" binds tighter than "or", so the condition reads as Price > :min, or else (Price < 2
    // and Flag = 1). That gives two "or" elements, the second holding two "and" elements, as
    // counted below.
    Write("select o.Price as Cost, o.Customer from Orders o left join People p "
          "on p.Smith = o.Customer where o.Price > :min or o.Price < 2 and o.Flag = 1 "
          "order by o.Price desc");
    EXPECT_TRUE(Value("/statement/@xsi:noNamespaceSchemaLocation").endsWith("/schemas/query.xsd"));
    // XPath does not treat a namespace declaration as an attribute, so xmlns:xsi is read from the
    // element directly and not through Value.
    EXPECT_STREQ(fDocument.child("statement").attribute("xmlns:xsi").value(),
                 "http://www.w3.org/2001/XMLSchema-instance");
    EXPECT_EQ(Children("/statement"),
              QStringList({"used_objects", "used_columns", "union_subquery", "order_by_clause"}));
    EXPECT_EQ(Value("/statement/union_subquery/@union_operator"), "Union");
    EXPECT_EQ(Count("/statement/union_subquery/select_clause/@sql"), 0);
    EXPECT_EQ(Children("/statement/union_subquery/select_clause/select_item"),
              QStringList({"used_objects", "used_columns", "expression_alias", "expression"}));
    // The index in //select_item[1] counts among siblings, so the path can match one node per
    // select clause; Value takes the first of them in document order.
    EXPECT_EQ(Value("//select_item[1]/expression_alias"), "Cost");
    EXPECT_EQ(Value("//select_item[1]/@type"), "expression");
    EXPECT_EQ(Value("//from_item[1]/@type"), "object");
    EXPECT_EQ(Value("//from_item[1]/name"), "Orders");
    EXPECT_EQ(Value("//from_item[1]/object_alias"), "o");
    EXPECT_EQ(Value("//from_item[2]/join_kind"), "left");
    EXPECT_EQ(Count("//from_item[2]/join_expression"), 1);
    EXPECT_EQ(Count("//where_clause/or"), 2);
    EXPECT_EQ(Count("//where_clause/or[2]/and"), 2);
    EXPECT_EQ(Value("//where_clause/or[1]/param_symbol"), ":");
    EXPECT_EQ(Value("//where_clause/or[1]/param_name"), "min");
    EXPECT_EQ(Value("/statement/order_by_clause/order_by_item/@sort_type"), "desc");
    // What the parts use: Orders is known to the schema, with its names.
    EXPECT_EQ(Value("/statement/used_objects/used_object[1]/name"), "Orders");
    // Passes as well when the from item has no used_column at all, since Value gives "" for a
    // missing node.
    EXPECT_EQ(Value("//from_item[1]/used_columns/used_column/@column_name"), "");
    EXPECT_EQ(Value("//select_item[1]/used_columns/used_column/@column_name"), "Price");
    EXPECT_EQ(Value("//select_item[1]/used_columns/used_column/column"), "Price");
}

TEST_F(StructureXMLTest, UnionsGroupsDerivedTablesStarsAndSubQueries) {
    // The bracketed union becomes one union_group beside the first part: x stands directly under
    // statement as a union_subquery, while y and z are the two inside the group.
    Write("select a from x union all (select b from y union select c from z)");
    EXPECT_EQ(Count("/statement/union_subquery"), 1);
    EXPECT_EQ(Count("/statement/union_group/union_subquery"), 2);
    EXPECT_EQ(Count("/statement/union_group/@sql"), 0);
    // The operator as the statement holds it.
    EXPECT_EQ(Value("/statement/union_group/@union_operator"), "union");

    // The derived table and the IN sub-query have select and from items of their own. The checks
    // on //select_item and //from_item[1] still reach the outer ones, which come first in the
    // document.
    Write("select * from (select Orders.Price from Orders) d, x, People where x.a in "
          "(select People.Smith from People)");
    EXPECT_EQ(Value("//select_item/@type"), "all_columns");
    EXPECT_EQ(Children("//select_item"), QStringList({"used_objects", "used_columns"}));
    EXPECT_EQ(Value("//from_item[1]/@type"), "derived_table");
    EXPECT_EQ(Count("//from_item[1]/derived_table/union_subquery"), 1);
    // An object the schema does not know has no name elements.
    EXPECT_EQ(Children("/statement/union_subquery/from_clause/from_item[2]"),
              QStringList({"used_objects", "used_columns"}));
    EXPECT_EQ(Count("//where_clause/subquery/union_subquery"), 1);
}

TEST_F(StructureXMLTest, AnOuterJoinIsWrittenAndAnUnknownJoinKindRefused) {
    // Prepared once and written twice: the join kind is replaced in the finished tree, with no new
    // parsing or counting between the writes.
    std::unique_ptr<TSQLSelectStatement> statement =
        Prepared("select o.Price from Orders o left join People p on p.Smith = o.Customer");
    TSQLFromGroup* from = statement->FirstUnionSubQuery()->From();
    TSQLFromSource* joined = from->GetItems(1);
    // The left join of the text is swapped for the outer kind in the tree, so the test does not
    // depend on the parser accepting such a join.
    joined->SetJoinKind(TSQLJoinKindOuter::Create(Context()));
    Write(statement.get());
    EXPECT_EQ(Value("//from_item[2]/join_kind"), "outer");
    // A plain TSQLJoinKind, the general class and none of the concrete kinds, has no text in the
    // XML. The writer has to throw here, not leave the element out.
    joined->SetJoinKind(TSQLJoinKind::Create(Context()));
    EXPECT_THROW(Write(statement.get()), EqvException);
}

TEST_F(StructureXMLTest, TheStatisticsGiveTheComponentsQueryAsXML) {
    // No Prepared here: the statistics object gets the component and has to bring its query into
    // shape by itself before writing.
    TqvQueryStatistics statistics(&Component(), Context());
    Part("select Orders.Price from Orders");
    const QString xml = statistics.QueryStructureXML();
    EXPECT_TRUE(xml.contains("<statement ")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<union_subquery ")) << xml.toStdString();
}

// The whole document of a union with a derived table, a join, a parameter, an IN
// sub-query and a bracketed union, against the reviewed file.
TEST_F(StructureXMLTest, AUnionWithSubQueriesWritesTheCheckedInDocument) {
    Write("select o.Price, d.Smith from Orders o inner join (select People.Smith from People) d "
          "on d.Smith = o.Customer where o.Price > :min and o.Customer in "
          "(select People.Smith from People) "
          "union (select Orders.Customer from Orders union select People.Smith from People)");
    const QString actual = XMLDocumentText(fDocument);
    // The path is put together at compile time from QV_FIXTURES_DIR, which the build has to
    // define.
    QFile file(QStringLiteral(QV_FIXTURES_DIR "/xml/query_structure_union.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << file.fileName().toStdString();
    // Both sides are trimmed, so a final line break in the file does not matter, but indentation
    // and the order of elements and attributes do. The actual text is printed on failure, ready to
    // be compared with the file.
    EXPECT_EQ(actual.trimmed(), QString::fromUtf8(file.readAll()).trimmed())
        << actual.toStdString();
}

} // namespace
