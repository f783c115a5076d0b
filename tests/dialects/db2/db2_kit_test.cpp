// The IBM DB2 dialect's data for the dialect test kit: its corpus, the failure table, the golden
// print over the builders' settings and the tree dumps.

#include "kit/dialect_kit.h"

#include "dialects/db2/db2_syntax_provider.h"

namespace {

[[maybe_unused]] const bool kDB2KitRegistered = qvRegisterDialectKit({
    .Name = QStringLiteral("DB2"),
    .MakeProvider = [] { return std::make_unique<TqvDB2SyntaxProvider>(); },
    .DataFolder = qvKitPathBeside(__FILE__, QStringLiteral(".")),
});

} // namespace
