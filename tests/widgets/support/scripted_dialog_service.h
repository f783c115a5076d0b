#pragma once

// A dialog service that answers in place of a user: it records every dialog asked for
// and gives the answers a test queued, or "cancel" when none is queued, so that no test
// ever waits for a modal dialog. The widget tests install one for the whole program.

#include "widgets/dialogs/dialog_service.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <deque>
#include <optional>
#include <vector>

class TScriptedDialogService : public IqvDialogService {
public:
    enum TDialog { dlgMessage, dlgConfirm, dlgInput, dlgOpenFile, dlgSaveFile };

    // One dialog that was asked for.
    struct TShown {
        TDialog Dialog;
        TqvMessageBoxKind Kind; // for messages
        QString Caption;
        QString Text;
        QWidget* Parent;
    };

    std::vector<TShown> Shown;
    // Answers, used in order; an empty queue answers Cancel.
    std::deque<bool> ConfirmAnswers;
    std::deque<std::optional<QString>> InputAnswers;
    std::deque<QString> FileAnswers;
    // The filter each saved file was chosen with, by its position in the dialog's list;
    // an empty queue answers the first.
    std::deque<int> FilterAnswers;

    void Reset() { *this = TScriptedDialogService(); }

    void ShowMessage(QWidget* AParent, TqvMessageBoxKind AKind, const QString& ACaption,
                     const QString& AText) override {
        Shown.push_back({dlgMessage, AKind, ACaption, AText, AParent});
    }

    bool Confirm(QWidget* AParent, const QString& ACaption, const QString& AText) override {
        Shown.push_back({dlgConfirm, mbkInformation, ACaption, AText, AParent});
        return TakeOr(ConfirmAnswers, false);
    }

    bool InputQuery(QWidget* AParent, const QString& ACaption, const QString& APrompt,
                    QString& AValue) override {
        Shown.push_back({dlgInput, mbkInformation, ACaption, APrompt, AParent});
        if (InputAnswers.empty())
            return false;
        const bool confirmed = InputAnswers.front().has_value();
        if (confirmed)
            AValue = *InputAnswers.front();
        InputAnswers.pop_front();
        return confirmed;
    }

    QString GetOpenFileName(QWidget* AParent, const QString& ACaption, const QString&,
                            const QString&) override {
        Shown.push_back({dlgOpenFile, mbkInformation, ACaption, QString(), AParent});
        return TakeOr(FileAnswers, QString());
    }

    QString GetSaveFileName(QWidget* AParent, const QString& ACaption, const QString&,
                            const QString& AFilter, QString* ASelectedFilter) override {
        Shown.push_back({dlgSaveFile, mbkInformation, ACaption, QString(), AParent});
        const QStringList filters = AFilter.split(QStringLiteral(";;"));
        const int filter = TakeOr(FilterAnswers, 0);
        if (ASelectedFilter != nullptr)
            *ASelectedFilter = filters.value(filter);
        return TakeOr(FileAnswers, QString());
    }

    // The one instance the widget tests install.
    static TScriptedDialogService& Instance() {
        static TScriptedDialogService service;
        return service;
    }

private:
    template <typename T>
    static T TakeOr(std::deque<T>& AQueue, const T& AFallback) {
        if (AQueue.empty())
            return AFallback;
        T answer = AQueue.front();
        AQueue.pop_front();
        return answer;
    }
};
