// The MS Access dialect's data for the dialect test kit: its corpus, the failure table, the golden
// print over the builders' settings and the tree dumps.

#include "kit/dialect_kit.h"

#include "dialects/msaccess/msaccess_syntax_provider.h"

namespace {

[[maybe_unused]] const bool kMSAccessKitRegistered = qvRegisterDialectKit({
    .Name = QStringLiteral("MSAccess"),
    .MakeProvider = [] { return std::make_unique<TqvMSAccessSyntaxProvider>(); },
    .DataFolder = qvKitPathBeside(__FILE__, QStringLiteral(".")),
});

} // namespace
