/*
 * Tests the names and places that new datasources get. The two static functions shorten a name
 * without looking at any query, AssignShortAlias makes such a name unique within its select, and
 * FindPos finds room for a box among those already placed. Uniqueness is judged over the whole
 * select, with the possibility to leave out the datasource that is being renamed.
 */
#include "edit_test_fixture.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/tokens.h"
#include "model/datasource.h"
#include "model/datasource_group.h"
#include "model/datasource_object.h"
#include "model/sub_query.h"
#include "model/union_sub_query.h"

namespace {

TEST(ShortAliasTest, FourCharactersFromTheWordStarts) {
    // The letters are shared out among the words: one word gives three (cus), two give two each
    // (or + de), three give two, one and one (pr + c + n), and from four on each gives one. Five
    // words thus make five letters, sohdi, despite the four in the name. DEPT and Emp are short
    // enough to stay whole, and a name without letters or digits gives an empty alias.
    const struct {
        const char* Name;
        const char* Alias;
    } cases[] = {{"Customers", "cus"},
                 {"OrderDetails", "orde"},
                 {"ORDER_DETAILS", "orde"},
                 {"ProductCategoryName", "prcn"},
                 {"tbl_customer_order_items", "tcoi"},
                 {"SalesOrderHeaderDetailItem", "sohdi"},
                 {"DEPT", "dept"},
                 {"Emp", "Emp"},
                 {"a1b2c3", "a123"},
                 {"_____", ""}};
    for (const auto& test : cases)
        EXPECT_EQ(TqvUnionSubQuery::GenerateShortAlias4Chars(QString::fromLatin1(test.Name)),
                  QString::fromLatin1(test.Alias))
            << test.Name;
}

TEST(ShortAliasTest, OneCharacterPerWord) {
    EXPECT_EQ(TqvUnionSubQuery::GenerateShortAlias1Char(QStringLiteral("OrderDetails")), "od");
    EXPECT_EQ(TqvUnionSubQuery::GenerateShortAlias1Char(QStringLiteral("ORDERS")), "o");
    // A digit starts a word of its own, so Table2 counts as two. ORDERS is one word despite its
    // capitals.
    EXPECT_EQ(TqvUnionSubQuery::GenerateShortAlias1Char(QStringLiteral("Table2")), "t2");
}

class AliasTest : public EditTest {};

TEST_F(AliasTest, UniquenessIgnoresCaseAndTheIgnoredDatasource) {
    TqvUnionSubQuery* part = Load(QStringLiteral("SELECT * FROM Orders ORD, Items"));
    auto ord = TastTokenIdentifier::Create(Context(), QStringLiteral("ord"), false);
    auto items = TastTokenIdentifier::Create(Context(), QStringLiteral("ITEMS"), false);
    EXPECT_FALSE(part->IsUniqueAlias(ord.get()));
    // Items has no alias, so its name is what the new alias would clash with.
    EXPECT_FALSE(part->IsUniqueAlias(items.get()));
    // Leaving out the datasource that owns the alias lets it keep its own name.
    EXPECT_TRUE(part->IsUniqueAliasFor(ord.get(), Datasource(part, "ORD")));
    EXPECT_EQ(part->CreateUniqueAlias(QStringLiteral("Ord"))->Token(), QStringLiteral("Ord1"));
}

TEST_F(AliasTest, ShortAliasesComeFromTheAlternateName) {
    TqvMetadataTable* table = AddTable(QStringLiteral("tbl_emp"), {QStringLiteral("id")});
    // The alias comes from Employees, one word and so three letters. The table name tbl_emp has
    // two words and would have led to another alias.
    table->SetAltName(QStringLiteral("Employees"));
    TqvUnionSubQuery* part = Root()->FirstSelect();
    TqvDatasource* first = part->AddObject(QStringLiteral("tbl_emp"));
    TqvDatasource* second = part->AddObject(QStringLiteral("tbl_emp"));
    part->AssignShortAlias(first);
    part->AssignShortAlias(second);
    EXPECT_EQ(first->Alias(), QStringLiteral("emp"));
    EXPECT_EQ(second->Alias(), QStringLiteral("emp1"));
    // Its own alias does not stand in the way.
    part->AssignShortAlias(first);
    EXPECT_EQ(first->Alias(), QStringLiteral("emp"));
}

TEST_F(AliasTest, NewBoxesTakeTheTopmostThenLeftmostFreePlace) {
    // Left edge 10, top edge 5, gap across 20, gap down 15. Beside the first box the next place is
    // 10 + 100 + 20 = 130; below it, 5 + 80 + 15 = 100.
    Component().Spacing = {10, 5, 20, 15};
    TqvUnionSubQuery* part = Root()->FirstSelect();
    TqvDatasource* first = part->AddObject(QStringLiteral("a"));
    first->SetWidth(100);
    first->SetHeight(80);
    EXPECT_EQ(part->FindPos(first), QPoint(10, 5));
    // FindPos proposes a place without moving the box, so the test puts it there itself. From then
    // on that place is taken.
    first->SetLeft(10);
    first->SetTop(5);
    TqvDatasource* second = part->AddObject(QStringLiteral("b"));
    second->SetWidth(100);
    second->SetHeight(80);
    const struct {
        int PaneWidth;
        QPoint Expected;
    } cases[] = {
        {600, QPoint(130, 5)}, // right of the first box
        {0, QPoint(130, 5)},   // 800 when no width is known
        {200, QPoint(130, 5)}, // a narrow pane counts as 500
    };
    for (const auto& test : cases) {
        Component().PaneWidth = test.PaneWidth;
        EXPECT_EQ(part->FindPos(second), test.Expected) << test.PaneWidth;
    }
    // At 130 a box of this width would reach 580, past the pane of 500, so it has to go to the
    // next row down.
    second->SetWidth(450);
    Component().PaneWidth = 500;
    EXPECT_EQ(part->FindPos(second), QPoint(10, 100)); // below the first box
}

} // namespace
