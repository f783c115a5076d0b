// The Firebird query properties dialog, opened by the union part it edits and driven through
// its controls: FIRST and SKIP of that part only, the select mode, SKIP alone kept, and the
// refusal of a text that does not parse.

#include "design_scene.h"
#include "dialects/firebird/firebird_syntax_provider.h"
#include "model/sub_query.h"
#include "widgets/dialects/firebird/firebird_query_props_form.h"
#include "widgets/support/dialog_driving.h"
#include "widgets/support/modal_dialog.h"
#include "widgets/support/screenshots.h"
#include "widgets/support/scripted_dialog_service.h"

#include <gtest/gtest.h>

namespace {

class FirebirdQueryPropsTest : public ::testing::Test {
protected:
    // The dialog service is one shared instance, so messages shown in one test would still be
    // listed in the next. Clearing it before and after a test keeps the counts of Shown tied to
    // that test.
    FirebirdQueryPropsTest() { Messages().Reset(); }
    ~FirebirdQueryPropsTest() override { Messages().Reset(); }
    static TScriptedDialogService& Messages() { return TScriptedDialogService::Instance(); }

    // The scenes take the address of this provider. As a fixture member it outlives the
    // TDesignScene local to a test body.
    TqvFirebirdSyntaxProvider fFirebird;
};

TEST_F(FirebirdQueryPropsTest, FirstAndSkipOpenCheckedAndUncheckingFirstRemovesTheClause) {
    TDesignScene scene(QStringLiteral("select first 10 skip 5 c.city from customers c"),
                       QSize(640, 400), &fFirebird);
    // The first lambda opens the dialog and the second works on it while it is open, ending with a
    // click on bOk. The checks of the SQL therefore stand after the call, when the accepted values
    // have reached the query.
    qvWithModalDialog([&] { scene.Part()->EditProps(poScreenCenter); },
                      [&](QDialog& ADialog) {
                          EXPECT_NE(dynamic_cast<TqvQueryPropsFbForm*>(&ADialog), nullptr);
                          EXPECT_TRUE(qvIsChecked(ADialog, "cbFirst"));
                          EXPECT_EQ(qvEditText(ADialog, "eFirst"), "10");
                          EXPECT_TRUE(qvIsChecked(ADialog, "cbSkip"));
                          EXPECT_TRUE(qvIsEnabled(ADialog, "eSkip"));
                          EXPECT_EQ(qvEditText(ADialog, "eSkip"), "5");
                          qvSaveScreenshot(ADialog,
                                           QStringLiteral("dialog_firebird_query_properties_en"));
                          // Switching FIRST off also locks SKIP: cbSkip and eSkip go disabled
                          // although the part came in with SKIP 5.
                          qvClickIndicator(ADialog, "cbFirst");
                          EXPECT_FALSE(qvIsEnabled(ADialog, "eFirst"));
                          EXPECT_FALSE(qvIsEnabled(ADialog, "cbSkip"));
                          EXPECT_FALSE(qvIsEnabled(ADialog, "eSkip"));
                          qvClickIndicator(ADialog, "rbDistinct");
                          qvClickButton(ADialog, "bOk");
                      });
    // simplified() folds line breaks and indents into single spaces, so the checks do not depend
    // on how the SQL is laid out.
    const QString sql = scene.Sql().simplified();
    EXPECT_TRUE(sql.startsWith(QStringLiteral("Select Distinct c.city"))) << sql.toStdString();
    EXPECT_FALSE(sql.contains(QStringLiteral("Skip"))) << sql.toStdString();
}

TEST_F(FirebirdQueryPropsTest, EachUnionPartKeepsItsOwnFirst) {
    TDesignScene scene(
        QStringLiteral("select c.city from customers c union select first 3 o.id from orders o"),
        QSize(640, 400), &fFirebird);
    qvWithModalDialog([&] { scene.Part()->EditProps(poScreenCenter); },
                      [&](QDialog& ADialog) {
                          EXPECT_FALSE(qvIsChecked(ADialog, "cbFirst"));
                          EXPECT_FALSE(qvIsEnabled(ADialog, "eFirst"));
                          EXPECT_FALSE(qvIsEnabled(ADialog, "cbSkip"));
                          // A part without SKIP shows 0 in the edit rather than an empty text. The
                          // 3 of the second union part must not show up here either.
                          EXPECT_EQ(qvEditText(ADialog, "eSkip"), "0");
                          qvClickIndicator(ADialog, "cbFirst");
                          // FIRST takes an expression as well as a number. The sum is written back
                          // in parentheses, First (2 + 3), while the plain 3 of the other part
                          // stays bare.
                          qvRetype(ADialog, "eFirst", QStringLiteral("2 + 3"));
                          qvClickButton(ADialog, "bOk");
                      });
    const QString sql = scene.Sql().simplified();
    EXPECT_TRUE(sql.startsWith(QStringLiteral("Select First (2 + 3) c.city"))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("Select First 3 o.id"))) << sql.toStdString();
}

TEST_F(FirebirdQueryPropsTest, SkipAloneIsKeptOnOk) {
    TDesignScene scene(QStringLiteral("select skip 20 c.city from customers c"), QSize(640, 400),
                       &fFirebird);
    // Taken from the scene rather than from the text above, because the generated SQL differs from
    // the typed one in case and layout.
    const QString before = scene.Sql();
    qvWithModalDialog([&] { scene.Part()->EditProps(poScreenCenter); },
                      [&](QDialog& ADialog) {
                          // SKIP can be edited just while cbFirst is on, so a part with SKIP alone
                          // opens with cbFirst checked and eFirst empty. OK has to accept that
                          // empty text without a message and without writing a FIRST clause.
                          EXPECT_TRUE(qvIsChecked(ADialog, "cbFirst"));
                          EXPECT_EQ(qvEditText(ADialog, "eFirst"), "");
                          EXPECT_TRUE(qvIsChecked(ADialog, "cbSkip"));
                          EXPECT_EQ(qvEditText(ADialog, "eSkip"), "20");
                          qvClickButton(ADialog, "bOk");
                      });
    EXPECT_TRUE(Messages().Shown.empty());
    EXPECT_EQ(scene.Sql(), before);
}

TEST_F(FirebirdQueryPropsTest, ATextThatDoesNotParseKeepsTheDialogOpen) {
    TDesignScene scene(QStringLiteral("select first 10 c.city from customers c"), QSize(640, 400),
                       &fFirebird);
    const QString before = scene.Sql();
    qvWithModalDialog([&] { scene.Part()->EditProps(poScreenCenter); },
                      [&](QDialog& ADialog) {
                          // The sum lacks its right operand, so OK reports an error instead of
                          // closing.
                          qvRetype(ADialog, "eFirst", QStringLiteral("1 +"));
                          qvClickButton(ADialog, "bOk");
                          // An ASSERT, since the next line reads element 0 of the list.
                          ASSERT_EQ(Messages().Shown.size(), 1u);
                          EXPECT_EQ(Messages().Shown[0].Caption, QStringLiteral("Error"));
                          EXPECT_TRUE(ADialog.isVisible());
                          // The refused OK left the dialog open, so the test closes it itself.
                          // Cancel drops the bad text, which the final comparison with the earlier
                          // SQL confirms.
                          qvClickButton(ADialog, "bCancel");
                      });
    EXPECT_EQ(scene.Sql(), before);
}

} // namespace
