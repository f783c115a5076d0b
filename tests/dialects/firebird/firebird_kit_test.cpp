// The Firebird dialect's data for the dialect test kit: its corpus, the failure table, the golden
// print over the builders' settings and the tree dumps.

#include "kit/dialect_kit.h"

#include "dialects/firebird/firebird_syntax_provider.h"

namespace {

[[maybe_unused]] const bool kFirebirdKitRegistered = qvRegisterDialectKit({
    .Name = QStringLiteral("Firebird"),
    .MakeProvider = [] { return std::make_unique<TqvFirebirdSyntaxProvider>(); },
    .DataFolder = qvKitPathBeside(__FILE__, QStringLiteral(".")),
});

} // namespace
