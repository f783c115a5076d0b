#include "widgets/dialogs/dialog_service.h"

#include "platform/runtime/exceptions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

QWidget* Owner(QWidget* AParent) {
    return AParent != nullptr ? AParent : QApplication::activeWindow();
}

QMessageBox::Icon MessageIcon(TqvMessageBoxKind AKind) {
    switch (AKind) {
    case mbkWarning:
        return QMessageBox::Warning;
    case mbkError:
        return QMessageBox::Critical;
    case mbkInformation:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// The text as a message box shows it: every line starts and ends with its words. Error
// messages join their parts with a line break and a blank ("Invalid SELECT statement.",
// then " Unexpected token ..."), which a box would show as an indented line.
QString BoxText(const QString& AText) {
    QStringList lines = AText.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = line.trimmed();
    return lines.join(QLatin1Char('\n'));
}

// A message box of the pack: its buttons carry their words only. Some platform themes
// put an icon on every standard button (a green tick on OK), which reads as an outcome
// on a box that reports an error.
int ExecMessageBox(QMessageBox::Icon AIcon, const QString& ACaption, const QString& AText,
                   QMessageBox::StandardButtons AButtons, QWidget* AParent) {
    QMessageBox box(AIcon, ACaption, BoxText(AText), AButtons, Owner(AParent));
    for (QAbstractButton* button : box.buttons())
        button->setIcon(QIcon());
    return box.exec();
}

// The standard Qt dialogs.
class TqvStandardDialogService : public IqvDialogService {
public:
    void ShowMessage(QWidget* AParent, TqvMessageBoxKind AKind, const QString& ACaption,
                     const QString& AText) override {
        ExecMessageBox(MessageIcon(AKind), ACaption, AText, QMessageBox::Ok, AParent);
    }

    bool Confirm(QWidget* AParent, const QString& ACaption, const QString& AText) override {
        return ExecMessageBox(QMessageBox::Question, ACaption, AText,
                              QMessageBox::Yes | QMessageBox::Cancel, AParent) == QMessageBox::Yes;
    }

    bool InputQuery(QWidget* AParent, const QString& ACaption, const QString& APrompt,
                    QString& AValue) override {
        bool confirmed = false;
        const QString value = QInputDialog::getText(Owner(AParent), ACaption, APrompt,
                                                    QLineEdit::Normal, AValue, &confirmed);
        if (confirmed)
            AValue = value;
        return confirmed;
    }

    QString GetOpenFileName(QWidget* AParent, const QString& ACaption, const QString& ADirectory,
                            const QString& AFilter) override {
        return QFileDialog::getOpenFileName(Owner(AParent), ACaption, ADirectory, AFilter);
    }

    QString GetSaveFileName(QWidget* AParent, const QString& ACaption, const QString& ADirectory,
                            const QString& AFilter, QString* ASelectedFilter) override {
        return QFileDialog::getSaveFileName(Owner(AParent), ACaption, ADirectory, AFilter,
                                            ASelectedFilter);
    }
};

TqvStandardDialogService gStandardDialogs;
IqvDialogService* gDialogService = &gStandardDialogs;

} // namespace

const QString kqvErrorCaption = QStringLiteral("Error");

bool qvRunShowingError(QWidget* AParent, const std::function<void()>& AAction) {
    try {
        AAction();
        return true;
    } catch (const EqvException& error) {
        qvDialogService().ShowMessage(AParent, mbkError, kqvErrorCaption, error.Message());
        return false;
    }
}

void qvShowTestOutcome(QWidget* AParent, const QString& ACaption,
                       const std::function<void()>& ATest, const QString& ASucceeded,
                       const QString& AFailed) {
    try {
        ATest();
    } catch (const std::exception& error) {
        qvDialogService().ShowMessage(AParent, mbkError, kqvErrorCaption,
                                      AFailed + qvExceptionMessage(error));
        return;
    }
    qvDialogService().ShowMessage(AParent, mbkInformation, ACaption, ASucceeded);
}

IqvDialogService& qvDialogService() {
    return *gDialogService;
}

void qvSetDialogService(IqvDialogService* AValue) {
    gDialogService = AValue != nullptr ? AValue : &gStandardDialogs;
}
