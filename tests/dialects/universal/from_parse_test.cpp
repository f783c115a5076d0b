/*
 * Checks the nodes that the universal dialect builds for the FROM clause of a SELECT: joins,
 * bracketed groups, derived tables, functions and object names. Most tests pass a whole statement
 * to From(), which parses it and returns the clause of its first query block, and then inspect the
 * sources by index, where a joined source itself carries its join kind and ON condition. The
 * statement is owned by the fixture and replaced by the next From() call, so pointers from one
 * call must not be used after another. The last test parses a single source without a statement
 * around it.
 */
#include "universal_test_fixture.h"

#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/join_kinds.h"
#include "core/sql/engine/sql_error.h"

namespace {

class UniversalFromTest : public UniversalTest {
protected:
    // The FROM clause of the statement's first query block.
    TSQLFromClause* From(const char* AText) {
        // Assigning destroys the previous statement with its nodes. The text must give a statement
        // whose first item is a plain query block, as the next lines go straight through it.
        fStatement = Context()->ParseSelect(QString::fromLatin1(AText));
        auto* block = dynamic_cast<TSQLSubQuerySelectExpression*>(fStatement->GetItems(0));
        return block->From();
    }

private:
    std::unique_ptr<TSQLSelectStatement> fStatement;
};

TEST_F(UniversalFromTest, CommaSourcesCarryNoJoin) {
    TSQLFromClause* from = From("SELECT * FROM a, b");
    ASSERT_EQ(from->Count(), 2);
    // A source after a comma looks like the first source: no join kind and no condition.
    EXPECT_FALSE(from->GetItems(0)->JoinKind());
    EXPECT_FALSE(from->GetItems(1)->JoinKind());
    EXPECT_FALSE(from->GetItems(1)->JoinOn());
}

TEST_F(UniversalFromTest, EachJoinWordGivesItsKind) {
    struct Case {
        const char* Text;
        const TastClassInfo* Kind;
        bool Outer;
    };
    // JOIN and INNER JOIN share one class and cannot be told apart afterwards. For outer joins the
    // optional word is remembered: LEFT JOIN has Outer false, LEFT OUTER JOIN has it true.
    const Case cases[] = {
        {"SELECT * FROM a JOIN b ON a.x = b.y", TSQLJoinKindInner::StaticClassInfo(), false},
        {"SELECT * FROM a INNER JOIN b ON a.x = b.y", TSQLJoinKindInner::StaticClassInfo(), false},
        {"SELECT * FROM a CROSS JOIN b", TSQLJoinKindCross::StaticClassInfo(), false},
        {"SELECT * FROM a LEFT JOIN b ON a.x = b.y", TSQLJoinKindLeft::StaticClassInfo(), false},
        {"SELECT * FROM a LEFT OUTER JOIN b ON a.x = b.y", TSQLJoinKindLeft::StaticClassInfo(),
         true},
        {"SELECT * FROM a RIGHT OUTER JOIN b ON a.x = b.y", TSQLJoinKindRight::StaticClassInfo(),
         true},
        {"SELECT * FROM a FULL JOIN b ON a.x = b.y", TSQLJoinKindFull::StaticClassInfo(), false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Text);
        TSQLFromClause* from = From(test.Text);
        ASSERT_EQ(from->Count(), 2);
        TSQLFromSource* joined = from->GetItems(1);
        ASSERT_TRUE(joined->JoinKind());
        EXPECT_EQ(joined->JoinKind()->ClassInfo(), test.Kind);
        if (auto* outer = dynamic_cast<TSQLJoinKindOuter*>(joined->JoinKind())) {
            EXPECT_EQ(outer->Outer, test.Outer);
        }
        if (auto* inner = dynamic_cast<TSQLJoinKindInner*>(joined->JoinKind())) {
            EXPECT_TRUE(inner->Inner);
        }
        // The cross join is the one case written without ON; the others must have kept their
        // condition.
        EXPECT_EQ(bool(joined->JoinOn()), test.Kind != TSQLJoinKindCross::StaticClassInfo());
    }
    // Since the word INNER is not recorded, both spellings must be written back alike. Each clause
    // becomes text before the other call replaces the statement.
    EXPECT_EQ(Sql(From("SELECT * FROM a JOIN b ON a.x = b.y")),
              Sql(From("SELECT * FROM a INNER JOIN b ON a.x = b.y")));
}

TEST_F(UniversalFromTest, JoinsBeforeAnOnNestIntoAGroup) {
    // The first ON closes the nearest open join, so t2 and t3 form a group with c1 = 1 inside. The
    // second ON then joins that group to t1, which leaves two sources at the top: t1 and the
    // group.
    TSQLFromClause* nested = From("SELECT * FROM t1 JOIN t2 JOIN t3 ON c1 = 1 ON c2 = 2");
    ASSERT_EQ(nested->Count(), 2);
    auto* group = dynamic_cast<TSQLFromGroup*>(nested->GetItems(1));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->Count(), 2);
    EXPECT_TRUE(group->GetItems(1)->JoinOn());
    EXPECT_NE(dynamic_cast<TSQLJoinKindInner*>(group->JoinKind()), nullptr);
    EXPECT_TRUE(group->JoinOn());

