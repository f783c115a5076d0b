// The Interbase dialect's place in the syntax-provider registry.

#include "dialects/dialect_registration.h"
#include "dialects/interbase/interbase_syntax_provider.h"

QV_DIALECT_PROVIDERS(interbase,
                     {TqvDialectPlace::InterBase, &TqvIBSyntaxProvider::staticMetaObject})
