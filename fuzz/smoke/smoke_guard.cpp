#include "smoke_guard.h"

#include <sanitizer/common_interface_defs.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

// Weak, so that the driver also links into a build without the sanitizers (to be run
// under valgrind, say): there is no sanitizer to report a death then.
#pragma weak __sanitizer_set_death_callback

namespace {

// Read by the handlers below, which may only use what is safe in a signal handler.
const char* gFindingPath = nullptr;
const std::string* gInput = nullptr;
unsigned gTimeoutSeconds = 0;

void WriteText(int AFile, const char* AText) {
    const ssize_t ignored = write(AFile, AText, std::strlen(AText));
    (void)ignored;
}

void KeepInput() {
    if (!gFindingPath || !gInput)
        return;
    const int file = open(gFindingPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0)
        return;
    const ssize_t ignored = write(file, gInput->data(), gInput->size());
    (void)ignored;
    close(file);
    WriteText(STDERR_FILENO, "fuzz smoke: finding; the input is kept as ");
    WriteText(STDERR_FILENO, gFindingPath);
    WriteText(STDERR_FILENO, " (give it to the program to replay it)\n");
}

void OnAbort(int ASignal) {
    KeepInput();
    std::signal(ASignal, SIG_DFL);
    std::raise(ASignal);
}

void OnTimeout(int) {
    WriteText(STDERR_FILENO, "fuzz smoke: an input ran past the time-out\n");
    KeepInput();
    _exit(EXIT_FAILURE);
}

} // namespace

void qvGuardSmokeRun(const char* AFindingPath, unsigned ATimeoutSeconds) {
    gFindingPath = AFindingPath;
    gTimeoutSeconds = ATimeoutSeconds;
    if (&__sanitizer_set_death_callback != nullptr)
        __sanitizer_set_death_callback(KeepInput);
    std::signal(SIGABRT, OnAbort);
    std::signal(SIGALRM, OnTimeout);
}

void qvGuardSmokeInput(const std::string& AInput) {
    gInput = &AInput;
    alarm(gTimeoutSeconds);
}

void qvEndSmokeRun() {
    alarm(0);
    gInput = nullptr;
}
