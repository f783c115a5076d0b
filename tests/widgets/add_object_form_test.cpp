// The add-object dialog, opened from the design pane's menu and driven through its
// controls: the database and schema filter, adding the chosen objects, the tabs the
// options show, its size kept in the options, and its texts in German.

#include "core/metadata/metadata_container.h"
#include "dialects/universal/universal_syntax_provider.h"
#include "model/datasource.h"
#include "model/edit_messages.h"
#include "model/query.h"
#include "model/union_sub_query.h"
#include "widgets/design/design_pane.h"
#include "widgets/design/design_pane_factory.h"
#include "widgets/dialogs/add_object_form.h"
#include "widgets/options/add_object_options.h"
#include "widgets/query_builder.h"
#include "widgets/query_builder_site.h"
#include "widgets/support/language_scope.h"
#include "widgets/support/modal_dialog.h"
#include "widgets/support/screenshots.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The first column of the top-level rows, in the order shown, so the comparisons below check the
// sorting too.
QStringList AddObjectListTexts(const QTreeWidget* AList) {
    QStringList texts;
    for (int row = 0; row < AList->topLevelItemCount(); ++row)
        texts << AList->topLevelItem(row)->text(0);
    return texts;
}

QStringList AddObjectComboTexts(const QComboBox* ACombo) {
    QStringList texts;
    for (int i = 0; i < ACombo->count(); ++i)
        texts << ACombo->itemText(i);
    return texts;
}

// The point is in viewport coordinates, so clicks on it must be sent to the list's viewport() and
// not to the list itself.
QPoint AddObjectRowCenter(QTreeWidget* AList, int ARow) {
    return AList->visualItemRect(AList->topLevelItem(ARow)).center();
}

// Shows a real builder over two databases with three tables and one view between them, and opens
// the dialog the way a user does. The dialog is made modeless here so that a test can go on
// working after the menu click; the modal test turns that back.
class AddObjectFormTest : public ::testing::Test {
protected:
    AddObjectFormTest() {
        fBuilder->SetSyntaxProvider(&fProvider);
        TqvMetadataContainer* container = fBuilder->MetadataContainer();
        container->AddTable(QStringLiteral("db1.dbo.orders"), false)
            ->SetShortDescription(QStringLiteral("Customer orders"));
        container->AddTable(QStringLiteral("db1.dbo.order_items"), false);
        container->AddTable(QStringLiteral("db2.dbo.customers"), false);
        container->AddView(QStringLiteral("db2.dbo.big_customers"), false);
        fBuilder->AddObjectFormOptions()->SetShowAsModal(false);
        fBuilder->SetColumnsPaneVisible(false);
        // Gives the query its first select, whose design pane the menu is later asked for.
        fBuilder->SetSyncSql(QStringLiteral("select * from db1.dbo.orders"));
        fBuilder->resize(900, 600);
        fBuilder->show();
        // The tests send mouse and key events, so the window has to be on screen and active before
        // the first of them.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fBuilder.get()));
        QApplication::setActiveWindow(fBuilder.get());
    }
    ~AddObjectFormTest() override {
        // Some tests may end without a dialog, so the form is looked up and hidden only if there
        // is one, and before the builder that is its parent.
        if (TqvAddObjectForm* form = Form())
            form->hide();
        fBuilder->hide();
    }

    TqvUnionSubQuery* Part() const { return fBuilder->Query()->FirstSelect(); }
    // Tests compare this with an earlier value rather than a fixed number, so the table in the
    // starting query does not matter to them.
    int DatasourceCount() const {
        return int(Part()->GetChildrenRecursive<TqvDatasource>(false).size());
    }
    // Searches the builder's children, so it gives null as long as no dialog has been created.
    // Pages() does not check for that and needs an open dialog.
    TqvAddObjectForm* Form() const { return fBuilder->findChild<TqvAddObjectForm*>(); }
    QTabWidget* Pages() const {
        return Form()->findChild<QTabWidget*>(QStringLiteral("pcObjects"));
    }

