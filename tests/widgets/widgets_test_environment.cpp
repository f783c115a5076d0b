// The application object and the dialects every widget test needs, made once for the
// whole program (the widgets run on the offscreen platform CTest sets).

#include "dialects/dialects_startup.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

class WidgetsEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        fApplication = std::make_unique<QApplication>(fArgc, fArgv);
        qvDialectsStartup();
    }
    void TearDown() override {
        qvDialectsShutdown();
        fApplication.reset();
    }

private:
    int fArgc = 1;
    char fName[8] = "widgets";
    char* fArgv[2] = {fName, nullptr};
    std::unique_ptr<QApplication> fApplication;
};

// gtest owns the environment.
[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new WidgetsEnvironment);

} // namespace
