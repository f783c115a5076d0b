#pragma once

#include "model/user_interaction.h"

// The model's message and input boxes as dialogs of the installed dialog service
// (qvDialogService), owned by the active window. The widgets' start-up installs it.
class TqvDialogUserInteraction : public IqvUserInteraction {
public:
    bool Confirm(const QString& AText) override;
    void ShowMessage(TqvMessageBoxKind AKind, const QString& ACaption,
                     const QString& AText) override;
    bool InputQuery(const QString& ACaption, const QString& APrompt, QString& AValue) override;
};
