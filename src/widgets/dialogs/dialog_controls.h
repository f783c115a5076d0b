#pragma once

#include "platform/runtime/method.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QWidget>

class TqvQBLocalizerForm;
class TqvObject;

// Controls of the pack's dialogs with a "Caption" property, so that the form localizer
// reaches their texts by the controls' names, as in "pBottom.bAdd.Caption".

class TqvDialogLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ text WRITE SetCaption)

public:
    TqvDialogLabel(const QString& AName, const QString& ACaption, QWidget* AParent);

    // A text of several lines in a language file comes with Windows line breaks.
    void SetCaption(const QString& AValue);
};

class TqvDialogButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ text WRITE setText)

public:
    TqvDialogButton(const QString& AName, const QString& ACaption, QWidget* AParent);
};

class TqvDialogCheckBox : public QCheckBox {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ text WRITE setText)

public:
    TqvDialogCheckBox(const QString& AName, const QString& ACaption, QWidget* AParent);
};

class TqvDialogRadioButton : public QRadioButton {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ text WRITE setText)

public:
    TqvDialogRadioButton(const QString& AName, const QString& ACaption, QWidget* AParent);
};

class TqvDialogAction : public QAction {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ text WRITE setText)

public:
    TqvDialogAction(const QString& AName, const QString& ACaption, QObject* AParent);
};

// A page of a tab widget; its Caption is the text of its tab while it is on one.
class TqvTabSheet : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    TqvTabSheet(const QString& AName, const QString& ACaption, QWidget* AParent = nullptr);

    const QString& Caption() const { return fCaption; }
    void SetCaption(const QString& AValue);

private:
    QString fCaption;
};

// Starts AValue, the form localizer of a dialog or frame whose controls are built: takes
// their texts as the defaults and applies the current language; AOnLocalize (optional)
// runs after each translation.
void qvStartLocalizing(TqvQBLocalizerForm* AValue, const QStringList& AProperties,
                       const TNotifyEvent& AOnLocalize = {});

// Base of the pack's frames (panels that a dialog hosts): like the dialogs below, its
// form localizer's section is named after its class.
class TqvLocalizedFrame : public QWidget {
    Q_OBJECT

public:
    explicit TqvLocalizedFrame(QWidget* AParent = nullptr);

    TqvQBLocalizerForm* Localizer() const { return fLocalizer; }

private:
    TqvQBLocalizerForm* fLocalizer; // owned as a child
};

// Base of the pack's dialogs: the form's Caption is its window title, and its form
// localizer (section named after the dialog's class) translates the listed paths.
class TqvLocalizedDialog : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ windowTitle WRITE setWindowTitle)

public:
    explicit TqvLocalizedDialog(QWidget* AParent = nullptr);

    TqvQBLocalizerForm* Localizer() const { return fLocalizer; }

protected:
    // Once the controls are built: takes their texts as the defaults and applies the
    // current language; AOnLocalize (optional) runs after each translation.
    void StartLocalizing(const QStringList& AProperties, const TNotifyEvent& AOnLocalize = {});

private:
    TqvQBLocalizerForm* fLocalizer; // owned as a child
};
