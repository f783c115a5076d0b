#pragma once

#include <QString>

// The kinds of message box the model shows.
enum TqvMessageBoxKind { mbkWarning, mbkError, mbkInformation };

// The message boxes and input boxes the model's commands show. The component installs
// an implementation that opens dialogs; tests install one with scripted answers. The
// built-in instance serves a program without a user: it answers "cancel" and shows
// nothing.
class IqvUserInteraction {
public:
    virtual ~IqvUserInteraction() = default;
    // A question with Yes and Cancel; True for Yes.
    virtual bool Confirm(const QString& AText) = 0;
    // A message with an OK button.
    virtual void ShowMessage(TqvMessageBoxKind AKind, const QString& ACaption,
                             const QString& AText) = 0;
    // An input box showing AValue first; True when the user confirmed, AValue then
    // holding the input.
    virtual bool InputQuery(const QString& ACaption, const QString& APrompt, QString& AValue) = 0;
};

// The instance in use for the whole process.
IqvUserInteraction& qvUserInteraction();
// Installs AValue (not owned); null restores the built-in instance.
void qvSetUserInteraction(IqvUserInteraction* AValue);
