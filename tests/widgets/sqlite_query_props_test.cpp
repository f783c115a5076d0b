// The SQLite query-properties dialog driven through its controls: the select mode of a
// union part and the LIMIT and OFFSET of the query that holds it.

#include "design_scene.h"

#include "dialects/sqlite/sqlite_syntax_provider.h"
#include "widgets/dialects/sqlite/sqlite_query_props_form.h"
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
T* Control(QDialog& ADialog, const char* AName) {
    T* control = ADialog.findChild<T*>(QString::fromLatin1(AName));
    EXPECT_NE(control, nullptr) << AName;
    return control;
}

void Click(QDialog& ADialog, const char* AName) {
    QTest::mouseClick(Control<QAbstractButton>(ADialog, AName), Qt::LeftButton);
}

void Retype(QDialog& ADialog, const char* AName, const QString& AText) {
    auto* edit = Control<QLineEdit>(ADialog, AName);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, AText);
}

bool Checked(QDialog& ADialog, const char* AName) {
    return Control<QAbstractButton>(ADialog, AName)->isChecked();
}

bool Enabled(QDialog& ADialog, const char* AName) {
    return Control<QWidget>(ADialog, AName)->isEnabled();
}

QString Text(QDialog& ADialog, const char* AName) {
    return Control<QLineEdit>(ADialog, AName)->text();
}

class SQLiteQueryPropsTest : public ::testing::Test {
protected:
    SQLiteQueryPropsTest() { Messages().Reset(); }
    ~SQLiteQueryPropsTest() override { Messages().Reset(); }
    static TScriptedDialogService& Messages() { return TScriptedDialogService::Instance(); }
    // Opens the dialog of the union part and runs AInside on it.
    static void EditPart(TqvUnionSubQuery* APart, const std::function<void(QDialog&)>& AInside) {
        qvWithModalDialog([&] { APart->EditProps(poScreenCenter); }, AInside);
    }
    QString Sql(TDesignScene& AScene) { return AScene.Sql().simplified(); }

    TqvSQLiteSyntaxProvider fSQLite;
};

TEST_F(SQLiteQueryPropsTest, LoadsBothLimitFormsAndWritesTheCountFirst) {
    TDesignScene scene(QStringLiteral("select c.city from customers c limit 5, 10"),
                       QSize(640, 400), &fSQLite);
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        EXPECT_NE(dynamic_cast<TqvQueryPropsSQLiteForm*>(&ADialog), nullptr);
        EXPECT_EQ(ADialog.windowTitle(), QStringLiteral("Query Properties"));
        EXPECT_TRUE(Checked(ADialog, "rbNone"));
        EXPECT_TRUE(Checked(ADialog, "cbLimit"));
        EXPECT_TRUE(Checked(ADialog, "cbOffset"));
        EXPECT_EQ(Text(ADialog, "eLimit"), QStringLiteral("10"));
        EXPECT_EQ(Text(ADialog, "eOffset"), QStringLiteral("5"));
        qvSaveScreenshot(ADialog, QStringLiteral("dialog_sqlite_query_properties_en"));
        Click(ADialog, "bOk");
    });
    EXPECT_TRUE(Sql(scene).endsWith(QStringLiteral("Limit 10 Offset 5"), Qt::CaseInsensitive))
        << Sql(scene).toStdString();
}

TEST_F(SQLiteQueryPropsTest, TheCheckBoxesDropTheOffsetAndThenTheClause) {
    TDesignScene scene(QStringLiteral("select c.city from customers c limit 10 offset 5"),
                       QSize(640, 400), &fSQLite);
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        Click(ADialog, "cbOffset");
        EXPECT_FALSE(Enabled(ADialog, "eOffset"));
        EXPECT_TRUE(Enabled(ADialog, "eLimit"));
        Click(ADialog, "bOk");
    });
    EXPECT_TRUE(Sql(scene).endsWith(QStringLiteral("Limit 10"), Qt::CaseInsensitive))
        << Sql(scene).toStdString();
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        Click(ADialog, "cbLimit");
        EXPECT_FALSE(Enabled(ADialog, "eLimit"));
        EXPECT_FALSE(Enabled(ADialog, "cbOffset"));
        EXPECT_FALSE(Enabled(ADialog, "eOffset"));
        Click(ADialog, "bOk");
    });
    EXPECT_FALSE(Sql(scene).contains(QStringLiteral("Limit"), Qt::CaseInsensitive))
        << Sql(scene).toStdString();
}

TEST_F(SQLiteQueryPropsTest, ALimitTextThatDoesNotParseKeepsTheDialogOpen) {
    TDesignScene scene(QStringLiteral("select c.city from customers c"), QSize(640, 400), &fSQLite);
    const QString before = Sql(scene);
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        EXPECT_FALSE(Checked(ADialog, "cbLimit"));
        EXPECT_FALSE(Enabled(ADialog, "eLimit"));
        EXPECT_FALSE(Enabled(ADialog, "eOffset"));
        Click(ADialog, "cbLimit");
        Retype(ADialog, "eLimit", QStringLiteral("1 +"));
        Click(ADialog, "bOk");
        ASSERT_EQ(Messages().Shown.size(), 1u);
        EXPECT_EQ(Messages().Shown[0].Caption, QStringLiteral("Error"));
        EXPECT_TRUE(ADialog.isVisible());
        Click(ADialog, "bCancel");
    });
    EXPECT_EQ(Sql(scene), before);
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        Click(ADialog, "cbLimit");
        Retype(ADialog, "eLimit", QStringLiteral("3"));
        Click(ADialog, "bOk");
    });
    EXPECT_TRUE(Sql(scene).endsWith(QStringLiteral("Limit 3"), Qt::CaseInsensitive))
        << Sql(scene).toStdString();
}

TEST_F(SQLiteQueryPropsTest, TheLimitBelongsToTheUnionAndTheModeToOnePart) {
    TDesignScene scene(
        QStringLiteral("select c.city from customers c union select o.note from orders o"),
        QSize(640, 400), &fSQLite);
    const QList<TqvUnionSubQuery*> parts = scene.Builder().GetUnionSubQueriesList();
    ASSERT_EQ(parts.size(), 2);
    EditPart(parts[1], [&](QDialog& ADialog) {
        Click(ADialog, "cbLimit");
        Retype(ADialog, "eLimit", QStringLiteral("3"));
        QTest::mouseClick(Control<QRadioButton>(ADialog, "rbDistinct"), Qt::LeftButton,
                          Qt::NoModifier, QPoint(5, 5));
        Click(ADialog, "bOk");
    });
    const QString sql = Sql(scene);
    EXPECT_TRUE(sql.endsWith(QStringLiteral("Limit 3"), Qt::CaseInsensitive)) << sql.toStdString();
    EXPECT_EQ(sql.count(QStringLiteral("Distinct"), Qt::CaseInsensitive), 1) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("Select Distinct o.note"), Qt::CaseInsensitive))
        << sql.toStdString();
    EditPart(parts[0], [&](QDialog& ADialog) {
        EXPECT_TRUE(Checked(ADialog, "cbLimit"));
        EXPECT_EQ(Text(ADialog, "eLimit"), QStringLiteral("3"));
        EXPECT_TRUE(Checked(ADialog, "rbNone"));
        Click(ADialog, "bCancel");
    });
}

} // namespace
