// The MS Access query-properties dialog driven through its controls: the set quantifier with
// DISTINCTROW, TOP with PERCENT and SELECT ... INTO of one SELECT.

#include "design_scene.h"

#include "core/sql/ast/statements/select_statement.h"
#include "dialects/msaccess/msaccess_syntax_provider.h"
#include "widgets/dialects/msaccess/msaccess_query_props_form.h"
#include "widgets/support/dialog_driving.h"
#include "widgets/support/modal_dialog.h"
#include "widgets/support/screenshots.h"
#include "widgets/support/scripted_dialog_service.h"

#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace msaccess_dialog_tests {

// A SELECT is loaded into a TDesignScene, its properties dialog is opened through the union part,
// and the controls are found by object name and operated while the dialog is up. EditPart takes
// the work to do inside the dialog, and the resulting SQL is read after it returns. The message
// service is a single shared instance, so it is reset before and after each test to keep the
// counts of shown boxes independent. The provider is a fixture member and so outlives the scenes,
// which are locals of the test bodies and hold its address.
class MSAccessQueryPropsTest : public ::testing::Test {
protected:
    MSAccessQueryPropsTest() { Messages().Reset(); }
    ~MSAccessQueryPropsTest() override { Messages().Reset(); }
    static TScriptedDialogService& Messages() { return TScriptedDialogService::Instance(); }
    // The opening call is passed as a callback because a modal EditProps returns only when the
    // dialog has closed; AInside runs in between.
    static void EditPart(TqvUnionSubQuery* APart, const std::function<void(QDialog&)>& AInside) {
        qvWithModalDialog([&] { APart->EditProps(poScreenCenter); }, AInside);
    }
    static void Choose(QDialog& ADialog, const char* AButton) {
        // The click lands near the top left corner, on the indicator. The middle of a wide radio
        // button can lie outside the area that reacts to clicks.
        QTest::mouseClick(qvControl<QRadioButton>(ADialog, AButton), Qt::LeftButton, Qt::NoModifier,
                          QPoint(5, 5));
    }
    // simplified() turns line breaks and runs of spaces into single spaces, so the comparisons do
    // not depend on the builder's layout.
    static QString Sql(TDesignScene& AScene) { return AScene.Sql().simplified(); }

    TqvMSAccessSyntaxProvider fAccess;
};

// The two heights differ by 52 pixels, the room given up when the INTO panel is hidden.
constexpr int kHeightWithInto = 262;
constexpr int kHeightWithoutInto = 210;

TEST_F(MSAccessQueryPropsTest, TopPercentOpensCheckedAndOkKeepsTheQuery) {
    TDesignScene scene(QStringLiteral("select top 10 percent c.city from customers c"),
                       QSize(640, 400), &fAccess);
    // Taken from the scene and not from the source text, so builder output is later compared with
    // builder output.
    const QString before = Sql(scene);
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        EXPECT_NE(dynamic_cast<TqvQueryPropsAccessForm*>(&ADialog), nullptr);
        EXPECT_EQ(ADialog.windowTitle(), QStringLiteral("Query Properties"));
        EXPECT_TRUE(qvIsChecked(ADialog, "rbNone"));
        EXPECT_TRUE(qvIsChecked(ADialog, "cbTop"));
        EXPECT_TRUE(qvIsChecked(ADialog, "cbTopPercent"));
        EXPECT_EQ(qvEditText(ADialog, "eTop"), QStringLiteral("10"));
        EXPECT_FALSE(qvIsChecked(ADialog, "cbInto"));
        EXPECT_FALSE(qvIsEnabled(ADialog, "eInto"));
        // INTO is unchecked here but its panel is still shown, so the dialog keeps its full
        // height.
        EXPECT_EQ(ADialog.height(), kHeightWithInto);
        qvSaveScreenshot(ADialog, QStringLiteral("dialog_msaccess_query_properties_en"));
        qvClickButton(ADialog, "bOk");
    });
    EXPECT_EQ(Sql(scene), before);
}

