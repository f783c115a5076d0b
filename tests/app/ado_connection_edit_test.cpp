// The ADO connection-edit frame and the data-link dialog it opens, driven through their
// controls against the sample database over ODBC.

#include "ado/ado_connection_edit_frame.h"
#include "ado/ado_metadata_provider.h"
#include "ado/data_link_dialog.h"
#include "platform/ado/ado_connection.h"
#include "vestrel/server_connections.h"
#include "widgets/support/dialog_driving.h"
#include "widgets/support/language_scope.h"
#include "widgets/support/modal_dialog.h"
#include "widgets/support/screenshots.h"
#include "widgets/support/scripted_dialog_service.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives the connection-edit frame and the data-link dialog through their own child controls,
// looked up by object name, and checks what that does to one connection. The fixture installs a
// scripted dialog service, points the provider at the sample database and hosts the frame the
// provider creates. The tests then click and type, and compare the connection's string with the
// text in the frame and in the dialog. Expected strings are put together here from a way to
// connect and the database path: "Driver=SQLite3" becomes "Driver=SQLite3;Database=" plus the
// path.
QString SampleDatabaseString(const QString& AWayToConnect) {
    return AWayToConnect + QStringLiteral(";Database=") + qvSampleDatabasePath();
}

// Sends a real click to the middle of the item, so the list reacts as it would to a user. A
// missing item ends this helper but not the test that called it.
void ClickItem(QListWidget* AList, const QString& AText) {
    const QList<QListWidgetItem*> found = AList->findItems(AText, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << AText.toStdString();
    // visualItemRect answers in viewport coordinates, so an item scrolled out of sight would put
    // the click outside the viewport.
    AList->scrollToItem(found.first());
    QTest::mouseClick(AList->viewport(), Qt::LeftButton, Qt::NoModifier,
                      AList->visualItemRect(found.first()).center());
}

class ConnectionEditTest : public testing::Test {
protected:
    void SetUp() override {
        qvSetDialogService(&fDialogs);
        fConnection.SetConnectionString(SampleDatabaseString(QStringLiteral("Driver=SQLite3")));
        // Gives the login check box a known start: the first test expects it unchecked and turns
        // it on with one click.
        fConnection.SetLoginPrompt(false);
        fProvider.SetConnection(&fConnection);
        // The frame as the wizard gets it: from the provider, on a window of its own.
        fFrame.reset(static_cast<TfrQvQBADOConnectionEdit*>(fProvider.CreateConnectionEditFrame()));
        new QVBoxLayout(&fHost);
        // The layout makes the frame a child of fHost while fFrame still owns it. Deleting the
        // frame first takes it off its parent's list, so it is not deleted twice.
        fHost.layout()->addWidget(fFrame.get());
    }
    void TearDown() override {
        fFrame.reset();
        // The service is held by raw pointer and fDialogs dies with the fixture, so it is
        // uninstalled here.
        qvSetDialogService(nullptr);
    }
    QPlainTextEdit* FrameText() { return qvControl<QPlainTextEdit>(*fFrame, "eConnectionString"); }

    TScriptedDialogService fDialogs;
    TqvADOConnection fConnection;
    TqvADOMetadataProvider fProvider;
    QWidget fHost;
    // Declared last and so destroyed first, ahead of the host, the provider and the connection it
    // edits.
    std::unique_ptr<TfrQvQBADOConnectionEdit> fFrame;
};

// Binding shows the connection's settings and closes it; binding it again changes
// nothing; typing closes it at the first key and writes every key into it.
TEST_F(ConnectionEditTest, TheFrameEditsItsConnectionInPlace) {
    fHost.show();
    EXPECT_EQ(fFrame->Connection(), &fConnection);
    EXPECT_EQ(FrameText()->toPlainText(), fConnection.ConnectionString());
    EXPECT_FALSE(qvControl<QCheckBox>(*fFrame, "cbLoginPrompt")->isChecked());
    qvSaveScreenshot(fHost, QStringLiteral("ado_connection_frame_en"));

    // Opened first, so that a second binding would have something to close.
    fConnection.SetConnected(true);
    fFrame->SetConnection(&fConnection);
    EXPECT_TRUE(fConnection.Connected()) << "the connection already bound stays open";

    FrameText()->setFocus();
    FrameText()->moveCursor(QTextCursor::End);
    // One key is sent on its own to show that the connection closes at once, not after the whole
    // text is typed.
    QTest::keyClick(FrameText(), Qt::Key_Semicolon);
    EXPECT_FALSE(fConnection.Connected()) << "the first key closes it";
    QTest::keyClicks(FrameText(), QStringLiteral("Timeout=5"));
    EXPECT_EQ(fConnection.ConnectionString(),
              SampleDatabaseString(QStringLiteral("Driver=SQLite3")) +
                  QStringLiteral(";Timeout=5"));

    qvClickIndicator(*fFrame, "cbLoginPrompt");
    EXPECT_TRUE(fConnection.LoginPrompt());

    // The text box still takes the keys after this; what must not happen is that they reach the
    // connection bound before.
    fFrame->SetConnection(nullptr);
    QTest::keyClicks(FrameText(), QStringLiteral(";Other=1"));
    EXPECT_FALSE(fConnection.ConnectionString().endsWith(QStringLiteral(";Other=1")))
        << "an unbound frame edits nothing";
}

// "Edit..." closes the connection and opens the data-link dialog: Cancel keeps the string,
// a driver chosen from the list replaces the way to connect and keeps the other settings,
// the test connects with the string in the dialog, and OK writes it into the connection.
TEST_F(ConnectionEditTest, EditOpensTheDataLinkDialog) {
    fHost.show();
    fConnection.SetConnected(true);
    const QString before = fConnection.ConnectionString();
    // The first lambda opens the modal dialog and the second works in it, so the second has to
    // finish with a button that closes the dialog.
    qvWithModalDialog([&] { qvClickButton(*fFrame, "bEditConnectionString"); },
                      [&](QDialog& ADialog) {
                          auto* text = qvControl<QPlainTextEdit>(ADialog, "mConnectionString");
                          EXPECT_EQ(text->toPlainText(), before);
                          QTest::keyClicks(text, QStringLiteral("garbage"));
                          qvClickButton(ADialog, "bCancel");
                      });
    EXPECT_FALSE(fConnection.Connected());
    EXPECT_EQ(fConnection.ConnectionString(), before);
    EXPECT_EQ(FrameText()->toPlainText(), before);

    // Differs from the chosen string just in its first part: picking SQLite3 must turn
    // "DSN=Nowhere" into "Driver=SQLite3" and leave the Database setting alone.
    fConnection.SetConnectionString(SampleDatabaseString(QStringLiteral("DSN=Nowhere")));
    const QString chosen = SampleDatabaseString(QStringLiteral("Driver=SQLite3"));
    qvWithModalDialog(
        [&] { qvClickButton(*fFrame, "bEditConnectionString"); },
        [&](QDialog& ADialog) {
            auto* text = qvControl<QPlainTextEdit>(ADialog, "mConnectionString");
            qvClickButton(ADialog, "bTestConnection");
            // Cancel showed no message earlier, so the failed test is the first one. The assertion
            // also keeps back() from being called on an empty list.
            ASSERT_EQ(fDialogs.Shown.size(), 1u);
            EXPECT_EQ(fDialogs.Shown.back().Caption, QStringLiteral("Error"));
            EXPECT_TRUE(
                fDialogs.Shown.back().Text.startsWith(QStringLiteral("Test connection failed.\n")));

            ClickItem(qvControl<QListWidget>(ADialog, "lbDrivers"), QStringLiteral("SQLite3"));
            EXPECT_EQ(text->toPlainText(), chosen);
            qvClickButton(ADialog, "bTestConnection");
            EXPECT_EQ(fDialogs.Shown.back().Text, QStringLiteral("Test connection succeeded."));
            qvSaveScreenshot(ADialog, QStringLiteral("ado_data_link_en"));
            qvClickButton(ADialog, "bOk");
        });
    EXPECT_EQ(fConnection.ConnectionString(), chosen);
    EXPECT_EQ(FrameText()->toPlainText(), chosen);
    fConnection.SetConnected(true);
    EXPECT_TRUE(fConnection.Connected());
}

TEST_F(ConnectionEditTest, FrameAndDialogShowTheirTextsInGerman) {
    const TLanguageScope german(QStringLiteral("German"));
    // SetUp built fFrame before the language changed, so the test makes a frame of its own. Being
    // declared after the language scope, the frame and the dialog are destroyed before it ends.
    TfrQvQBADOConnectionEdit frame;
    frame.SetConnection(&fConnection);
    frame.show();
    EXPECT_EQ(qvControl<QAbstractButton>(frame, "bEditConnectionString")->text(),
              QStringLiteral("Bearbeiten..."));
    EXPECT_EQ(qvControl<QAbstractButton>(frame, "cbLoginPrompt")->text(),
              QStringLiteral("Anmeldeaufforderung"));
    qvSaveScreenshot(frame, QStringLiteral("ado_connection_frame_de"));
    TfqvDataLinkDialog dialog(nullptr, fConnection.ConnectionString());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Datenverknüpfungseigenschaften"));
    qvSaveScreenshot(dialog, QStringLiteral("ado_data_link_de"));
}

} // namespace
