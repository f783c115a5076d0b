#pragma once

// The one application object the component targets share: on the offscreen platform,
// with the dialects and the visual layer started, made at the first call. It lives as
// long as the process, and so do the components made on it: freeing them among the
// static objects at exit would run after Qt's own statics are gone.

#include "dialects/dialects_startup.h"
#include "widgets/application.h"
#include "widgets/widgets_startup.h"

inline void qvEnsureFuzzApplication() {
    static int argc = 1;
    static char name[] = "quorvane_fuzz";
    static char* argv[] = {name, nullptr};
    [[maybe_unused]] static TqvApplication* const application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* made = new TqvApplication(argc, argv);
        qvDialectsStartup();
        qvWidgetsStartup();
        return made;
    }();
}