TEST_F(MSAccessQueryPropsTest, DistinctRowAndIntoAreSavedAndTopRemoved) {
    TDesignScene scene(QStringLiteral("select distinctrow top 5 c.city from customers c"),
                       QSize(640, 400), &fAccess);
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        EXPECT_TRUE(qvIsChecked(ADialog, "rbDistinctRow"));
        // TOP came in checked from the query, so this click clears it and disables the fields that
        // depend on it.
        qvClickButton(ADialog, "cbTop");
        EXPECT_FALSE(qvIsEnabled(ADialog, "eTop"));
        EXPECT_FALSE(qvIsEnabled(ADialog, "cbTopPercent"));
        qvClickButton(ADialog, "cbInto");
        EXPECT_TRUE(qvIsEnabled(ADialog, "eInto"));
        // The name is typed without brackets although it holds a space; the SQL below must have
        // them.
        qvRetype(ADialog, "eInto", QStringLiteral("New Table"));
        qvClickButton(ADialog, "bOk");
    });
    // DistinctRow followed directly by c.city also shows that Top 5 is gone.
    EXPECT_TRUE(Sql(scene).startsWith(
        QStringLiteral("Select DistinctRow c.city Into [New Table] From"), Qt::CaseInsensitive))
        << Sql(scene).toStdString();
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        EXPECT_TRUE(qvIsChecked(ADialog, "cbInto"));
        Choose(ADialog, "rbAll");
        // TOP was removed in the first round, so the same click now checks it.
        qvClickButton(ADialog, "cbTop");
        qvRetype(ADialog, "eTop", QStringLiteral("3"));
        qvClickButton(ADialog, "bOk");
    });
    EXPECT_TRUE(Sql(scene).startsWith(QStringLiteral("Select All Top 3 c.city Into [New Table]"),
                                      Qt::CaseInsensitive))
        << Sql(scene).toStdString();
}

// A TOP count or an INTO name that does not parse keeps the dialog open with the error box.
TEST_F(MSAccessQueryPropsTest, TextThatDoesNotParseKeepsTheDialogOpen) {
    TDesignScene scene(QStringLiteral("select top 5 c.city from customers c"), QSize(640, 400),
                       &fAccess);
    const QString before = Sql(scene);
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        qvRetype(ADialog, "eTop", QStringLiteral("1 +"));
        qvClickButton(ADialog, "bOk");
        // Asserted, since the next line reads element 0.
        ASSERT_EQ(Messages().Shown.size(), 1u);
        EXPECT_EQ(Messages().Shown[0].Caption, QStringLiteral("Error"));
        EXPECT_TRUE(ADialog.isVisible());
        qvSaveScreenshot(ADialog, QStringLiteral("dialog_msaccess_query_properties_refused"));
        // A valid count goes back in, so the second refusal can only come from the empty INTO
        // name.
        qvRetype(ADialog, "eTop", QStringLiteral("5"));
        qvClickButton(ADialog, "cbInto");
        qvRetype(ADialog, "eInto", QString());
        qvClickButton(ADialog, "bOk");
        // The list grows over the whole test, so two means one more box since the first refusal.
        EXPECT_EQ(Messages().Shown.size(), 2u) << "an empty INTO is refused too";
        EXPECT_TRUE(ADialog.isVisible());
        qvClickButton(ADialog, "bCancel");
    });
    EXPECT_EQ(Sql(scene), before);
}

TEST_F(MSAccessQueryPropsTest, DeniedIntoHidesItsPanel) {
    fAccess.SetDenyIntoClause(true);
    TDesignScene scene(QStringLiteral("select c.city from customers c"), QSize(640, 400), &fAccess);
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        // The panel still exists and is found by name; it is only hidden.
        EXPECT_FALSE(qvControl<QWidget>(ADialog, "pInto")->isVisible());
        EXPECT_EQ(ADialog.height(), kHeightWithoutInto);
        qvClickButton(ADialog, "bOk");
    });
}

} // namespace msaccess_dialog_tests
