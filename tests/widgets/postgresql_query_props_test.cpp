// The PostgreSQL query properties dialog, opened by the union part it edits and driven
// through its controls: LIMIT and OFFSET of the query, the select mode, INTO, the refusal
// of a text that does not parse, and the INTO part hidden while the provider denies INTO.

#include "design_scene.h"
#include "dialects/postgresql/postgresql_syntax_provider.h"
#include "widgets/dialects/postgresql/postgresql_query_props_form.h"
#include "widgets/support/dialog_driving.h"
#include "widgets/support/modal_dialog.h"
#include "widgets/support/screenshots.h"
#include "widgets/support/scripted_dialog_service.h"

#include <gtest/gtest.h>

namespace {

// Supplies the PostgreSQL provider and access to the scripted message service, which records
// messages so that tests can examine them.
class PostgreSQLQueryPropsTest : public ::testing::Test {
protected:
    // The service is a single shared instance, so it is cleared before and after each test;
    // otherwise messages left by another test would upset the counts of Shown.
    PostgreSQLQueryPropsTest() { Messages().Reset(); }
    ~PostgreSQLQueryPropsTest() override { Messages().Reset(); }
    static TScriptedDialogService& Messages() { return TScriptedDialogService::Instance(); }

    // GoogleTest builds a new fixture for each test, so denying INTO in one test does not affect
    // the others.
    TqvPGSQLSyntaxProvider fPostgreSQL;
};

TEST_F(PostgreSQLQueryPropsTest, LimitIsCheckedBeforeItIsWritten) {
    TDesignScene scene(QStringLiteral("select c.city from customers c"), QSize(640, 400),
                       &fPostgreSQL);
    qvWithModalDialog(
        [&] { scene.Part()->EditProps(poScreenCenter); },
        [&](QDialog& ADialog) {
            EXPECT_NE(dynamic_cast<TqvQueryPropsPgForm*>(&ADialog), nullptr);
            EXPECT_FALSE(qvIsChecked(ADialog, "cbLimit"));
            EXPECT_FALSE(qvIsEnabled(ADialog, "eLimit"));
            // The edit holds a 0 even while it is disabled and the query has no limit.
            EXPECT_EQ(qvEditText(ADialog, "eLimit"), "0");
            qvClickIndicator(ADialog, "cbLimit");
            EXPECT_TRUE(qvIsEnabled(ADialog, "eLimit"));
            // The dangling plus makes this an incomplete expression, which is what OK has to
            // refuse.
            qvRetype(ADialog, "eLimit", QStringLiteral("10 +"));
            qvClickIndicator(ADialog, "cbOffset");
            qvRetype(ADialog, "eOffset", QStringLiteral("5"));
            // INTO, the table name and Distinct are filled in before the refused OK, so the final
            // SQL also shows that these entries survive the refusal.
            qvClickIndicator(ADialog, "checkIntoClause");
            qvClickIndicator(ADialog, "checkTemporary");
            qvRetype(ADialog, "editTableName", QStringLiteral("kept"));
            qvClickIndicator(ADialog, "rbDistinct");

            qvClickButton(ADialog, "bOk");
            // An assertion, because the next line reads the first element and must not run on an
            // empty list.
            ASSERT_EQ(Messages().Shown.size(), 1u);
            EXPECT_EQ(Messages().Shown[0].Caption, QStringLiteral("Error"));
            EXPECT_TRUE(ADialog.isVisible()) << "a limit that does not parse is refused";

            // Only the faulty field is corrected; everything else stays as entered.
            qvRetype(ADialog, "eLimit", QStringLiteral("10"));
            qvSaveScreenshot(ADialog, QStringLiteral("dialog_postgresql_query_properties_en"));
            qvClickButton(ADialog, "bOk");
            EXPECT_FALSE(ADialog.isVisible());
        });
    // Still one message, so the second OK went through without a complaint.
    EXPECT_EQ(Messages().Shown.size(), 1u);
    // Collapsing the white space keeps line breaks from splitting the phrases searched for below.
    const QString sql = scene.Sql().simplified();
    EXPECT_TRUE(sql.contains(QStringLiteral("Select Distinct c.city Into Temporary Table kept"),
                             Qt::CaseInsensitive))
        << sql.toStdString();
    EXPECT_TRUE(sql.endsWith(QStringLiteral("Limit 10 Offset 5"), Qt::CaseInsensitive))
        << sql.toStdString();
}

TEST_F(PostgreSQLQueryPropsTest, ABadTableNameKeepsTheDialogOpen) {
    TDesignScene scene(QStringLiteral("select c.city from customers c"), QSize(640, 400),
                       &fPostgreSQL);
    // Kept with its original line breaks, so the final comparison demands exactly the same text.
    const QString before = scene.Sql();
    qvWithModalDialog([&] { scene.Part()->EditProps(poScreenCenter); },
                      [&](QDialog& ADialog) {
                          // The table name is left as the dialog opened it, and that alone must
                          // make OK fail.
                          qvClickIndicator(ADialog, "checkIntoClause");
                          qvClickButton(ADialog, "bOk");
                          ASSERT_EQ(Messages().Shown.size(), 1u);
                          EXPECT_EQ(Messages().Shown[0].Text,
                                    QStringLiteral("INTO TABLE: Invalid object name"));
                          EXPECT_TRUE(ADialog.isVisible());
                          // After the refusal the dialog is still open and has to be closed here
                          // for the modal call to return.
                          qvClickButton(ADialog, "bCancel");
                      });
    EXPECT_EQ(scene.Sql(), before);
}

TEST_F(PostgreSQLQueryPropsTest, DistinctOnOpensAsDistinctAndDeniedIntoIsHiddenAndRemoved) {
    TDesignScene scene(
        QStringLiteral("select distinct on (c.city) c.city into x from customers c limit 3"),
        QSize(640, 400), &fPostgreSQL);
    // Set after the scene was created from a text with INTO, so the query still carries the clause
    // when the dialog opens without its INTO part.
    fPostgreSQL.SetDenyIntoClause(true);
    qvWithModalDialog(
        [&] { scene.Part()->EditProps(poScreenCenter); },
        [&](QDialog& ADialog) {
            EXPECT_TRUE(qvIsChecked(ADialog, "rbDistinct"));
            EXPECT_TRUE(qvIsChecked(ADialog, "cbLimit"));
            EXPECT_EQ(qvEditText(ADialog, "eLimit"), "3");
            EXPECT_FALSE(qvControl<QWidget>(ADialog, "pInto")->isVisible());
            // The sum is 187: hiding the INTO part must also shrink the dialog, not leave a gap.
            EXPECT_EQ(ADialog.height(), 101 + 52 + 34);
            qvSaveScreenshot(ADialog, QStringLiteral("dialog_postgresql_query_properties_no_into"));
            // Nothing was edited, so whatever disappears from the SQL is removed by OK itself.
            qvClickButton(ADialog, "bOk");
        });
    const QString sql = scene.Sql().simplified();
    // DISTINCT ON is written back as plain Distinct: the column list in parentheses goes, the
    // keyword stays.
    EXPECT_FALSE(sql.contains(QStringLiteral(" On ("), Qt::CaseInsensitive)) << sql.toStdString();
    EXPECT_FALSE(sql.contains(QStringLiteral("Into"), Qt::CaseInsensitive)) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("Distinct"), Qt::CaseInsensitive));
}

} // namespace
