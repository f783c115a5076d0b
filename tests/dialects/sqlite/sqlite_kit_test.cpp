// The SQLite dialect's data for the dialect test kit: its corpus, the failure table, the
// golden print over the builders' settings and the tree dumps.

#include "kit/dialect_kit.h"

#include "dialects/sqlite/sqlite_syntax_provider.h"

namespace {

[[maybe_unused]] const bool kSQLiteKitRegistered = qvRegisterDialectKit({
    .Name = QStringLiteral("SQLite"),
    .MakeProvider = [] { return std::make_unique<TqvSQLiteSyntaxProvider>(); },
    .DataFolder = qvKitPathBeside(__FILE__, QStringLiteral(".")),
});

} // namespace
