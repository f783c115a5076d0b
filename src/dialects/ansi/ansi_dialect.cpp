// The places of the ANSI dialects in the syntax-provider registry.

#include "dialects/ansi/sql2003_syntax_provider.h"
#include "dialects/ansi/sql92_syntax_provider.h"
#include "dialects/dialect_registration.h"

QV_DIALECT_PROVIDERS(ansi, {TqvDialectPlace::SQL92, &TqvSQL92SyntaxProvider::staticMetaObject},
                     {TqvDialectPlace::SQL2003, &TqvSQL2003SyntaxProvider::staticMetaObject})
