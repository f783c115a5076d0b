// The SQLite query-properties dialog driven through its controls: the select mode of a
// union part and the LIMIT and OFFSET of the query that holds it.

#include "design_scene.h"

#include "dialects/sqlite/sqlite_syntax_provider.h"
#include "widgets/dialects/sqlite/sqlite_query_props_form.h"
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

namespace {

// Runs each test on a scene with the SQLite syntax. The scripted dialog service is one shared
// instance, so it is reset before and after every test; otherwise messages left by one test would
// be counted in another.
class SQLiteQueryPropsTest : public ::testing::Test {
protected:
    SQLiteQueryPropsTest() { Messages().Reset(); }
    ~SQLiteQueryPropsTest() override { Messages().Reset(); }
    static TScriptedDialogService& Messages() { return TScriptedDialogService::Instance(); }
    // Opens the dialog of the union part and runs AInside on it.
    static void EditPart(TqvUnionSubQuery* APart, const std::function<void(QDialog&)>& AInside) {
        // EditProps opens a modal dialog, so the steps to take inside it are handed over as a
        // callback. Each callback in these tests finishes with OK or Cancel, and the SQL is read
        // after this call.
        qvWithModalDialog([&] { APart->EditProps(poScreenCenter); }, AInside);
    }
    // Joins the formatted query into one line with single spaces, so the checks don't depend on
    // line breaks or indents.
    QString Sql(TDesignScene& AScene) { return AScene.Sql().simplified(); }

    // Scenes are given a pointer to this provider. As a member of the fixture it outlives the
    // scenes, which are locals of the test bodies.
    TqvSQLiteSyntaxProvider fSQLite;
};

TEST_F(SQLiteQueryPropsTest, LoadsBothLimitFormsAndWritesTheCountFirst) {
    // In the comma form the offset stands first: "limit 5, 10" skips 5 rows and returns 10. The
    // dialog must show them the right way round, and the query is written back with the OFFSET
    // keyword.
    TDesignScene scene(QStringLiteral("select c.city from customers c limit 5, 10"),
                       QSize(640, 400), &fSQLite);
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        EXPECT_NE(dynamic_cast<TqvQueryPropsSQLiteForm*>(&ADialog), nullptr);
        EXPECT_EQ(ADialog.windowTitle(), QStringLiteral("Query Properties"));
        EXPECT_TRUE(qvIsChecked(ADialog, "rbNone"));
        EXPECT_TRUE(qvIsChecked(ADialog, "cbLimit"));
        EXPECT_TRUE(qvIsChecked(ADialog, "cbOffset"));
        EXPECT_EQ(qvEditText(ADialog, "eLimit"), QStringLiteral("10"));
        EXPECT_EQ(qvEditText(ADialog, "eOffset"), QStringLiteral("5"));
        qvSaveScreenshot(ADialog, QStringLiteral("dialog_sqlite_query_properties_en"));
        qvClickButton(ADialog, "bOk");
    });
    EXPECT_TRUE(Sql(scene).endsWith(QStringLiteral("Limit 10 Offset 5"), Qt::CaseInsensitive))
        << Sql(scene).toStdString();
}

TEST_F(SQLiteQueryPropsTest, TheCheckBoxesDropTheOffsetAndThenTheClause) {
    TDesignScene scene(QStringLiteral("select c.city from customers c limit 10 offset 5"),
                       QSize(640, 400), &fSQLite);
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        // Clearing the offset box disables only its own field; the limit stays editable and is
        // kept on OK.
        qvClickButton(ADialog, "cbOffset");
        EXPECT_FALSE(qvIsEnabled(ADialog, "eOffset"));
        EXPECT_TRUE(qvIsEnabled(ADialog, "eLimit"));
        qvClickButton(ADialog, "bOk");
    });
    EXPECT_TRUE(Sql(scene).endsWith(QStringLiteral("Limit 10"), Qt::CaseInsensitive))
        << Sql(scene).toStdString();
    // The second dialog starts from what the first one wrote. Clearing the limit also disables the
    // offset's box and field, since SQLite's grammar has no OFFSET without LIMIT.
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        qvClickButton(ADialog, "cbLimit");
        EXPECT_FALSE(qvIsEnabled(ADialog, "eLimit"));
        EXPECT_FALSE(qvIsEnabled(ADialog, "cbOffset"));
        EXPECT_FALSE(qvIsEnabled(ADialog, "eOffset"));
        qvClickButton(ADialog, "bOk");
    });
    EXPECT_FALSE(Sql(scene).contains(QStringLiteral("Limit"), Qt::CaseInsensitive))
        << Sql(scene).toStdString();
}

