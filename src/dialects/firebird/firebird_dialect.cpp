// The Firebird dialect's place in the syntax-provider registry.

#include "dialects/dialect_registration.h"
#include "dialects/firebird/firebird_syntax_provider.h"

QV_DIALECT_PROVIDERS(firebird,
                     {TqvDialectPlace::Firebird, &TqvFirebirdSyntaxProvider::staticMetaObject})
