/*
 * Forwards the model's questions, messages and input requests to whichever dialog service is
 * installed at the moment of the call, with a null parent because these methods receive no window;
 * the caption of confirmations is fixed here.
 */
#include "widgets/dialogs/dialog_user_interaction.h"

#include "widgets/dialogs/dialog_service.h"

namespace {

// The caption of the model's questions.
const QString kConfirmCaption = QStringLiteral("Confirm");

} // namespace

bool TqvDialogUserInteraction::Confirm(const QString& AText) {
    return qvDialogService().Confirm(nullptr, kConfirmCaption, AText);
}

void TqvDialogUserInteraction::ShowMessage(TqvMessageBoxKind AKind, const QString& ACaption,
                                           const QString& AText) {
    qvDialogService().ShowMessage(nullptr, AKind, ACaption, AText);
}

bool TqvDialogUserInteraction::InputQuery(const QString& ACaption, const QString& APrompt,
                                          QString& AValue) {
    return qvDialogService().InputQuery(nullptr, ACaption, APrompt, AValue);
}
