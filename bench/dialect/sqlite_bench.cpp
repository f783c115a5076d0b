// The SQLite dialect's parse and parse + print throughput, one core, through the SQL
// context as the query builder uses it (MB/s of source text): over its test corpus of
// short statements, where the cost per statement weighs most (corpus 0), and over the
// analytic corpus the other dialects are measured on, which SQLite reads whole (1).

#include "bench/bench_corpus.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "dialects/sqlite/sqlite_syntax_provider.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A context bound to the SQLite provider and the dialect's corpus, for the program's life.
struct TqvSQLiteBench {
    TqvSQLiteBench() {
        fContext->SetSyntaxProvider(fProvider.get());
        // The context keeps a text that does not start as a query (";;SELECT 1") out.
        fCorpus.Statements.removeIf([this](const QString& AStatement) {
            try {
                fContext->ParseSelect(AStatement);
                return false;
            } catch (const EqvException&) {
                fCorpus.Bytes -= AStatement.toUtf8().size();
                return true;
            }
        });
    }

    static TqvSQLiteBench& Get() {
        static TqvSQLiteBench bench;
        return bench;
    }

    std::unique_ptr<TqvSQLiteSyntaxProvider> fProvider =
        std::make_unique<TqvSQLiteSyntaxProvider>();
    std::unique_ptr<TqvBaseSQLContext> fContext = std::make_unique<TqvBaseSQLContext>();
    TqvBenchCorpus fCorpus = qvReadBenchCorpus("tests/dialects/sqlite/corpus.sql");
    TqvBenchCorpus fAnalytic = qvReadBenchCorpus(kqvAnalyticCorpus);

    const TqvBenchCorpus& Corpus(const benchmark::State& state) const {
        return state.range(0) == 0 ? fCorpus : fAnalytic;
    }
};

void ReportBytes(benchmark::State& state, const TqvBenchCorpus& ACorpus) {
    state.SetBytesProcessed(state.iterations() * ACorpus.Bytes);
    state.counters["statements/s"] = benchmark::Counter(
        double(state.iterations() * ACorpus.Statements.size()), benchmark::Counter::kIsRate);
}

void BM_SQLiteParseCorpus(benchmark::State& state) {
    TqvSQLiteBench& bench = TqvSQLiteBench::Get();
    const TqvBenchCorpus& corpus = bench.Corpus(state);
    for (auto _ : state)
        for (const QString& statement : corpus.Statements)
            benchmark::DoNotOptimize(bench.fContext->ParseSelect(statement));
    ReportBytes(state, corpus);
}

void BM_SQLiteParsePrintCorpus(benchmark::State& state) {
    TqvSQLiteBench& bench = TqvSQLiteBench::Get();
    const TqvBenchCorpus& corpus = bench.Corpus(state);
    TSQLBuilderFast builder;
    for (auto _ : state)
        for (const QString& statement : corpus.Statements)
            benchmark::DoNotOptimize(bench.fContext->ParseSelect(statement)->SimpleSQL(&builder));
    ReportBytes(state, corpus);
}

} // namespace

BENCHMARK(BM_SQLiteParseCorpus)->ArgName("corpus")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SQLiteParsePrintCorpus)
    ->ArgName("corpus")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
