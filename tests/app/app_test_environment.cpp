// The application object and the start-up of the dialects, the widgets and the ADO
// provider that the program's tests need, made once for the whole program.

#include "ado/ado_startup.h"
#include "dialects/dialects_startup.h"
#include "widgets/application.h"
#include "widgets/widgets_startup.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class AppEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        fApplication = std::make_unique<TqvApplication>(fArgc, fArgv);
        qvDialectsStartup();
        qvADOStartup();
        qvWidgetsStartup();
    }
    void TearDown() override {
        qvWidgetsShutdown();
        qvADOShutdown();
        qvDialectsShutdown();
        fApplication.reset();
    }

private:
    int fArgc = 1;
    char fName[4] = "app";
    char* fArgv[2] = {fName, nullptr};
    std::unique_ptr<TqvApplication> fApplication;
};

// gtest owns the environment.
[[maybe_unused]] ::testing::Environment* const kAppEnvironment =
    ::testing::AddGlobalTestEnvironment(new AppEnvironment);

} // namespace
