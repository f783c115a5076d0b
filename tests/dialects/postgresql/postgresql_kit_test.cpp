// The PostgreSQL dialect's data for the dialect test kit: its corpus (the grammar's
// constructs, the analytic bench queries and the TPC-H queries), the failure table, the
// golden print over the builders' settings and the tree dumps.

#include "kit/dialect_kit.h"

#include "dialects/postgresql/postgresql_syntax_provider.h"

namespace {

[[maybe_unused]] const bool kPostgreSQLRegistered = qvRegisterDialectKit({
    .Name = QStringLiteral("PostgreSQL"),
    .MakeProvider = [] { return std::make_unique<TqvPGSQLSyntaxProvider>(); },
    .DataFolder = qvKitPathBeside(__FILE__, QStringLiteral(".")),
});

} // namespace
