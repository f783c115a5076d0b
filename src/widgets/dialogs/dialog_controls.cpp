/*
 * Gives Qt controls, actions and tab pages an object name and a caption when they are built, so
 * that a localizer can address their texts by name. Each dialog or frame base creates its
 * localizer as a child, and a derived class starts it after its controls exist. Starting hands
 * over the property paths and the callback first and calls Loaded() last.
 */
#include "widgets/dialogs/dialog_controls.h"

#include "core/foundation/localizers.h"

#include <QStackedWidget>
#include <QTabWidget>

TqvDialogLabel::TqvDialogLabel(const QString& AName, const QString& ACaption, QWidget* AParent)
    : QLabel(ACaption, AParent) {
    setObjectName(AName);
}

// QString::replace changes the string in place, so it works on a copy: "a\r\nb" is shown as
// "a\nb". The constructor passes its caption to QLabel without this conversion.
void TqvDialogLabel::SetCaption(const QString& AValue) {
    QString text = AValue;
    setText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

TqvDialogButton::TqvDialogButton(const QString& AName, const QString& ACaption, QWidget* AParent)
    : QPushButton(ACaption, AParent) {
    setObjectName(AName);
}

TqvDialogCheckBox::TqvDialogCheckBox(const QString& AName, const QString& ACaption,
                                     QWidget* AParent)
    : QCheckBox(ACaption, AParent) {
    setObjectName(AName);
}

TqvDialogRadioButton::TqvDialogRadioButton(const QString& AName, const QString& ACaption,
                                           QWidget* AParent)
    : QRadioButton(ACaption, AParent) {
    setObjectName(AName);
}

TqvDialogAction::TqvDialogAction(const QString& AName, const QString& ACaption, QObject* AParent)
    : QAction(ACaption, AParent) {
    setObjectName(AName);
}

TqvTabSheet::TqvTabSheet(const QString& AName, const QString& ACaption, QWidget* AParent)
    : QWidget(AParent)
    , fCaption(ACaption) {
    setObjectName(AName);
}

// The caption is stored first, so a page that is on no tab widget still keeps it for Caption().
void TqvTabSheet::SetCaption(const QString& AValue) {
    fCaption = AValue;
    // A page on a tab widget lives in the widget's page stack.
    QWidget* stack = parentWidget();
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    if (tabs == nullptr)
        return;
    // indexOf gives -1 when this widget is not one of the pages, and then no tab text changes.
    if (const int index = tabs->indexOf(this); index >= 0)
        tabs->setTabText(index, AValue);
}

TqvLocalizedDialog::TqvLocalizedDialog(QWidget* AParent)
    : QDialog(AParent)
    , fLocalizer(new TqvQBLocalizerForm(this)) {
    fLocalizer->setObjectName(QStringLiteral("Localizer"));
}

void TqvLocalizedDialog::StartLocalizing(const QStringList& AProperties,
                                         const TNotifyEvent& AOnLocalize) {
    qvStartLocalizing(fLocalizer, AProperties, AOnLocalize);
}

void qvStartLocalizing(TqvQBLocalizerForm* AValue, const QStringList& AProperties,
                       const TNotifyEvent& AOnLocalize) {
    // Paths and callback have to be in place before Loaded(), the step that starts the work with
    // them.
    AValue->SetProperties(AProperties);
    AValue->SetOnLocalize(AOnLocalize);
    AValue->Loaded();
}

TqvLocalizedFrame::TqvLocalizedFrame(QWidget* AParent)
    : QWidget(AParent)
    , fLocalizer(new TqvQBLocalizerForm(this)) {
    fLocalizer->setObjectName(QStringLiteral("Localizer"));
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_dialog_controls.cpp"
