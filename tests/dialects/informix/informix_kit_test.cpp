// The Informix dialect's data for the dialect test kit: its corpus, the failure table, the golden
// print over the builders' settings and the tree dumps.

#include "kit/dialect_kit.h"

#include "dialects/informix/informix_syntax_provider.h"

namespace {

[[maybe_unused]] const bool kInformixKitRegistered = qvRegisterDialectKit({
    .Name = QStringLiteral("Informix"),
    .MakeProvider = [] { return std::make_unique<TqvInformixSyntaxProvider>(); },
    .DataFolder = qvKitPathBeside(__FILE__, QStringLiteral(".")),
});

} // namespace
