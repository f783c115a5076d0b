// An offline schema of 10,000 tables of 20 fields each: loading it from its metadata
// XML, and looking every table up by name once it is loaded. Lookups go through the
// container's name hash, so the time per lookup must not grow with the schema.

#include "bench/memory_use.h"
#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/context/sql_context.h"
#include "dialects/dialects_startup.h"
#include "dialects/universal/universal_syntax_provider.h"

#include <QStringList>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kFields = 20;

QString TableName(int AIndex) {
    return QStringLiteral("t%1").arg(AIndex);
}

// A context with the universal dialect and an offline container of its own.
class TXmlSetup {
public:
    TXmlSetup() {
        qvDialectsStartup();
        fContext.SetSyntaxProvider(&fSyntax);
    }
    ~TXmlSetup() {
        fContext.SetMetadataContainer(nullptr);
        qvDialectsShutdown();
    }

    std::unique_ptr<TqvMetadataContainer> NewContainer() {
        auto container = std::make_unique<TqvMetadataContainer>(&fContext);
        container->SetWorkOffline(true);
        fContext.SetMetadataContainer(container.get());
        return container;
    }

    // The XML of a schema of ATables tables with their fields loaded.
    QString SchemaXML(int ATables) {
        std::unique_ptr<TqvMetadataContainer> container = NewContainer();
        for (int t = 0; t < ATables; ++t) {
            TqvMetadataTable* table =
                container->AddTable(QStringLiteral("dbo"), TableName(t), false, QString());
            TqvMetadataFieldsList* fields = table->Fields();
            for (int f = 0; f < kFields; ++f)
                fields->AddField(QStringLiteral("c%1").arg(f));
            fields->SetLoaded(true);
        }
        QString xml = container->XML();
        fContext.SetMetadataContainer(nullptr);
        return xml;
    }

private:
    TqvUniversalSyntaxProvider fSyntax;
    TqvBaseSQLContext fContext;
};

void BM_LoadSchemaFromXML(benchmark::State& state) {
    TXmlSetup setup;
    const int tables = int(state.range(0));
    const QString xml = setup.SchemaXML(tables);
    int objects = 0;
    for (auto _ : state) {
        std::unique_ptr<TqvMetadataContainer> container = setup.NewContainer();
        container->LoadFromXML(xml);
        objects = container->Count();
        state.PauseTiming();
        container.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = objects;
    state.counters["xml_MB"] = double(xml.size()) / (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = PeakResidentMB();
}
BENCHMARK(BM_LoadSchemaFromXML)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every table by name, schema and database; reported per lookup, for two schema sizes.
void BM_LookUpEveryTableByName(benchmark::State& state) {
    TXmlSetup setup;
    const int tables = int(state.range(0));
    std::unique_ptr<TqvMetadataContainer> container = setup.NewContainer();
    container->LoadFromXML(setup.SchemaXML(tables));
    QStringList names;
    for (int t = 0; t < tables; ++t)
        names << TableName(t);
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (const QString& name : std::as_const(names))
            found += container->FindObjectByName(name, QStringLiteral("dbo"), QString()) != nullptr;
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
    state.SetItemsProcessed(state.iterations() * tables);
}
BENCHMARK(BM_LookUpEveryTableByName)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
