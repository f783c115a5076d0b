// The MySQL query-properties dialog driven through its controls: the select mode and
// options, GROUP BY ... WITH ROLLUP, both LIMIT forms, the lock clause, INTO OUTFILE and
// INTO DUMPFILE with texts that hold quotes, the refusal of a LIMIT that does not parse,
// and the INTO page's absence while the provider denies INTO.

#include "design_scene.h"

#include "dialects/automatic/auto_syntax_provider.h"
#include "dialects/mysql/mysql_syntax_provider.h"
#include "widgets/dialects/mysql/mysql_query_props_form.h"
#include "widgets/support/dialog_driving.h"
#include "widgets/support/modal_dialog.h"
#include "widgets/support/screenshots.h"
#include "widgets/support/scripted_dialog_service.h"

#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// A query is loaded, its three-page dialog is opened through the union part, and controls are
// operated by object name before the SQL is compared. Pages and ShowPage handle the tabs: a page
// has to be brought to the front before the tests click what is on it. A second opening of the
// dialog on the same scene shows whether saved values read back and whether single options can be
// taken away again. The fixture clears the shared message service around each test and owns the
// provider, which the scenes point to and two tests reconfigure.
QTabWidget* Pages(QDialog& ADialog) {
    return qvControl<QTabWidget>(ADialog, "pcMain");
}

// Clicks the tab of the page named AName.
void ShowPage(QDialog& ADialog, const char* AName) {
    QTabWidget* pages = Pages(ADialog);
    // indexOf gives -1 for a widget that is not a page of the tab widget, which the assertion
    // turns into a failure naming the page.
    const int index = pages->indexOf(qvControl<QWidget>(ADialog, AName));
    ASSERT_GE(index, 0) << AName;
    // tabRect is in the tab bar's own coordinates, so the click goes to the bar and not to the tab
    // widget.
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, Qt::NoModifier,
                      pages->tabBar()->tabRect(index).center());
    // A fatal assertion returns from this helper only; the calling test goes on.
    ASSERT_EQ(pages->currentIndex(), index) << AName;
}

class MySQLQueryPropsTest : public ::testing::Test {
protected:
    MySQLQueryPropsTest() { Messages().Reset(); }
    ~MySQLQueryPropsTest() override { Messages().Reset(); }
    static TScriptedDialogService& Messages() { return TScriptedDialogService::Instance(); }
    static void EditPart(TqvUnionSubQuery* APart, const std::function<void(QDialog&)>& AInside) {
        // EditProps blocks while the modal dialog is open, so it is handed over as a callback and
        // AInside runs meanwhile. Checks on the saved SQL belong after this call.
        qvWithModalDialog([&] { APart->EditProps(poScreenCenter); }, AInside);
    }
    // Line breaks and repeated spaces are folded into one space, so the expected texts can be
    // written on a single line.
    static QString Sql(TDesignScene& AScene) { return AScene.Sql().simplified(); }

    TqvMYSQLSyntaxProvider fMySQL;
};

