/*
 * Keeps a nesting count so that the first start-up does the registration and the last matching
 * shutdown closes the core.
 */
#include "ado/ado_startup.h"

#include "ado/ado_metadata_provider.h"
#include "core/sql/core_startup.h"
#include "core/sql/provider/metadata_providers_list.h"

namespace {

int gADOStartups = 0;

} // namespace

void qvADOStartup() {
    if (gADOStartups > 0) {
        ++gADOStartups;
        return;
    }
    qvCoreStartup();
    GlobalMetadataProvidersList()->RegisterMetadataProvider(
        &TqvADOMetadataProvider::staticMetaObject);
    // Counted only after registration, so an exception above leaves the count at 0.
    ++gADOStartups;
}

void qvADOShutdown() {
    if (gADOStartups == 0 || --gADOStartups > 0)
        return;
    qvCoreShutdown();
}