    // The design pane's menu, then a click on "Add Object..." in it; False when the menu
    // or the item is missing.
    bool ChooseAddObjectInTheMenu() {
        TqvQueryBuilderWorkArea* pane = qvDesignPaneOf(Part());
        if (pane == nullptr)
            return false;
        // What a right-click there sends (QTest's clicks make no context-menu event).
        const QPoint empty(pane->viewport()->width() - 20, pane->viewport()->height() - 20);
        // The point lies 20 pixels in from the viewport's lower right corner, away from the table
        // at hand, so that the request is for the pane itself. The event carries the place twice,
        // in viewport and in screen coordinates.
        QContextMenuEvent request(QContextMenuEvent::Mouse, empty,
                                  pane->viewport()->mapToGlobal(empty));
        // sendEvent delivers the event before it returns, so the menu can be looked for on the
        // next line.
        QApplication::sendEvent(pane->viewport(), &request);
        auto* menu = qobject_cast<QMenu*>(fBuilder->Site()->PopupMenu());
        if (menu == nullptr || !menu->isVisible())
            return false;
        // Finds the item by the message in the current language, so the same helper serves the
        // German test. The click then goes to the item's place in the menu, which exercises the
        // menu itself and not just its action.
        for (QAction* action : menu->actions())
            if (action->text() == qvAstMessage(kqvAddObject)) {
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                                  menu->actionGeometry(action).center());
                return true;
            }
        return false;
    }
    TqvAddObjectForm* OpenThroughTheMenu() {
        EXPECT_TRUE(ChooseAddObjectInTheMenu());
        // Lets events still waiting after the menu click run before the dialog is looked for.
        QApplication::processEvents();
        TqvAddObjectForm* form = Form();
        EXPECT_TRUE(form && form->isVisible()) << "the menu opens the dialog";
        // A hidden dialog counts as none. Callers assert on the null, since what follows uses the
        // form.
        return form && form->isVisible() ? form : nullptr;
    }

    // The builder keeps a pointer to this provider. Members are destroyed in reverse order, so the
    // provider must stay declared before the builder to outlive it.
    TqvUniversalSyntaxProvider fProvider;
    std::unique_ptr<TqvQueryBuilder> fBuilder = std::make_unique<TqvQueryBuilder>();
};

TEST_F(AddObjectFormTest, FiltersBySchemaAndAddsTheSelectedTables) {
    TqvAddObjectForm* form = OpenThroughTheMenu();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->size(), QSize(430, 430)) << "the options' minimum raises the default size";
    QComboBox* combo = form->SchemaCombo();
    EXPECT_TRUE(combo->isEnabled());
    // The entry for everything comes first, then the databases, then each database with its
    // schema.
    EXPECT_EQ(AddObjectComboTexts(combo),
              (QStringList{"(All objects)", "db1", "db2", "db1.dbo", "db2.dbo"}));
    QTreeWidget* tables = form->ListOf(TqvAddObjectForm::kTables);
    // Three of the four objects are tables; the view big_customers is listed on its own tab.
    EXPECT_EQ(tables->topLevelItemCount(), 3);

    combo->setFocus();
    // Three steps down from "(All objects)" at index 0 pass db1 and db2 and reach "db1.dbo" at
    // index 3.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_EQ(combo->currentText(), QStringLiteral("db1.dbo"));
    // Sorted by name: orders was added to the container first but comes second here. Its
    // description is in column 1.
    EXPECT_EQ(AddObjectListTexts(tables), (QStringList{"order_items", "orders"}));
    EXPECT_EQ(tables->topLevelItem(1)->text(1), QStringLiteral("Customer orders"));
    QPushButton* add = form->findChild<QPushButton*>(QStringLiteral("bAdd"));
    EXPECT_FALSE(add->isEnabled()) << "nothing is selected yet";

    // A plain click selects the first row and a Ctrl-click adds the second, so Add has two tables
    // to work on.
    QTest::mouseClick(tables->viewport(), Qt::LeftButton, Qt::NoModifier,
                      AddObjectRowCenter(tables, 0));
    QTest::mouseClick(tables->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      AddObjectRowCenter(tables, 1));
    EXPECT_TRUE(add->isEnabled());
    qvSaveScreenshot(*form, QStringLiteral("dialog_add_object_en"));
    const int before = DatasourceCount();
    QTest::mouseClick(add, Qt::LeftButton);
    // Both tables count, although orders is already in the query: adding it again makes a second
    // data source.
    EXPECT_EQ(DatasourceCount(), before + 2);
    EXPECT_TRUE(form->isVisible()) << "the dialog stays open after Add";

    // A double-click on a view adds it too.
    QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_EQ(combo->currentText(), QStringLiteral("db2.dbo"));
    QTabWidget* pages = Pages();
    // Tab 1 is Views, as all tabs are visible here.
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, Qt::NoModifier,
                      pages->tabBar()->tabRect(1).center());
    QTreeWidget* views = form->ListOf(TqvAddObjectForm::kViews);
    ASSERT_EQ(AddObjectListTexts(views), (QStringList{"big_customers"}));
    // The single click only selects the row. The total grows by one for the whole sequence, so the
    // view is added by the double-click alone.
    QTest::mouseClick(views->viewport(), Qt::LeftButton, Qt::NoModifier,
                      AddObjectRowCenter(views, 0));
    QTest::mouseDClick(views->viewport(), Qt::LeftButton, Qt::NoModifier,
                       AddObjectRowCenter(views, 0));
    EXPECT_EQ(DatasourceCount(), before + 3);

    // Closing keeps the size the user gave the dialog.
    form->resize(500, 450);
    // Closing is what writes the size to the options, so they are read after this click.
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("bClose")), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(fBuilder->AddObjectFormOptions()->Width(), 500);
    EXPECT_EQ(fBuilder->AddObjectFormOptions()->Height(), 450);
}

