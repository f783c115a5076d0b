// The Oracle dialect's data for the dialect test kit: its corpus, the failure table,
// the golden print over the builders' settings and the tree dumps.

#include "kit/dialect_kit.h"

#include "dialects/oracle/oracle_syntax_provider.h"

namespace oracle_tests {

[[maybe_unused]] const bool kOracleKitRegistered = qvRegisterDialectKit({
    .Name = QStringLiteral("Oracle"),
    .MakeProvider = [] { return std::make_unique<TqvOracleSyntaxProvider>(); },
    .DataFolder = qvKitPathBeside(__FILE__, QStringLiteral(".")),
});

} // namespace oracle_tests
