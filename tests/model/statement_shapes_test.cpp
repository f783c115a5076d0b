// Statements a tool might generate, in the shapes that once crashed the model or took
// time far beyond their size: sub-queries and derived tables nested to the parser's limit,
// and long flat lists. Each one loads into the component's SQL property, gives its SQL
// back unchanged, and is freed, on a worker thread with a quarter of the usual 8 MB stack
// (the room to spare for the main thread and the metadata-loading thread).

#include "from/from_test_fixture.h"
#include "stack_probe.h"
#include "statement_shapes.h"

#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/nesting_limit.h"
#include "dialects/postgresql/postgresql_syntax_provider.h"
#include "model/search_steps.h"
#include "model/select_item.h"
#include "model/sub_query_proxy.h"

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
    TqvStackProbe::Run(kSmallStack, [&] { result = RoundTrip(ASQL); });
    return result;
}

class NestedShapeTest : public ::testing::TestWithParam<TqvStatementShape> {};

// One run on a worker thread with a quarter of the default stack: the main thread and
// the metadata-loading thread have the whole default stack.
TEST_P(NestedShapeTest, LoadsWritesAndFreesAtTheNestingLimit) {
    const TRoundTrip result = RoundTripOnSmallStack(GetParam().Text(kNestingDepth));
    EXPECT_EQ(result.Actual, result.Expected);
}

// What a nested shape of some depth costs the model, counted rather than timed: the
// syntax-tree nodes alive after the load and after the first write of its SQL (a model
// that cached a copy of every lower level at each level held the square of the depth),
// the nodes that the sub-queries copied and fixed up to refresh their fields (a model
// that copied every lower level again at each level did the same), and the nodes that
// the first write copied to put row expressions back into their conditions (a write that
// copied a copy of an EXISTS sub-query there copied every lower level at each level), and
// the model objects searched for columns to tell whether a row can be grouped (a search
// that went below every lower level again at each level visited the square of the depth),
// the model objects that change notices of the load passed on their way up (a notice
// that went up to the top every time passed every level above it), and the steps that
// update brackets of the load climbed (a bracket that climbed to the top every time
// did the same).
struct TNestedCost {
    long long Loaded = 0;
    long long Written = 0;
    long long FixedUp = 0;
    long long Restored = 0;
    long long Searched = 0;
    long long Noticed = 0;
    long long Climbed = 0;
};

TNestedCost NestedCost(const TqvStatementShape& AShape, int ADepth) {
    TUniversalComponent universal;
    FakeQueryBuilder& component = universal.Component;
    TqvBaseSQLContext* context = component.SQLContext();
    const long long before = context->AstNodesCount();
    TNestedCost cost;
    const long long fixedUpBefore = TqvSubSelectStatementProxy::FieldsRefreshNodesCount();
    const long long searchedBefore = TqvQueryBuilderControlOwner::ColumnsSearchedObjectsCount();
    const long long noticedBefore = TqvQueryBuilderControlOwner::NoticeStepsCount();
    const long long climbedBefore = TqvQueryBuilderControlOwner::BracketClimbStepsCount();
    component.SetSyncSql(AShape.Text(ADepth));
    cost.Searched = TqvQueryBuilderControlOwner::ColumnsSearchedObjectsCount() - searchedBefore;
    cost.Noticed = TqvQueryBuilderControlOwner::NoticeStepsCount() - noticedBefore;
    cost.Climbed = TqvQueryBuilderControlOwner::BracketClimbStepsCount() - climbedBefore;
    cost.Loaded = context->AstNodesCount() - before;
    cost.FixedUp = TqvSubSelectStatementProxy::FieldsRefreshNodesCount() - fixedUpBefore;
    const long long restoredBefore = TqvSelectItem::RestoredExpressionNodesCount();
    EXPECT_FALSE(component.GetSyncSql().isEmpty());
    cost.Restored = TqvSelectItem::RestoredExpressionNodesCount() - restoredBefore;
    cost.Written = context->AstNodesCount() - before;
    return cost;
}

