// The DB2 query-properties dialog driven through its controls: the select mode and the
// FETCH FIRST row count of one SELECT.

#include "design_scene.h"

#include "core/sql/ast/statements/limits.h"
#include "core/sql/ast/statements/select_statement.h"
#include "dialects/db2/db2_syntax_provider.h"
#include "widgets/dialects/db2/db2_query_props_form.h"
#include "widgets/support/dialog_driving.h"
#include "widgets/support/modal_dialog.h"
#include "widgets/support/screenshots.h"
#include "widgets/support/scripted_dialog_service.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace db2_dialog_tests {

// The message service is one shared instance, so it is reset before and after each test; otherwise
// counts of Shown would include messages of an earlier test.
class DB2QueryPropsTest : public ::testing::Test {
protected:
    DB2QueryPropsTest() { Messages().Reset(); }
    ~DB2QueryPropsTest() override { Messages().Reset(); }
    static TScriptedDialogService& Messages() { return TScriptedDialogService::Instance(); }
    // Opens the properties of APart and runs AInside on the dialog while it is modal. AInside has
    // to close the dialog itself, with bOk or bCancel; code after EditPart then sees the query as
    // the dialog left it.
    static void EditPart(TqvUnionSubQuery* APart, const std::function<void(QDialog&)>& AInside) {
        qvWithModalDialog([&] { APart->EditProps(poScreenCenter); }, AInside);
    }
    // Clicks near the top left corner because a radio button reacts only on its indicator and
    // label; the centre of a wide button can lie beyond both.
    static void Choose(QDialog& ADialog, const char* AButton) {
        QTest::mouseClick(qvControl<QRadioButton>(ADialog, AButton), Qt::LeftButton, Qt::NoModifier,
                          QPoint(5, 5));
    }
    // Folds line breaks and runs of spaces into single spaces, so that the expected fragments do
    // not depend on how the SQL text is laid out.
    static QString Sql(TDesignScene& AScene) { return AScene.Sql().simplified(); }

    // The scenes hold a pointer to this provider. They are locals of the test bodies, so they are
    // gone before the fixture and its provider are destroyed.
    TqvDB2SyntaxProvider fDB2;
};

// Two dialogs in a row on one scene: the second relies on the clause that the first has written.
TEST_F(DB2QueryPropsTest, ACountCreatesFetchFirstAndUncheckingRemovesIt) {
    TDesignScene scene(QStringLiteral("select c.city from customers c"), QSize(640, 400), &fDB2);
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        // The dialect's own form must open, as the control names used below belong to it.
        EXPECT_NE(dynamic_cast<TqvQueryPropsDb2Form*>(&ADialog), nullptr);
        EXPECT_EQ(ADialog.windowTitle(), QStringLiteral("Query Properties"));
        EXPECT_TRUE(qvIsChecked(ADialog, "rbNone"));
        EXPECT_FALSE(qvIsChecked(ADialog, "cbFirst"));
        EXPECT_FALSE(qvIsEnabled(ADialog, "eFirst"));
        // The edit holds 0 while the box is unchecked, yet that is no count: a query without the
        // clause simply shows it disabled.
        EXPECT_EQ(qvEditText(ADialog, "eFirst"), QStringLiteral("0"));
        qvClickButton(ADialog, "cbFirst");
        EXPECT_TRUE(qvIsEnabled(ADialog, "eFirst"));
        qvRetype(ADialog, "eFirst", QStringLiteral("5"));
        qvSaveScreenshot(ADialog, QStringLiteral("dialog_db2_query_properties_en"));
        qvClickButton(ADialog, "bOk");
    });
    EXPECT_TRUE(Sql(scene).endsWith(QStringLiteral("Fetch First 5 Rows Only"), Qt::CaseInsensitive))
        << Sql(scene).toStdString();
    // A new dialog has to take its state from the query, so the 5 found here proves that the count
    // was stored and can be read back.
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        EXPECT_TRUE(qvIsChecked(ADialog, "cbFirst"));
        EXPECT_EQ(qvEditText(ADialog, "eFirst"), QStringLiteral("5"));
        qvClickButton(ADialog, "cbFirst");
        EXPECT_FALSE(qvIsEnabled(ADialog, "eFirst"));
        qvClickButton(ADialog, "bOk");
    });
    EXPECT_FALSE(Sql(scene).contains(QStringLiteral("Fetch"), Qt::CaseInsensitive))
        << Sql(scene).toStdString();
}

// Pressing OK with a bad count reports one error and leaves the dialog open. Unchecking the box
// then takes the text out of play, so the second OK succeeds although the edit was never
// corrected.
TEST_F(DB2QueryPropsTest, ACountThatIsNoIntegerKeepsTheDialogOpen) {
    TDesignScene scene(QStringLiteral("select c.city from customers c"), QSize(640, 400), &fDB2);
    // Taken from the scene rather than from the literal above, since the builder writes the SQL in
    // its own form; the comparison at the end is then between two generated texts.
    const QString before = Sql(scene);
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        qvClickButton(ADialog, "cbFirst");
        qvRetype(ADialog, "eFirst", QStringLiteral("abc"));
        qvClickButton(ADialog, "bOk");
        // The service records messages in Shown, so the test can read the refusal while the dialog
        // is still open.
        ASSERT_EQ(Messages().Shown.size(), 1u);
        EXPECT_EQ(Messages().Shown[0].Caption, QStringLiteral("Error"));
        EXPECT_TRUE(Messages().Shown[0].Text.contains(QStringLiteral("'abc'")));
        EXPECT_TRUE(ADialog.isVisible());
        qvSaveScreenshot(ADialog, QStringLiteral("dialog_db2_query_properties_refused"));
        qvClickButton(ADialog, "cbFirst");
        qvClickButton(ADialog, "bOk");
    });
    EXPECT_EQ(Messages().Shown.size(), 1u) << "unchecked, the text is ignored";
    EXPECT_EQ(Sql(scene), before);
}

