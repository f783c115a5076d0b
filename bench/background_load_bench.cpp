// Vestrel's road into a schema: the query builder's background load (a worker reads the
// schema, the builder takes it over on the main thread) of a generated SQLite database of
// 5,000 tables of 20 columns with foreign keys, timed from the start of the load until the
// builder holds the schema, with the process's peak memory.

#include "ado/ado_metadata_provider.h"
#include "ado/ado_startup.h"
#include "bench/bench_application.h"
#include "bench/generated_schema.h"
#include "bench/memory_use.h"
#include "core/metadata/metadata_container.h"
#include "dialects/dialects_startup.h"
#include "dialects/universal/universal_syntax_provider.h"
#include "platform/ado/ado_connection.h"
#include "widgets/query_builder.h"
#include "widgets/widgets_startup.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kBackgroundTables = 5000;

// A builder on the universal dialect speaking SQLite and the ADO provider, connected to
// the generated database.
class TBackgroundLoadSetup : public TqvObject {
public:
    TBackgroundLoadSetup() {
        qvEnsureBenchApplication();
        qvADOStartup();
        qvDialectsStartup();
        qvWidgetsStartup();
        fSyntax = std::make_unique<TqvUniversalSyntaxProvider>();
        fSyntax->SetAutoDetectServer(false);
        fSyntax->SetPreferredServer(ustSQLite);
        fConnection = std::make_unique<TqvADOConnection>();
        fConnection->SetConnectionString(GeneratedSchemaDatabase(kBackgroundTables));
        fProvider = std::make_unique<TqvADOMetadataProvider>();
        fProvider->SetConnection(fConnection.get());
        fBuilder = std::make_unique<TqvQueryBuilder>();
        fBuilder->SetSyntaxProvider(fSyntax.get());
        fBuilder->SetMetadataProvider(fProvider.get());
        fBuilder->OnMetadataLoaded = TNotifyEvent(this, &TBackgroundLoadSetup::CountLoad);
    }
    ~TBackgroundLoadSetup() override {
        fBuilder.reset();
        fProvider.reset();
        fConnection.reset();
        fSyntax.reset();
        qvWidgetsShutdown();
        qvDialectsShutdown();
        qvADOShutdown();
    }

    // Empties the builder's schema, loads it in the background and serves events until
    // the builder has taken it over.
    void Load() {
        const int loadsBefore = fLoads;
        fBuilder->RefreshMetadataAsync();
        while (fLoads == loadsBefore)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    TqvQueryBuilder& Builder() { return *fBuilder; }

private:
    void CountLoad(TqvObject*) { ++fLoads; }

    std::unique_ptr<TqvUniversalSyntaxProvider> fSyntax;
    std::unique_ptr<TqvADOConnection> fConnection;
    std::unique_ptr<TqvADOMetadataProvider> fProvider;
    std::unique_ptr<TqvQueryBuilder> fBuilder;
    int fLoads = 0;
};

void BM_BackgroundLoadIntoTheBuilder(benchmark::State& state) {
    TBackgroundLoadSetup setup;
    for (auto _ : state)
        setup.Load();
    state.counters["objects"] = setup.Builder().MetadataContainer()->Count();
    state.counters["relations"] =
        double(setup.Builder().MetadataContainer()->GetRelations().size());
    state.counters["peak_rss_MB"] = PeakResidentMB();
}
BENCHMARK(BM_BackgroundLoadIntoTheBuilder)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
