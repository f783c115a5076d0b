#pragma once

#include "widgets/dialogs/dialog_controls.h"

class QLabel;

// The pack's about box: its logo, name and version, and the addresses of its home and
// support pages, which open in the desktop's web browser.
class TfQvQBAboutForm : public TqvLocalizedDialog {
    Q_OBJECT

public:
    explicit TfQvQBAboutForm(QWidget* AParent = nullptr);

    static const QString& HomePage();
    static const QString& SupportPage();

protected:
    void showEvent(QShowEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    QLabel* NewLink(const QString& AName, const QString& AAddress);

    QLabel* Image1 = nullptr;
    QLabel* lVersion = nullptr;
};

// Shows the about box modally and frees it.
void ShowAboutForm();
