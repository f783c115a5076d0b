/*
 * Runs paired create and free functions, undoing the completed ones when a later one fails.
 */
#include "platform/runtime/startup_steps.h"

void qvRunStartupSteps(std::span<const TqvStartupStep> ASteps) {
    std::size_t done = 0;
    try {
        for (; done < ASteps.size(); ++done)
            ASteps[done].Create();
    } catch (...) {
        // Here done counts only the steps whose Create returned: if step 2 raises, steps 1 and 0
        // are freed but step 2 is not.
        qvFreeStartupSteps(ASteps.first(done));
        throw;
    }
}

void qvFreeStartupSteps(std::span<const TqvStartupStep> ASteps) {
    for (std::size_t i = ASteps.size(); i-- > 0;)
        ASteps[i].Free();
}
