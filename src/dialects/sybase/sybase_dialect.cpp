// The Sybase ASA/ASE dialect's place in the syntax-provider registry.

#include "dialects/dialect_registration.h"
#include "dialects/sybase/sybase_syntax_provider.h"

QV_DIALECT_PROVIDERS(sybase, {TqvDialectPlace::Sybase, &TqvSybaseSyntaxProvider::staticMetaObject})
