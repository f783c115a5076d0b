#pragma once

#include "widgets/dialogs/dialog_controls.h"

class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;

// The dialog in which a user builds a connection string: the installed ODBC drivers and
// data sources to start from, the raw string to edit, and a test that connects with it.
class TfqvDataLinkDialog : public TqvLocalizedDialog {
    Q_OBJECT

public:
    TfqvDataLinkDialog(QWidget* AParent, const QString& AConnectionString);

    QString ConnectionString() const;

    // Connects with the string and says whether that worked.
    void bTestConnectionClick();

private:
    QListWidget* NewNamesList(const QString& AName, const QStringList& ANames);
    // Makes AKey=AValue the string's way to connect, keeping its other settings.
    void UseConnectionKey(const QString& AKey, const QString& AValue);
    void lbDriversClick(QListWidgetItem* AItem);
    void lbDataSourcesClick(QListWidgetItem* AItem);

    QListWidget* lbDrivers = nullptr;
    QListWidget* lbDataSources = nullptr;
    QPlainTextEdit* mConnectionString = nullptr;
};

// Runs the data-link dialog over AParent for AConnectionString: the edited string after
// OK, AConnectionString itself after Cancel.
QString qvPromptDataSource(QWidget* AParent, const QString& AConnectionString);
