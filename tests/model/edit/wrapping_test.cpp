/*
 * Checks how a part of a query is rewritten when datasources in it are wrapped into a derived
 * table, and how a whole part is copied as a further union part. The tests load a statement, call
 * the model and compare the resulting SQL either with a normalized expected text or with the text
 * taken before the call. References outside the wrapped datasources have to follow, so the
 * expected texts cover the select list, ON, WHERE and ORDER BY as well as FROM. The derived
 * table's alias is read back from the result and inserted into the expected text.
 */
#include "edit_test_fixture.h"

#include "model/datasource.h"
#include "model/datasource_group.h"
#include "model/datasource_query.h"
#include "model/sub_query.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"

namespace {

class WrappingTest : public EditTest {
protected:
    // The datasources of APart with these names, in that order.
    TqvDatasourcesList Named(TqvUnionSubQuery* APart, const QStringList& ANames) {
        TqvDatasourcesList list;
        for (const QString& name : ANames)
            list.append(Datasource(APart, name));
        return list;
    }
};

TEST_F(WrappingTest, ADatasourceBecomesADerivedTableInItsPlace) {
    TqvUnionSubQuery* part = Load(QStringLiteral("SELECT o.x FROM o INNER JOIN c ON o.k = c.k"));
    TqvDatasource* orders = Datasource(part, "o");
    // The position is set before the conversion because the derived table has to take over these
    // two values.
    orders->SetLeft(30);
    orders->SetTop(40);
    TqvDatasourceQuery* derived = part->ConvertDatasourceToDerivedTable(orders);
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(derived->Left(), 30);
    EXPECT_EQ(derived->Top(), 40);
    // The alias is generated, so the test fixes its prefix alone. The %1 marks then show that o.x
    // and the ON condition must both be requalified with it.
    const QString name = derived->Alias();
    EXPECT_TRUE(name.startsWith(QStringLiteral("Query"))) << name.toStdString();
    EXPECT_EQ(Sql(), Normalized(QStringLiteral("SELECT %1.x FROM (SELECT * FROM o) %1 "
                                               "INNER JOIN c ON %1.k = c.k")
                                    .arg(name)));
}

TEST_F(WrappingTest, TheHostMayRefuseTheDerivedTable) {
    TqvUnionSubQuery* part = Load(QStringLiteral("SELECT * FROM o"));
    const QString before = Sql();
    // With adding refused, the result is null and the statement keeps its text.
    Component().AllowAdd = false;
    EXPECT_EQ(part->ConvertDatasourceToDerivedTable(Datasource(part, "o")), nullptr);
    EXPECT_EQ(Sql(), before);
}

TEST_F(WrappingTest, ACopiedPartShowsTheSameSqlAndBoxesAndBecomesActive) {
    TqvUnionSubQuery* part = Load(QStringLiteral("SELECT a.x FROM a INNER JOIN b ON a.k = b.k"));
    // Box b is moved away from where loading left it, so that equal positions in the copy show
    // that the geometry was copied as well.
    Datasource(part, "b")->SetLeft(200);
    Datasource(part, "b")->SetTop(15);
    part->CopyToNewUnionSubQuery();
    ASSERT_EQ(Root()->PlainUnionSubQueries().size(), 2);
    TqvUnionSubQuery* copy = Root()->PlainUnionSubQueries().at(1);
    EXPECT_EQ(Root()->ActiveUnionSubquery(), copy);
    EXPECT_EQ(copy->SQL(), part->SQL());
    EXPECT_EQ(Datasource(copy, "b")->Left(), 200);
    EXPECT_EQ(Datasource(copy, "b")->Top(), 15);
}

TEST_F(WrappingTest, SeveralDatasourcesMoveWithTheirLinksIntoOneDerivedTable) {
    // The link between o and c lies wholly inside the selection and moves into the derived table.
    // The link to p crosses its border, so it stays outside and o.nr becomes %1.nr. The inner
    // select list holds nr and nm, the two wrapped columns that the outer statement still uses.
    TqvUnionSubQuery* part = Load(QStringLiteral(
        "SELECT o.nr, c.nm FROM Orders o INNER JOIN Customers c ON o.CustomerID = c.CustomerID "
        "INNER JOIN p ON p.OrderID = o.nr WHERE c.nm > 'a'"));
    TqvDatasourcesList list = Named(part, {"o", "c"});
    TqvDatasourceQuery* derived = part->WrapInSubQuery(list, QStringLiteral("w"), QPoint(5, 6));
    ASSERT_NE(derived, nullptr);
    // The list is changed by the call: the two datasources passed in are replaced by the derived
    // table that now holds them.
    EXPECT_EQ(list, TqvDatasourcesList{derived});
    EXPECT_EQ(derived->Left(), 5);
    EXPECT_EQ(derived->Top(), 6);
    const QString w = derived->Alias();
    EXPECT_EQ(
        Sql(),
        Normalized(
            QStringLiteral(
                "SELECT %1.nr, %1.nm FROM (SELECT o.nr, c.nm FROM Orders o INNER JOIN Customers c "
                "ON o.CustomerID = c.CustomerID) %1 INNER JOIN p ON p.OrderID = %1.nr "
                "WHERE %1.nm > 'a'")
                .arg(w)));
}

TEST_F(WrappingTest, ANameTwoWrappedDatasourcesShareIsSelectedUnderAliases) {
    // Aliased tables, and tables the schema does not know, named as the statement does.
    for (const char* from : {"Orders o INNER JOIN Customers c", "o INNER JOIN c"}) {
        SCOPED_TRACE(from);
        // Both o.nr and c.nr would leave the derived table as nr, so they get the aliases o_nr and
        // c_nr, and ORDER BY has to use c_nr too. The name x is unique and needs no alias.
        TqvUnionSubQuery* part = Load(
            QStringLiteral("SELECT o.nr, c.nr, o.x FROM %1 ON o.k = c.k ORDER BY c.nr").arg(from));
        TqvDatasourcesList list = Named(part, {"o", "c"});
        TqvDatasourceQuery* derived = part->WrapInSubQuery(list, QString(), QPoint());
        ASSERT_NE(derived, nullptr);
        EXPECT_EQ(Sql(), Normalized(QStringLiteral("SELECT %1.o_nr, %1.c_nr, %1.x FROM (SELECT "
                                                   "o.nr o_nr, c.nr c_nr, o.x FROM %2 ON o.k = "
                                                   "c.k) %1 ORDER BY %1.c_nr")
                                        .arg(derived->Alias(), from)));
    }
}

TEST_F(WrappingTest, ALinkThatIsNotSimpleStaysOutsideAndTheOtherDatasourcesKeepTheirPlace) {
    // The link from a to b consists of two comparisons. It stays in the outer ON, so the derived
    // table must select k and j for it besides v2. The source z keeps its place after the comma.
    TqvUnionSubQuery* part =
        Load(QStringLiteral("SELECT a.v, b.v2 FROM a INNER JOIN b ON a.k = b.k AND a.j = b.j, z"));
    TqvDatasourcesList list = Named(part, {"b"});
    TqvDatasourceQuery* derived = part->WrapInSubQuery(list, QString(), QPoint());
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(Sql(),
              Normalized(QStringLiteral("SELECT a.v, %1.v2 FROM a INNER JOIN (SELECT b.k, "
                                        "b.j, b.v2 FROM b) %1 ON a.k = %1.k AND a.j = %1.j, z")
                             .arg(derived->Alias())));
}

TEST_F(WrappingTest, RefusedOrWrongWrappingsChangeNothing) {
    TqvUnionSubQuery* part =
        Load(QStringLiteral("SELECT a.x FROM a INNER JOIN b ON a.k = b.k UNION SELECT c.y FROM c"));
    const QString before = Sql();
    TqvUnionSubQuery* second = Root()->PlainUnionSubQueries().at(1);
    // The list mixes datasources from the two sides of the UNION, which no single FROM clause
    // could hold. That is an assertion failure, as is an empty list, while a refusal by the host
    // returns null and leaves the list with its two entries.
    TqvDatasourcesList mixed{Datasource(part, "a"), Datasource(second, "c")};
    EXPECT_THROW(part->WrapInSubQuery(mixed, QString(), QPoint()), EqvAssertionFailed);
    TqvDatasourcesList empty;
    EXPECT_THROW(part->WrapInSubQuery(empty, QString(), QPoint()), EqvAssertionFailed);
    Component().AllowAdd = false;
    TqvDatasourcesList list = Named(part, {"a", "b"});
    EXPECT_EQ(part->WrapInSubQuery(list, QString(), QPoint()), nullptr);
    EXPECT_EQ(list.size(), 2);
    EXPECT_EQ(Sql(), before);
}

TEST_F(WrappingTest, TheSelectionMenuWrapsEverySelectedDatasource) {
    TqvUnionSubQuery* part =
        Load(QStringLiteral("SELECT a.x, b.y FROM a INNER JOIN b ON a.k = b.k"));
    // The accessor hands out the selection as const, so the cast is needed to select both
    // datasources from here.
    auto& selection = const_cast<TqvDatasourcesList&>(part->DataSourcesSelection());
    selection << Datasource(part, "a") << Datasource(part, "b");
    // The menu is requested on b alone, yet a must be wrapped with it, because the command works
    // on the selection. The request comes first so that there is an item to click.
    Datasource(part, "b")->GetPopupMenu(nullptr);
    Component().MenuItem(QStringLiteral("Wrap into derived table"))->Click();
    ASSERT_EQ(part->FromClause()->Count(), 1);
    auto* derived = dynamic_cast<TqvDatasourceQuery*>(part->FromClause()->GetItems(0));
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(Sql(), Normalized(QStringLiteral("SELECT %1.x, %1.y FROM (SELECT a.x, b.y FROM a "
                                               "INNER JOIN b ON a.k = b.k) %1")
                                    .arg(derived->Alias())));
}

} // namespace
