// The PostgreSQL query properties dialog, opened by the union part it edits and driven
// through its controls: LIMIT and OFFSET of the query, the select mode, INTO, the refusal
// of a text that does not parse, and the INTO part hidden while the provider denies INTO.

#include "design_scene.h"
#include "dialects/postgresql/postgresql_syntax_provider.h"
#include "widgets/dialects/postgresql/postgresql_query_props_form.h"
#include "widgets/support/modal_dialog.h"
#include "widgets/support/screenshots.h"
#include "widgets/support/scripted_dialog_service.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

template <class T>
T* PgControl(QDialog& ADialog, const char* AName) {
    T* control = ADialog.findChild<T*>(QString::fromLatin1(AName));
    EXPECT_NE(control, nullptr) << AName;
    return control;
}

void PgClick(QWidget* AWidget) {
    QTest::mouseClick(AWidget, Qt::LeftButton, Qt::NoModifier, QPoint(5, AWidget->height() / 2));
}

void PgRetype(QLineEdit* AEdit, const QString& AText) {
    AEdit->setFocus();
    QTest::keyClick(AEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(AEdit, Qt::Key_Delete);
    QTest::keyClicks(AEdit, AText);
}

class PostgreSQLQueryPropsTest : public ::testing::Test {
protected:
    PostgreSQLQueryPropsTest() { Messages().Reset(); }
    ~PostgreSQLQueryPropsTest() override { Messages().Reset(); }
    static TScriptedDialogService& Messages() { return TScriptedDialogService::Instance(); }

    TqvPGSQLSyntaxProvider fPostgreSQL;
};

TEST_F(PostgreSQLQueryPropsTest, LimitIsCheckedBeforeItIsWritten) {
    TDesignScene scene(QStringLiteral("select c.city from customers c"), QSize(640, 400),
                       &fPostgreSQL);
    qvWithModalDialog(
        [&] { scene.Part()->EditProps(poScreenCenter); },
        [&](QDialog& ADialog) {
            EXPECT_NE(dynamic_cast<TqvQueryPropsPgForm*>(&ADialog), nullptr);
            auto* limitCheck = PgControl<QCheckBox>(ADialog, "cbLimit");
            auto* limit = PgControl<QLineEdit>(ADialog, "eLimit");
            EXPECT_FALSE(limitCheck->isChecked());
            EXPECT_FALSE(limit->isEnabled());
            EXPECT_EQ(limit->text(), "0");
            PgClick(limitCheck);
            EXPECT_TRUE(limit->isEnabled());
            PgRetype(limit, QStringLiteral("10 +"));
            PgClick(PgControl<QCheckBox>(ADialog, "cbOffset"));
            PgRetype(PgControl<QLineEdit>(ADialog, "eOffset"), QStringLiteral("5"));
            PgClick(PgControl<QCheckBox>(ADialog, "checkIntoClause"));
            PgClick(PgControl<QCheckBox>(ADialog, "checkTemporary"));
            PgRetype(PgControl<QLineEdit>(ADialog, "editTableName"), QStringLiteral("kept"));
            PgClick(PgControl<QRadioButton>(ADialog, "rbDistinct"));

            QTest::mouseClick(PgControl<QPushButton>(ADialog, "bOk"), Qt::LeftButton);
            ASSERT_EQ(Messages().Shown.size(), 1u);
            EXPECT_EQ(Messages().Shown[0].Caption, QStringLiteral("Error"));
            EXPECT_TRUE(ADialog.isVisible()) << "a limit that does not parse is refused";

            PgRetype(limit, QStringLiteral("10"));
            qvSaveScreenshot(ADialog, QStringLiteral("dialog_postgresql_query_properties_en"));
            QTest::mouseClick(PgControl<QPushButton>(ADialog, "bOk"), Qt::LeftButton);
            EXPECT_FALSE(ADialog.isVisible());
        });
    EXPECT_EQ(Messages().Shown.size(), 1u);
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
    const QString before = scene.Sql();
    qvWithModalDialog(
        [&] { scene.Part()->EditProps(poScreenCenter); },
        [&](QDialog& ADialog) {
            PgClick(PgControl<QCheckBox>(ADialog, "checkIntoClause"));
            QTest::mouseClick(PgControl<QPushButton>(ADialog, "bOk"), Qt::LeftButton);
            ASSERT_EQ(Messages().Shown.size(), 1u);
            EXPECT_EQ(Messages().Shown[0].Text, QStringLiteral("INTO TABLE: Invalid object name"));
            EXPECT_TRUE(ADialog.isVisible());
            QTest::mouseClick(PgControl<QPushButton>(ADialog, "bCancel"), Qt::LeftButton);
        });
    EXPECT_EQ(scene.Sql(), before);
}

TEST_F(PostgreSQLQueryPropsTest, DistinctOnOpensAsDistinctAndDeniedIntoIsHiddenAndRemoved) {
    TDesignScene scene(
        QStringLiteral("select distinct on (c.city) c.city into x from customers c limit 3"),
        QSize(640, 400), &fPostgreSQL);
    fPostgreSQL.SetDenyIntoClause(true);
    qvWithModalDialog(
        [&] { scene.Part()->EditProps(poScreenCenter); },
        [&](QDialog& ADialog) {
            EXPECT_TRUE(PgControl<QRadioButton>(ADialog, "rbDistinct")->isChecked());
            EXPECT_TRUE(PgControl<QCheckBox>(ADialog, "cbLimit")->isChecked());
            EXPECT_EQ(PgControl<QLineEdit>(ADialog, "eLimit")->text(), "3");
            EXPECT_FALSE(PgControl<QWidget>(ADialog, "pInto")->isVisible());
            EXPECT_EQ(ADialog.height(), 101 + 52 + 34);
            qvSaveScreenshot(ADialog, QStringLiteral("dialog_postgresql_query_properties_no_into"));
            QTest::mouseClick(PgControl<QPushButton>(ADialog, "bOk"), Qt::LeftButton);
        });
    const QString sql = scene.Sql().simplified();
    EXPECT_FALSE(sql.contains(QStringLiteral(" On ("), Qt::CaseInsensitive)) << sql.toStdString();
    EXPECT_FALSE(sql.contains(QStringLiteral("Into"), Qt::CaseInsensitive)) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("Distinct"), Qt::CaseInsensitive));
}

} // namespace
