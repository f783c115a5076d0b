// Schema loading through the ADO metadata provider from a generated SQLite database of
// 10,000 tables of 20 columns, each table but the first with a foreign key to the one
// before: all objects and relations at once, and the fields of one object on demand.
// The database is built once in the temporary directory and kept for later runs.

#include "ado/ado_metadata_provider.h"
#include "ado/ado_startup.h"
#include "bench/generated_schema.h"
#include "bench/memory_use.h"
#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/context/sql_context.h"
#include "dialects/dialects_startup.h"
#include "dialects/universal/universal_syntax_provider.h"
#include "platform/ado/ado_connection.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kTables = 10000;

// The provider, dialect, context and container of one benchmark, on an open connection.
class TLoadingSetup {
public:
    TLoadingSetup() {
        qvADOStartup();
        qvDialectsStartup();
        fSyntax.SetAutoDetectServer(false);
        fSyntax.SetUsedServer(ustSQLite);
        fConnection.SetConnectionString(GeneratedSchemaDatabase(kTables));
        fConnection.Open();
        fProvider.SetConnection(&fConnection);
        fContext.SetSyntaxProvider(&fSyntax);
        fContext.SetMetadataProvider(&fProvider);
    }
    ~TLoadingSetup() {
        fContext.SetMetadataContainer(nullptr);
        qvDialectsShutdown();
        qvADOShutdown();
    }

    std::unique_ptr<TqvMetadataContainer> Load() {
        auto container = std::make_unique<TqvMetadataContainer>(&fContext);
        fContext.SetMetadataContainer(container.get());
        container->LoadMetadataByFilter(nullptr, nullptr);
        return container;
    }

private:
    TqvUniversalSyntaxProvider fSyntax;
    TqvADOConnection fConnection;
    TqvADOMetadataProvider fProvider;
    TqvBaseSQLContext fContext;
};

void BM_LoadAllObjectsAndRelations(benchmark::State& state) {
    TLoadingSetup setup;
    int objects = 0;
    size_t relations = 0;
    double heap = 0;
    for (auto _ : state) {
        const double before = HeapInUseMB();
        std::unique_ptr<TqvMetadataContainer> container = setup.Load();
        heap = HeapInUseMB() - before;
        objects = container->Count();
        relations = container->GetRelations().size();
        state.PauseTiming();
        container.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = objects;
    state.counters["relations"] = double(relations);
    state.counters["container_heap_MB"] = heap;
    state.counters["peak_rss_MB"] = PeakResidentMB();
}
BENCHMARK(BM_LoadAllObjectsAndRelations)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadFieldsOfOneObjectOnDemand(benchmark::State& state) {
    TLoadingSetup setup;
    std::unique_ptr<TqvMetadataContainer> container = setup.Load();
    int index = 0;
    int fields = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TqvMetadataObject* object = container->GetItems(index);
        index = (index + 997) % container->Count();
        state.ResumeTiming();
        object->LoadFields();
        fields = object->GetFields()->Count();
    }
    state.counters["fields"] = fields;
    state.counters["peak_rss_MB"] = PeakResidentMB();
}
BENCHMARK(BM_LoadFieldsOfOneObjectOnDemand)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace
