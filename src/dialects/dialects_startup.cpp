#include "dialects/dialects_startup.h"

#include "core/sql/core_startup.h"
#include "core/sql/provider/syntax_providers_list.h"
#include "dialects/automatic/auto_syntax_provider.h"
#include "dialects/universal/universal_syntax_provider.h"

#include <QMetaObject>

#include <iterator>

namespace {

int gDialectsStartups = 0;

// The dialects' syntax providers in registration order.
const QMetaObject* const kSyntaxProviders[] = {&TqvUniversalSyntaxProvider::staticMetaObject};

} // namespace

void qvDialectsStartup() {
    if (gDialectsStartups > 0) {
        ++gDialectsStartups;
        return;
    }
    qvCoreStartup();
    for (const QMetaObject* provider : kSyntaxProviders)
        GlobalSyntaxProvidersList()->RegisterSyntaxProvider(provider);
    // The automatic provider is not registered; it shares one universal provider.
    CreateGlobalUniversalSyntaxProvider();
    ++gDialectsStartups;
}

void qvDialectsShutdown() {
    if (gDialectsStartups == 0 || --gDialectsStartups > 0)
        return;
    FreeGlobalUniversalSyntaxProvider();
    for (auto it = std::rbegin(kSyntaxProviders); it != std::rend(kSyntaxProviders); ++it)
        GlobalSyntaxProvidersList()->UnregisterSyntaxProvider(*it);
    qvCoreShutdown();
}
