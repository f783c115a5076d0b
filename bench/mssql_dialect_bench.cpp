// The SQL Server dialect over its own corpus (tests/dialects/mssql/corpus.sql): parse,
// and parse and print with the fast builder, as MB/s of source text on one core. The
// corpus's notes and the statements the context does not take for a query (those that
// start with ";") are left out.

#include "bench/bench_corpus.h"
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "dialects/dialects_startup.h"
#include "dialects/mssql/mssql_syntax_provider.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class TqvMSSQLBench {
public:
    static TqvMSSQLBench& Get() {
        static TqvMSSQLBench bench;
        return bench;
    }
    TqvBaseSQLContext* Context() const { return fContext.get(); }
    const QStringList& Corpus() const { return fCorpus; }
    qint64 Bytes() const { return fBytes; }

private:
    TqvMSSQLBench() {
        qvDialectsStartup();
        fProvider = std::make_unique<TqvMSSQLSyntaxProvider>();
        fContext = std::make_unique<TqvBaseSQLContext>();
        fContext->SetSyntaxProvider(fProvider.get());
        for (const QString& statement :
             qvReadBenchCorpus("tests/dialects/mssql/corpus.sql").Statements) {
            if (statement.startsWith(QStringLiteral("-- ")) ||
                statement.startsWith(QLatin1Char(';')))
                continue;
            fCorpus << statement;
            fBytes += statement.toUtf8().size();
        }
    }

    std::unique_ptr<TqvMSSQLSyntaxProvider> fProvider;
    std::unique_ptr<TqvBaseSQLContext> fContext;
    QStringList fCorpus;
    qint64 fBytes = 0;
};

void BM_MSSQLParseCorpus(benchmark::State& state) {
    TqvMSSQLBench& bench = TqvMSSQLBench::Get();
    for (auto _ : state)
        for (const QString& statement : bench.Corpus())
            benchmark::DoNotOptimize(bench.Context()->ParseSelect(statement));
    state.SetBytesProcessed(state.iterations() * bench.Bytes());
}
BENCHMARK(BM_MSSQLParseCorpus);

void BM_MSSQLParsePrintCorpus(benchmark::State& state) {
    TqvMSSQLBench& bench = TqvMSSQLBench::Get();
    for (auto _ : state)
        for (const QString& statement : bench.Corpus())
            benchmark::DoNotOptimize(qvNodeSQL(bench.Context()->ParseSelect(statement).get(),
                                               bench.Context()->SQLBuilderExpression()));
    state.SetBytesProcessed(state.iterations() * bench.Bytes());
}
BENCHMARK(BM_MSSQLParsePrintCorpus);

} // namespace