// The server refuses a negative FETCH FIRST count: the dialog refuses it as it refuses
// any other bad count, and the clause keeps its count.
TEST_F(DB2QueryPropsTest, ANegativeCountKeepsTheDialogOpen) {
    // The query already has a count, so the dialog opens with the box checked and the edit can be
    // retyped without clicking cbFirst first.
    TDesignScene scene(QStringLiteral("select c.city from customers c fetch first 10 rows only"),
                       QSize(640, 400), &fDB2);
    const QString before = Sql(scene);
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        qvRetype(ADialog, "eFirst", QStringLiteral("-5"));
        qvClickButton(ADialog, "bOk");
        ASSERT_EQ(Messages().Shown.size(), 1u);
        EXPECT_EQ(Messages().Shown[0].Caption, QStringLiteral("Error"));
        EXPECT_TRUE(Messages().Shown[0].Text.contains(QStringLiteral("'-5'")))
            << Messages().Shown[0].Text.toStdString();
        EXPECT_TRUE(ADialog.isVisible());
        // The count is still bad, so OK would be refused again; Cancel closes the dialog and must
        // leave the 10 in the clause.
        qvClickButton(ADialog, "bCancel");
    });
    EXPECT_EQ(Sql(scene), before);
}

// The three select modes in turn: Distinct is read from the query, rbNone removes the keyword, and
// rbAll writes an explicit All. None and All are separate choices, although SQL returns the same
// rows for both.
TEST_F(DB2QueryPropsTest, DistinctOpensChosenAndDefaultRemovesIt) {
    TDesignScene scene(QStringLiteral("select distinct c.city from customers c"), QSize(640, 400),
                       &fDB2);
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        EXPECT_TRUE(qvIsChecked(ADialog, "rbDistinct"));
        Choose(ADialog, "rbNone");
        qvClickButton(ADialog, "bOk");
    });
    EXPECT_FALSE(Sql(scene).contains(QStringLiteral("Distinct"), Qt::CaseInsensitive))
        << Sql(scene).toStdString();
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        Choose(ADialog, "rbAll");
        qvClickButton(ADialog, "bOk");
    });
    EXPECT_TRUE(Sql(scene).startsWith(QStringLiteral("Select All"), Qt::CaseInsensitive))
        << Sql(scene).toStdString();
}

// The first rows are those of the query's order: the ORDER BY is written ahead of FETCH
// FIRST, where the server reads it.
TEST_F(DB2QueryPropsTest, FetchFirstFollowsTheOrderBy) {
    TDesignScene scene(QStringLiteral("select c.city from customers c order by c.city"),
                       QSize(640, 400), &fDB2);
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        qvClickButton(ADialog, "cbFirst");
        qvRetype(ADialog, "eFirst", QStringLiteral("3"));
        qvClickButton(ADialog, "bOk");
    });
    // Matching the end of the text checks both the order of the two clauses and that nothing
    // follows the row count.
    EXPECT_TRUE(Sql(scene).endsWith(QStringLiteral("Order By c.city Fetch First 3 Rows Only"),
                                    Qt::CaseInsensitive))
        << Sql(scene).toStdString();
}

// A parsed FETCH FIRST opens checked with its count; FETCH FIRST ROW ONLY keeps one row:
// the box shows 1, so OK without an edit keeps it.
TEST_F(DB2QueryPropsTest, AParsedFetchFirstOpensWithItsCount) {
    // The second text names no number, yet it must show 1 and come back as Fetch First 1 Rows
    // Only, with the count written out.
    const struct {
        const char* Text;
        const char* Shown;
    } cases[] = {{"select c.city from customers c fetch first 10 rows only", "10"},
                 {"select c.city from customers c fetch first row only", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        // A new scene for each case, so that no clause or dialog state carries over from the
        // previous one.
        TDesignScene scene(QString::fromLatin1(c.Text), QSize(640, 400), &fDB2);
        EditPart(scene.Part(), [&](QDialog& ADialog) {
            EXPECT_TRUE(qvIsChecked(ADialog, "cbFirst"));
            EXPECT_EQ(qvEditText(ADialog, "eFirst"), QString::fromLatin1(c.Shown));
            qvClickButton(ADialog, "bOk");
        });
        // The syntax tree is checked as well as the text: after OK the clause must still be there
        // and hold a count node, even where the parsed query named no number.
        TSQLFetchFirstClause* fetch = scene.Part()->UnionSubQueryAST()->FetchFirst();
        ASSERT_NE(fetch, nullptr);
        ASSERT_NE(fetch->Count(), nullptr);
        EXPECT_TRUE(Sql(scene).endsWith(QStringLiteral("Fetch First ") +
                                            QString::fromLatin1(c.Shown) +
                                            QStringLiteral(" Rows Only"),
                                        Qt::CaseInsensitive))
            << Sql(scene).toStdString();
    }
}

} // namespace db2_dialog_tests
