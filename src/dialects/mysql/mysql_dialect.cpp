// The MySQL dialect's place in the syntax-provider registry: none yet, until its
// syntax provider is built.

#include "dialects/dialect_registration.h"

TqvDialectProviders QV_DIALECT_PROVIDERS_FUNCTION(mysql)() {
    return {};
}
