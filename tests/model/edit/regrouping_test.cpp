/*
 * Checks how the FROM clause is rebuilt into joins after links are added or removed. AddLink leads
 * to a regrouping by itself; edits made by hand open an update scope, change the clause and call
 * RequestReorder before the scope closes. The statement is read after that and compared with
 * normalized text. Dialect switches and the component's Reorder flag decide which joins and
 * brackets may come out.
 */
#include "edit_test_fixture.h"

#include "core/sql/ast/statements/join_kinds.h"
#include "core/sql/ast/statements/select_statement.h"
#include "model/datasource.h"
#include "model/datasource_group.h"
#include "model/link.h"
#include "model/sub_query.h"
#include "model/union_sub_query.h"

namespace {

class RegroupingTest : public EditTest {
protected:
    // Searches nested groups too, so links inside brackets are found; answers null when there are
    // none.
    TqvLink* FirstLink(TqvUnionSubQuery* APart) {
        TqvLinksList links;
        APart->FromClause()->GetLinksRecursive(links);
        return links.isEmpty() ? nullptr : links.first();
    }
    // Asks for a regrouping as an edit of the FROM clause does.
    void Regroup(TqvUnionSubQuery* APart) {
        // The scope lasts until the function returns, so callers read the statement with the
        // update already finished.
        TqvModelUpdateScope update(APart, QStringLiteral("test"));
        APart->FromClause()->RequestReorder();
    }
};

TEST_F(RegroupingTest, LinksMakeJoinChainsAndUnlinkedItemsStandApart) {
    // Up to two conditions per row; a null entry means there is no second link and is skipped by
    // the loop.
    const struct {
        const char* From;
        const char* Links[2];
        const char* Expected;
    } cases[] = {
        {"a, b", {"a.k = b.k", nullptr}, "a INNER JOIN b ON a.k = b.k"},
        {"a, b, c",
         {"a.x = c.x", "b.y = c.y"},
         "a INNER JOIN c ON a.x = c.x INNER JOIN b ON b.y = c.y"},
        {"a, b, c, d",
         {"a.x = b.x", "c.y = d.y"},
         "a INNER JOIN b ON a.x = b.x, c INNER JOIN d ON c.y = d.y"},
        {"a, b, c", {"a.x = c.x", nullptr}, "a INNER JOIN c ON a.x = c.x, b"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.From);
        TqvUnionSubQuery* part = Load(QStringLiteral("SELECT * FROM ") + test.From);
        for (const char* link : test.Links)
            if (link) {
                const QString text = QString::fromLatin1(link);
                part->AddLink(Datasource(part, text.left(1)), Datasource(part, text.mid(8, 1)),
                              text);
            }
        EXPECT_EQ(Sql(), Normalized(QStringLiteral("SELECT * FROM ") + test.Expected));
    }
}

TEST_F(RegroupingTest, ADeletedLinkLeavesSeparateSources) {
    TqvUnionSubQuery* part = Load(QStringLiteral("SELECT * FROM a INNER JOIN b ON a.k = b.k"));
    {
        TqvModelUpdateScope update(part, QStringLiteral("test"));
        // Removes the join condition. With no link left, a and b must end up separated by a comma
        // rather than stay in a join without a condition.
        FirstLink(part)->Free();
        part->FromClause()->RequestReorder();
    }
    EXPECT_EQ(Sql(), Normalized(QStringLiteral("SELECT * FROM a, b")));
}

TEST_F(RegroupingTest, OuterSidesDecideTheJoinKinds) {
    TqvUnionSubQuery* part = Load(QStringLiteral("SELECT * FROM a LEFT JOIN c ON a.x = c.x, b"));
    // The new link ties b to c, the optional side of the LEFT JOIN. That join keeps its kind, and
    // b leaves its place after the comma to be joined with INNER JOIN at the end of the chain.
    part->AddLink(Datasource(part, "b"), Datasource(part, "c"), QStringLiteral("b.y = c.y"));
    EXPECT_EQ(Sql(), Normalized(QStringLiteral(
                         "SELECT * FROM a LEFT JOIN c ON a.x = c.x INNER JOIN b ON b.y = c.y")));
}

TEST_F(RegroupingTest, BracketsGoWhereTheyHoldAllThatIsLinked) {
    TqvUnionSubQuery* part = Load(QStringLiteral("SELECT * FROM (b INNER JOIN c ON b.k = c.k)"));
    // The brackets enclose the whole clause and so group nothing; a regrouping alone removes them.
    Regroup(part);
    EXPECT_EQ(Sql(), Normalized(QStringLiteral("SELECT * FROM b INNER JOIN c ON b.k = c.k")));

    // What is linked to nothing else inside brackets leaves them.
    part =
        Load(QStringLiteral("SELECT * FROM x INNER JOIN (a INNER JOIN b ON a.k = b.k CROSS JOIN c) "
                            "ON x.k = a.k"));
    // This is a second link between a and b, so its condition is added to the same ON with AND.
    // The regrouping it sets off also moves c, which has no link, out of the brackets to the end,
    // still as a CROSS JOIN. The brackets around a and b stay because x is joined to them as a
    // unit.
    part->AddLink(Datasource(part, "a"), Datasource(part, "b"), QStringLiteral("a.m = b.m"));
    EXPECT_EQ(Sql(),
              Normalized(QStringLiteral("SELECT * FROM x INNER JOIN (a INNER JOIN b ON "
                                        "a.k = b.k AND a.m = b.m) ON x.k = a.k CROSS JOIN c")));
}

TEST_F(RegroupingTest, BinaryJoinsNestLeftDeep) {
    // Every join may have just two operands here, so the chain a, b, c is written with the first
    // join in brackets as the left operand of the second.
    Provider()->ForceBinaryJoins = true;
    TqvUnionSubQuery* part = Load(QStringLiteral("SELECT * FROM a, b, c"));
    part->AddLink(Datasource(part, "a"), Datasource(part, "b"), QStringLiteral("a.x = b.x"));
    part->AddLink(Datasource(part, "b"), Datasource(part, "c"), QStringLiteral("b.y = c.y"));
    EXPECT_EQ(Sql(), Normalized(QStringLiteral(
                         "SELECT * FROM (a INNER JOIN b ON a.x = b.x) INNER JOIN c ON b.y = c.y")));
}

TEST_F(RegroupingTest, WithoutReorderingNothingMoves) {
    // Same input as the first bracket case above, but with reordering refused by the component, so
    // the request has no effect and the brackets stay.
    Component().Reorder = false;
    TqvUnionSubQuery* part = Load(QStringLiteral("SELECT * FROM (b INNER JOIN c ON b.k = c.k)"));
    Regroup(part);
    EXPECT_EQ(Sql(), Normalized(QStringLiteral("SELECT * FROM (b INNER JOIN c ON b.k = c.k)")));
}

TEST_F(RegroupingTest, NoOnClauseIsWrittenWhereNoJoinOperatorStands) {
    // b's condition can no longer join it: b now stands first.
    TqvUnionSubQuery* part = Load(QStringLiteral("SELECT * FROM a INNER JOIN b ON a.k = b.k"));
    // Switched off after loading, so it affects the regrouping and not the parsing.
    Provider()->CrossJoins = false;
    {
        TqvModelUpdateScope update(part, QStringLiteral("test"));
        TqvDatasource* b = Datasource(part, "b");
        // Moves b to the front while the condition a.k = b.k still exists. The first source has no
        // join operator before it, so b's join kind is cleared as well, all within one scope so
        // that the half-changed order is not regrouped in between.
        part->FromClause()->Insert(0, b);
        b->ReplaceJoinKind(nullptr);
        part->FromClause()->RequestReorder();
    }
    const QString sql = Sql();
    // An ON directly after the first source would be invalid SQL. The condition has to move to a,
    // which now stands second and carries the INNER JOIN.
    EXPECT_FALSE(sql.startsWith(QStringLiteral("Select * From b On"), Qt::CaseInsensitive))
        << sql.toStdString();
    EXPECT_EQ(sql, Normalized(QStringLiteral("SELECT * FROM b INNER JOIN a ON a.k = b.k")));
}

} // namespace
