// The universal dialect's data for the dialect test kit: the shared corpus, the failure
// table, the golden print over the builders' settings and the tree dumps.

#include "kit/dialect_kit.h"

#include "dialects/universal/universal_syntax_provider.h"

namespace {

[[maybe_unused]] const bool kRegistered = qvRegisterDialectKit({
    .Name = QStringLiteral("Universal"),
    .MakeProvider = [] { return std::make_unique<TqvUniversalSyntaxProvider>(); },
    .DataFolder = qvKitPathBeside(__FILE__, QStringLiteral(".")),
    .Corpus = QStringLiteral("../../fixtures/sql/universal_corpus.sql"),
});

} // namespace
