// The ADO connection-edit frame, and the ADO metadata provider's operation that creates
// it (kept here, so that the provider's own unit stays free of widgets).

#include "ado/ado_connection_edit_frame.h"

#include "ado/ado_metadata_provider.h"
#include "ado/data_link_dialog.h"
#include "platform/ado/ado_connection.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>

namespace {

// The sizes are minimums, so the frame and its button can still grow with the layout.
constexpr int kFrameWidth = 186;
constexpr int kFrameHeight = 155;
constexpr int kEditButtonWidth = 75;

// The part before the dot repeats a name given to a control in the constructor. Change one and the
// other has to follow, or the key no longer fits its control.
const QStringList kFrameTexts = {
    QStringLiteral("lConnectionString.Caption"),
    QStringLiteral("bEditConnectionString.Caption"),
    QStringLiteral("cbLoginPrompt.Caption"),
};

} // namespace

TfrQvQBADOConnectionEdit::TfrQvQBADOConnectionEdit(QWidget* AParent)
    : TqvLocalizedFrame(AParent) {
    setObjectName(QStringLiteral("frQvQBADOConnectionEdit"));
    setMinimumSize(kFrameWidth, kFrameHeight);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lConnectionString = new TqvDialogLabel(QStringLiteral("lConnectionString"),
                                           QStringLiteral("Connection String:"), this);
    bEditConnectionString = new TqvDialogButton(QStringLiteral("bEditConnectionString"),
                                                QStringLiteral("Edit..."), this);
    bEditConnectionString->setMinimumWidth(kEditButtonWidth);
    // In a QDialog an auto-default button takes over Enter while it has the focus; with this off,
    // the dialog's own default button keeps the key.
    bEditConnectionString->setAutoDefault(false);
    eConnectionString = new QPlainTextEdit(this);
    eConnectionString->setObjectName(QStringLiteral("eConnectionString"));
    eConnectionString->installEventFilter(this);
    cbLoginPrompt = new TqvDialogCheckBox(QStringLiteral("cbLoginPrompt"),
                                          QStringLiteral("Login prompt"), this);
    layout->addWidget(lConnectionString, 0, 0, Qt::AlignLeft | Qt::AlignBottom);
    layout->addWidget(bEditConnectionString, 0, 1, Qt::AlignRight);
    layout->addWidget(eConnectionString, 1, 0, 1, 2);
    layout->addWidget(cbLoginPrompt, 2, 0, 1, 2);
    layout->setRowStretch(1, 1);
    // The button comes first in the tab order, as the user edits with it mostly.
    setTabOrder(bEditConnectionString, eConnectionString);
    setTabOrder(eConnectionString, cbLoginPrompt);
    connect(eConnectionString, &QPlainTextEdit::textChanged, this,
            &TfrQvQBADOConnectionEdit::eConnectionStringChange);
    connect(bEditConnectionString, &QPushButton::clicked, this,
            &TfrQvQBADOConnectionEdit::bEditConnectionStringClick);
    connect(cbLoginPrompt, &QCheckBox::toggled, this,
            &TfrQvQBADOConnectionEdit::cbLoginPromptClick);
    qvStartLocalizing(Localizer(), kFrameTexts);
}

// fConnection is set before the controls are filled, because filling them fires their change
// handlers: setPlainText runs eConnectionStringChange, which closes the new connection and writes
// its own string back. In the opposite order the new string would land in the connection bound
// before. With null the frame is unbound and goes on showing the last settings.
void TfrQvQBADOConnectionEdit::SetConnection(TqvADOConnection* AValue) {
    if (AValue == fConnection)
        return;
    fConnection = AValue;
    if (AValue == nullptr)
        return;
    eConnectionString->setPlainText(AValue->ConnectionString());
    cbLoginPrompt->setChecked(AValue->LoginPrompt());
}

void TfrQvQBADOConnectionEdit::CloseConnection() {
    if (fConnection)
        fConnection->SetConnected(false);
}

// Runs at each text change, so typing five characters stores the string five times. The close
// comes first, as ADO takes a new connection string only while the connection is closed.
void TfrQvQBADOConnectionEdit::eConnectionStringChange() {
    if (!fConnection)
        return;
    CloseConnection();
    fConnection->SetConnectionString(eConnectionString->toPlainText());
}

void TfrQvQBADOConnectionEdit::bEditConnectionStringClick() {
    CloseConnection();
    const QString initial =
        fConnection ? fConnection->ConnectionString() : eConnectionString->toPlainText();
    const QString edited = qvPromptDataSource(this, initial);
    // Tested again after the dialog, as the QPointer turns null if the connection is destroyed in
    // the meantime.
    if (fConnection)
        fConnection->SetConnectionString(edited);
    // Equal text is left alone, which keeps the cursor and the undo history. Different text fires
    // eConnectionStringChange, which stores the same string once more.
    if (edited != eConnectionString->toPlainText())
        eConnectionString->setPlainText(edited);
}

void TfrQvQBADOConnectionEdit::cbLoginPromptClick() {
    if (fConnection)
        fConnection->SetLoginPrompt(cbLoginPrompt->isChecked());
}

bool TfrQvQBADOConnectionEdit::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched == eConnectionString && AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(AEvent)->key();
        // If the frame is itself the window, there is no dialog to hand Enter to and the key stays
        // with the editor. Otherwise returning true keeps a line break out of the string.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && window() != this) {
            QCoreApplication::sendEvent(window(), AEvent);
            return true;
        }
    }
    return TqvLocalizedFrame::eventFilter(AWatched, AEvent);
}

// The frame is made without a parent, so the caller has to place it in a window or delete it.
// Without a connection in the provider it stays unbound.
QWidget* TqvADOMetadataProvider::CreateConnectionEditFrame() {
    auto* frame = new TfrQvQBADOConnectionEdit();
    frame->SetConnection(Connection());
    return frame;
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_ado_connection_edit_frame.cpp"
