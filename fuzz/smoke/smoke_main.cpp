// The smoke driver: runs a fuzz target's LLVMFuzzerTestOneInput without libFuzzer, in a
// build under GCC's sanitizers, so that the test command runs every target for a short,
// fixed time. It runs every seed once, then inputs made from them by random edits with
// a fixed random seed until the time is up. A finding (a sanitizer report, a broken
// round trip, an uncaught exception, an input slower than the time-out) ends the run
// with a failure and keeps the input as <program>-finding; a leak is reported when the
// program ends.
//   <target> [--seconds N] [--random-seed N] [--timeout N] [PATH | --lines PATH]...
// Without --seconds it only runs the inputs it is given, as libFuzzer replays a finding.

#include "smoke_guard.h"
#include "smoke_mutator.h"
#include "smoke_seeds.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize);

namespace {

constexpr std::uint64_t kDefaultRandomSeed = 29;
constexpr unsigned kDefaultTimeoutSeconds = 10;

struct TSmokeOptions {
    double Seconds = 0;
    std::uint64_t RandomSeed = kDefaultRandomSeed;
    unsigned TimeoutSeconds = kDefaultTimeoutSeconds;
    std::vector<std::string> SeedArguments;
};

TSmokeOptions ReadOptions(int argc, char** argv) {
    TSmokeOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool valued = i + 1 < argc;
        if (argument == "--seconds" && valued)
            options.Seconds = std::stod(argv[++i]);
        else if (argument == "--random-seed" && valued)
            options.RandomSeed = std::stoull(argv[++i]);
        else if (argument == "--timeout" && valued)
            options.TimeoutSeconds = unsigned(std::stoul(argv[++i]));
        else
            options.SeedArguments.push_back(argument);
    }
    return options;
}

void RunInput(const std::string& AInput) {
    qvGuardSmokeInput(AInput);
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(AInput.data()), AInput.size());
}

} // namespace

int main(int argc, char** argv) {
    TSmokeOptions options;
    std::vector<std::string> seeds;
    try {
        options = ReadOptions(argc, argv);
        seeds = qvReadSmokeSeeds(options.SeedArguments);
    } catch (const std::exception& E) {
        std::fprintf(stderr, "fuzz smoke: %s\n", E.what());
        return EXIT_FAILURE;
    }
    const std::string findingPath = std::string(argv[0]) + "-finding";
    qvGuardSmokeRun(findingPath.c_str(), options.TimeoutSeconds);

    using TClock = std::chrono::steady_clock;
    const TClock::time_point start = TClock::now();
    for (const std::string& seed : seeds)
        RunInput(seed);
    long long mutated = 0;
    if (!seeds.empty() && options.Seconds > 0) {
        const TClock::time_point end = start + std::chrono::duration_cast<TClock::duration>(
                                                   std::chrono::duration<double>(options.Seconds));
        TqvSmokeMutator mutator(&seeds, options.RandomSeed);
        std::string input;
        for (; TClock::now() < end; ++mutated) {
            input = mutator.Next();
            RunInput(input);
        }
    }
    qvEndSmokeRun();
    const double seconds = std::chrono::duration<double>(TClock::now() - start).count();
    std::printf("fuzz smoke: %zu seeds and %lld edited inputs in %.1f s (random seed %llu)\n",
                seeds.size(), mutated, seconds, (unsigned long long)options.RandomSeed);
    return EXIT_SUCCESS;
}
