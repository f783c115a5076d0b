// The Oracle query-properties dialog driven through its controls: the set quantifier
// of one union part.

#include "design_scene.h"

#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "dialects/oracle/oracle_syntax_provider.h"
#include "widgets/dialects/oracle/oracle_query_props_form.h"
#include "widgets/support/dialog_driving.h"
#include "widgets/support/language_scope.h"
#include "widgets/support/modal_dialog.h"
#include "widgets/support/screenshots.h"

#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// Supplies the Oracle provider and the helpers that open the dialog, read a radio button and read
// the resulting SQL.
class OracleQueryPropsTest : public ::testing::Test {
protected:
    // Opens the dialog of the scene's first part and runs AInside on it.
    static void EditPart(TDesignScene& AScene, const std::function<void(QDialog&)>& AInside) {
        // Opening a modal dialog does not return until it closes, so the opening call is handed
        // over as a function and AInside runs while the dialog is up. AInside has to end by
        // pressing bOk or bCancel.
        qvWithModalDialog([&] { AScene.Part()->EditProps(poScreenCenter); }, AInside);
    }
    // Collapses line breaks and runs of spaces, so the expected strings do not depend on how the
    // SQL is laid out.
    static QString Sql(TDesignScene& AScene) { return AScene.Sql().simplified(); }
    static bool Checked(QDialog& ADialog, const char* AName) {
        return qvControl<QRadioButton>(ADialog, AName)->isChecked();
    }

    // Scenes receive its address. As a fixture member it outlives the scenes, which are locals of
    // the test bodies.
    TqvOracleSyntaxProvider fOracle;
};

TEST_F(OracleQueryPropsTest, AUniquePartOpensCheckedAndDefaultDropsTheWord) {
    TDesignScene scene(QStringLiteral("select unique c.city from customers c"), QSize(640, 400),
                       &fOracle);
    EditPart(scene, [&](QDialog& ADialog) {
        // Shows that the scene's provider led to the Oracle form and not to some other properties
        // dialog.
        EXPECT_NE(dynamic_cast<TqvQueryPropsOracleForm*>(&ADialog), nullptr);
        EXPECT_EQ(ADialog.windowTitle(), QStringLiteral("Query Properties"));
        EXPECT_TRUE(Checked(ADialog, "rbUnique"));
        EXPECT_FALSE(Checked(ADialog, "rbNone"));
        // The quantifier group and the buttons only.
        EXPECT_EQ(ADialog.height(), 159);
        qvSaveScreenshot(ADialog, QStringLiteral("dialog_oracle_query_properties_en"));
        qvClickIndicator(ADialog, "rbNone");
        qvClickButton(ADialog, "bOk");
    });
    // The keywords come back capitalised because the text is generated again from the query, not
    // patched in the original string.
    EXPECT_EQ(Sql(scene), QStringLiteral("Select c.city From customers c"));
}

TEST_F(OracleQueryPropsTest, EachQuantifierIsWrittenIntoThePart) {
    const struct {
        const char* Button;
        QString Select;
    } cases[] = {
        {"rbDistinct", QStringLiteral("Select Distinct c.city")},
        {"rbAll", QStringLiteral("Select All c.city")},
        {"rbUnique", QStringLiteral("Select Unique c.city")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Button);
        // A new scene for each case makes every one start without a quantifier; a shared scene
        // would carry over the previous choice.
        TDesignScene scene(QStringLiteral("select c.city from customers c"), QSize(640, 400),
                           &fOracle);
        EditPart(scene, [&](QDialog& ADialog) {
            EXPECT_TRUE(Checked(ADialog, "rbNone"));
            qvClickIndicator(ADialog, c.Button);
            qvClickButton(ADialog, "bOk");
        });
        EXPECT_TRUE(Sql(scene).startsWith(c.Select)) << Sql(scene).toStdString();
        // Opening the dialog a second time checks the way back: the button must be chosen from
        // what the first run stored in the query.
        EditPart(scene, [&](QDialog& ADialog) {
            EXPECT_TRUE(Checked(ADialog, c.Button));
            qvClickButton(ADialog, "bCancel");
        });
    }
}

TEST_F(OracleQueryPropsTest, CancelLeavesTheQuantifier) {
    TDesignScene scene(QStringLiteral("select distinct c.city from customers c"), QSize(640, 400),
                       &fOracle);
    // Read from the scene instead of reusing the literal, so generated text is later compared with
    // generated text.
    const QString before = Sql(scene);
    EditPart(scene, [&](QDialog& ADialog) {
        EXPECT_TRUE(Checked(ADialog, "rbDistinct"));
        qvClickIndicator(ADialog, "rbAll");
        qvClickButton(ADialog, "bCancel");
    });
    EXPECT_EQ(Sql(scene), before);
    // Looks at the syntax tree as well as the text: the select mode must still be a Distinct node
    // after the cancelled change.
    EXPECT_NE(
        qvAstCast<TSQLSubQuerySelectModeDistinct>(scene.Part()->UnionSubQueryAST()->SelectMode()),
        nullptr);
}

// A quantifier of another dialect reads as Default, and OK removes it.
TEST_F(OracleQueryPropsTest, AForeignQuantifierReadsAsDefault) {
    TDesignScene scene(QStringLiteral("select c.city from customers c"), QSize(640, 400), &fOracle);
    TSQLSubQuerySelectExpression* select = scene.Part()->UnionSubQueryAST();
    // Placed directly in the tree, since the Oracle dialog offers no button for it. The node is
    // created in the context of the select that receives it.
    select->SetSelectMode(TSQLSubQuerySelectModeDistinctRow::Create(select->SQLContext()));
    EditPart(scene, [&](QDialog& ADialog) {
        EXPECT_TRUE(Checked(ADialog, "rbNone"));
        qvClickButton(ADialog, "bOk");
    });
    // A null select mode is how a part without a quantifier is stored, so OK really removed the
    // node.
    EXPECT_EQ(scene.Part()->UnionSubQueryAST()->SelectMode(), nullptr);
}

TEST_F(OracleQueryPropsTest, SwitchingTheLanguageRereadsTheCaptions) {
    TDesignScene scene(QStringLiteral("select c.city from customers c"), QSize(640, 400), &fOracle);
    EditPart(scene, [&](QDialog& ADialog) {
        // The dialog was built before this switch, so German captions prove that an open dialog
        // rereads them. The scope lasts to the end of the lambda and covers all the checks.
        const TLanguageScope german(QStringLiteral("German"));
        EXPECT_EQ(ADialog.windowTitle(), QStringLiteral("Abfrageeigenschaften"));
        EXPECT_EQ(qvControl<QRadioButton>(ADialog, "rbNone")->text(), QStringLiteral("Standard"));
        EXPECT_EQ(qvControl<QAbstractButton>(ADialog, "bCancel")->text(),
                  QStringLiteral("Abbrechen"));
        // The caption is an SQL keyword and stays the same in German.
        EXPECT_EQ(qvControl<QRadioButton>(ADialog, "rbUnique")->text(), QStringLiteral("UNIQUE"));
        qvSaveScreenshot(ADialog, QStringLiteral("dialog_oracle_query_properties_de"));
        qvClickButton(ADialog, "bCancel");
    });
}

} // namespace
