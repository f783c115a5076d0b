// The Interbase dialect's data for the dialect test kit: its corpus, the failure table, the golden
// print over the builders' settings and the tree dumps.

#include "kit/dialect_kit.h"

#include "dialects/interbase/interbase_syntax_provider.h"

namespace {

[[maybe_unused]] const bool kIBKitRegistered = qvRegisterDialectKit({
    .Name = QStringLiteral("IB"),
    .MakeProvider = [] { return std::make_unique<TqvIBSyntaxProvider>(); },
    .DataFolder = qvKitPathBeside(__FILE__, QStringLiteral(".")),
});

} // namespace
