/*
 * Checks the order in which startup steps run and are freed, by letting each step append to a
 * shared trace.
 */
#include "platform/runtime/startup_steps.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Shared by all steps, so each test clears it before running any.
std::string gTrace;

void CreateA() {
    gTrace += "+a";
}
void FreeA() {
    gTrace += "-a";
}
void CreateB() {
    gTrace += "+b";
}
void FreeB() {
    gTrace += "-b";
}
void Fail() {
    throw std::runtime_error("missing resource");
}

TEST(StartupStepsTest, StepsRunInOrderAndAreFreedInReverse) {
    const TqvStartupStep steps[] = {{&CreateA, &FreeA}, {&CreateB, &FreeB}};
    gTrace.clear();
    qvRunStartupSteps(steps);
    qvFreeStartupSteps(steps);
    EXPECT_EQ(gTrace, "+a+b-b-a");
}

TEST(StartupStepsTest, AFailingStepFreesWhatRanBeforeIt) {
    // The last step would add a second "+a" if the run went on after the failure. The trace
    // "+a+b-b-a" shows that it stopped there and freed the two finished steps in reverse.
    const TqvStartupStep steps[] = {
        {&CreateA, &FreeA}, {&CreateB, &FreeB}, {&Fail, &qvNothingToFree}, {&CreateA, &FreeA}};
    gTrace.clear();
    EXPECT_THROW(qvRunStartupSteps(steps), std::runtime_error);
    EXPECT_EQ(gTrace, "+a+b-b-a");
}

} // namespace
