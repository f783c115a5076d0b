/*
 * Runs a fixed table of create-and-free steps under a counter, so that nested start-ups share one
 * set of global objects until the last shutdown.
 */
#include "core/sql/core_startup.h"

#include "core/foundation/language_manager.h"
#include "core/foundation/localizers.h"
#include "core/sql/engine/way_points.h"
#include "core/sql/provider/metadata_providers_list.h"
#include "core/sql/provider/syntax_providers_list.h"
#include "platform/runtime/startup_steps.h"

namespace {

int gStartupCount = 0;

void CreateWayPointCaches() {
    GlobalWayPointsCache();
    GlobalWayPointListsCache();
}

const TqvStartupStep kSteps[] = {
    {&RegisterBuiltinLanguages, &UnregisterBuiltinLanguages},
    {&CreateGlobalLocalizer, &FreeGlobalLocalizer},
    {&CreateWayPointCaches, &qvNothingToFree},
    {&CreateGlobalSyntaxProvidersList, &FreeGlobalSyntaxProvidersList},
    {&CreateGlobalMetadataProvidersList, &FreeGlobalMetadataProvidersList},
};

} // namespace

void qvCoreStartup() {
    if (gStartupCount > 0) {
        ++gStartupCount;
        return;
    }
    qvRunStartupSteps(kSteps);
    // Set only once the steps have run: if one throws, the count stays 0 and a later call starts
    // over.
    gStartupCount = 1;
}

void qvCoreShutdown() {
    // Keeps the count from going below zero.
    if (gStartupCount == 0)
        return;
    if (--gStartupCount == 0)
        qvFreeStartupSteps(kSteps);
}

int qvCoreStartupCount() {
    return gStartupCount;
}
