// How the query model's costs grow with the shape of the statement: long lists and deep
// nesting up to the parser's nesting limit (model/statement_shapes.h). For each shape and
// size two steps are timed on their own: loading the parsed statement into the model of
// the component without a window, and writing the model's SQL back. Each step should cost
// about twice as much per doubling of the size. The load of a nested shape also reports
// the stack it took per level of nesting (stack_per_level, in bytes).

#include "bench_application.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/nesting_limit.h"
#include "dialects/universal/universal_syntax_provider.h"
#include "model/sql_builder_component_plain_text.h"
#include "model/stack_probe.h"
#include "model/statement_shapes.h"
#include "widgets/query_builder.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <cstddef>
#include <memory>

namespace {

// The component with the universal dialect. Made once, for the life of the program.
class TqvModelShapesBenchEnvironment {
public:
    static TqvModelShapesBenchEnvironment& Get() {
        static TqvModelShapesBenchEnvironment environment;
        return environment;
    }

    TqvQueryBuilder& Builder() { return *fBuilder; }
    TqvSQLBuilderPlainText& Text() { return *fText; }

    std::unique_ptr<TSQLSelectStatement> Parse(const QString& ASQL) {
        return fBuilder->SQLContext()->ParseSelect(ASQL);
    }

private:
    TqvModelShapesBenchEnvironment() {
        qvEnsureBenchApplication();
        fProvider = std::make_unique<TqvUniversalSyntaxProvider>();
        fBuilder = std::make_unique<TqvQueryBuilder>();
        fBuilder->SetWorkOffline(true);
        fBuilder->SetSyntaxProvider(fProvider.get());
        fText = std::make_unique<TqvSQLBuilderPlainText>();
        fText->SetQueryBuilder(fBuilder.get());
    }

    std::unique_ptr<TqvUniversalSyntaxProvider> fProvider;
    std::unique_ptr<TqvQueryBuilder> fBuilder;
    std::unique_ptr<TqvSQLBuilderPlainText> fText;
};

// Only the load is timed: each round the statement is parsed and the previous model
// emptied outside the clock.
void ShapeLoad(benchmark::State& state, TqvStatementShapeText AText) {
    TqvModelShapesBenchEnvironment& environment = TqvModelShapesBenchEnvironment::Get();
    const QString sql = AText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TSQLSelectStatement> statement = environment.Parse(sql);
        environment.Builder().Clear();
        state.ResumeTiming();
        environment.Builder().SetSqlAst(std::move(statement));
    }
    environment.Builder().Clear();
}

// The first write after a load: each round the statement is loaded outside the clock.
void ShapeWriteSql(benchmark::State& state, TqvStatementShapeText AText) {
    TqvModelShapesBenchEnvironment& environment = TqvModelShapesBenchEnvironment::Get();
    const QString text = AText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        environment.Builder().SetSqlAst(environment.Parse(text));
        state.ResumeTiming();
        QString sql = environment.Text().Sql();
        benchmark::DoNotOptimize(sql.constData());
    }
    environment.Builder().Clear();
}

// The stack one level of nesting takes in the model: loading, writing the SQL and freeing
// the model on a thread of its own, at the full depth and at half of it. The parse runs
// before, on the caller's thread. Not timed.
void ShapeStack(benchmark::State& state, TqvStatementShapeText AText) {
    constexpr std::size_t kProbeStack = std::size_t(64) << 20;
    TqvModelShapesBenchEnvironment& environment = TqvModelShapesBenchEnvironment::Get();
    const int depth = static_cast<int>(state.range(0));
    auto touched = [&](int ADepth) {
        std::unique_ptr<TSQLSelectStatement> statement = environment.Parse(AText(ADepth));
        return TqvStackProbe::Run(kProbeStack, [&] {
            environment.Builder().SetSqlAst(std::move(statement));
            QString sql = environment.Text().Sql();
            benchmark::DoNotOptimize(sql.constData());
            environment.Builder().Clear();
        });
    };
    double perLevel = 0;
    for (auto _ : state)
        perLevel = double(touched(depth)) - double(touched(depth / 2));
    state.counters["stack_per_level"] = perLevel / double(depth - depth / 2);
}

void ListSizes(benchmark::internal::Benchmark* ABenchmark) {
    for (int size : {10, 100, 1000, 10000})
        ABenchmark->Arg(size);
    ABenchmark->Unit(benchmark::kMillisecond);
}

void NestingDepths(benchmark::internal::Benchmark* ABenchmark) {
    for (int depth : {8, 16, 32, 64, 128, kqvMaxNestingDepth})
        ABenchmark->Arg(depth);
    ABenchmark->Unit(benchmark::kMillisecond);
}

void RegisterShapes() {
    for (const TqvStatementShape& shape : qvListShapes()) {
        benchmark::RegisterBenchmark((std::string("ShapeLoad/") + shape.Name).c_str(), ShapeLoad,
                                     shape.Text)
            ->Apply(ListSizes);
        benchmark::RegisterBenchmark((std::string("ShapeWriteSql/") + shape.Name).c_str(),
                                     ShapeWriteSql, shape.Text)
            ->Apply(ListSizes);
    }
    for (const TqvStatementShape& shape : qvNestedShapes()) {
        benchmark::RegisterBenchmark((std::string("ShapeLoad/") + shape.Name).c_str(), ShapeLoad,
                                     shape.Text)
            ->Apply(NestingDepths);
        benchmark::RegisterBenchmark((std::string("ShapeWriteSql/") + shape.Name).c_str(),
                                     ShapeWriteSql, shape.Text)
            ->Apply(NestingDepths);
        benchmark::RegisterBenchmark((std::string("ShapeStack/") + shape.Name).c_str(), ShapeStack,
                                     shape.Text)
            ->Arg(kqvMaxNestingDepth)
            ->Iterations(1);
    }
}

[[maybe_unused]] const bool kShapesRegistered = (RegisterShapes(), true);

} // namespace
