// The SQL Server query properties dialog, opened by the union part it edits and driven
// through its controls: TOP with PERCENT and WITH TIES, INTO, GROUP BY ALL and WITH
// ROLLUP, and the refusal of a TOP count or an INTO name that does not parse.

#include "design_scene.h"
#include "dialects/mssql/mssql_syntax_provider.h"
#include "widgets/dialects/mssql/query_props_ms_form.h"
#include "widgets/support/dialog_driving.h"
#include "widgets/support/modal_dialog.h"
#include "widgets/support/screenshots.h"
#include "widgets/support/scripted_dialog_service.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The dialog of one SELECT is opened through its union part, driven by control name, and judged by
// the SQL that the scene gives afterwards. Each qvWithModalDialog call takes two callbacks: one
// opens the dialog, the other works in it while it is open. Refused input is seen in the shared
// message service, whose list is cleared around each test and grows within it. The provider
// belongs to the fixture, so it outlives the scenes that use it and can be changed between two
// openings.
class MSSQLQueryPropsTest : public ::testing::Test {
protected:
    MSSQLQueryPropsTest() { Messages().Reset(); }
    ~MSSQLQueryPropsTest() override { Messages().Reset(); }
    static TScriptedDialogService& Messages() { return TScriptedDialogService::Instance(); }

    TqvMSSQLSyntaxProvider fDialect;
};

TEST_F(MSSQLQueryPropsTest, EditsTopIntoAndGroupByAndRefusesTextThatDoesNotParse) {
    TDesignScene scene(QStringLiteral("select top 5 percent with ties c.city from customers c "
                                      "group by c.city"),
                       QSize(640, 400), &fDialect);
    qvWithModalDialog(
        [&] { scene.Part()->EditProps(poScreenCenter); },
        [&](QDialog& ADialog) {
            EXPECT_NE(dynamic_cast<TqvQueryPropsMSForm*>(&ADialog), nullptr);
            EXPECT_EQ(ADialog.windowTitle(), QStringLiteral("Query Properties"));
            EXPECT_TRUE(qvControl<QCheckBox>(ADialog, "cbTop")->isChecked());
            EXPECT_TRUE(qvControl<QCheckBox>(ADialog, "cbTopPercent")->isChecked());
            EXPECT_TRUE(qvControl<QCheckBox>(ADialog, "cbTopWithTies")->isChecked());
            EXPECT_EQ(qvControl<QLineEdit>(ADialog, "eTop")->text(), QStringLiteral("5"));
            EXPECT_FALSE(qvControl<QLineEdit>(ADialog, "eInto")->isEnabled());
            // No WITH option is in the query, so the list stands at this first entry, and the key
            // presses further down count from it.
            EXPECT_EQ(qvControl<QComboBox>(ADialog, "cbGroupByWith")->itemText(0),
                      QStringLiteral("(none)"));

            // A count that does not parse keeps the dialog open with an "Error" box.
            qvRetype(ADialog, "eTop", QStringLiteral("1 +"));
            qvClickIndicator(ADialog, "bOk");
            // Asserted because the next line reads the first box. A failure here leaves only this
            // callback, not the whole test.
            ASSERT_EQ(Messages().Shown.size(), 1u);
            EXPECT_EQ(Messages().Shown[0].Caption, QStringLiteral("Error"));
            EXPECT_TRUE(ADialog.isVisible());

            // So does an INTO without a name.
            qvRetype(ADialog, "eTop", QStringLiteral("10"));
            // PERCENT was loaded as checked, so this click clears it; WITH TIES is left alone and
            // must survive on its own.
            qvClickIndicator(ADialog, "cbTopPercent");
            qvClickIndicator(ADialog, "cbInto");
            EXPECT_TRUE(qvControl<QLineEdit>(ADialog, "eInto")->isEnabled());
            // The count is valid by now, so the empty name is the only reason left for a refusal.
            qvRetype(ADialog, "eInto", QString());
            qvClickIndicator(ADialog, "bOk");
            ASSERT_EQ(Messages().Shown.size(), 2u);
            EXPECT_TRUE(ADialog.isVisible());

            // A name in two parts has to parse as schema and table, and it comes back without
            // quoting.
            qvRetype(ADialog, "eInto", QStringLiteral("dbo.archive"));
            qvClickIndicator(ADialog, "cbGroupByAll");
            auto* with = qvControl<QComboBox>(ADialog, "cbGroupByWith");
            with->setFocus();
            // Two presses move the list from 0 to 2, the entry that is written as With Rollup.
            QTest::keyClick(with, Qt::Key_Down);
            QTest::keyClick(with, Qt::Key_Down);
            EXPECT_EQ(with->currentIndex(), 2);
            qvClickIndicator(ADialog, "rbDistinct");
            qvSaveScreenshot(ADialog, QStringLiteral("dialog_mssql_query_properties_en"));
            qvClickIndicator(ADialog, "bOk");
            // With the count and the name both valid, OK closes the dialog this time.
            EXPECT_FALSE(ADialog.isVisible());
        });
    // Still two, so the last OK raised no further box.
    EXPECT_EQ(Messages().Shown.size(), 2u);
    // The changes meet in one statement: 5 percent became 10 without Percent, With Ties stayed,
    // and Distinct, Into, All and With Rollup were added.
    EXPECT_EQ(scene.Sql().simplified(),
              QStringLiteral("Select Distinct Top 10 With Ties c.city Into dbo.archive From "
                             "customers c Group By All c.city With Rollup"));

    // Unchecking TOP removes it; the edit and both boxes are disabled meanwhile.
    qvWithModalDialog([&] { scene.Part()->EditProps(poScreenCenter); },
                      [&](QDialog& ADialog) {
                          qvClickIndicator(ADialog, "cbTop");
                          EXPECT_FALSE(qvControl<QLineEdit>(ADialog, "eTop")->isEnabled());
                          EXPECT_FALSE(qvControl<QCheckBox>(ADialog, "cbTopPercent")->isEnabled());
                          qvClickIndicator(ADialog, "bOk");
                      });
    // The search is case-sensitive and relies on the builder writing Top with a capital, as in the
    // text expected above.
    EXPECT_FALSE(scene.Sql().contains(QStringLiteral("Top"))) << scene.Sql().toStdString();
}

TEST_F(MSSQLQueryPropsTest, DenyIntoHidesItsPanelAndShortensTheDialog) {
    TDesignScene scene(QStringLiteral("select c.city from customers c"), QSize(640, 400),
                       &fDialect);
    // The full height is measured at run time instead of being fixed, so the check below concerns
    // only the difference.
    int fullHeight = 0;
    qvWithModalDialog([&] { scene.Part()->EditProps(poScreenCenter); },
                      [&](QDialog& ADialog) {
                          fullHeight = ADialog.height();
                          // Cancel leaves the query as it was, so both openings show the same
                          // statement.
                          qvClickIndicator(ADialog, "bCancel");
                      });
    // Set while the scene already exists, so the next dialog has to ask the provider when it
    // opens.
    fDialect.SetDenyIntoClause(true);
    qvWithModalDialog([&] { scene.Part()->EditProps(poScreenCenter); },
                      [&](QDialog& ADialog) {
                          EXPECT_FALSE(qvControl<QWidget>(ADialog, "pInto")->isVisible());
                          EXPECT_EQ(ADialog.height(), fullHeight - 52);
                          qvClickIndicator(ADialog, "bCancel");
                      });
}

} // namespace
