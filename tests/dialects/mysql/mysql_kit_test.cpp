// The MySQL dialect's data for the dialect test kit: its corpus, the failure table, the
// golden print over the builders' settings and the tree dumps.

#include "kit/dialect_kit.h"

#include "dialects/mysql/mysql_syntax_provider.h"

namespace {

[[maybe_unused]] const bool kMySqlKitRegistered = qvRegisterDialectKit({
    .Name = QStringLiteral("MySql"),
    .MakeProvider = [] { return std::make_unique<TqvMYSQLSyntaxProvider>(); },
    .DataFolder = qvKitPathBeside(__FILE__, QStringLiteral(".")),
});

} // namespace
