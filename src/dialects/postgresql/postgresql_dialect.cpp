// The PostgreSQL dialect's place in the syntax-provider registry.

#include "dialects/dialect_registration.h"
#include "dialects/postgresql/postgresql_syntax_provider.h"

QV_DIALECT_PROVIDERS(postgresql,
                     {TqvDialectPlace::PostgreSQL, &TqvPGSQLSyntaxProvider::staticMetaObject})
