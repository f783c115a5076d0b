// The Informix dialect's place in the syntax-provider registry.

#include "dialects/dialect_registration.h"
#include "dialects/informix/informix_syntax_provider.h"

QV_DIALECT_PROVIDERS(informix,
                     {TqvDialectPlace::Informix, &TqvInformixSyntaxProvider::staticMetaObject})
