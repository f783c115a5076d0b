#pragma once

#include "model/user_interaction.h"

#include <QString>

#include <functional>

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
    // choices as "Description (*.ext);;All files (*)". ASelectedFilter, when given,
    // receives the choice the file was taken with, exactly as AFilter lists it.
    virtual QString GetOpenFileName(QWidget* AParent, const QString& ACaption,
                                    const QString& ADirectory, const QString& AFilter) = 0;
    virtual QString GetSaveFileName(QWidget* AParent, const QString& ACaption,
                                    const QString& ADirectory, const QString& AFilter,
                                    QString* ASelectedFilter = nullptr) = 0;
};

// The caption of the message box that says why an action was refused.
extern const QString kqvErrorCaption;

// Runs AAction; an error of the pack (EqvException) it raises is shown in a message box
// titled "Error" over AParent instead of going on; any other exception propagates. True
// when AAction ran to its end.
bool qvRunShowingError(QWidget* AParent, const std::function<void()>& AAction);

// The service in use for the whole process: the standard dialogs unless another one was
// installed.
IqvDialogService& qvDialogService();
// Installs AValue (not owned); null restores the standard dialogs.
void qvSetDialogService(IqvDialogService* AValue);

// Runs ATest and tells the user how it went: ASucceeded in an information box captioned
// ACaption, or AFailed followed by the error's message in an "Error" box.
void qvShowTestOutcome(QWidget* AParent, const QString& ACaption,
                       const std::function<void()>& ATest, const QString& ASucceeded,
                       const QString& AFailed);
