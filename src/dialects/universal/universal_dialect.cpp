// The universal dialect's place in the syntax-provider registry: the first.

#include "dialects/dialect_registration.h"
#include "dialects/universal/universal_syntax_provider.h"

QV_DIALECT_PROVIDERS(universal,
                     {TqvDialectPlace::Universal, &TqvUniversalSyntaxProvider::staticMetaObject})
