#pragma once

// Memory figures that the benchmarks report as counters.

#include <malloc.h>
#include <sys/resource.h>

// The process's peak resident set so far, in MB.
inline double PeakResidentMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The heap in use now, in MB.
inline double HeapInUseMB() {
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}
