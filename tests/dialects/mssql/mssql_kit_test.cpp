// The SQL Server dialect's data for the dialect test kit: its corpus, the failure
// table and the golden print over the builders' settings.

#include "kit/dialect_kit.h"

#include "dialects/mssql/mssql_syntax_provider.h"

namespace {

[[maybe_unused]] const bool kMSSQLKitRegistered = qvRegisterDialectKit({
    .Name = QStringLiteral("MSSQL"),
    .MakeProvider = [] { return std::make_unique<TqvMSSQLSyntaxProvider>(); },
    .DataFolder = qvKitPathBeside(__FILE__, QStringLiteral(".")),
});

} // namespace
