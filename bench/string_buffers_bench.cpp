#include "core/foundation/string_buffers.h"

#include <benchmark/benchmark.h>

// A scanner keeps one character buffer and clears it for every token.
static void BM_CharBufferPerToken(benchmark::State& state) {
    const QString token = QStringLiteral("customer_order_id");
    TqvSimpleCharBuffer buffer;
    for (auto _ : state) {
        buffer.Clear();
        for (QChar ch : token)
            buffer.Append(ch);
        benchmark::DoNotOptimize(buffer.ToWideString());
    }
}
BENCHMARK(BM_CharBufferPerToken);

// The SQL writer appends many short pieces and joins them once.
static void BM_StringBuilderJoin(benchmark::State& state) {
    const QString pieces[] = {QStringLiteral("select"), QStringLiteral(" "), QStringLiteral("o.id"),
                              QStringLiteral(", ")};
    for (auto _ : state) {
        TqvSimpleStringBuilder builder;
        for (int i = 0; i < state.range(0); ++i)
            builder.Append(pieces[i % 4]);
        benchmark::DoNotOptimize(builder.ToWideString());
    }
}
BENCHMARK(BM_StringBuilderJoin)->Arg(16)->Arg(1024);
