// The Sybase query-properties dialog driven through its controls: the select mode and the
// row limit (FIRST, TOP and START AT) of one SELECT.

#include "design_scene.h"

#include "dialects/sybase/sybase_syntax_provider.h"
#include "widgets/dialects/sybase/sybase_query_props_form.h"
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

namespace sybase_dialog_tests {

// Each test builds its own scene over fSybase, opens the dialog through EditPart, acts on it
// inside the callback and reads the SQL once the call has returned.
class SybaseQueryPropsTest : public ::testing::Test {
protected:
    // The scripted service is one static instance shared by the whole program, so boxes recorded
    // or answers queued elsewhere would reach these tests; resetting at both ends isolates them in
    // both directions.
    SybaseQueryPropsTest() { Messages().Reset(); }
    ~SybaseQueryPropsTest() override { Messages().Reset(); }
    static TScriptedDialogService& Messages() { return TScriptedDialogService::Instance(); }
    // EditProps runs the dialog modally, so AInside is called from a zero-delay timer in the
    // dialog's own event loop. The dialog is closed by the time this returns: by the button the
    // callback pressed, or else by a reject.
    static void EditPart(TqvUnionSubQuery* APart, const std::function<void(QDialog&)>& AInside) {
        qvWithModalDialog([&] { APart->EditProps(poScreenCenter); }, AInside);
    }
    // Clicks near the top left corner, where the indicator is, because the default click position
    // is the widget's centre, which can lie beside the text of a stretched radio button.
    static void Choose(QDialog& ADialog, const char* AButton) {
        QTest::mouseClick(qvControl<QRadioButton>(ADialog, AButton), Qt::LeftButton, Qt::NoModifier,
                          QPoint(5, 5));
    }
    // Collapses line breaks and runs of spaces into single spaces, so the comparisons don't depend
    // on how the SQL is laid out.
    static QString Sql(TDesignScene& AScene) { return AScene.Sql().simplified(); }

    // A fixture member outlives the scene, a local of the test body that is given this provider's
    // address.
    TqvSybaseSyntaxProvider fSybase;
};

// The part loads as written, OK unchanged writes the same SQL, and the dialog is as high as
// its three panels.
TEST_F(SybaseQueryPropsTest, LoadsTopAndStartAtAndKeepsThemOnOk) {
    TDesignScene scene(QStringLiteral("select distinct top 10 start at 5 c.city from customers c"),
                       QSize(640, 400), &fSybase);
    // Taken from the scene, not from the source text, because the builder writes its own form:
    // "select distinct top 10" comes back as "Select Distinct Top 10".
    const QString before = Sql(scene);
    EXPECT_TRUE(before.startsWith(QStringLiteral("Select Distinct Top 10 Start At 5 ")))
        << before.toStdString();
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        EXPECT_NE(dynamic_cast<TqvQueryPropsSbForm*>(&ADialog), nullptr);
        EXPECT_EQ(ADialog.windowTitle(), QStringLiteral("Query Properties"));
        EXPECT_TRUE(qvIsChecked(ADialog, "rbDistinct"));
        EXPECT_TRUE(qvIsChecked(ADialog, "rbTop"));
        EXPECT_EQ(qvEditText(ADialog, "eTop"), QStringLiteral("10"));
        EXPECT_TRUE(qvIsChecked(ADialog, "cbStartingAt"));
        EXPECT_EQ(qvEditText(ADialog, "eStartingAt"), QStringLiteral("5"));
        EXPECT_TRUE(qvIsEnabled(ADialog, "eStartingAt"));
        const int panels = qvControl<QWidget>(ADialog, "pSelectType")->height() +
                           qvControl<QWidget>(ADialog, "pTop")->height() +
                           qvControl<QWidget>(ADialog, "pButtons")->height();
        EXPECT_EQ(ADialog.height(), panels);
        // The picture has to be taken before OK is pressed, while the dialog is still showing.
        qvSaveScreenshot(ADialog, QStringLiteral("dialog_sybase_query_properties_en"));
        qvClickButton(ADialog, "bOk");
    });
    EXPECT_EQ(Sql(scene), before);
}

