// The application object, the dialects and the widgets' start-up every widget test needs,
// made once for the whole program (the widgets run on the offscreen platform CTest sets).
// Dialogs are answered by the scripted dialog service, so that no test waits for a user.

#include "dialects/dialects_startup.h"
#include "widgets/application.h"
#include "widgets/support/scripted_dialog_service.h"
#include "widgets/widgets_startup.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class WidgetsEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        fApplication = std::make_unique<TqvApplication>(fArgc, fArgv);
        qvSetDialogService(&TScriptedDialogService::Instance());
        qvDialectsStartup();
        qvWidgetsStartup();
    }
    void TearDown() override {
        qvWidgetsShutdown();
        qvDialectsShutdown();
        qvSetDialogService(nullptr);
        fApplication.reset();
    }

private:
    int fArgc = 1;
    char fName[8] = "widgets";
    char* fArgv[2] = {fName, nullptr};
    std::unique_ptr<TqvApplication> fApplication;
};

// gtest owns the environment.
[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new WidgetsEnvironment);

} // namespace
