#include "widgets/widgets_startup.h"

#include "core/sql/core_startup.h"
#include "model/user_interaction.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/startup_steps.h"
#include "widgets/base/check_box_glyph.h"
#include "widgets/dialogs/dialog_user_interaction.h"
#include "widgets/resources/builder_images.h"
#include "widgets/resources/union_operator_icons.h"

#include <QGuiApplication>

namespace {

int gWidgetsStartups = 0;
TqvDialogUserInteraction gDialogInteraction;

void MeasureCheckBoxGlyph() {
    CheckBoxGlyphSize();
}

void InstallDialogInteraction() {
    qvSetUserInteraction(&gDialogInteraction);
}

void RemoveDialogInteraction() {
    if (&qvUserInteraction() == &gDialogInteraction)
        qvSetUserInteraction(nullptr);
}

const TqvStartupStep kSteps[] = {
    {&qvCoreStartup, &qvCoreShutdown},
    {&MeasureCheckBoxGlyph, &qvNothingToFree},
    {&qvLoadUnionOperatorIcons, &qvFreeUnionOperatorIcons},
    {&qvLoadBuilderImages, &qvFreeBuilderImages},
    {&InstallDialogInteraction, &RemoveDialogInteraction},
};

} // namespace

void qvWidgetsStartup() {
    if (gWidgetsStartups > 0) {
        ++gWidgetsStartups;
        return;
    }
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        throw EqvException(
            QStringLiteral("The widgets' start-up needs the application object first"));
    qvRunStartupSteps(kSteps);
    gWidgetsStartups = 1;
}

void qvWidgetsShutdown() {
    if (gWidgetsStartups == 0 || --gWidgetsStartups > 0)
        return;
    qvFreeStartupSteps(kSteps);
}
