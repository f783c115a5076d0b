// The InterBase query-properties dialog driven through its controls: the select mode of a
// union part and the ROWS clause of the statement that holds it.

#include "design_scene.h"

#include "core/sql/ast/statements/select_statement.h"
#include "dialects/interbase/interbase_nodes_extenders.h"
#include "dialects/interbase/interbase_syntax_provider.h"
#include "model/sub_query.h"
#include "widgets/dialects/interbase/interbase_query_props_form.h"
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

namespace interbase_dialog_tests {

const QString kCities = QStringLiteral("select c.city from customers c");

// Each test builds a design scene from SQL text, opens a part's properties through EditPart,
// drives the dialog's controls by their object names, and then compares the SQL the scene
// generates afterwards. The checks on that SQL show what the dialog wrote to the statement, not
// only what it displayed.
class InterBaseQueryPropsTest : public ::testing::Test {
protected:
    // The message service is one instance shared by all tests. It is reset before and after each
    // test, so that Shown holds only the messages of the running test and nothing is left for the
    // next.
    InterBaseQueryPropsTest() { Messages().Reset(); }
    ~InterBaseQueryPropsTest() override { Messages().Reset(); }
    static TScriptedDialogService& Messages() { return TScriptedDialogService::Instance(); }
    // Opens the part's dialog and runs AInside on it while it is open. The callbacks end with a
    // click on bOk or bCancel, so the dialog is closed before the test reads the SQL again.
    static void EditPart(TqvUnionSubQuery* APart, const std::function<void(QDialog&)>& AInside) {
        qvWithModalDialog([&] { APart->EditProps(poScreenCenter); }, AInside);
    }
    // Line breaks and runs of spaces become single spaces, so the expected texts don't depend on
    // the layout of the generated SQL. Letter case is kept, which is why most comparisons ask for
    // Qt::CaseInsensitive.
    static QString Sql(TDesignScene& AScene) { return AScene.Sql().simplified(); }
    // The enabled states of the ROWS controls, in the order of their names.
    static std::vector<bool> EnabledRowsControls(QDialog& ADialog) {
        std::vector<bool> states;
        for (const char* name : kRowsControls)
            states.push_back(qvIsEnabled(ADialog, name));
        return states;
    }
    // The expected vectors are matched by position: 0 to 3 belong to ROWS, 4 to 7 to PERCENT, and
    // 8 is checkWithTies. Inserting or moving a name here shifts the meaning of every expected
    // vector.
    static constexpr const char* kRowsControls[] = {"radioRows", "editRows",     "checkTo",
                                                    "editTo",    "radioPercent", "editPercent",
                                                    "checkBy",   "editBy",       "checkWithTies"};

    // Scenes hold a pointer to this provider. As a fixture member it outlives the scene, which is
    // a local of the test body.
    TqvIBSyntaxProvider fInterBase;
};

TEST_F(InterBaseQueryPropsTest, RowsToOpensWithBothValuesAndSavesAsItWasWritten) {
    TDesignScene scene(kCities + QStringLiteral(" rows 10 to 20"), QSize(640, 400), &fInterBase);
    // Taken from the scene and not from the literal, so the later comparison sees only what the
    // dialog changed, not how the builder formats SQL.
    const QString before = Sql(scene);
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        EXPECT_NE(dynamic_cast<TqvQueryPropsIbForm*>(&ADialog), nullptr);
        EXPECT_EQ(ADialog.windowTitle(), QStringLiteral("Query Properties"));
        EXPECT_TRUE(qvIsChecked(ADialog, "rbNone"));
        EXPECT_TRUE(qvIsChecked(ADialog, "checkRows"));
        EXPECT_TRUE(qvIsChecked(ADialog, "radioRows"));
        EXPECT_EQ(qvEditText(ADialog, "editRows"), QStringLiteral("10"));
        EXPECT_TRUE(qvIsChecked(ADialog, "checkTo"));
        EXPECT_EQ(qvEditText(ADialog, "editTo"), QStringLiteral("20"));
        EXPECT_FALSE(qvIsChecked(ADialog, "checkWithTies"));
        // With ROWS chosen its four controls are enabled. Of the PERCENT ones only the radio
        // button is, so that the user can switch over, while checkWithTies serves both choices.
        EXPECT_EQ(EnabledRowsControls(ADialog),
                  (std::vector<bool>{true, true, true, true, true, false, false, false, true}));
        qvSaveScreenshot(ADialog, QStringLiteral("dialog_interbase_query_properties_en"));
        qvClickButton(ADialog, "bOk");
    });
    EXPECT_EQ(Sql(scene), before);
    // Equality with the earlier text would also hold if the clause had been missing both times, so
    // its presence is checked separately.
    EXPECT_TRUE(Sql(scene).endsWith(QStringLiteral("Rows 10 To 20"), Qt::CaseInsensitive))
        << Sql(scene).toStdString();
}

