/*
 * Sets up the provider: the constructor installs the server profile and ties each extender class
 * to the node class it serves, and the getters name the scanner and parser to use. The
 * registrations matter to the parser and the row-limit code, which keep and look up LIMIT and
 * COLLATE in those extenders.
 */
#include "dialects/sqlite/sqlite_syntax_provider.h"

#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "dialects/sqlite/sqlite_nodes.h"
#include "dialects/sqlite/sqlite_parser.h"
#include "dialects/sqlite/sqlite_profile.h"
#include "dialects/sqlite/sqlite_scanner.h"
#include "dialects/sqlite/sqlite_tokens.h"
#include "platform/runtime/exceptions.h"

#include <QLocale>

TqvSQLiteSyntaxProvider::TqvSQLiteSyntaxProvider(QObject* AOwner)
    : TqvBaseSyntaxProvider(AOwner) {
    SetServerProfile(qvSQLiteProfile());
    RegisterExtender(TSQLSubSelectStatement::StaticClassInfo(),
                     TSQLtSubSelectStatementExtender::StaticClassInfo());
    // The root statement has its own extender because its text is also wrapped in the global
    // indent.
    RegisterExtender(TSQLSelectStatement::StaticClassInfo(),
                     TSQLtSelectStatementExtender::StaticClassInfo());
    RegisterExtender(TSQLOrderByItem::StaticClassInfo(),
                     TSQLOrderByItemExtender::StaticClassInfo());
}

// ---- scanner, parser and vocabulary ----

const TqvScannerClass& TqvSQLiteSyntaxProvider::GetScannerClass() const {
    return qvScannerClass<SQLiteScanner>();
}

const TqvParserClass& TqvSQLiteSyntaxProvider::GetParserClass() const {
    return qvParserClass<SQLiteParser>();
}

QList<int> TqvSQLiteSyntaxProvider::GetStringTokenIds() const {
    // Only single-quoted text counts as a string; the scanner reads double quotes as a quoted
    // identifier.
    return {skString};
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_sqlite_syntax_provider.cpp"