// FIRST disables the TOP controls; choosing TOP with a count writes it; All records removes
// it, Default the select mode.
TEST_F(SybaseQueryPropsTest, FirstTopAndAllRecords) {
    TDesignScene scene(QStringLiteral("select first c.city from customers c"), QSize(640, 400),
                       &fSybase);
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        EXPECT_TRUE(qvIsChecked(ADialog, "rbFirst"));
        EXPECT_FALSE(qvIsEnabled(ADialog, "eTop"));
        EXPECT_FALSE(qvIsEnabled(ADialog, "cbStartingAt"));
        EXPECT_FALSE(qvIsEnabled(ADialog, "eStartingAt"));
        Choose(ADialog, "rbTop");
        EXPECT_TRUE(qvIsEnabled(ADialog, "eTop"));
        // Choosing TOP enables the count but not the start value, which also depends on its check
        // box; this query has no START AT.
        EXPECT_FALSE(qvIsEnabled(ADialog, "eStartingAt"));
        qvRetype(ADialog, "eTop", QStringLiteral("3"));
        qvClickButton(ADialog, "bOk");
    });
    EXPECT_TRUE(Sql(scene).startsWith(QStringLiteral("Select Top 3 "))) << Sql(scene).toStdString();
    // Opens on the query the first pass left, "Select Top 3 ...". The row limit and the select
    // mode are separate choices: All records drops "Top 3", Distinct adds its keyword, and neither
    // click undoes the other.
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        Choose(ADialog, "rbAllRecords");
        Choose(ADialog, "rbDistinct");
        qvClickButton(ADialog, "bOk");
    });
    EXPECT_TRUE(Sql(scene).startsWith(QStringLiteral("Select Distinct c.city")))
        << Sql(scene).toStdString();
}

// A START AT that is no integer, or a TOP that does not parse, keeps the dialog open with an
// "Error" box and leaves the query as it was.
TEST_F(SybaseQueryPropsTest, RefusedTextsKeepTheDialogOpen) {
    TDesignScene scene(QStringLiteral("select top 10 c.city from customers c"), QSize(640, 400),
                       &fSybase);
    const QString before = Sql(scene);
    // Each case spoils one text only: a valid count of 10 with the start "x", then the incomplete
    // expression "1 +" with START AT left alone, so Start is not read there.
    const struct {
        const char* Top;
        bool StartAt;
        const char* Start;
    } cases[] = {{"10", true, "x"}, {"1 +", false, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Top);
        // Without this the second case would also count the box recorded by the first, and the
        // size check below would see 2.
        Messages().Reset();
        EditPart(scene.Part(), [&](QDialog& ADialog) {
            qvRetype(ADialog, "eTop", QString::fromLatin1(c.Top));
            if (c.StartAt) {
                qvClickButton(ADialog, "cbStartingAt");
                qvRetype(ADialog, "eStartingAt", QString::fromLatin1(c.Start));
            }
            qvClickButton(ADialog, "bOk");
            // A failed ASSERT leaves only this callback; qvWithModalDialog then rejects the dialog
            // if it is still visible, so the test can't hang here.
            ASSERT_EQ(Messages().Shown.size(), 1u);
            EXPECT_EQ(Messages().Shown[0].Caption, QStringLiteral("Error"));
            EXPECT_TRUE(ADialog.isVisible());
            qvSaveScreenshot(ADialog, QStringLiteral("dialog_sybase_query_properties_refused"));
            qvClickButton(ADialog, "bCancel");
        });
        // Both cases share one scene, so this also shows that the next case starts from the
        // unchanged query.
        EXPECT_EQ(Sql(scene), before);
    }
}

// Unchecking START AT removes the start and keeps the count.
TEST_F(SybaseQueryPropsTest, UncheckingStartAtKeepsTheCount) {
    TDesignScene scene(QStringLiteral("select top 10 start at 5 c.city from customers c"),
                       QSize(640, 400), &fSybase);
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        // The box loads checked because the query has a start, so one click unchecks it.
        qvClickButton(ADialog, "cbStartingAt");
        EXPECT_FALSE(qvIsEnabled(ADialog, "eStartingAt"));
        qvClickButton(ADialog, "bOk");
    });
    // The prefix runs straight from the count to the column, so a leftover "Start At 5" would fail
    // it.
    EXPECT_TRUE(Sql(scene).startsWith(QStringLiteral("Select Top 10 c.city")))
        << Sql(scene).toStdString();
}

} // namespace sybase_dialog_tests
