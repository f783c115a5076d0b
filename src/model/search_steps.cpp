/*
 * Keeps a running count of search steps for each thread.
 */
#include "model/search_steps.h"

namespace {

thread_local long long searchSteps = 0;

} // namespace

long long qvSearchSteps() {
    return searchSteps;
}

void qvCountSearchSteps(qsizetype ASteps) {
    searchSteps += ASteps;
}
