// The data-link dialog: a connection string built from the installed ODBC drivers and
// data sources, edited as text and tested.

#include "ado/data_link_dialog.h"

#include "platform/ado/ado_connection.h"
#include "platform/ado/connection_string.h"
#include "platform/odbc/odbc_environment.h"
#include "platform/runtime/exceptions.h"
#include "widgets/dialogs/dialog_service.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>

namespace {

constexpr int kDialogWidth = 460;
constexpr int kDialogHeight = 360;

const QString kDriverKey = QStringLiteral("Driver");
const QString kDataSourceKey = QStringLiteral("DSN");
const QString kProviderKey = QStringLiteral("Provider");

// Apart from the bare "Caption", the part before each dot equals the name passed to a label or
// button in the constructor. Rename both together.
const QStringList kDataLinkTexts = {
    QStringLiteral("Caption"),
    QStringLiteral("lDrivers.Caption"),
    QStringLiteral("lDataSources.Caption"),
    QStringLiteral("lConnectionString.Caption"),
    QStringLiteral("bTestConnection.Caption"),
    QStringLiteral("bOk.Caption"),
    QStringLiteral("bCancel.Caption"),
};

// True for the keys that pick a driver, data source or provider. Case is ignored because the user
// may have typed "dsn" or "DRIVER" by hand.
bool IsWayToConnect(const QString& AKey) {
    for (const QString& key : {kDriverKey, kDataSourceKey, kProviderKey})
        if (AKey.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The pairs of AText, or none when it is not a connection string yet.
TqvConnectionString ParsedOrEmpty(const QString& AText) {
    // The text may be half typed when a list entry is clicked, so a parse error counts as having
    // no settings instead of reaching the click handler.
    try {
        return TqvConnectionString::Parse(AText);
    } catch (const EqvException&) {
        return {};
    }
}

} // namespace

// Builds the controls, wires them up, and only then localizes and sizes the dialog, since both
// last steps depend on the finished controls. Child widgets are parented to the dialog, which
// deletes them.
TfqvDataLinkDialog::TfqvDataLinkDialog(QWidget* AParent, const QString& AConnectionString)
    : TqvLocalizedDialog(AParent) {
    setWindowTitle(QStringLiteral("Data Link Properties"));
    auto* layout = new QGridLayout(this);
    TqvODBCEnvironment& odbc = TqvODBCEnvironment::Instance();
    layout->addWidget(
        new TqvDialogLabel(QStringLiteral("lDrivers"), QStringLiteral("ODBC drivers:"), this), 0,
        0);
    layout->addWidget(
        new TqvDialogLabel(QStringLiteral("lDataSources"), QStringLiteral("Data sources:"), this),
        0, 1);
    lbDrivers = NewNamesList(QStringLiteral("lbDrivers"), odbc.Drivers());
    lbDataSources = NewNamesList(QStringLiteral("lbDataSources"), odbc.DataSources());
    layout->addWidget(lbDrivers, 1, 0);
    layout->addWidget(lbDataSources, 1, 1);
    layout->addWidget(new TqvDialogLabel(QStringLiteral("lConnectionString"),
                                         QStringLiteral("Connection string:"), this),
                      2, 0, 1, 2);
    // The string goes in unparsed, so even text that is no valid connection string can be shown
    // and corrected.
    mConnectionString = new QPlainTextEdit(AConnectionString, this);
    mConnectionString->setObjectName(QStringLiteral("mConnectionString"));
    layout->addWidget(mConnectionString, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout();
    auto* test = new TqvDialogButton(QStringLiteral("bTestConnection"),
                                     QStringLiteral("Test Connection"), this);
    // Push buttons in a dialog are auto-default, so without this Enter would run the test whenever
    // this button has the focus, instead of OK.
    test->setAutoDefault(false);
    buttons->addWidget(test);
    buttons->addStretch(1);
    auto* ok = new TqvDialogButton(QStringLiteral("bOk"), QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* cancel = new TqvDialogButton(QStringLiteral("bCancel"), QStringLiteral("Cancel"), this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 4, 0, 1, 2);
    // The lists to choose from take the room; the string is a few lines.
    layout->setRowStretch(1, 2);
    layout->setRowStretch(3, 1);
    // The signal comes from mouse clicks, so moving through a list with the arrow keys does not
    // rewrite the string.
    connect(lbDrivers, &QListWidget::itemClicked, this, &TfqvDataLinkDialog::lbDriversClick);
    connect(lbDataSources, &QListWidget::itemClicked, this,
            &TfqvDataLinkDialog::lbDataSourcesClick);
    connect(test, &QPushButton::clicked, this, &TfqvDataLinkDialog::bTestConnectionClick);
    // OK accepts the text as it stands; a successful test is not required.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    StartLocalizing(kDataLinkTexts);
    // Takes the larger value in each dimension: a minimum of 500 by 300 opens at 500 by 360, so
    // longer translated texts still fit.
    resize(minimumSizeHint().expandedTo(QSize(kDialogWidth, kDialogHeight)));
}

QListWidget* TfqvDataLinkDialog::NewNamesList(const QString& AName, const QStringList& ANames) {
    auto* list = new QListWidget(this);
    list->setObjectName(AName);
    list->addItems(ANames);
    return list;
}

// Only the ends are trimmed; line breaks inside the text stay.
QString TfqvDataLinkDialog::ConnectionString() const {
    return mConnectionString->toPlainText().trimmed();
}

// With DSN=Sales and UID=ann in the text, choosing driver X leaves Driver=X followed by UID=ann.
void TfqvDataLinkDialog::UseConnectionKey(const QString& AKey, const QString& AValue) {
    // The chosen way to connect comes first, where a reader looks for it; the other
    // ways (a driver, a data source, an OLE DB provider) go, the other settings stay.
    TqvConnectionString result;
    result.SetValue(AKey, AValue);
    // Text that does not parse yields no pairs here, so the choice then replaces the whole text.
    const TqvConnectionString current = ParsedOrEmpty(ConnectionString());
    // An earlier value of AKey is skipped as well, so it cannot be set again over the new one.
    for (const auto& [key, value] : current.Pairs())
        if (!IsWayToConnect(key))
            result.SetValue(key, value);
    // Replacing the plain text also resets the editor's undo history, so the previous string
    // cannot be brought back with undo.
    mConnectionString->setPlainText(result.ToODBC());
}

void TfqvDataLinkDialog::lbDriversClick(QListWidgetItem* AItem) {
    UseConnectionKey(kDriverKey, AItem->text());
}

void TfqvDataLinkDialog::lbDataSourcesClick(QListWidgetItem* AItem) {
    UseConnectionKey(kDataSourceKey, AItem->text());
}

void TfqvDataLinkDialog::bTestConnectionClick() {
    // A connection local to this method keeps the test apart from the program's own connections.
    // The lambda holds it by reference and so must run before this method returns.
    TqvADOConnection connection;
    qvShowTestOutcome(
        this, windowTitle(),
        [&] {
            // Reads the editor at the moment of the test, so edits not yet confirmed with OK are
            // what gets tried.
            connection.SetConnectionString(ConnectionString());
            connection.SetConnected(true);
        },
        QStringLiteral("Test connection succeeded."), QStringLiteral("Test connection failed.\n"));
}

QString qvPromptDataSource(QWidget* AParent, const QString& AConnectionString) {
    TfqvDataLinkDialog dialog(AParent, AConnectionString);
    // The text is read while the dialog still exists. OK returns it trimmed, whereas Cancel
    // returns the caller's string untouched, outer spaces included.
    return dialog.exec() == QDialog::Accepted ? dialog.ConnectionString() : AConnectionString;
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_data_link_dialog.cpp"