TEST_F(MySQLQueryPropsTest, LoadsTheGeneralAndOptionsPagesAndWritesThemBack) {
    // In the comma form the offset comes first: "limit 5, 10" skips 5 rows and returns 10.
    TDesignScene scene(QStringLiteral("select distinctrow high_priority sql_no_cache c.city "
                                      "from customers c group by c.city with rollup "
                                      "limit 5, 10 lock in share mode"),
                       QSize(640, 400), &fMySQL);
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        EXPECT_NE(dynamic_cast<TqvQueryPropsMYForm*>(&ADialog), nullptr);
        EXPECT_EQ(ADialog.windowTitle(), QStringLiteral("Query Properties"));
        EXPECT_EQ(Pages(ADialog)->count(), 3);
        EXPECT_EQ(Pages(ADialog)->tabText(0), QStringLiteral("General"));
        EXPECT_EQ(Pages(ADialog)->currentIndex(), 0);
        // DISTINCTROW is a synonym of DISTINCT in MySQL, so the query selects the same button.
        EXPECT_TRUE(qvIsChecked(ADialog, "rbDistinct"));
        EXPECT_TRUE(qvIsChecked(ADialog, "cbGroupByWithRollup"));
        EXPECT_TRUE(qvIsChecked(ADialog, "cbLimit"));
        EXPECT_TRUE(qvIsChecked(ADialog, "cbOffset"));
        // The fields are filled by meaning and not by position, so 10, the second number, is the
        // limit.
        EXPECT_EQ(qvEditText(ADialog, "eLimit"), QStringLiteral("10"));
        EXPECT_EQ(qvEditText(ADialog, "eOffset"), QStringLiteral("5"));
        EXPECT_TRUE(qvIsChecked(ADialog, "cbLock"));
        EXPECT_TRUE(qvIsChecked(ADialog, "rbLockInShareMode"));
        EXPECT_TRUE(qvIsChecked(ADialog, "cbHighPriority"));
        EXPECT_FALSE(qvIsChecked(ADialog, "cbStraightJoin"));
        EXPECT_TRUE(qvIsChecked(ADialog, "cbCacheOp"));
        EXPECT_TRUE(qvIsChecked(ADialog, "rbNoCache"));
        EXPECT_TRUE(qvIsEnabled(ADialog, "cbCalcFoundRows"));
        qvSaveScreenshot(ADialog, QStringLiteral("dialog_mysql_query_properties_general_en"));

        // LIMIT "x y" is refused: an "Error" box, and the dialog stays open.
        qvRetype(ADialog, "eLimit", QStringLiteral("x y"));
        qvClickButton(ADialog, "bOk");
        ASSERT_EQ(Messages().Shown.size(), 1u);
        EXPECT_EQ(Messages().Shown[0].Caption, QStringLiteral("Error"));
        EXPECT_TRUE(ADialog.isVisible());
        // So is an empty OFFSET.
        qvRetype(ADialog, "eLimit", QStringLiteral("20"));
        qvRetype(ADialog, "eOffset", QString());
        qvClickButton(ADialog, "bOk");
        ASSERT_EQ(Messages().Shown.size(), 2u);
        EXPECT_TRUE(ADialog.isVisible());

        qvRetype(ADialog, "eOffset", QStringLiteral("40"));
        qvClickIndicator(ADialog, "rbNone");
        // ROLLUP was loaded as checked, so this click removes it.
        qvClickIndicator(ADialog, "cbGroupByWithRollup");
        qvClickIndicator(ADialog, "rbLockForUpdate");
        // The page named tsLock holds the select options such as STRAIGHT_JOIN; the lock controls
        // used just before are on the first page.
        ShowPage(ADialog, "tsLock");
        qvClickIndicator(ADialog, "cbStraightJoin");
        qvClickIndicator(ADialog, "cbCalcFoundRows");
        // The cache option is already checked because of SQL_NO_CACHE, so choosing the other
        // button is enough to change the keyword.
        qvClickIndicator(ADialog, "rbCache");
        qvSaveScreenshot(ADialog, QStringLiteral("dialog_mysql_query_properties_options_en"));
        qvClickButton(ADialog, "bOk");
        EXPECT_FALSE(ADialog.isVisible());
    });
    // Still two boxes, so the final OK was accepted without a message.
    EXPECT_EQ(Messages().Shown.size(), 2u);
    // The comma form keeps its class while the offset stays checked.
    EXPECT_EQ(Sql(scene), QStringLiteral("Select High_Priority Straight_Join SQL_Cache "
                                         "SQL_Calc_Found_Rows c.city From customers c Group By "
                                         "c.city Limit 40, 20 For Update"));

    // Unchecking OFFSET leaves a plain LIMIT; unchecking the cache option clears both of
    // its keywords whatever the buttons show.
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        qvClickIndicator(ADialog, "cbOffset");
        EXPECT_FALSE(qvIsEnabled(ADialog, "eOffset"));
        // The lock box was checked, so this clears it; its buttons go grey and For Update must
        // vanish from the SQL.
        qvClickIndicator(ADialog, "cbLock");
        EXPECT_FALSE(qvIsEnabled(ADialog, "rbLockForUpdate"));
        ShowPage(ADialog, "tsLock");
        qvClickIndicator(ADialog, "cbCacheOp");
        EXPECT_FALSE(qvIsEnabled(ADialog, "rbCache"));
        qvClickButton(ADialog, "bOk");
    });
    // Compared with the previous text, the offset 40, the cache keyword and the lock clause are
    // gone, and the other options are untouched.
    EXPECT_EQ(Sql(scene), QStringLiteral("Select High_Priority Straight_Join SQL_Calc_Found_Rows "
                                         "c.city From customers c Group By c.city Limit 20"));
}