// Each count grows by the same amount for every level added: from a quarter of the depth
// to half of it and from half of it to the whole, the growth at most doubles with the
// number of levels added (a square would quadruple it). A little slack for the
// constant parts.
TEST_P(NestedShapeTest, CostGrowsLinearlyWithTheDepth) {
    constexpr int kDepth = 64;
    const TNestedCost quarter = NestedCost(GetParam(), kDepth / 4);
    const TNestedCost half = NestedCost(GetParam(), kDepth / 2);
    const TNestedCost whole = NestedCost(GetParam(), kDepth);
    constexpr double kLinearGrowth = 2.0 * 1.1;
    auto growsLinearly = [&](long long TNestedCost::*ACount, const char* AName) {
        const double first = double(half.*ACount - quarter.*ACount);
        const double second = double(whole.*ACount - half.*ACount);
        EXPECT_GT(first, 0) << AName;
        EXPECT_LE(second, first * kLinearGrowth)
            << AName << ": " << quarter.*ACount << ", " << half.*ACount << ", " << whole.*ACount
            << " at depths " << kDepth / 4 << ", " << kDepth / 2 << ", " << kDepth;
    };
    growsLinearly(&TNestedCost::Loaded, "nodes after the load");
    growsLinearly(&TNestedCost::Written, "nodes after the write");
    growsLinearly(&TNestedCost::FixedUp, "nodes fixed up to refresh fields");
    if (whole.Restored > 0)
        growsLinearly(&TNestedCost::Restored, "nodes copied into conditions by the write");
    if (whole.Searched > 0)
        growsLinearly(&TNestedCost::Searched, "objects searched for columns by the load");
    growsLinearly(&TNestedCost::Noticed, "objects passed by change notices of the load");
    growsLinearly(&TNestedCost::Climbed, "steps climbed by update brackets of the load");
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

// PostgreSQL's chains of casts and subscripts and a chain of sums nest once per link, as
// deeply as a tree may nest. Loading one into the model, writing its SQL and freeing it
// takes a stack that does not grow with the chain, in any build: a walk that recursed
// once per link takes at least a frame per link, which a chain ten times as long shows
// however small the build's frames are (the model once overflowed a 2 MB stack at 11,900
// casts, below the tree-depth limit).
TEST(ChainShapes, ModelTakesAStackThatDoesNotGrowWithTheChain) {
    constexpr int kShortChain = 200;
    constexpr int kLongChain = 10 * kShortChain;
    // Far less than the frames of the links added, a few bytes each at the least.
    constexpr std::size_t kSlackBytes = 4096;
    struct TLink {
        const char* Text;
        const char* Mark; // written once per link
    };
    const TLink links[] = {{"::int", "::"}, {"[1]", "["}, {" + 1", "+"}};
    for (const auto& [link, mark] : links) {
        SCOPED_TRACE(link);
        auto loadStack = [&](int ALinks) {
            const QString text = QStringLiteral("SELECT a") +
                                 QString::fromLatin1(link).repeated(ALinks) +
                                 QStringLiteral(" AS x FROM t");
            QString written;
            const std::size_t stack = TqvStackProbe::Measure(kSmallStack, [&] {
                TqvPGSQLSyntaxProvider provider;
                FakeQueryBuilder component;
                component.SQLContext()->SetSyntaxProvider(&provider);
                component.SetSyncSql(text);
                written = component.GetSyncSql();
            });
            EXPECT_EQ(written.count(QLatin1String(mark)), ALinks)
                << written.left(200).toStdString();
            return stack;
        };
        const std::size_t shortStack = loadStack(kShortChain);
        EXPECT_LE(loadStack(kLongChain), shortStack + kSlackBytes);
    }
}

// The items and links that the FROM groups look at while a join chain loads and its SQL
// is written, counted rather than timed: a search of the whole chain once per join (the
// position of an item, the items before it, the links it owns, a link already held)
// makes the count grow with the square of the chain. From a quarter of the chain to half
// of it and from half to the whole, the growth at most doubles, with a little slack.
TEST(ChainShapes, JoinChainSearchesGrowLinearlyWithTheChain) {
    constexpr int kJoins = 2000;
    constexpr double kLinearGrowth = 2.0 * 1.1;
    auto searchSteps = [](int AJoins) {
        TUniversalComponent universal;
        FakeQueryBuilder& component = universal.Component;
        const long long before = qvSearchSteps();
        component.SetSyncSql(qvLinkedJoinChain(AJoins));
        const QString written = component.GetSyncSql();
        EXPECT_EQ(written.count(QLatin1String(" Join ")), AJoins)
            << written.left(200).toStdString();
        return qvSearchSteps() - before;
    };
    const long long quarter = searchSteps(kJoins / 4);
    const long long half = searchSteps(kJoins / 2);
    const long long whole = searchSteps(kJoins);
    EXPECT_GT(half, quarter);
    EXPECT_LE(double(whole - half), double(half - quarter) * kLinearGrowth)
        << quarter << ", " << half << ", " << whole << " at " << kJoins / 4 << ", " << kJoins / 2
        << ", " << kJoins << " joins";
}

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
