#pragma once

#include <atomic>

// A lock for critical sections of a few instructions that are hardly ever contended:
// taking it is one atomic exchange and releasing it a plain store, half the atomic
// work of a mutex. A thread that finds it taken spins a little, then yields its time
// slice until the lock is free. Meets the standard Lockable requirements.
class TqvSpinLock {
public:
    void lock() noexcept {
        if (fLocked.exchange(true, std::memory_order_acquire)) [[unlikely]]
            LockContended();
    }
    bool try_lock() noexcept {
        return !fLocked.load(std::memory_order_relaxed) &&
               !fLocked.exchange(true, std::memory_order_acquire);
    }
    void unlock() noexcept { fLocked.store(false, std::memory_order_release); }

private:
    // Waits until the lock is free and takes it; out of line, so that the common path of
    // a caller keeps no registers for it.
    [[gnu::noinline]] void LockContended() noexcept;
    void WaitUntilFree() const noexcept;

    std::atomic<bool> fLocked = false;
};
