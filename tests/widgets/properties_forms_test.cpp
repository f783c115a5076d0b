// The link, datasource and query properties dialogs, opened by the model objects they
// edit and driven through their controls: loading, the checks on OK (an error keeps the
// dialog open, Cancel checks nothing), saving, and their texts in German.

#include "design_scene.h"
#include "model/link.h"
#include "widgets/dialogs/datasource_props_form.h"
#include "widgets/dialogs/link_props_form.h"
#include "widgets/dialogs/query_props_form.h"
#include "widgets/support/language_scope.h"
#include "widgets/support/modal_dialog.h"
#include "widgets/support/screenshots.h"
#include "widgets/support/scripted_dialog_service.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// One condition between two tables gives the scene a single link, which PropsOnlyLink counts on.
const QString kPropsJoinSql = QStringLiteral(
    "select * from customers c inner join orders o on o.customer_no = c.customer_no");

// Looks a control up by type and object name, so renaming a control in a form breaks these tests.
// The check is an EXPECT because GoogleTest's fatal ASSERT macros cannot be used in a function
// that returns a value.
template <class T>
T* PropsControl(QDialog& ADialog, const char* AName) {
    T* control = ADialog.findChild<T*>(QString::fromLatin1(AName));
    EXPECT_NE(control, nullptr) << AName;
    return control;
}

// Sends a real mouse press and release, so the button runs its handlers as it would for a user.
void ClickPropsButton(QDialog& ADialog, const char* AName) {
    QTest::mouseClick(PropsControl<QPushButton>(ADialog, AName), Qt::LeftButton);
}

