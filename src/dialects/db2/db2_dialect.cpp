// The IBM DB2 dialect's place in the syntax-provider registry.

#include "dialects/db2/db2_syntax_provider.h"
#include "dialects/dialect_registration.h"

QV_DIALECT_PROVIDERS(db2, {TqvDialectPlace::DB2, &TqvDB2SyntaxProvider::staticMetaObject})
