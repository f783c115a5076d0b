// The MS Access dialect's place in the syntax-provider registry.

#include "dialects/dialect_registration.h"
#include "dialects/msaccess/msaccess_syntax_provider.h"

QV_DIALECT_PROVIDERS(msaccess,
                     {TqvDialectPlace::MSAccess, &TqvMSAccessSyntaxProvider::staticMetaObject})
