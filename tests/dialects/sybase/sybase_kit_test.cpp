// The Sybase ASA/ASE dialect's data for the dialect test kit: its corpus, the failure table, the
// golden print over the builders' settings and the tree dumps.

#include "kit/dialect_kit.h"

#include "dialects/sybase/sybase_syntax_provider.h"

namespace {

[[maybe_unused]] const bool kSybaseKitRegistered = qvRegisterDialectKit({
    .Name = QStringLiteral("Sybase"),
    .MakeProvider = [] { return std::make_unique<TqvSybaseSyntaxProvider>(); },
    .DataFolder = qvKitPathBeside(__FILE__, QStringLiteral(".")),
});

} // namespace
