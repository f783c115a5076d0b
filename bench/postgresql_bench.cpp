// Parse and parse + print throughput of the PostgreSQL dialect over its corpus: the
// analytic queries of the benchmarks, the TPC-H queries in PostgreSQL syntax and the
// statements of the dialect's own tests (MB/s of source text, one core).

#include "bench/bench_corpus.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "dialects/dialects_startup.h"
#include "dialects/postgresql/postgresql_syntax_provider.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr const char* kPostgreSQLCorpora[] = {kqvAnalyticCorpus,
                                              "tests/fixtures/sql/tpch_postgresql.sql",
                                              "tests/dialects/postgresql/corpus.sql"};

// One context bound to the PostgreSQL provider, and the corpora's statements without
// their notes (lines starting with "-- ") and without the one that opens with a
// semicolon, which the context does not take for a query.
class TqvPostgreSQLBench {
public:
    static TqvPostgreSQLBench& Get() {
        static TqvPostgreSQLBench bench;
        return bench;
    }

    TqvBaseSQLContext* Context() const { return fContext.get(); }
    const QStringList& Statements() const { return fStatements; }
    qint64 Bytes() const { return fBytes; }

private:
    TqvPostgreSQLBench() {
        qvDialectsStartup();
        fProvider = std::make_unique<TqvPGSQLSyntaxProvider>();
        fContext->SetSyntaxProvider(fProvider.get());
        for (const char* path : kPostgreSQLCorpora) {
            for (const QString& statement : qvReadBenchCorpus(path).Statements) {
                if (statement.startsWith(QStringLiteral("-- ")) ||
                    statement.startsWith(QLatin1Char(';')))
                    continue;
                fStatements << statement;
                fBytes += statement.toUtf8().size();
            }
        }
    }

    std::unique_ptr<TqvPGSQLSyntaxProvider> fProvider;
    std::unique_ptr<TqvBaseSQLContext> fContext = std::make_unique<TqvBaseSQLContext>();
    QStringList fStatements;
    qint64 fBytes = 0;
};

void BM_PostgreSQLParse(benchmark::State& state) {
    TqvPostgreSQLBench& bench = TqvPostgreSQLBench::Get();
    for (auto _ : state)
        for (const QString& statement : bench.Statements())
            benchmark::DoNotOptimize(bench.Context()->ParseSelect(statement));
    state.SetBytesProcessed(state.iterations() * bench.Bytes());
}

void BM_PostgreSQLParsePrint(benchmark::State& state) {
    TqvPostgreSQLBench& bench = TqvPostgreSQLBench::Get();
    TSQLBuilderFast* builder = bench.Context()->SQLBuilderExpression();
    for (auto _ : state)
        for (const QString& statement : bench.Statements())
            benchmark::DoNotOptimize(bench.Context()->ParseSelect(statement)->SimpleSQL(builder));
    state.SetBytesProcessed(state.iterations() * bench.Bytes());
}

BENCHMARK(BM_PostgreSQLParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostgreSQLParsePrint)->Unit(benchmark::kMillisecond);

} // namespace