TEST_F(SQLiteQueryPropsTest, ALimitTextThatDoesNotParseKeepsTheDialogOpen) {
    TDesignScene scene(QStringLiteral("select c.city from customers c"), QSize(640, 400), &fSQLite);
    // Taken from the scene and not from the text above, because the builder may format the query
    // differently.
    const QString before = Sql(scene);
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        EXPECT_FALSE(qvIsChecked(ADialog, "cbLimit"));
        EXPECT_FALSE(qvIsEnabled(ADialog, "eLimit"));
        EXPECT_FALSE(qvIsEnabled(ADialog, "eOffset"));
        qvClickButton(ADialog, "cbLimit");
        // The limit is parsed as an expression, and this one lacks its right operand. OK then
        // reports one error and leaves the dialog open, and Cancel must leave the query as it was.
        qvRetype(ADialog, "eLimit", QStringLiteral("1 +"));
        qvClickButton(ADialog, "bOk");
        ASSERT_EQ(Messages().Shown.size(), 1u);
        EXPECT_EQ(Messages().Shown[0].Caption, QStringLiteral("Error"));
        EXPECT_TRUE(ADialog.isVisible());
        qvClickButton(ADialog, "bCancel");
    });
    EXPECT_EQ(Sql(scene), before);
    // After the cancelled attempt the same part can be edited again, and a valid limit goes
    // through.
    EditPart(scene.Part(), [&](QDialog& ADialog) {
        qvClickButton(ADialog, "cbLimit");
        qvRetype(ADialog, "eLimit", QStringLiteral("3"));
        qvClickButton(ADialog, "bOk");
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
    // The dialog is opened on the second part, yet the two settings go to different places: the
    // limit to the end of the whole union, the select mode to this part alone.
    EditPart(parts[1], [&](QDialog& ADialog) {
        qvClickButton(ADialog, "cbLimit");
        qvRetype(ADialog, "eLimit", QStringLiteral("3"));
        // Clicks near the left edge, where the button's circle is drawn; the centre of a radio
        // button wider than its text can lie outside the area that reacts.
        QTest::mouseClick(qvControl<QRadioButton>(ADialog, "rbDistinct"), Qt::LeftButton,
                          Qt::NoModifier, QPoint(5, 5));
        qvClickButton(ADialog, "bOk");
    });
    const QString sql = Sql(scene);
    EXPECT_TRUE(sql.endsWith(QStringLiteral("Limit 3"), Qt::CaseInsensitive)) << sql.toStdString();
    // Exactly one occurrence shows that the first part did not become distinct too.
    EXPECT_EQ(sql.count(QStringLiteral("Distinct"), Qt::CaseInsensitive), 1) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("Select Distinct o.note"), Qt::CaseInsensitive))
        << sql.toStdString();
    // Seen from the first part, the limit entered through the second is there, while its own mode
    // is still none.
    EditPart(parts[0], [&](QDialog& ADialog) {
        EXPECT_TRUE(qvIsChecked(ADialog, "cbLimit"));
        EXPECT_EQ(qvEditText(ADialog, "eLimit"), QStringLiteral("3"));
        EXPECT_TRUE(qvIsChecked(ADialog, "rbNone"));
        qvClickButton(ADialog, "bCancel");
    });
}

} // namespace
