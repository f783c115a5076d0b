/*
 * Times the writing of one SELECT text through the fast and the piped builder, at 10 and 1,000
 * columns, with no parsing or syntax tree involved.
 */
#include "core/sql/builder/fast_builder.h"
#include "core/sql/builder/piped_builder.h"

#include <benchmark/benchmark.h>

// Writes a select list of `columns` items the way the node writers do: keywords,
// identifiers, separators with spaces of index 2 and a line break per clause.
static void WriteSelect(TSQLBuilder& builder, int columns) {
    static const QString kColumn = QStringLiteral("customer_name");
    builder.WriteKeyword(QStringLiteral("Select"));
    builder.AddIndent(2, -1);
    builder.Space(kqvBreakInPart);
    for (int i = 0; i < columns; ++i) {
        // The separator goes before each item but the first, so 10 columns get 9 commas.
        if (i > 0) {
            builder.WriteSymbol(QStringLiteral(","));
            builder.Space(kqvBreakInList);
        }
        builder.WriteIdentifier(kColumn);
    }
    builder.EndIndent();
    builder.NewLine();
    builder.WriteKeywordAndSpace(QStringLiteral("From"), kqvBreakInPart);
    builder.WriteIdentifier(QStringLiteral("Orders"));
}

template <typename Builder>
static void BM_BuildSelect(benchmark::State& state) {
    // Made once outside the timed loop, so its construction is not measured; BeginBuild and
    // EndBuild bracket each text.
    Builder builder;
    builder.SetKeywordFormat(akfUpperCase);
    const int columns = int(state.range(0));
    for (auto _ : state) {
        builder.BeginBuild();
        WriteSelect(builder, columns);
        builder.EndBuild();
        benchmark::DoNotOptimize(builder.Result());
    }
    // Counts columns, not texts, so the rates at 10 and 1,000 columns compare per item.
    state.SetItemsProcessed(state.iterations() * columns);
}
BENCHMARK_TEMPLATE(BM_BuildSelect, TSQLBuilderFast)->Arg(10)->Arg(1000);
BENCHMARK_TEMPLATE(BM_BuildSelect, TSQLBuilderPiped)->Arg(10)->Arg(1000);