    // With each ON right after its join nothing is left open, so the three sources stay in one
    // flat list. From here on the nodes of the first statement are gone.
    TSQLFromClause* flat = From("SELECT * FROM t1 JOIN t2 ON c1 = 1 JOIN t3 ON c2 = 2");
    ASSERT_EQ(flat->Count(), 3);
    EXPECT_NE(dynamic_cast<TSQLFromObject*>(flat->GetItems(1)), nullptr);
}

TEST_F(UniversalFromTest, BracketsMakeGroupsOrDerivedTables) {
    auto* group =
        dynamic_cast<TSQLFromGroup*>(From("SELECT * FROM (a JOIN b ON c = 1)")->GetItems(0));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Count(), 2);

    // The alias is optional, with or without AS, and doubled brackets around the query still give
    // a derived table and not a group.
    for (const char* text : {"SELECT * FROM (SELECT 1)", "SELECT * FROM (SELECT 1) q",
                             "SELECT * FROM (SELECT 1) AS q", "SELECT * FROM ((SELECT 1))"}) {
        SCOPED_TRACE(text);
        auto* derived = dynamic_cast<TSQLFromQuery*>(From(text)->GetItems(0));
        ASSERT_NE(derived, nullptr);
        EXPECT_TRUE(derived->SubQuery());
    }
    EXPECT_TRUE(From("SELECT * FROM (SELECT 1) AS q")->GetItems(0)->Alias()->AsKeyword);
}

TEST_F(UniversalFromTest, FunctionsTakeAParameterList) {
    auto* empty = dynamic_cast<TSQLFromFunction*>(From("SELECT * FROM f()")->GetItems(0));
    ASSERT_NE(empty, nullptr);
    // Empty brackets give a parameter list with no items, not a missing list.
    ASSERT_TRUE(empty->Params());
    EXPECT_EQ(empty->Params()->Count(), 0);

    auto* two = dynamic_cast<TSQLFromFunction*>(From("SELECT * FROM dbo.f(1, 2) x")->GetItems(0));
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->Params()->Count(), 2);
    EXPECT_EQ(two->Name()->Count(), 2);
    EXPECT_EQ(two->Alias()->Alias()->Token(), "x");
}

TEST_F(UniversalFromTest, ObjectNamesHaveUpToFourParts) {
    auto* object = dynamic_cast<TSQLFromObject*>(From("SELECT * FROM a.b.c.d")->GetItems(0));
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->FromObj()->Count(), 4);
    // The stored order runs from the object name outwards, so "d" comes first and the outermost
    // qualifier "a" last.
    const char* parts[] = {"d", "c", "b", "a"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(object->FromObj()->GetItems(i)->Token(), parts[i]);
}

TEST_F(UniversalFromTest, ParseDatasourceTakesOneSourceWithItsAlias) {
    const auto source = Context()->ParseDatasource(QStringLiteral("dbo.t AS x"));
    auto* object = dynamic_cast<TSQLFromObject*>(source.get());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Alias()->Alias()->Token(), "x");
    // A join is more than one source. The refusal arrives as an exception here, while the
    // expression parse calls return null.
    EXPECT_THROW(Context()->ParseDatasource(QStringLiteral("a JOIN b ON a.x = b.x")), EqvSQLError);
}

} // namespace
