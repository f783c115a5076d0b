// Throughput of a generated grammar (the test grammar of the grammar compiler) on the
// parser engine: whole parses, scanning, lookahead and tree building, in tokens per
// second, with pruning of equivalent ways on and off.

#include "bench/significant_tokens.h"
#include "tests/core/sql/grammar/test_parser.h"

#include <benchmark/benchmark.h>

namespace {

// The significant tokens of a text: what a parse consumes.
int GrammarTestTokens(const QString& text) {
    auto scanner = TqvBaseScanner::Create<TqvGrammarTestScanner>();
    scanner->Init(text);
    return qvSignificantTokens(scanner.get());
}

void ParseStatements(benchmark::State& state, const QString& text, bool prune) {
    const int tokens = GrammarTestTokens(text);
    double consumed = 0;
    for (auto _ : state) {
        auto scanner = TqvBaseScanner::Create<TqvGrammarTestScanner>();
        scanner->Init(text);
        TqvGrammarTestParser parser(scanner.get(), nullptr);
        parser.SetPruneEquivalentWays(prune);
        TqvTestNodePtr tree =
            parser.Run([&](TqvWayPointsList& ways) { parser.ParseStatementWayCalc(ways); },
                       [&] { return parser.ParseStatement(); });
        if (!tree) {
            state.SkipWithError("the benchmark text does not parse");
            return;
        }
        benchmark::DoNotOptimize(tree.get());
        consumed += tokens;
    }
    state.counters["tokens/s"] = benchmark::Counter(consumed, benchmark::Counter::kIsRate);
    state.counters["tokens"] = tokens;
}

// A long statement without nesting: many select items, sources and conditions. Its
// names are qualified: a bare name is both a name and a one-part column in the test
// grammar, and without pruning every bare name would double the ways.
QString FlatStatement() {
    QStringList items, sources, conditions;
    for (int i = 0; i < 200; ++i) {
        items << QStringLiteral("t.a%1 + %1 * t.b%1 x%1").arg(i);
        conditions
            << QStringLiteral("(t.a%1 = %1 or t.b%1 <> 'v%1') and t.c%1 in (1, 2, 3)").arg(i);
    }
    for (int i = 0; i < 20; ++i)
        sources << QStringLiteral("table%1 as s%1").arg(i);
    return QStringLiteral("select %1 from %2 where %3")
        .arg(items.join(QStringLiteral(", ")), sources.join(QStringLiteral(", ")),
             conditions.join(QStringLiteral(" and ")));
}

// Brackets depth deep: a scalar query in bracketed expressions (each bracket may be
// an expression's or a query's, so several ways complete every level) and a
// bracketed condition.
QString NestedStatement(int depth) {
    const QString open(depth, QLatin1Char('('));
    const QString close(depth, QLatin1Char(')'));
    return QStringLiteral("select %1select 1%2 + 1 from t where %1t.a = 1%2").arg(open, close);
}

void BM_GrammarFlat(benchmark::State& state) {
    ParseStatements(state, FlatStatement(), state.range(0) != 0);
}

void BM_GrammarNested(benchmark::State& state) {
    ParseStatements(state, NestedStatement(int(state.range(0))), state.range(1) != 0);
}

} // namespace

BENCHMARK(BM_GrammarFlat)->ArgName("prune")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GrammarNested)
    ->ArgNames({"depth", "prune"})
    ->ArgsProduct({{10, 20, 40}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);
