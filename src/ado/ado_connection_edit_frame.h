#pragma once

#include "platform/ado/ado_connection.h"
#include "widgets/dialogs/dialog_controls.h"

#include <QPointer>

class QPlainTextEdit;

// The frame that edits the ADO connection a metadata provider works with: its connection
// string, typed or built in the data-link dialog, and its login-prompt setting. It has no
// OK or Cancel of its own: every edit goes into the connection at once and leaves it
// closed. Without a bound connection the edits change only what the frame shows.
class TfrQvQBADOConnectionEdit : public TqvLocalizedFrame {
    Q_OBJECT

public:
    explicit TfrQvQBADOConnectionEdit(QWidget* AParent = nullptr);

    TqvADOConnection* Connection() const { return fConnection; }
    // Binds AValue (not owned) and shows its settings, which closes it; binding the
    // connection already bound does nothing.
    void SetConnection(TqvADOConnection* AValue);

    void eConnectionStringChange();
    void bEditConnectionStringClick();
    void cbLoginPromptClick();

protected:
    // Enter in the connection string goes to the window (its default button), as the
    // string is one line however it wraps.
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void CloseConnection();

    QPointer<TqvADOConnection> fConnection;
    TqvDialogLabel* lConnectionString = nullptr;
    QPlainTextEdit* eConnectionString = nullptr;
    TqvDialogButton* bEditConnectionString = nullptr;
    TqvDialogCheckBox* cbLoginPrompt = nullptr;
};