// Saved unchanged, a clause keeps the word between its values, also the one the dialog
// does not show beside that range (BY with ROWS, TO with PERCENT).
TEST_F(InterBaseQueryPropsTest, AClauseSavedUnchangedKeepsItsWord) {
    // SecondBox is the box the dialog shows beside the chosen range, which need not match the word
    // in Rows. An empty Second stands for a clause with one value.
    const struct {
        const char* Rows;
        const char* Choice;
        const char* First;
        const char* SecondBox;
        const char* Second;
        const char* Written;
    } cases[] = {
        {"rows 10 by 2", "radioRows", "10", "checkTo", "2", "Rows 10 By 2"},
        {"rows 1 to 10 percent with ties", "radioPercent", "1", "checkBy", "10",
         "Rows 1 To 10 Percent With Ties"},
        {"rows 5 percent", "radioPercent", "5", "checkBy", "", "Rows 5 Percent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Rows);
        TDesignScene scene(kCities + QLatin1Char(' ') + QLatin1String(c.Rows), QSize(640, 400),
                           &fInterBase);
        EditPart(scene.Part(), [&](QDialog& ADialog) {
            EXPECT_TRUE(qvIsChecked(ADialog, c.Choice));
            const bool percent = QLatin1String(c.Choice) == QLatin1String("radioPercent");
            EXPECT_EQ(qvEditText(ADialog, percent ? "editPercent" : "editRows"),
                      QLatin1String(c.First));
            // For "rows 10 by 2" checkTo must be ticked with 2 in editTo, though the clause says
            // BY. For "rows 5 percent" checkBy must be clear and editBy empty.
            EXPECT_EQ(qvIsChecked(ADialog, c.SecondBox), *c.Second != '\0');
            EXPECT_EQ(qvEditText(ADialog, percent ? "editBy" : "editTo"), QLatin1String(c.Second));
            qvClickButton(ADialog, "bOk");
        });
        EXPECT_TRUE(Sql(scene).endsWith(QLatin1String(c.Written), Qt::CaseInsensitive))
            << Sql(scene).toStdString();
    }
}

TEST_F(InterBaseQueryPropsTest, PercentWithBySavesByBeforePercent) {
    TDesignScene scene(kCities, QSize(640, 400), &fInterBase);
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        EXPECT_FALSE(qvIsChecked(ADialog, "checkRows"));
        EXPECT_TRUE(qvIsChecked(ADialog, "radioRows"));
        // A vector built from a size alone holds that many false values: until checkRows is ticked
        // all nine controls are disabled, even the preselected radioRows.
        EXPECT_EQ(EnabledRowsControls(ADialog), std::vector<bool>(std::size(kRowsControls)));
        // checkRows has to come first, because it enables the controls used after it.
        qvClickIndicator(ADialog, "checkRows");
        qvClickIndicator(ADialog, "radioPercent");
        EXPECT_FALSE(qvIsEnabled(ADialog, "editRows"));
        EXPECT_FALSE(qvIsEnabled(ADialog, "checkTo"));
        EXPECT_TRUE(qvIsEnabled(ADialog, "editPercent"));
        // Choosing PERCENT enables its first value only; editBy waits for checkBy.
        EXPECT_FALSE(qvIsEnabled(ADialog, "editBy"));
        qvRetype(ADialog, "editPercent", QStringLiteral("5"));
        qvClickIndicator(ADialog, "checkBy");
        EXPECT_TRUE(qvIsEnabled(ADialog, "editBy"));
        qvRetype(ADialog, "editBy", QStringLiteral("2"));
        qvClickIndicator(ADialog, "checkWithTies");
        qvSaveScreenshot(ADialog, QStringLiteral("dialog_interbase_query_properties_percent"));
        qvClickButton(ADialog, "bOk");
    });
    EXPECT_TRUE(
        Sql(scene).endsWith(QStringLiteral("Rows 5 By 2 Percent With Ties"), Qt::CaseInsensitive))
        << Sql(scene).toStdString();
    // Back to ROWS: the second value now stands after the word the dialog shows there.
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        qvClickIndicator(ADialog, "radioRows");
        qvRetype(ADialog, "editRows", QStringLiteral("3"));
        qvClickIndicator(ADialog, "checkTo");
        qvRetype(ADialog, "editTo", QStringLiteral("7"));
        // The reopened clause has WITH TIES, so the box starts ticked and this click clears it.
        // The result therefore ends right after the 7.
        qvClickIndicator(ADialog, "checkWithTies");
        qvClickButton(ADialog, "bOk");
    });
    EXPECT_TRUE(Sql(scene).endsWith(QStringLiteral("Rows 3 To 7"), Qt::CaseInsensitive))
        << Sql(scene).toStdString();
}

