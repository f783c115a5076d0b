// The SQLite dialect's parse and parse + print throughput over its test corpus, one
// core, through the SQL context as the query builder uses it (MB/s of source text).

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
    TqvSQLiteBench() { fContext->SetSyntaxProvider(fProvider.get()); }

    static TqvSQLiteBench& Get() {
        static TqvSQLiteBench bench;
        return bench;
    }

    std::unique_ptr<TqvSQLiteSyntaxProvider> fProvider =
        std::make_unique<TqvSQLiteSyntaxProvider>();
    std::unique_ptr<TqvBaseSQLContext> fContext = std::make_unique<TqvBaseSQLContext>();
    TqvBenchCorpus fCorpus = qvReadBenchCorpus("tests/dialects/sqlite/corpus.sql");
};

void ReportBytes(benchmark::State& state, const TqvBenchCorpus& ACorpus) {
    state.SetBytesProcessed(state.iterations() * ACorpus.Bytes);
    state.counters["statements/s"] = benchmark::Counter(
        double(state.iterations() * ACorpus.Statements.size()), benchmark::Counter::kIsRate);
}

void BM_SQLiteParseCorpus(benchmark::State& state) {
    TqvSQLiteBench& bench = TqvSQLiteBench::Get();
    for (auto _ : state)
        for (const QString& statement : bench.fCorpus.Statements)
            benchmark::DoNotOptimize(bench.fContext->ParseSelect(statement));
    ReportBytes(state, bench.fCorpus);
}

void BM_SQLiteParsePrintCorpus(benchmark::State& state) {
    TqvSQLiteBench& bench = TqvSQLiteBench::Get();
    TSQLBuilderFast builder;
    for (auto _ : state)
        for (const QString& statement : bench.fCorpus.Statements)
            benchmark::DoNotOptimize(bench.fContext->ParseSelect(statement)->SimpleSQL(&builder));
    ReportBytes(state, bench.fCorpus);
}

} // namespace

BENCHMARK(BM_SQLiteParseCorpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SQLiteParsePrintCorpus)->Unit(benchmark::kMillisecond);
