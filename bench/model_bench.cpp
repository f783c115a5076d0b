// The road of a large query through the query-builder component, each step on its own:
// parsing the text, loading the parsed statement into the query model, and writing the
// SQL back from the model with the plain-text builder. The query joins 100 tables in a
// chain and selects 500 columns.

#include "bench_component.h"
#include "core/sql/ast/statements/select_statement.h"
#include "model/sql_builder_component_plain_text.h"
#include "widgets/query_builder.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <memory>

namespace {

constexpr int kJoinedTables = 100;
constexpr int kSelectItems = 500;

// SELECT t0.c0, t1.c1, ... FROM t0 JOIN t1 ON t0.k = t1.pk JOIN t2 ON t1.k = t2.pk ...
// (the universal dialect does not take "id" as a bare name, so the keys are k and pk)
QString LargeQueryText() {
    QStringList items;
    for (int i = 0; i < kSelectItems; ++i)
        items << QStringLiteral("t%1.c%2").arg(i % kJoinedTables).arg(i);
    QString text =
        QStringLiteral("SELECT ") + items.join(QStringLiteral(", ")) + QStringLiteral(" FROM t0");
    for (int i = 1; i < kJoinedTables; ++i)
        text += QStringLiteral(" JOIN t%1 ON t%2.k = t%1.pk").arg(i).arg(i - 1);
    return text;
}

// The component and the query, made once for the life of the program.
class TqvModelBenchEnvironment {
public:
    static TqvModelBenchEnvironment& Get() {
        static TqvModelBenchEnvironment environment;
        return environment;
    }

    TqvQueryBuilder& Builder() { return fComponent.Builder(); }
    TqvSQLBuilderPlainText& Text() { return fComponent.Text(); }
    const QString& Query() const { return fQuery; }

    std::unique_ptr<TSQLSelectStatement> Parse() { return fComponent.Parse(fQuery); }

private:
    TqvBenchComponent fComponent;
    QString fQuery = LargeQueryText();
};

void BM_ModelParse(benchmark::State& state) {
    TqvModelBenchEnvironment& environment = TqvModelBenchEnvironment::Get();
    for (auto _ : state) {
        std::unique_ptr<TSQLSelectStatement> statement = environment.Parse();
        benchmark::DoNotOptimize(statement.get());
    }
}
BENCHMARK(BM_ModelParse)->Unit(benchmark::kMillisecond);

// Only the load is timed: each round the statement is parsed and the previous model
// emptied outside the clock.
void BM_ModelLoad(benchmark::State& state) {
    TqvModelBenchEnvironment& environment = TqvModelBenchEnvironment::Get();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TSQLSelectStatement> statement = environment.Parse();
        environment.Builder().Clear();
        state.ResumeTiming();
        environment.Builder().SetSqlAst(std::move(statement));
    }
}
BENCHMARK(BM_ModelLoad)->Unit(benchmark::kMillisecond);

void BM_ModelWriteSql(benchmark::State& state) {
    TqvModelBenchEnvironment& environment = TqvModelBenchEnvironment::Get();
    environment.Builder().SetSqlAst(environment.Parse());
    for (auto _ : state) {
        QString sql = environment.Text().Sql();
        benchmark::DoNotOptimize(sql.constData());
    }
}
BENCHMARK(BM_ModelWriteSql)->Unit(benchmark::kMillisecond);

} // namespace
