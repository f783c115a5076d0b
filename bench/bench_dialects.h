#pragma once

// The dialects linked into the benchmarks, each with its tag: the name of its folder under
// src/dialects/ and tests/dialects/. bench/CMakeLists.txt generates qvBenchDialects() from
// the build's quorvane_dialect calls, the list the dialects' start-up registers, so every
// dialect the build makes is measured without a line here.

#include "dialects/dialect_registration.h"

#include <span>

struct TqvBenchDialect {
    const char* Tag;
    TqvDialectProvidersFunction Providers;
};

// The generated table's declaration of a dialect: the function that names its providers,
// and the dialect's entry.
#define QV_BENCH_DECLARE_DIALECT(TAG)                                                              \
    QV_DECLARE_DIALECT(TAG);                                                                       \
    const TqvBenchDialect QV_BENCH_DIALECT(TAG) = {#TAG, &QV_DIALECT_PROVIDERS_FUNCTION(TAG)}
#define QV_BENCH_DIALECT(TAG) kqvBenchDialect_##TAG

// The linked dialects in the order of the build's quorvane_dialect calls.
std::span<const TqvBenchDialect*> qvBenchDialects();