TEST_F(InterBaseQueryPropsTest, UncheckingRowsRemovesTheClauseAndDefaultTheMode) {
    TDesignScene scene(QStringLiteral("select distinct c.city from customers c rows ? to 20"),
                       QSize(640, 400), &fInterBase);
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        EXPECT_TRUE(qvIsChecked(ADialog, "rbDistinct"));
        EXPECT_EQ(qvEditText(ADialog, "editRows"), QStringLiteral("?"));
        qvClickIndicator(ADialog, "checkRows");
        // This text is refused while the clause is ticked, as ABadLimitTextKeepsTheDialogOpen
        // shows. Saving without a message therefore proves that it was skipped.
        qvRetype(ADialog, "editRows", QStringLiteral("1 +"));
        qvClickIndicator(ADialog, "rbNone");
        qvClickButton(ADialog, "bOk");
    });
    EXPECT_TRUE(Messages().Shown.empty()) << "the texts of an unchecked clause are not read";
    // Compared in full, so that a leftover Distinct, an added All or a remaining Rows would each
    // fail.
    EXPECT_EQ(Sql(scene), QStringLiteral("Select c.city From customers c"));
}

// ROWS belongs to the statement: each part of a union shows and edits the same clause, the
// select mode only its own part.
TEST_F(InterBaseQueryPropsTest, EveryPartOfAUnionEditsTheStatementsRows) {
    TDesignScene scene(kCities + QStringLiteral(" union select o.note from orders o"),
                       QSize(640, 400), &fInterBase);
    const QList<TqvUnionSubQuery*> parts = scene.Builder().GetUnionSubQueriesList();
    ASSERT_EQ(parts.size(), 2);
    // The clause is added through the second part, so that finding it from the first part below
    // proves it is shared.
    EditPart(parts[1], [&](QDialog& ADialog) {
        qvClickIndicator(ADialog, "checkRows");
        qvRetype(ADialog, "editRows", QStringLiteral("?"));
        qvClickIndicator(ADialog, "rbAll");
        qvClickButton(ADialog, "bOk");
    });
    const QString sql = Sql(scene);
    EXPECT_TRUE(sql.endsWith(QStringLiteral("Rows ?"), Qt::CaseInsensitive)) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("Select All o.note"), Qt::CaseInsensitive))
        << sql.toStdString();
    EditPart(parts[0], [&](QDialog& ADialog) {
        EXPECT_TRUE(qvIsChecked(ADialog, "checkRows"));
        EXPECT_EQ(qvEditText(ADialog, "editRows"), QStringLiteral("?"));
        // The All chosen for the second part must not show up here.
        EXPECT_TRUE(qvIsChecked(ADialog, "rbNone"));
        qvClickButton(ADialog, "bCancel");
    });
}

