// The about box: shown by the component, its version, and its links opened through the
// desktop's opener (replaced here by one that records the address).

#include "widgets/base/shell_open.h"
#include "widgets/dialogs/about_form.h"
#include "widgets/query_builder.h"
#include "widgets/support/language_scope.h"
#include "widgets/support/modal_dialog.h"
#include "widgets/support/screenshots.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Replaces the global opener for the length of one test. The lambda holds the fixture's address,
// so the destructor must reset the opener before the fixture is gone.
class AboutFormTest : public ::testing::Test {
protected:
    AboutFormTest() {
        qvSetShellOpener([this](const QUrl& AUrl) { fOpened << AUrl.toString(); });
    }
    ~AboutFormTest() override { qvSetShellOpener({}); }

    // Addresses in the order they were opened, so a test can check which click led where.
    QStringList fOpened;
};

TEST_F(AboutFormTest, ShowsTheVersionAndOpensBothLinks) {
    // The first function opens the dialog, the second works on it while it is open. The recorded
    // addresses are compared after both are done.
    qvWithModalDialog(
        [] { TqvQueryBuilder::About(); },
        [&](QDialog& ADialog) {
            EXPECT_EQ(ADialog.windowTitle(), QStringLiteral("About Quorvane"));
            EXPECT_EQ(ADialog.findChild<QLabel*>(QStringLiteral("lVersion"))->text(),
                      QStringLiteral("1.31.14.0"));
            qvSaveScreenshot(ADialog, QStringLiteral("dialog_about_en"));
            // Label3 and the picture both lead to the home page and Label5 to the support page,
            // hence three entries with the home page twice.
            for (const char* name : {"Label3", "Label5", "Image1"})
                QTest::mouseClick(ADialog.findChild<QLabel*>(QString::fromLatin1(name)),
                                  Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
            QTest::mouseClick(ADialog.findChild<QPushButton*>(QStringLiteral("bClose")),
                              Qt::LeftButton);
            EXPECT_FALSE(ADialog.isVisible());
        });
    EXPECT_EQ(fOpened, (QStringList{TfQvQBAboutForm::HomePage(), TfQvQBAboutForm::SupportPage(),
                                    TfQvQBAboutForm::HomePage()}));
}

TEST_F(AboutFormTest, ShowsItsTextsInGerman) {
    // Set before the dialog is created and kept until the test ends, so the texts are looked up in
    // German.
    const TLanguageScope german(QStringLiteral("German"));
    qvWithModalDialog([] { TqvQueryBuilder::About(); },
                      [&](QDialog& ADialog) {
                          EXPECT_EQ(ADialog.windowTitle(), QStringLiteral("Über Quorvane"));
                          qvSaveScreenshot(ADialog, QStringLiteral("dialog_about_de"));
                      });
}

} // namespace
