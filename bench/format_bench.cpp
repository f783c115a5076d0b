#include "platform/runtime/format.h"

#include <benchmark/benchmark.h>

// The positional formatter builds every log line and every catalog query.
static void BM_FormatPositional(benchmark::State& state) {
    const QString format = QStringLiteral("select %0:s from %1:s a where 0<>0 -- %2:d");
    const QString fields = QStringLiteral("1 as dummy_value");
    const QString object = QStringLiteral("dbo.Orders");
    for (auto _ : state)
        benchmark::DoNotOptimize(qvFormat(format, {fields, object, 42}));
}
BENCHMARK(BM_FormatPositional);
