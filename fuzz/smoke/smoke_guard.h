#pragma once

// Keeps the input the smoke driver is running so that, whatever ends the process (a
// sanitizer report, an abort of a broken round trip or an uncaught exception, an input
// that runs past the time-out), the input is written to a file that replays it.

#include <string>

// From now on, a sanitizer report, an abort or a time-out writes the running input to
// AFindingPath (which must stay valid) before the process ends.
void qvGuardSmokeRun(const char* AFindingPath, unsigned ATimeoutSeconds);

// Marks AInput as the one running, and restarts the time-out.
void qvGuardSmokeInput(const std::string& AInput);

// The run is over: no input is running and no time-out is set.
void qvEndSmokeRun();