// A sub-query's statement has no place for ROWS: the group is disabled, and saving changes
// the part's mode and nothing of the statements.
TEST_F(InterBaseQueryPropsTest, APartOfASubQueryHasNoRows) {
    TDesignScene scene(kCities + QStringLiteral(" where c.customer_no in (select o.customer_no "
                                                "from orders o union select o.customer_no from "
                                                "orders o) rows 5"),
                       QSize(640, 400), &fInterBase);
    TqvUnionSubQuery* inner = nullptr;
    // Takes the first part whose root query differs from the main one, which is the first select
    // inside the parentheses.
    for (TqvUnionSubQuery* part : scene.Builder().GetUnionSubQueriesList())
        if (part->RootQuery() != scene.Part()->RootQuery() && inner == nullptr)
            inner = part;
    ASSERT_NE(inner, nullptr);
    // Checked before and after the dialog: saving must not attach an extender to the sub-query's
    // statement.
    ASSERT_EQ(inner->RootQuery()->SubQueryAST()->Extender(), nullptr);
    EditPart(inner, [&](QDialog& ADialog) {
        EXPECT_FALSE(qvIsEnabled(ADialog, "GroupBox1"));
        EXPECT_FALSE(qvIsChecked(ADialog, "checkRows"));
        qvSaveScreenshot(ADialog, QStringLiteral("dialog_interbase_query_properties_sub_query"));
        qvClickIndicator(ADialog, "rbDistinct");
        qvClickButton(ADialog, "bOk");
    });
    EXPECT_TRUE(Messages().Shown.empty());
    EXPECT_EQ(inner->RootQuery()->SubQueryAST()->Extender(), nullptr);
    const QString sql = Sql(scene);
    // The opening parenthesis ties Distinct to the first inner select, the part that was edited.
    EXPECT_TRUE(sql.contains(QStringLiteral("(Select Distinct o.customer_no"), Qt::CaseInsensitive))
        << sql.toStdString();
    // The outer statement keeps its own clause after the closing parenthesis.
    EXPECT_TRUE(sql.endsWith(QStringLiteral(") Rows 5"), Qt::CaseInsensitive)) << sql.toStdString();
}

// Neither a whole number nor an expression, or a negative number: the "Error" box, the
// dialog stays open, and after Cancel the tree is as it was.
TEST_F(InterBaseQueryPropsTest, ABadLimitTextKeepsTheDialogOpen) {
    // Both values are tried with both kinds of bad text, since each edit has to be validated.
    const struct {
        const char* Edit;
        const char* Text;
    } cases[] = {{"editRows", "1 +"}, {"editTo", "1 +"}, {"editRows", "-3"}, {"editTo", "-1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Edit) + " " + c.Text);
        // The cases share one test, so messages of the previous case must go before exactly one is
        // expected.
        Messages().Reset();
        TDesignScene scene(kCities + QStringLiteral(" rows 10 to 20"), QSize(640, 400),
                           &fInterBase);
        const QString before = Sql(scene);
        EditPart(scene.Part(), [&](QDialog& ADialog) {
            qvRetype(ADialog, c.Edit, QLatin1String(c.Text));
            qvClickButton(ADialog, "bOk");
            ASSERT_EQ(Messages().Shown.size(), 1u);
            EXPECT_EQ(Messages().Shown[0].Caption, QStringLiteral("Error"));
            // The message has to quote the refused text, so the user can tell which entry is
            // meant.
            EXPECT_TRUE(Messages().Shown[0].Text.contains(QLatin1String(c.Text)))
                << Messages().Shown[0].Text.toStdString();
            EXPECT_TRUE(ADialog.isVisible());
            qvClickButton(ADialog, "bCancel");
        });
        EXPECT_EQ(Sql(scene), before);
    }
}

} // namespace interbase_dialog_tests
