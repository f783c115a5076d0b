/*
 * Brings the visual layer up and down from one ordered table of start-up and shutdown pairs, with
 * a counter so that several users can share it. The first start-up call checks for the application
 * object and runs the table, and the shutdown call that brings the counter back to zero hands the
 * same table to the freeing routine.
 */
#include "widgets/widgets_startup.h"

#include "core/sql/core_startup.h"
#include "core/sql/provider/syntax_provider.h"
#include "model/user_interaction.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/startup_steps.h"
#include "widgets/base/check_box_glyph.h"
#include "widgets/dialects/properties_dialogs.h"
#include "widgets/dialogs/dialog_user_interaction.h"
#include "widgets/dialogs/generic_props_dialogs.h"
#include "widgets/links/link_painter_registry.h"
#include "widgets/resources/builder_images.h"
#include "widgets/resources/union_operator_icons.h"

#include <QGuiApplication>

namespace {

// Start-ups not yet balanced by a shutdown; zero means the layer is down.
int gWidgetsStartups = 0;
TqvDialogUserInteraction gDialogInteraction;

void MeasureCheckBoxGlyph() {
    CheckBoxGlyphSize();
}

void InstallDialogInteraction() {
    qvSetUserInteraction(&gDialogInteraction);
}

void RemoveDialogInteraction() {
    // An interaction that someone else has installed since is left in place.
    if (&qvUserInteraction() == &gDialogInteraction)
        qvSetUserInteraction(nullptr);
}

// The properties dialogs of every linked dialect that has them; the generic ones answer
// for any other provider.
void RegisterDialectDialogs() {
    TqvPropertiesDialogs* registry = GlobalPropertiesDialogs();
    // Registered for the base provider class, which is how it can answer for providers without
    // dialogs of their own.
    registry->Register(&TqvBaseSyntaxProvider::staticMetaObject, &qvCreateGenericPropertiesDialog);
    for (TqvDialectDialogsFunction dialogsOf : qvLinkedDialectDialogs())
        for (const TqvProviderDialogs& dialogs : dialogsOf())
            registry->Register(dialogs.ProviderClass, dialogs.Factory);
}

// Order matters: the dialogs registry must exist before RegisterDialectDialogs fills it, and
// freeing the registry takes the registrations with it.
const TqvStartupStep kSteps[] = {
    {&qvCoreStartup, &qvCoreShutdown},
    {&MeasureCheckBoxGlyph, &qvNothingToFree},
    {&qvLoadUnionOperatorIcons, &qvFreeUnionOperatorIcons},
    {&qvLoadBuilderImages, &qvFreeBuilderImages},
    {&qvCreateLinkPainters, &qvFreeLinkPainters},
    {&InstallDialogInteraction, &RemoveDialogInteraction},
    {&CreateGlobalPropertiesDialogs, &FreeGlobalPropertiesDialogs},
    {&RegisterDialectDialogs, &qvNothingToFree},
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
    // Set after the steps have run, so a start-up that throws leaves zero and the next call starts
    // over.
    gWidgetsStartups = 1;
}

void qvWidgetsShutdown() {
    // A call with nothing to balance is ignored. After two start-ups the first shutdown only
    // lowers the count to 1.
    if (gWidgetsStartups == 0 || --gWidgetsStartups > 0)
        return;
    qvFreeStartupSteps(kSteps);
}
