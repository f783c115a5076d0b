// Fuzz target: the input read by a new query-builder component (no window, offline, the
// universal dialect) as its layout XML and, by another, as its options XML.
// - Layout: reading never raises; the layout then written must be read by a third
//   component to the same layout.
// - Options: a value a setting cannot take raises EqvConvertError (the settings read
//   before it stay); the options then written must be read by a third component without
//   an error and written the same.
// The components need the application object the benchmarks share (offscreen, the
// dialects and the visual layer started), made at the first use.

#include "bench/bench_application.h"
#include "dialects/universal/universal_syntax_provider.h"
#include "fuzz/fuzz_finding.h"
#include "platform/runtime/exceptions.h"
#include "widgets/query_builder.h"

#include <memory>

namespace {

class TFuzzComponent {
public:
    TFuzzComponent() {
        fBuilder.SetWorkOffline(true);
        fBuilder.SetSyntaxProvider(&fProvider);
    }
    TqvQueryBuilder& Builder() { return fBuilder; }

private:
    // Made with the application, which every widget needs first.
    static TqvUniversalSyntaxProvider& SharedProvider() {
        static TqvUniversalSyntaxProvider* const provider = [] {
            qvEnsureBenchApplication();
            return new TqvUniversalSyntaxProvider;
        }();
        return *provider;
    }

    TqvUniversalSyntaxProvider& fProvider = SharedProvider();
    TqvQueryBuilder fBuilder;
};

void LayoutRoundTrip(const QString& AText) {
    TFuzzComponent first;
    first.Builder().SetLayoutSQL(AText);
    const QString written = first.Builder().LayoutSQL();
    TFuzzComponent second;
    second.Builder().SetLayoutSQL(written);
    const QString rewritten = second.Builder().LayoutSQL();
    if (rewritten != written)
        qvFuzzFinding(QStringLiteral("the written layout reads to another layout"), written,
                      rewritten);
}

void OptionsRoundTrip(const QString& AText) {
    TFuzzComponent first;
    try {
        first.Builder().SetPropertiesXML(AText);
    } catch (const EqvConvertError&) {
        // a value a setting cannot take: a clear error is an answer
    }
    const QString written = first.Builder().PropertiesXML();
    TFuzzComponent second;
    try {
        second.Builder().SetPropertiesXML(written);
    } catch (const EqvException& E) {
        qvFuzzFinding(QStringLiteral("the written options do not read: ") + E.Message(), AText,
                      written);
    }
    const QString rewritten = second.Builder().PropertiesXML();
    if (rewritten != written)
        qvFuzzFinding(QStringLiteral("the written options read differently"), written, rewritten);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
    const QString text = qvFuzzText(AData, ASize);
    LayoutRoundTrip(text);
    OptionsRoundTrip(text);
    return 0;
}
