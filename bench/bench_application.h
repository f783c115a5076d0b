#pragma once

// The one application object every benchmark that needs Qt shares: on the offscreen
// platform, with the dialects and the visual layer started. Made at the first call and
// kept for the life of the program (a process may hold only one application object).

#include "dialects/dialects_startup.h"
#include "widgets/application.h"
#include "widgets/widgets_startup.h"

#include <memory>

inline void qvEnsureBenchApplication() {
    static const std::unique_ptr<TqvApplication> application = [] {
        static int argc = 1;
        static char name[] = "quorvane_bench";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto made = std::make_unique<TqvApplication>(argc, argv);
        qvDialectsStartup();
        qvWidgetsStartup();
        return made;
    }();
}
