#include "dialects/mysql/mysql_test_fixture.h"

#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/engine/way_points.h"

#include <algorithm>

namespace {

// An ON clause is optional after a plain or inner join, so in a run of joins each ON may
// close one of several joins before it: the lookahead follows every pairing at once.
class MySqlJoinLookaheadTest : public MySqlTest {
protected:
    // The shape: two inner joins, the second with an ON that either may take,
    // then a left join with its own ON; copies times.
    static QString JoinRun(int copies) {
        return QStringLiteral("select * from a") +
               QStringLiteral(" inner join b inner join c on c.x = b.y left join d on d.x = 1")
                   .repeated(copies);
    }

    // The way points the reading of the text makes (the lookahead's work); every point
    // is let go when the parse ends, those the memo held too.
    long long PointsFor(const QString& AText) {
        const long long before = TqvQBWayPointsCache::CreatedPoints();
        const int live = TqvQBWayPointsCache::LivePoints();
        EXPECT_TRUE(ParseStatement(AText)) << AText.toStdString();
        EXPECT_EQ(TqvQBWayPointsCache::LivePoints(), live);
        return TqvQBWayPointsCache::CreatedPoints() - before;
    }

    QString Printed(const QString& AText) {
        QString failure;
        const std::unique_ptr<TSQLSelectStatement> statement = ParseStatement(AText, &failure);
        return statement ? Sql(statement.get()) : failure;
    }

    // An inner join of a derived table of columns columns, with or without its ON.
    static QString DerivedJoin(int columns, bool on) {
        QStringList list;
        for (int i = 0; i < columns; ++i)
            list << QStringLiteral("b.c%1 + %1 as c%1").arg(i);
        return QStringLiteral("select * from a inner join (select %1 from b where b.c0 > 1) t")
                   .arg(list.join(QStringLiteral(", "))) +
               (on ? QStringLiteral(" on t.c0 = a.x") : QString());
    }
};

// Each way of pairing the ON clauses with the joins still waiting for one used to be
// read afresh: twice the joins cost a few hundred times the work. What a rule leaves
// from the ways at the same tokens is read once, so doubling the joins multiplies the
// work by a bounded factor (cubic growth is 8; exponential growth was 40 and more).
TEST_F(MySqlJoinLookaheadTest, WorkGrowsPolynomiallyWithTheJoinsWaitingForOn) {
    constexpr long long kMostGrowthPerDoubling = 16;
    long long previous = PointsFor(JoinRun(4));
    for (const int copies : {8, 16}) {
        const long long points = PointsFor(JoinRun(copies));
        ASSERT_LT(points, kMostGrowthPerDoubling * std::max(previous, 1LL))
            << copies / 2 << " copies: " << previous << " points, " << copies << ": " << points;
        previous = points;
    }
}

// Whether a join without ON ends at a derived table shows only past the table's close:
// the single pass's lookahead steps over the inside (the pass reads it anyway) instead of
// reading it once more, so the lookahead's work does not grow with the table's query,
// with or without the ON.
TEST_F(MySqlJoinLookaheadTest, JoinsDecideOnTheirOnWithoutReadingADerivedTableTwice) {
    constexpr int kFewColumns = 2;
    constexpr int kManyColumns = 40;
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "with ON" : "without ON");
        EXPECT_EQ(PointsFor(DerivedJoin(kManyColumns, on)),
                  PointsFor(DerivedJoin(kFewColumns, on)));
    }
}

// The pairing chosen stays what it was: the memo changes the work, not the reading.
TEST_F(MySqlJoinLookaheadTest, RunsOfJoinsReadAsBefore) {
    const struct {
        const char* Text;
        const char* Printed;
    } cases[] = {
        {"select * from a inner join b inner join c on c.x = b.y left join d on d.x = 1 "
         "inner join b inner join c on c.x = b.y left join d on d.x = 1",
         "Select * From a Inner Join (b Inner Join c On c.x = b.y Left Join d On d.x = 1 "
         "Inner Join b Inner Join c) On c.x = b.y Left Join d On d.x = 1"},
        {"select * from a join b join c join d on d.x = c.x on c.x = b.x on b.x = a.x",
         "Select * From a Inner Join (b Inner Join (c Inner Join d On d.x = c.x) On c.x = "
         "b.x) On b.x = a.x"},
        {"select * from a join (b join c join d on d.x = c.x) on c.x = b.x join e on e.x = a.x",
         "Select * From a Inner Join (b Inner Join (c Inner Join d) On d.x = c.x) On c.x = "
         "b.x Inner Join e On e.x = a.x"},
        {"select * from a join b join c on c.x = b.x join d on d.x = c.x on b.x = a.x",
         "Select * From a Inner Join (b Inner Join c On c.x = b.x Inner Join d On d.x = c.x) "
         "On b.x = a.x"},
        {"select * from a cross join b inner join c join d on d.x = c.x join e on e.x = b.x",
         "Select * From a Cross Join b Inner Join (c Inner Join d On d.x = c.x Inner Join e) "
         "On e.x = b.x"},
        // derived tables and bracketed sources, whose insides the decisions step over
        {"select * from a join (select x from b) t join c on c.y = t.x on t.x = a.x",
         "Select * From a Inner Join ((Select x From b) t Inner Join c On c.y = t.x) On t.x = "
         "a.x"},
        {"select * from a inner join (b inner join c on b.x = c.x) on a.x = b.x",
         "Select * From a Inner Join (b Inner Join c On b.x = c.x) On a.x = b.x"},
        {"select * from a inner join f(1, (2)) t on t.x = a.x",
         "Select * From a Inner Join f(1, (2)) t On t.x = a.x"},
        {"select * from a inner join (select x from (select 1 x) q) t where t.x = 1",
         "Select * From a Inner Join (Select x From (Select 1 x) q) t Where t.x = 1"},
        // an inside that does not parse fails where it did when it was read first
        {"select * from a inner join (select x from b t on t.x = a.x", "unexpected \"on\" at 1:47"},
        {"select * from a inner join (select x from b)) t on t.x = a.x",
         "unexpected \")\" at 1:45"},
        {"select * from a inner join (select x from (select 1 x) q) t on",
         "unexpected \"EOF\" at 1:63"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Text);
        EXPECT_EQ(Printed(QString::fromLatin1(test.Text)).simplified().toStdString(), test.Printed);
    }
}

} // namespace
