#include "core/sql/context/spin_lock.h"

#include <thread>

namespace {

// Tells the processor that this is a wait loop (saves power and frees the core for a
// hyper-thread sibling).
inline void CpuRelax() noexcept {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

constexpr int kSpinsBeforeYield = 64;

} // namespace

void TqvSpinLock::WaitUntilFree() const noexcept {
    for (int spins = 0; fLocked.load(std::memory_order_relaxed); ++spins) {
        if (spins < kSpinsBeforeYield)
            CpuRelax();
        else
            std::this_thread::yield();
    }
}

void TqvSpinLock::LockContended() noexcept {
    do
        WaitUntilFree();
    while (fLocked.exchange(true, std::memory_order_acquire));
}
