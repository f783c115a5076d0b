#pragma once

#include <span>

// One step of a layer's start-up: how to make its process-wide objects and how to free
// them again.
struct TqvStartupStep {
    void (*Create)();
    void (*Free)();
};

// Runs the steps in order. When one raises, the steps already run are freed in reverse
// order and the error propagates, so that a failed start-up leaves nothing behind.
void qvRunStartupSteps(std::span<const TqvStartupStep> ASteps);
// Frees the steps in reverse order.
void qvFreeStartupSteps(std::span<const TqvStartupStep> ASteps);

// A step without objects to free.
inline void qvNothingToFree() {}
