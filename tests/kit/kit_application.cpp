/*
 * Keeps at most one application object for the kit, made on demand and dropped in gtest's global
 * teardown.
 */
#include "kit/kit_application.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

// QApplication keeps references to argc and argv, so they live beside it and are declared before
// it.
struct TqvKitApplication {
    int argc = 1;
    char name[12] = "dialect_kit";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> application;
};

TqvKitApplication& KitApplication() {
    static TqvKitApplication made;
    return made;
}

class TqvKitEnvironment : public ::testing::Environment {
public:
    void TearDown() override { KitApplication().application.reset(); }
};

} // namespace

void qvKitEnsureApplication() {
    if (QCoreApplication::instance() != nullptr)
        return;
    // Qt reads the platform while the application is constructed, so a later change would have no
    // effect.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TqvKitApplication& made = KitApplication();
    made.application = std::make_unique<QApplication>(made.argc, made.argv);
}

void qvKitFreeApplicationAfterTests() {
    // gtest owns the environment.
    static const bool added = ::testing::AddGlobalTestEnvironment(new TqvKitEnvironment) != nullptr;
    (void)added;
}
