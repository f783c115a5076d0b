// Filling the database-schema tree of a shown component from its metadata container:
// 10,000 and 100,000 tables spread over schemas of 1,000 tables each, grouped by schema
// and sorted by name (the default options). A reload builds every node anew, so its time
// should grow with the number of objects, not with its square.

#include "bench_application.h"
#include "core/metadata/metadata_container.h"
#include "dialects/universal/universal_syntax_provider.h"
#include "widgets/query_builder.h"
#include "widgets/trees/metadata_tree.h"

#include <benchmark/benchmark.h>

#include <QTest>

#include <memory>

namespace {

constexpr int kTablesPerSchema = 1000;

// A shown component whose container holds ATables tables s<k>.t<n>.
class TqvSchemaTreeBenchScene {
public:
    explicit TqvSchemaTreeBenchScene(int ATables) {
        fBuilder->resize(900, 600);
        fBuilder->SetWorkOffline(true);
        fBuilder->SetSyntaxProvider(&fProvider);
        TqvMetadataContainer* container = fBuilder->MetadataContainer();
        container->BeginUpdate();
        for (int i = 0; i < ATables; ++i)
            container->AddTable(QStringLiteral("s%1").arg(i / kTablesPerSchema),
                                QStringLiteral("t%1").arg(i), false, QString());
        container->EndUpdate();
        fBuilder->show();
        (void)QTest::qWaitForWindowExposed(fBuilder.get());
    }
    TqvTreeViewMetadata* Tree() const { return fBuilder->MetadataTree(); }
    TqvMetadataTreeOptions& Options() const { return *fBuilder->TreeOptionsMetadata(); }

private:
    // The application goes first: the window needs it.
    const bool fApplicationStarted = (qvEnsureBenchApplication(), true);
    // The provider outlives the component that uses it.
    TqvUniversalSyntaxProvider fProvider;
    std::unique_ptr<TqvQueryBuilder> fBuilder = std::make_unique<TqvQueryBuilder>();
};

// Reloads the tree of ATables tables sorted as the options say.
void RunSchemaTreeReload(benchmark::State& state, TqvQBObjectsSortingType ASorting) {
    const int tables = int(state.range(0));
    TqvSchemaTreeBenchScene scene(tables);
    scene.Options().SetSortingType(ASorting);
    TqvTreeViewMetadata* tree = scene.Tree();
    if (!tree) {
        state.SkipWithError("no schema tree");
        return;
    }
    for (auto _ : state) {
        tree->ReloadNodes(true);
        benchmark::DoNotOptimize(tree->topLevelItemCount());
    }
    state.SetItemsProcessed(state.iterations() * tables);
    state.counters["nodes"] = double(tree->GetAllItems().size());
}

void BM_SchemaTreeReload(benchmark::State& state) {
    RunSchemaTreeReload(state, ostName);
}
BENCHMARK(BM_SchemaTreeReload)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same in container order: the tree's own share, without the sort by name.
void BM_SchemaTreeReloadUnsorted(benchmark::State& state) {
    RunSchemaTreeReload(state, ostNone);
}
BENCHMARK(BM_SchemaTreeReloadUnsorted)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

} // namespace
