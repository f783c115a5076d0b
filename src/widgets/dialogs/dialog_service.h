#pragma once

#include "model/user_interaction.h"

#include <QString>

class QWidget;

// The message, confirmation, input and file dialogs the visual parts open. Every control
// and dialog of the pack asks the installed service, so that tests can answer in place of
// a user (a scripted service) and nothing modal blocks a test. AParent is the window the
// dialog belongs to; null for the active window.
class IqvDialogService {
public:
    virtual ~IqvDialogService() = default;

    // A message with an OK button.
    virtual void ShowMessage(QWidget* AParent, TqvMessageBoxKind AKind, const QString& ACaption,
                             const QString& AText) = 0;
    // A question with Yes and Cancel; True for Yes.
    virtual bool Confirm(QWidget* AParent, const QString& ACaption, const QString& AText) = 0;
    // One line of input, starting with AValue; True when confirmed, AValue then holding it.
    virtual bool InputQuery(QWidget* AParent, const QString& ACaption, const QString& APrompt,
                            QString& AValue) = 0;
    // A file to open or to save to; empty when the user cancelled. AFilter lists the
    // choices as "Description (*.ext);;All files (*)".
    virtual QString GetOpenFileName(QWidget* AParent, const QString& ACaption,
                                    const QString& ADirectory, const QString& AFilter) = 0;
    virtual QString GetSaveFileName(QWidget* AParent, const QString& ACaption,
                                    const QString& ADirectory, const QString& AFilter) = 0;
};

// The service in use for the whole process: the standard dialogs unless another one was
// installed.
IqvDialogService& qvDialogService();
// Installs AValue (not owned); null restores the standard dialogs.
void qvSetDialogService(IqvDialogService* AValue);