TEST_F(AddObjectFormTest, OptionsHideTabsAndAnUnqualifiedSchemaDisablesTheCombo) {
    TqvMetadataContainer* container = fBuilder->MetadataContainer();
    // Drops the fixture's qualified tables. The one table added next has a name without dots,
    // which leaves the filter nothing to offer.
    container->Clear();
    container->AddTable(QStringLiteral("plain"), false);
    TqvAddObjectFormOptions* options = fBuilder->AddObjectFormOptions();
    // Set before the dialog is opened; the second half of the test changes options while it is
    // showing.
    options->SetProceduresVisible(false);
    TqvAddObjectForm* form = OpenThroughTheMenu();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->SchemaCombo()->isEnabled()) << "no database or schema to choose";
    QStringList tabs;
    for (int i = 0; i < Pages()->count(); ++i)
        tabs << Pages()->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"Tables", "Views", "Synonyms"}));

    // Options changed while the dialog is open apply to it at once, in their place.
    options->SetProceduresVisible(true);
    options->SetViewsVisible(false);
    tabs.clear();
    for (int i = 0; i < Pages()->count(); ++i)
        tabs << Pages()->tabText(i);
    // Procedures comes back between Tables and Synonyms, not at the end, and Views is gone without
    // a reopening. The table list keeps its row through the change.
    EXPECT_EQ(tabs, (QStringList{"Tables", "Procedures", "Synonyms"}));
    EXPECT_EQ(AddObjectListTexts(form->ListOf(TqvAddObjectForm::kTables)), (QStringList{"plain"}));
}

// By default the dialog runs modally, and Add works from inside its loop.
TEST_F(AddObjectFormTest, OpensModallyByDefault) {
    fBuilder->AddObjectFormOptions()->SetShowAsModal(true);
    const int before = DatasourceCount();
    // The opening click and the work on the dialog are two functions because a modal dialog holds
    // up the code that opened it. The second one ends with the Close button, which lets the first
    // return; the count is taken after that.
    qvWithModalDialog([&] { EXPECT_TRUE(ChooseAddObjectInTheMenu()); },
                      [&](QDialog& ADialog) {
                          // Confirms that the modal dialog that came up is the add-object form
                          // before its lists are used.
                          auto* form = dynamic_cast<TqvAddObjectForm*>(&ADialog);
                          ASSERT_NE(form, nullptr);
                          QTreeWidget* tables = form->ListOf(TqvAddObjectForm::kTables);
                          QTest::mouseClick(tables->viewport(), Qt::LeftButton, Qt::NoModifier,
                                            AddObjectRowCenter(tables, 0));
                          QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("bAdd")),
                                            Qt::LeftButton);
                          QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("bClose")),
                                            Qt::LeftButton);
                      });
    EXPECT_EQ(DatasourceCount(), before + 1);
}

TEST_F(AddObjectFormTest, ShowsItsTextsInGerman) {
    // Must precede the opening, as both the menu item and the dialog's texts are looked up in the
    // current language.
    const TLanguageScope german(QStringLiteral("German"));
    TqvAddObjectForm* form = OpenThroughTheMenu();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Neues Objekt hinzufügen"));
    EXPECT_EQ(Pages()->tabText(0), QStringLiteral("Tabellen"));
    EXPECT_EQ(form->SchemaCombo()->itemText(0), QStringLiteral("(Alle Objekte)"));
    EXPECT_EQ(form->ListOf(TqvAddObjectForm::kTables)->headerItem()->text(1),
              QStringLiteral("Beschreibung"));
    qvSaveScreenshot(*form, QStringLiteral("dialog_add_object_de"));
}

} // namespace