TEST_F(MySQLQueryPropsTest, WritesOutfileTextsWithTheirQuotesDoubled) {
    TDesignScene scene(QStringLiteral("select c.city from customers c"), QSize(640, 400), &fMySQL);
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        ShowPage(ADialog, "tsSelectInto");
        EXPECT_FALSE(qvIsChecked(ADialog, "cbInto"));
        EXPECT_FALSE(qvIsEnabled(ADialog, "eFileName"));
        EXPECT_FALSE(qvIsEnabled(ADialog, "cbFTerminated"));
        // In the source the backslash is itself escaped, so the field shows two characters, a
        // backslash and a t, and not a real tab.
        EXPECT_EQ(qvEditText(ADialog, "eFTerm"), QStringLiteral("\\t"));
        // By the same rule this field shows two backslashes, which in a MySQL string stand for
        // one.
        EXPECT_EQ(qvEditText(ADialog, "eFEsc"), QStringLiteral("\\\\"));
        EXPECT_EQ(qvEditText(ADialog, "eRTerm"), QStringLiteral("\\n"));
        qvClickIndicator(ADialog, "cbInto");
        EXPECT_TRUE(qvIsEnabled(ADialog, "eFileName"));
        EXPECT_TRUE(qvIsChecked(ADialog, "rbOutFile"));
        EXPECT_TRUE(qvIsEnabled(ADialog, "cbFEnclosed"));
        // Enabling works in steps: INTO frees the check boxes, and ENCLOSED BY must be checked
        // before its text and the OPTIONALLY box can be used.
        EXPECT_FALSE(qvIsEnabled(ADialog, "eFEnc"));
        EXPECT_FALSE(qvIsEnabled(ADialog, "cbFEnclosedOpt"));
        // The quote is typed singly, as a user would; doubling it is left to the code that writes
        // the SQL.
        qvRetype(ADialog, "eFileName", QStringLiteral("/tmp/it's.csv"));
        qvClickIndicator(ADialog, "cbFTerminated");
        qvRetype(ADialog, "eFTerm", QStringLiteral(","));
        qvClickIndicator(ADialog, "cbFEnclosed");
        EXPECT_TRUE(qvIsEnabled(ADialog, "cbFEnclosedOpt"));
        qvRetype(ADialog, "eFEnc", QStringLiteral("'"));
        qvClickIndicator(ADialog, "cbFEnclosedOpt");
        // Only the box is checked and the text is left alone, so the default line ending must be
        // written.
        qvClickIndicator(ADialog, "cbRTerminated");
        qvSaveScreenshot(ADialog, QStringLiteral("dialog_mysql_query_properties_into_en"));
        qvClickButton(ADialog, "bOk");
    });
    // The enclosing text is a single quote. Doubled and put between quotes it gives four in a row,
    // and the file name becomes it''s.csv in the same way.
    EXPECT_EQ(Sql(scene), QStringLiteral("Select c.city Into Outfile '/tmp/it''s.csv' Fields "
                                         "Terminated By ',' Optionally Enclosed By '''' Lines "
                                         "Terminated By '\\n' From customers c"));

    // The texts read back as typed; ESCAPED BY, never set, shows its default unchecked
    // and stays unset.
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        EXPECT_EQ(qvEditText(ADialog, "eFileName"), QStringLiteral("/tmp/it's.csv"));
        EXPECT_EQ(qvEditText(ADialog, "eFEnc"), QStringLiteral("'"));
        EXPECT_TRUE(qvIsChecked(ADialog, "cbFEnclosedOpt"));
        EXPECT_FALSE(qvIsChecked(ADialog, "cbFEscaped"));
        EXPECT_EQ(qvEditText(ADialog, "eFEsc"), QStringLiteral("\\\\"));
        EXPECT_FALSE(qvIsChecked(ADialog, "cbRStarting"));
        // OK with nothing changed, to show that a second save does not double the quotes again.
        qvClickButton(ADialog, "bOk");
    });
    // Lines following directly after the enclosing text shows that no Escaped By crept in.
    EXPECT_TRUE(Sql(scene).contains(QStringLiteral("Optionally Enclosed By '''' Lines")))
        << Sql(scene).toStdString();
}

