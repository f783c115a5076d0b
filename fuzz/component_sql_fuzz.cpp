// Fuzz target: the query-builder component of every registered dialect (no window,
// offline) takes the input as its SQL. A text that does not parse raises EqvSQLError,
// nothing else; a text the component keeps as text (no SELECT statement) is an answer as
// well. Otherwise the model's SQL, written back by the plain-text builder, is given to
// the component again: it must load as a query and be written back the same. A dialect
// registered later is fuzzed as well, without a change here.
// The components need the application object the benchmarks share (offscreen, the
// dialects and the visual layer started), made at the first use.

#include "bench/bench_application.h"
#include "core/sql/engine/sql_error.h"
#include "core/sql/provider/syntax_provider.h"
#include "fuzz/fuzz_finding.h"
#include "qvsql_dialects.h"
#include "qvsql_model.h"

#include <memory>
#include <vector>

namespace {

struct TFuzzComponent {
    std::unique_ptr<TqvBaseSyntaxProvider> Provider;
    std::unique_ptr<TqvSqlModelRoad> Road;
};

std::vector<TFuzzComponent>& Components() {
    static std::vector<TFuzzComponent>* const components = [] {
        qvEnsureBenchApplication();
        auto* made = new std::vector<TFuzzComponent>;
        for (const QString& name : qvSqlDialectNames()) {
            TFuzzComponent component;
            component.Provider = qvSqlCreateDialect(name);
            component.Road = std::make_unique<TqvSqlModelRoad>(component.Provider.get(), QString());
            made->push_back(std::move(component));
        }
        return made;
    }();
    return *components;
}

[[noreturn]] void Finding(const char* AWhat, const TFuzzComponent& AComponent,
                          const QString& AFirst, const QString& ASecond) {
    qvFuzzFinding(
        QStringLiteral("%1 (%2)").arg(QLatin1String(AWhat), AComponent.Provider->ServerName()),
        AFirst, ASecond);
}

void RoundTrip(TFuzzComponent& AComponent, const QString& AText) {
    TqvSqlModelRoad& road = *AComponent.Road;
    try {
        road.Load(AText);
    } catch (const EqvSQLError&) {
        return; // a clear error is an answer
    }
    if (road.Asleep())
        return;
    const QString written = road.Text();
    try {
        road.Load(written);
    } catch (const EqvSQLError& E) {
        Finding("the model's SQL does not load", AComponent, written, E.Message());
    }
    if (road.Asleep())
        Finding("the model's SQL is kept as text", AComponent, AText, written);
    const QString rewritten = road.Text();
    if (rewritten != written)
        Finding("the model's SQL loads to other SQL", AComponent, written, rewritten);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
    const QString text = qvFuzzText(AData, ASize);
    for (TFuzzComponent& component : Components())
        RoundTrip(component, text);
    return 0;
}
