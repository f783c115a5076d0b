// Statements a tool might generate, in the shapes that once crashed the model or took
// time far beyond their size: sub-queries and derived tables nested to the parser's limit,
// and long flat lists. Each one loads into the component's SQL property, gives its SQL
// back unchanged, and is freed, on a worker thread with a quarter of the usual 8 MB stack
// (the room to spare for the main thread and the metadata-loading thread).

#include "from/from_test_fixture.h"
#include "stack_probe.h"
#include "statement_shapes.h"

#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/engine/nesting_limit.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <vector>

// The name of a shape in the test names and reports.
void PrintTo(const TqvStatementShape& AShape, std::ostream* AOut) {
    *AOut << AShape.Name;
}

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The sanitized build checks memory, not the limits: its frames are several times
// larger and it runs many times slower, so it loads smaller shapes on the whole usual
// stack. The optimised build proves the limits.
constexpr std::size_t kSmallStack = std::size_t(8) << 20;
constexpr int kNestingDepth = kqvMaxNestingDepth / 8;
constexpr int kLongList = 2000;
#else
// A quarter of the usual 8 MB stack of a thread.
constexpr std::size_t kSmallStack = std::size_t(2) << 20;
constexpr int kNestingDepth = kqvMaxNestingDepth;
// Long enough that a walk which recursed once per element would not fit kSmallStack.
constexpr int kLongList = 20000;
#endif

// A component of its own on the universal dialect, made and freed on the calling thread.
struct TUniversalComponent {
    TestUniversalProvider Provider;
    FakeQueryBuilder Component;

    TUniversalComponent() { Component.SQLContext()->SetSyntaxProvider(&Provider); }
};

// Loads ASQL into a component through its SQL property and answers what the property
// gives back (Actual), the same after loading that text once more (Again), and the
// statement as the parser's tree prints it (Expected). The component and its model are
// freed before the answer.
struct TRoundTrip {
    QString Expected;
    QString Actual;
    QString Again;
};

TRoundTrip RoundTrip(const QString& ASQL) {
    TUniversalComponent universal;
    FakeQueryBuilder& component = universal.Component;
    TRoundTrip result;
    {
        std::unique_ptr<TSQLSelectStatement> parsed = component.SQLContext()->ParseSelect(ASQL);
        result.Expected = component.TextOf(parsed.get());
    }
    component.SetSyncSql(ASQL);
    result.Actual = component.GetSyncSql();
    component.SetSyncSql(result.Actual);
    result.Again = component.GetSyncSql();
    return result;
}

TRoundTrip RoundTripOnSmallStack(const QString& ASQL) {
    TRoundTrip result;
    (void)TqvStackProbe::Run(kSmallStack, [&] { result = RoundTrip(ASQL); });
    return result;
}

class NestedShapeTest : public ::testing::TestWithParam<TqvStatementShape> {};

// One run on a worker thread with a quarter of the default stack: the main thread and
// the metadata-loading thread have the whole default stack.
TEST_P(NestedShapeTest, LoadsWritesAndFreesAtTheNestingLimit) {
    const TRoundTrip result = RoundTripOnSmallStack(GetParam().Text(kNestingDepth));
    EXPECT_EQ(result.Actual, result.Expected);
}

INSTANTIATE_TEST_SUITE_P(Shapes, NestedShapeTest, ::testing::ValuesIn(qvNestedShapes()),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

class ListShapeTest : public ::testing::TestWithParam<TqvStatementShape> {};

// The model may write a list its own way (OR conditions in brackets), but what it
// writes loads back to the same text.
TEST_P(ListShapeTest, LongListLoadsAndWritesOnASmallStack) {
    const TRoundTrip result = RoundTripOnSmallStack(GetParam().Text(kLongList));
    EXPECT_FALSE(result.Actual.isEmpty());
    EXPECT_EQ(result.Again, result.Actual);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ListShapeTest, ::testing::ValuesIn(qvListShapes()),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

// A condition, a join condition in WHERE or an ORDER BY list loaded into the model, with
// the marks that its parts show in the written SQL, in the order they were written.
struct TOrderCase {
    const char* SQL;
    std::vector<const char*> Marks;
};

// The model takes long condition chains and lists apart in one pass; the parts keep the
// order they were written in, also where nested ANDs and brackets merge into one list.
TEST(StatementPartsOrder, ConditionsAndListsKeepTheirOrder) {
    const std::vector<TOrderCase> cases = {
        {"SELECT a FROM t WHERE a = 0 AND (a = 1 AND (a = 2 AND a = 3)) AND a = 4",
         {"= 0", "= 1", "= 2", "= 3", "= 4"}},
        {"SELECT a FROM t WHERE a = 0 OR (a = 1 AND a = 2) OR a = 3 AND a = 4",
         {"= 0", "= 1", "= 2", "= 3", "= 4"}},
        {"SELECT a FROM t WHERE (a = 0 OR a = 1) AND a = 2 AND (a = 3 OR a = 4)",
         {"= 0", "= 1", "= 2", "= 3", "= 4"}},
        {"SELECT t.a FROM t, u WHERE t.a = 0 AND t.a = u.a AND t.b = 1 AND u.b = 2",
         {"= 0", "= 1", "= 2"}},
        {"SELECT a FROM t ORDER BY x0, x1 DESC, x2, x3", {"x0", "x1", "x2", "x3"}},
    };
    for (const TOrderCase& orderCase : cases) {
        SCOPED_TRACE(orderCase.SQL);
        const TRoundTrip result = RoundTrip(QString::fromLatin1(orderCase.SQL));
        EXPECT_EQ(result.Again, result.Actual);
        qsizetype previous = -1;
        for (const char* mark : orderCase.Marks) {
            const qsizetype at = result.Actual.indexOf(QLatin1String(mark));
            EXPECT_GT(at, previous) << mark << " in " << result.Actual.toStdString();
            previous = at;
        }
    }
}

} // namespace
