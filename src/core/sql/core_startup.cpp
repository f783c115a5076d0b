#include "core/sql/core_startup.h"

#include "core/foundation/language_manager.h"
#include "core/foundation/localizers.h"
#include "core/sql/engine/way_points.h"
#include "core/sql/provider/metadata_providers_list.h"
#include "core/sql/provider/syntax_providers_list.h"

namespace {

int gStartupCount = 0;

// One step of the start-up: how to create its objects and how to free them.
struct TStartupStep {
    void (*Create)();
    void (*Free)();
};

void NoFree() {}

void CreateWayPointCaches() {
    GlobalWayPointsCache();
    GlobalWayPointListsCache();
}

const TStartupStep kSteps[] = {
    {&RegisterBuiltinLanguages, &UnregisterBuiltinLanguages},
    {&CreateGlobalLocalizer, &FreeGlobalLocalizer},
    {&CreateWayPointCaches, &NoFree},
    {&CreateGlobalSyntaxProvidersList, &FreeGlobalSyntaxProvidersList},
    {&CreateGlobalMetadataProvidersList, &FreeGlobalMetadataProvidersList},
};
constexpr int kStepCount = int(sizeof(kSteps) / sizeof(kSteps[0]));

void FreeSteps(int ACount) {
    for (int i = ACount - 1; i >= 0; --i)
        kSteps[i].Free();
}

} // namespace

void qvCoreStartup() {
    if (gStartupCount > 0) {
        ++gStartupCount;
        return;
    }
    int done = 0;
    try {
        for (; done < kStepCount; ++done)
            kSteps[done].Create();
    } catch (...) {
        FreeSteps(done);
        throw;
    }
    gStartupCount = 1;
}

void qvCoreShutdown() {
    if (gStartupCount == 0)
        return;
    if (--gStartupCount == 0)
        FreeSteps(kStepCount);
}

int qvCoreStartupCount() {
    return gStartupCount;
}
