// The SQL Server dialect's place in the syntax-provider registry.

#include "dialects/dialect_registration.h"
#include "dialects/mssql/mssql_syntax_provider.h"

QV_DIALECT_PROVIDERS(mssql, {TqvDialectPlace::MSSQL, &TqvMSSQLSyntaxProvider::staticMetaObject})
