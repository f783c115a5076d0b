#include "dialects/dialects_startup.h"

#include "core/sql/core_startup.h"
#include "core/sql/provider/syntax_providers_list.h"
#include "dialects/automatic/auto_syntax_provider.h"
#include "dialects/dialect_registration.h"

#include <vector>

namespace {

int gDialectsStartups = 0;

// The syntax providers of the linked dialects in registration order, as registered by
// the start-up that is in force.
std::vector<TqvDialectProvider> gRegistered;

void UnregisterProviders() {
    for (auto it = gRegistered.rbegin(); it != gRegistered.rend(); ++it)
        GlobalSyntaxProvidersList()->UnregisterSyntaxProvider(it->Class);
    gRegistered.clear();
}

} // namespace

void qvDialectsStartup() {
    if (gDialectsStartups > 0) {
        ++gDialectsStartups;
        return;
    }
    qvCoreStartup();
    try {
        for (const TqvDialectProvider& provider : qvDialectProvidersInOrder(qvLinkedDialects())) {
            GlobalSyntaxProvidersList()->RegisterSyntaxProvider(provider.Class);
            gRegistered.push_back(provider);
        }
    } catch (...) {
        UnregisterProviders();
        qvCoreShutdown();
        throw;
    }
    // The automatic provider is not registered; it shares one universal provider.
    CreateGlobalUniversalSyntaxProvider();
    ++gDialectsStartups;
}

void qvDialectsShutdown() {
    if (gDialectsStartups == 0 || --gDialectsStartups > 0)
        return;
    FreeGlobalUniversalSyntaxProvider();
    UnregisterProviders();
    qvCoreShutdown();
}
