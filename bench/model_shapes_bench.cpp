// How the query model's costs grow with the shape of the statement: long lists and deep
// nesting up to the parser's nesting limit (model/statement_shapes.h). For each shape and
// size two steps are timed on their own: loading the parsed statement into the model of
// the component without a window, and writing the model's SQL back. Each step should cost
// about twice as much per doubling of the size. The load of a nested shape also reports
// the stack it took per level of nesting (stack_per_level, in bytes).

#include "bench_component.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/engine/nesting_limit.h"
#include "model/sql_builder_component_plain_text.h"
#include "model/stack_probe.h"
#include "model/statement_shapes.h"
#include "widgets/query_builder.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <cstddef>
#include <memory>
#include <string>

namespace {

// The component, made once for the life of the program.
TqvBenchComponent& ShapesComponent() {
    static TqvBenchComponent component;
    return component;
}

// Only the load is timed: each round the statement is parsed and the previous model
// emptied outside the clock.
void LoadTimed(benchmark::State& state, const QString& ASql) {
    TqvBenchComponent& component = ShapesComponent();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TSQLSelectStatement> statement = component.Parse(ASql);
        component.Builder().Clear();
        state.ResumeTiming();
        component.Builder().SetSqlAst(std::move(statement));
    }
    component.Builder().Clear();
}

void ShapeLoad(benchmark::State& state, const TqvStatementShape& AShape) {
    LoadTimed(state, AShape.Text(static_cast<int>(state.range(0))));
}

// The first write after a load: each round the statement is loaded outside the clock.
void ShapeWriteSql(benchmark::State& state, const TqvStatementShape& AShape) {
    TqvBenchComponent& component = ShapesComponent();
    const QString text = AShape.Text(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        component.Builder().SetSqlAst(component.Parse(text));
        state.ResumeTiming();
        QString sql = component.Text().Sql();
        benchmark::DoNotOptimize(sql.constData());
    }
    component.Builder().Clear();
}

// The stack one level of nesting takes in the model: loading, writing the SQL and freeing
// the model on a thread of its own, at the full depth and at half of it. The parse runs
// before, on the caller's thread. Not timed.
void ShapeStack(benchmark::State& state, const TqvStatementShape& AShape) {
    constexpr std::size_t kProbeStack = std::size_t(64) << 20;
    TqvBenchComponent& component = ShapesComponent();
    const int depth = static_cast<int>(state.range(0));
    auto touched = [&](int ADepth) {
        std::unique_ptr<TSQLSelectStatement> statement = component.Parse(AShape.Text(ADepth));
        return TqvStackProbe::Measure(kProbeStack, [&] {
            component.Builder().SetSqlAst(std::move(statement));
            QString sql = component.Text().Sql();
            benchmark::DoNotOptimize(sql.constData());
            component.Builder().Clear();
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

// Doubling sizes of a JOIN chain: each ON condition's columns are bound against the
// sources before it, so that a doubling of the chain shows how the load grows.
void JoinChainLengths(benchmark::internal::Benchmark* ABenchmark) {
    for (int size : {500, 1000, 2000, 4000})
        ABenchmark->Arg(size);
    ABenchmark->Unit(benchmark::kMillisecond);
}

// A chain of inner joins of tables, each joined on a column of the first table.
const TqvStatementShape kJoinChain = {"JoinChain", QStringLiteral("SELECT t.a FROM t"),
                                      QStringLiteral(" JOIN t%1 ON t%1.a = t.a"), QString(),
                                      QString()};

// Loading a chain of joins, each joined to the one before it: its FROM group holds one
// item and one link per join, which the load looks up by position and by owner once per
// join.
void LinkedJoinChainLoad(benchmark::State& state) {
    LoadTimed(state, qvLinkedJoinChain(static_cast<int>(state.range(0))));
}

BENCHMARK(LinkedJoinChainLoad)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond);

using TqvShapeBenchmark = void (*)(benchmark::State&, const TqvStatementShape&);
using TqvShapeSizes = void (*)(benchmark::internal::Benchmark*);

benchmark::internal::Benchmark* RegisterShape(const char* AStep, TqvShapeBenchmark ABenchmark,
                                              const TqvStatementShape& AShape) {
    const std::string name = std::string(AStep) + "/" + AShape.Name;
    return benchmark::RegisterBenchmark(name.c_str(), ABenchmark, AShape);
}

void RegisterShapes() {
    auto timed = [](const TqvStatementShape& AShape, TqvShapeSizes ASizes) {
        RegisterShape("ShapeLoad", ShapeLoad, AShape)->Apply(ASizes);
        RegisterShape("ShapeWriteSql", ShapeWriteSql, AShape)->Apply(ASizes);
    };
    for (const TqvStatementShape& shape : qvListShapes())
        timed(shape, ListSizes);
    timed(kJoinChain, JoinChainLengths);
    for (const TqvStatementShape& shape : qvNestedShapes()) {
        timed(shape, NestingDepths);
        RegisterShape("ShapeStack", ShapeStack, shape)->Arg(kqvMaxNestingDepth)->Iterations(1);
    }
}

[[maybe_unused]] const bool kShapesRegistered = (RegisterShapes(), true);

} // namespace
