// The places of the three ANSI dialects in the syntax-provider registry.

#include "dialects/ansi/sql2003_syntax_provider.h"
#include "dialects/ansi/sql89_syntax_provider.h"
#include "dialects/ansi/sql92_syntax_provider.h"
#include "dialects/dialect_registration.h"

QV_DIALECT_PROVIDERS(ansi, {TqvDialectPlace::SQL92, &TqvSQL92SyntaxProvider::staticMetaObject},
                     {TqvDialectPlace::SQL2003, &TqvSQL2003SyntaxProvider::staticMetaObject},
                     {TqvDialectPlace::SQL89, &TqvSQL89SyntaxProvider::staticMetaObject})
