// The SQLite dialect's place in the syntax-provider registry: after PostgreSQL.

#include "dialects/dialect_registration.h"
#include "dialects/sqlite/sqlite_syntax_provider.h"

QV_DIALECT_PROVIDERS(sqlite, {TqvDialectPlace::SQLite, &TqvSQLiteSyntaxProvider::staticMetaObject})
