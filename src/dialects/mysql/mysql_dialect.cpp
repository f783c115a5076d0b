// The MySQL dialect's place in the syntax-provider registry: the last.

#include "dialects/dialect_registration.h"
#include "dialects/mysql/mysql_syntax_provider.h"

QV_DIALECT_PROVIDERS(mysql, {TqvDialectPlace::MySQL, &TqvMYSQLSyntaxProvider::staticMetaObject})
