#pragma once

// Runs a task on a thread of its own with a stack of a chosen size and, when asked, tells
// how much of that stack the task touched (its high-water mark). The stack has an
// inaccessible guard page below it, so a task that overflows stops at once instead of
// writing over other memory. The tests use it to show that the deepest statement fits a
// small stack; the benchmarks to measure the stack one level of nesting takes.

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <exception>
#include <functional>
#include <stdexcept>
#include <vector>

class TqvStackProbe {
public:
    // Runs ATask to its end on a new thread with AStackBytes of stack (rounded up to whole
    // pages); an exception of the task is rethrown here.
    static void Run(std::size_t AStackBytes, const std::function<void()>& ATask) {
        TqvStackProbe probe(AStackBytes, ATask, EqvStackUse::Unmeasured);
        probe.Finish();
    }

    // Runs ATask as Run does and answers the bytes of the stack the thread touched. The
    // whole stack is filled with a pattern first, so the pages of a large stack are all
    // written: only callers that want the figure pay for it.
    static std::size_t Measure(std::size_t AStackBytes, const std::function<void()>& ATask) {
        TqvStackProbe probe(AStackBytes, ATask, EqvStackUse::Measured);
        probe.Finish();
        return probe.TouchedBytes();
    }

private:
    enum class EqvStackUse { Unmeasured, Measured };

    static constexpr unsigned char kPattern = 0xA5;

    TqvStackProbe(std::size_t AStackBytes, const std::function<void()>& ATask, EqvStackUse AUse)
        : fPage(std::size_t(sysconf(_SC_PAGESIZE)))
        , fStackBytes((AStackBytes + fPage - 1) / fPage * fPage)
        , fTask(ATask)
        , fUse(AUse) {}

    ~TqvStackProbe() {
        if (fMapping != MAP_FAILED)
            munmap(fMapping, fPage + fStackBytes);
    }

    TqvStackProbe(const TqvStackProbe&) = delete;
    TqvStackProbe& operator=(const TqvStackProbe&) = delete;

    unsigned char* Stack() const { return static_cast<unsigned char*>(fMapping) + fPage; }

    void Finish() {
        Start();
        if (fError)
            std::rethrow_exception(fError);
    }

    void Start() {
        fMapping = mmap(nullptr, fPage + fStackBytes, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (fMapping == MAP_FAILED)
            throw std::runtime_error("no memory for the probe's stack");
        // The stack grows down: the guard page is the lowest one.
        mprotect(fMapping, fPage, PROT_NONE);
        if (fUse == EqvStackUse::Measured)
            std::memset(Stack(), kPattern, fStackBytes);
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        pthread_attr_setstack(&attributes, Stack(), fStackBytes);
        pthread_t thread;
        const int started = pthread_create(&thread, &attributes, &TqvStackProbe::Body, this);
        pthread_attr_destroy(&attributes);
        if (started != 0)
            throw std::runtime_error("the probe's thread did not start");
        pthread_join(thread, nullptr);
    }

    static void* Body(void* AProbe) {
        auto* probe = static_cast<TqvStackProbe*>(AProbe);
        try {
            probe->fTask();
        } catch (...) {
            probe->fError = std::current_exception();
        }
        return nullptr;
    }

    // Whole pages are compared at once; only the page where the pattern ends is read byte
    // by byte.
    std::size_t TouchedBytes() const {
        const std::vector<unsigned char> patternPage(fPage, kPattern);
        std::size_t untouched = 0;
        while (untouched < fStackBytes &&
               std::memcmp(Stack() + untouched, patternPage.data(), fPage) == 0)
            untouched += fPage;
        while (untouched < fStackBytes && Stack()[untouched] == kPattern)
            ++untouched;
        return fStackBytes - untouched;
    }

    const std::size_t fPage;
    const std::size_t fStackBytes;
    const std::function<void()>& fTask;
    const EqvStackUse fUse;
    void* fMapping = MAP_FAILED;
    std::exception_ptr fError;
};