// Replaces the text of a line edit as a user would: select all, then type.
void RetypeLine(QLineEdit* AEdit, const QString& AText) {
    AEdit->setFocus();
    QTest::keyClick(AEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(AEdit, Qt::Key_Delete);
    QTest::keyClicks(AEdit, AText);
}

// Deleting is a step of its own because typing an empty text sends no keys. The link test passes
// an empty string and needs the memo to end up empty.
void RetypeMemo(QPlainTextEdit* AMemo, const QString& AText) {
    AMemo->setFocus();
    QTest::keyClick(AMemo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(AMemo, Qt::Key_Delete);
    QTest::keyClicks(AMemo, AText);
}

// Returns null when there is no link or more than one, so a caller cannot pick up an arbitrary
// link by mistake.
TqvLink* PropsOnlyLink(TDesignScene& AScene) {
    const QList<TqvLink*> links = AScene.Part()->GetChildrenRecursive<TqvLink>(false);
    return links.size() == 1 ? links.first() : nullptr;
}

class PropertiesFormsTest : public ::testing::Test {
protected:
    // The message service is a single shared instance. It is reset before and after a test so that
    // recorded boxes cannot leak in from, or out to, other tests.
    PropertiesFormsTest() { Messages().Reset(); }
    ~PropertiesFormsTest() override { Messages().Reset(); }
    static TScriptedDialogService& Messages() { return TScriptedDialogService::Instance(); }
};

TEST_F(PropertiesFormsTest, LinkDialogChecksTheConditionOnOkOnly) {
    TDesignScene scene(kPropsJoinSql);
    TqvLink* link = PropsOnlyLink(scene);
    ASSERT_NE(link, nullptr);
    const QString before = scene.Sql();

    // Cancel leaves everything as it was and checks nothing.
    qvWithModalDialog([&] { link->EditProps(poScreenCenter); },
                      [&](QDialog& ADialog) {
                          // Proves that the model object opened the link form itself and not some
                          // other dialog.
                          EXPECT_NE(dynamic_cast<TqvLinkPropsForm*>(&ADialog), nullptr);
                          // The condition is left unfinished on purpose. It would fail the check
                          // on OK, so the empty message list after Cancel shows that no check ran.
                          RetypeMemo(PropsControl<QPlainTextEdit>(ADialog, "eExpression"),
                                     QStringLiteral("o.customer_no ="));
                          ClickPropsButton(ADialog, "bCancel");
                          // The dialog must already be closed here, inside the driver and before
                          // EditProps returns.
                          EXPECT_FALSE(ADialog.isVisible());
                      });
    EXPECT_TRUE(Messages().Shown.empty()) << "Cancel runs no check";
    EXPECT_EQ(scene.Sql(), before);

    // A condition that does not parse keeps the dialog open with an "Error" box.
    qvWithModalDialog(
        [&] { link->EditProps(poScreenCenter); },
        [&](QDialog& ADialog) {
            auto* expression = PropsControl<QPlainTextEdit>(ADialog, "eExpression");
            // The dialog loads from the model again, so the unfinished text dropped by Cancel must
            // not reappear.
            EXPECT_EQ(expression->toPlainText(), QStringLiteral("o.customer_no = c.customer_no"));
            // The left object is shown as the alias followed by the table name in parentheses.
            EXPECT_EQ(PropsControl<QLineEdit>(ADialog, "eLeftObj")->text(),
                      QStringLiteral("c (customers)"));
            // An empty condition counts as invalid too. The message quotes the offending text,
            // hence the two quotes with nothing between them.
            RetypeMemo(expression, QString());
            ClickPropsButton(ADialog, "bOk");
            // Fatal, because Shown[0] is read next and must exist. Inside a lambda it leaves the
            // lambda, not the whole test.
            ASSERT_EQ(Messages().Shown.size(), 1u);
            EXPECT_EQ(Messages().Shown[0].Caption, QStringLiteral("Error"));
            EXPECT_EQ(Messages().Shown[0].Kind, mbkError);
            EXPECT_EQ(Messages().Shown[0].Text, QStringLiteral("\"\" is not valid expression"));
            EXPECT_TRUE(ADialog.isVisible()) << "the user can correct the condition";

            // The same dialog is corrected and confirmed, which is the reason it has to stay open
            // after an error.
            RetypeMemo(expression, QStringLiteral("o.customer_no = c.customer_no"));
            QTest::mouseClick(PropsControl<QCheckBox>(ADialog, "cbAllFromLeft"), Qt::LeftButton);
            qvSaveScreenshot(ADialog, QStringLiteral("dialog_link_properties_en"));
            ClickPropsButton(ADialog, "bOk");
            EXPECT_FALSE(ADialog.isVisible());
        });
    // The count is still the one from the failed OK, so the second OK raised no further message.
    EXPECT_EQ(Messages().Shown.size(), 1u);
    // Taking all rows from the left object turns the inner join into a left outer join, with
    // customers as the left side.
    EXPECT_TRUE(scene.Sql().contains(QStringLiteral("Left Outer Join"), Qt::CaseInsensitive))
        << scene.Sql().toStdString();
}

TEST_F(PropertiesFormsTest, DatasourceDialogRefusesADuplicateAlias) {
    TDesignScene scene(kPropsJoinSql);
    TqvDatasource* orders = scene.Datasource(QStringLiteral("o"));
    ASSERT_NE(orders, nullptr);
    qvWithModalDialog(
        [&] { orders->EditProps(poScreenCenter); },
        [&](QDialog& ADialog) {
            auto* alias = PropsControl<QLineEdit>(ADialog, "eAlias");
            EXPECT_EQ(alias->text(), QStringLiteral("o"));
            EXPECT_EQ(PropsControl<QLineEdit>(ADialog, "eObj")->text(), QStringLiteral("orders"));
            // The query already uses c for customers, so giving orders the same alias must be
            // refused.
            RetypeLine(alias, QStringLiteral("c"));
            ClickPropsButton(ADialog, "bOk");
            ASSERT_EQ(Messages().Shown.size(), 1u);
            EXPECT_EQ(Messages().Shown[0].Caption, QStringLiteral("Error"));
            EXPECT_EQ(Messages().Shown[0].Text, QStringLiteral("Alias \"c\" already exists"));
            EXPECT_TRUE(ADialog.isVisible());
            RetypeLine(alias, QStringLiteral("ord"));
            qvSaveScreenshot(ADialog, QStringLiteral("dialog_datasource_properties_en"));
            ClickPropsButton(ADialog, "bOk");
        });
    // The datasource is now found under its new alias, which shows that the second OK saved it.
    EXPECT_NE(scene.Datasource(QStringLiteral("ord")), nullptr) << scene.Sql().toStdString();
    // Renaming reaches the places that use the alias as well: o.customer_no in the join condition
    // becomes ord.customer_no.
    EXPECT_TRUE(scene.Sql().contains(QStringLiteral("ord.customer_no")))
        << scene.Sql().toStdString();
}

TEST_F(PropertiesFormsTest, DatasourceDialogShowsFunctionParametersWithoutBlanks) {
    TDesignScene scene(kPropsJoinSql);
    // The function is not in the schema, and there is no database to ask.
    scene.Builder().MetadataContainer()->SetWorkOffline(true);
    // Replaces the join the scene was built with. The scene serves here only as a host for a query
    // over a function.
    scene.Builder().SetSyncSql(QStringLiteral("select * from fn(1, 2) f"));
    TqvDatasource* function = scene.Datasource(QStringLiteral("f"));
    ASSERT_NE(function, nullptr) << scene.Sql().toStdString();
    qvWithModalDialog([&] { function->EditProps(poScreenCenter); },
                      [&](QDialog& ADialog) {
                          auto* params = PropsControl<QPlainTextEdit>(ADialog, "mParams");
                          EXPECT_TRUE(params->isVisible());
                          // The statement has "1, 2" but the dialog shows "1,2". In the same way
                          // the "3,4" typed below comes back as "fn(3, 4)", because the blanks
                          // belong to the SQL text and not to the parameters.
                          EXPECT_EQ(params->toPlainText(), QStringLiteral("1,2"));
                          RetypeMemo(params, QStringLiteral("3,4"));
                          ClickPropsButton(ADialog, "bOk");
                      });
    EXPECT_TRUE(scene.Sql().contains(QStringLiteral("fn(3, 4)"))) << scene.Sql().toStdString();
}

TEST_F(PropertiesFormsTest, QueryDialogSetsTheQuantifier) {
    TDesignScene scene(QStringLiteral("select distinct c.city from customers c"));
    qvWithModalDialog(
        [&] { scene.Part()->EditProps(poScreenCenter); },
        [&](QDialog& ADialog) {
            EXPECT_EQ(ADialog.windowTitle(), QStringLiteral("Query Properties"));
            EXPECT_EQ(PropsControl<QPushButton>(ADialog, "bOk")->text(), QStringLiteral("Ok"));
            auto* none = PropsControl<QRadioButton>(ADialog, "rbNone");
            EXPECT_TRUE(PropsControl<QRadioButton>(ADialog, "rbDistinct")->isChecked());
            // Clicks near the left edge at half height, where the round indicator is. QTest aims
            // at the middle of the widget by default, and in a wide radio button that point can
            // lie beyond the label, where Qt ignores the click.
            QTest::mouseClick(none, Qt::LeftButton, Qt::NoModifier, QPoint(5, none->height() / 2));
            EXPECT_TRUE(none->isChecked());
            qvSaveScreenshot(ADialog, QStringLiteral("dialog_query_properties_en"));
            ClickPropsButton(ADialog, "bOk");
        });
    // Choosing rbNone removes the quantifier from the statement the dialog was loaded from.
    EXPECT_FALSE(scene.Sql().contains(QStringLiteral("distinct"), Qt::CaseInsensitive))
        << scene.Sql().toStdString();
}

TEST_F(PropertiesFormsTest, DialogsShowTheirTextsInGerman) {
    // Declared before the scene, so German is in force while the scene is built and until it has
    // been destroyed.
    const TLanguageScope german(QStringLiteral("German"));
    TDesignScene scene(kPropsJoinSql);
    qvWithModalDialog([&] { PropsOnlyLink(scene)->EditProps(poScreenCenter); },
                      [&](QDialog& ADialog) {
                          EXPECT_EQ(ADialog.windowTitle(),
                                    QStringLiteral("Verknüpfungseigenschaften"));
                          EXPECT_EQ(PropsControl<QCheckBox>(ADialog, "cbAllFromLeft")->text(),
                                    QStringLiteral("Alle aus linkem Objekt"));
                          // The _de ending keeps this picture apart from the English one saved
                          // under the same base name.
                          qvSaveScreenshot(ADialog, QStringLiteral("dialog_link_properties_de"));
                      });
    qvWithModalDialog([&] { scene.Datasource(QStringLiteral("o"))->EditProps(poScreenCenter); },
                      [&](QDialog& ADialog) {
                          EXPECT_EQ(PropsControl<QPushButton>(ADialog, "bCancel")->text(),
                                    QStringLiteral("Abbrechen"));
                          qvSaveScreenshot(ADialog,
                                           QStringLiteral("dialog_datasource_properties_de"));
                      });
    qvWithModalDialog([&] { scene.Part()->EditProps(poScreenCenter); },
                      [&](QDialog& ADialog) {
                          EXPECT_EQ(ADialog.windowTitle(), QStringLiteral("Abfrageeigenschaften"));
                          // The caption of rbNone is "Standard" in German, so the test finds the
                          // control by its object name, which does not change with the language.
                          EXPECT_EQ(PropsControl<QRadioButton>(ADialog, "rbNone")->text(),
                                    QStringLiteral("Standard"));
                          qvSaveScreenshot(ADialog, QStringLiteral("dialog_query_properties_de"));
                      });
}

} // namespace
