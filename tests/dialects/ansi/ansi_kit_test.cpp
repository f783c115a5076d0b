// The ANSI dialects' data for the dialect test kit, one folder each: the corpus, the failure
// table, the golden print over the builders' settings and the tree dumps.

#include "kit/dialect_kit.h"

#include "dialects/ansi/sql2003_syntax_provider.h"
#include "dialects/ansi/sql89_syntax_provider.h"
#include "dialects/ansi/sql92_syntax_provider.h"

namespace {

[[maybe_unused]] const bool kSQL92KitRegistered = qvRegisterDialectKit({
    .Name = QStringLiteral("SQL92"),
    .MakeProvider = [] { return std::make_unique<TqvSQL92SyntaxProvider>(); },
    .DataFolder = qvKitPathBeside(__FILE__, QStringLiteral("sql92")),
});

[[maybe_unused]] const bool kSQL2003KitRegistered = qvRegisterDialectKit({
    .Name = QStringLiteral("SQL2003"),
    .MakeProvider = [] { return std::make_unique<TqvSQL2003SyntaxProvider>(); },
    .DataFolder = qvKitPathBeside(__FILE__, QStringLiteral("sql2003")),
});

[[maybe_unused]] const bool kSQL89KitRegistered = qvRegisterDialectKit({
    .Name = QStringLiteral("SQL89"),
    .MakeProvider = [] { return std::make_unique<TqvSQL89SyntaxProvider>(); },
    .DataFolder = qvKitPathBeside(__FILE__, QStringLiteral("sql89")),
});

} // namespace
