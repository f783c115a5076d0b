// libFuzzer target: the input read as a metadata XML document, by the universal dialect.
// A document that cannot be read raises EqvException and leaves the container as it was;
// a document that is read is written, and what was written must read and write again
// to the same text.

#include "core/metadata/metadata_container.h"
#include "core/sql/context/sql_context.h"
#include "dialects/universal/universal_syntax_provider.h"
#include "fuzz/fuzz_finding.h"
#include "platform/runtime/exceptions.h"

#include <memory>

namespace {

// The container, its context and its dialect, freed in the right order.
struct TFuzzMetadata {
    std::unique_ptr<TqvUniversalSyntaxProvider> Provider =
        std::make_unique<TqvUniversalSyntaxProvider>();
    std::unique_ptr<TqvBaseSQLContext> Context = std::make_unique<TqvBaseSQLContext>();
    std::unique_ptr<TqvMetadataContainer> Container =
        std::make_unique<TqvMetadataContainer>(Context.get());

    TFuzzMetadata() {
        Context->SetSyntaxProvider(Provider.get());
        Context->SetMetadataContainer(Container.get());
    }
};

// A container that already holds an object, so that a refused document shows whether it
// was left as it was.
const QString kHeld = QStringLiteral("<metadata><table><name name=\"held\"/><field><name "
                                     "name=\"id\"/></field></table></metadata>");

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
    const QString text = qvFuzzText(AData, ASize);
    TFuzzMetadata first;
    first.Container->LoadFromXML(kHeld);
    const QString before = first.Container->XML();
    try {
        first.Container->AddFromXML(text);
    } catch (const EqvException& E) {
        const QString after = first.Container->XML();
        if (after != before)
            qvFuzzFinding("a refused document changed the container: " + E.Message(), before,
                          after);
        return 0;
    }
    const QString written = first.Container->XML();
    TFuzzMetadata second;
    try {
        second.Container->LoadFromXML(written);
    } catch (const EqvException& E) {
        qvFuzzFinding("the written document does not read: " + E.Message(), text, written);
    }
    const QString rewritten = second.Container->XML();
    if (rewritten != written)
        qvFuzzFinding("the written document reads differently", written, rewritten);
    return 0;
}
