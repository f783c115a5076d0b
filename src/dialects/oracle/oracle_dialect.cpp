// The Oracle dialect's place in the syntax-provider registry: after InterBase, before
// Firebird.

#include "dialects/dialect_registration.h"
#include "dialects/oracle/oracle_syntax_provider.h"

QV_DIALECT_PROVIDERS(oracle, {TqvDialectPlace::Oracle, &TqvOracleSyntaxProvider::staticMetaObject})
