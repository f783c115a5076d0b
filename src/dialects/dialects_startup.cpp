#include "dialects/dialects_startup.h"

#include "core/sql/core_startup.h"

namespace {
int gDialectsStartups = 0;
} // namespace

void qvDialectsStartup()
{
    if (gDialectsStartups > 0) {
        ++gDialectsStartups;
        return;
    }
    qvCoreStartup();
    ++gDialectsStartups;
}

void qvDialectsShutdown()
{
    if (gDialectsStartups == 0 || --gDialectsStartups > 0)
        return;
    qvCoreShutdown();
}