TEST_F(MySQLQueryPropsTest, KeepsADumpfileAndDropsIntoWhileTheProviderDeniesIt) {
    TDesignScene scene(QStringLiteral("select c.city into dumpfile 'd.dat' from customers c"),
                       QSize(640, 400), &fMySQL);
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        ShowPage(ADialog, "tsSelectInto");
        EXPECT_TRUE(qvIsChecked(ADialog, "cbInto"));
        EXPECT_TRUE(qvIsChecked(ADialog, "rbDumpFile"));
        EXPECT_EQ(qvEditText(ADialog, "eFileName"), QStringLiteral("d.dat"));
        // DUMPFILE writes a single row without any formatting, so the field and line options have
        // no use and are disabled.
        for (const char* box : {"cbFTerminated", "cbFEnclosed", "cbFEscaped", "cbRStarting",
                                "cbRTerminated", "eFTerm", "eRTerm"})
            EXPECT_FALSE(qvIsEnabled(ADialog, box)) << box;
        qvClickButton(ADialog, "bOk");
    });
    EXPECT_EQ(Sql(scene), QStringLiteral("Select c.city Into Dumpfile 'd.dat' From customers c"));

    // The provider changes while the loaded query still has its INTO clause, so the next dialog
    // meets a clause it may not offer.
    fMySQL.SetDenyIntoClause(true);
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        EXPECT_EQ(Pages(ADialog)->count(), 2);
        // The page is still found by name but has left the tab widget, so its index is negative.
        EXPECT_LT(Pages(ADialog)->indexOf(qvControl<QWidget>(ADialog, "tsSelectInto")), 0);
        qvClickButton(ADialog, "bOk");
    });
    // No control was touched, so plain OK is what dropped the clause.
    EXPECT_EQ(Sql(scene), QStringLiteral("Select c.city From customers c"));
}

// SQL_CALC_FOUND_ROWS is offered after 4.0, also through an automatic provider that has
// detected MySQL; where it is not offered the box still shows the option.
TEST_F(MySQLQueryPropsTest, OffersCalcFoundRowsByTheServerVersion) {
    const QString text = QStringLiteral("select sql_calc_found_rows c.city from customers c");
    TqvAutoSyntaxProvider automatic;
    // Setting the inner class directly stands in for detection on a live connection, so no server
    // is needed.
    automatic.SetSyntaxProviderInternalClass(&TqvMYSQLSyntaxProvider::staticMetaObject);
    {
        // The block ends this scene before the second one is made, and the automatic provider,
        // declared outside it, outlives the scene.
        TDesignScene scene(text, QSize(640, 400), &automatic);
        EditPart(scene.Part(), [&](QDialog& ADialog) {
            ASSERT_NE(dynamic_cast<TqvQueryPropsMYForm*>(&ADialog), nullptr);
            EXPECT_TRUE(qvIsChecked(ADialog, "cbCalcFoundRows"));
            EXPECT_TRUE(qvIsEnabled(ADialog, "cbCalcFoundRows"));
        });
    }
    // 40000 is the limit itself, version 4.0, and the option is offered only above it.
    fMySQL.SetServerVersionInt(40000);
    TDesignScene scene(text, QSize(640, 400), &fMySQL);
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        EXPECT_TRUE(qvIsChecked(ADialog, "cbCalcFoundRows"));
        EXPECT_FALSE(qvIsEnabled(ADialog, "cbCalcFoundRows"));
        qvClickButton(ADialog, "bOk");
    });
    // A disabled box still counts when saving: the option was in the query, so it is written back
    // and not lost.
    EXPECT_EQ(Sql(scene), QStringLiteral("Select SQL_Calc_Found_Rows c.city From customers c"));
}

} // namespace
