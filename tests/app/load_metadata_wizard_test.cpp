// The load-metadata wizard driven through its pages against the sample database over
// ODBC: from the metadata container editor's "Load..." with the builder's providers, and
// on its own for a container whose context has none (dialect, connection type and the
// ADO connection-edit frame come from the wizard). Every page is saved as a screenshot,
// in English and in German.

#include "ado/ado_metadata_provider.h"
#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_filter.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/context/sql_context.h"
#include "dialects/universal/universal_syntax_provider.h"
#include "platform/ado/ado_connection.h"
#include "vestrel/server_connections.h"
#include "widgets/dialogs/metadata_container_editor.h"
#include "widgets/dialogs/metadata_container_load.h"
#include "widgets/query_builder.h"
#include "widgets/support/dialog_driving.h"
#include "widgets/support/language_scope.h"
#include "widgets/support/modal_dialog.h"
#include "widgets/support/screenshots.h"
#include "widgets/support/scripted_dialog_service.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Next, or Load where it stands instead.
void ClickNext(TfqvQBMetadataContainerLoad& AWizard) {
    // The choice rests on isVisible, which is false for every child of a window that isn't shown,
    // so the wizard must be shown before this is called.
    auto* next = qvControl<QPushButton>(AWizard, "bNext");
    qvClickButton(AWizard, next->isVisible() ? "bNext" : "bLoad");
}

QStringList LogLines(TfqvQBMetadataContainerLoad& AWizard) {
    // The log is copied as it stands now; call again after a further step. Empty lines are kept,
    // so last() is the final log line only while the text doesn't end in a line break.
    return qvControl<QPlainTextEdit>(AWizard, "mLog")->toPlainText().split(u'\n');
}

// Keeps the row order, so a test can compare the whole list, order included, in one step.
QStringList ListTexts(QListWidget* AList) {
    QStringList texts;
    for (int i = 0; i < AList->count(); ++i)
        texts << AList->item(i)->text();
    return texts;
}

// Replaces a text box's text by typing.
void TypeInto(QWidget* ABox, const QString& AText) {
    // Select all and Delete empty the box before the typing starts, so an empty AText simply
    // clears it.
    ABox->setFocus();
    QTest::keyClick(ABox, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(ABox, Qt::Key_Delete);
    QTest::keyClicks(ABox, AText);
}

// The sample database as the default of a server that names a second database,
// "archive", holding one table that this provider makes up (SQLite has no catalogs to
// switch between).
class TTwoDatabasesProvider : public TqvADOMetadataProvider {
public:
    void GetDatabasesList(TqvBaseSQLContext*, QObject*, TSQLQualifiedNamesList* ADatabasesList,
                          const TSQLQualifiedName*) override {
        // The order matters to the test: the wizard lists the databases as they come here, "main"
        // and then "archive".
        ADatabasesList->Clear();
        ADatabasesList->Add(QStringLiteral("main"));
        ADatabasesList->Add(QStringLiteral("archive"));
    }
    std::unique_ptr<TSQLQualifiedName> GetDefaultDatabaseName(TqvBaseSQLContext* ASQLContext,
                                                              QObject*) override {
        // Matches the "main" entry of the list above, which the wizard then shows as "main
        // (current database)".
        return ASQLContext->ParseQualifiedName(QStringLiteral("main"));
    }
    void LoadMetadataObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                             TqvMetadataContainer* AContainer, TqvMetadataFilter* AFilter,
                             const TSQLQualifiedName* ADatabase) override {
        // A null database means the default one, which the real provider reads from the sample. A
        // named one gets a single table: "archive" gives "archive.main.old_orders".
        if (ADatabase == nullptr)
            TqvADOMetadataProvider::LoadMetadataObjects(ASQLContext, AConnection, AContainer,
                                                        AFilter, ADatabase);
        else
            AContainer->AddTable(ADatabase->QualifiedName() + QStringLiteral(".main.old_orders"),
                                 false);
    }
    void LoadMetadataRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                               TqvMetadataContainer* AContainer, TqvMetadataFilter* AFilter,
                               const TSQLQualifiedName* ADatabase) override {
        // The made-up table has no relations, so a named database adds nothing and the sample is
        // not read a second time.
        if (ADatabase == nullptr)
            TqvADOMetadataProvider::LoadMetadataRelations(ASQLContext, AConnection, AContainer,
                                                          AFilter, ADatabase);
    }
};

class LoadMetadataWizardTest : public testing::Test {
protected:
    void SetUp() override {
        qvSetDialogService(&fDialogs);
        // With detection off and SQLite preferred, the server kind doesn't depend on asking the
        // connection. The test with two databases changes the preferred server for itself.
        fSyntax.SetAutoDetectServer(false);
        fSyntax.SetPreferredServer(ustSQLite);
        fConnection.SetConnectionString(qvSampleConnectionString());
        fProvider.SetConnection(&fConnection);
        fBuilder.SetSyntaxProvider(&fSyntax);
        fBuilder.SetMetadataProvider(&fProvider);
    }
    void TearDown() override { qvSetDialogService(nullptr); }

    // Puts every message shown so far in the form "Caption: Text", used to explain a failed
    // assertion.
    QStringList Messages() const {
        QStringList texts;
        for (const TScriptedDialogService::TShown& shown : fDialogs.Shown)
            texts << shown.Caption + QStringLiteral(": ") + shown.Text;
        return texts;
    }
    void Screenshot(QWidget& AWizard, const QString& AStep) {
        // Puts a common prefix on the step, so "1_welcome_en" is saved as "wizard_1_welcome_en".
        qvSaveScreenshot(AWizard, QStringLiteral("wizard_") + AStep);
    }

    TScriptedDialogService fDialogs;
    TqvUniversalSyntaxProvider fSyntax;
    TqvADOConnection fConnection;
    TqvADOMetadataProvider fProvider;
    // Declared last, so the builder is destroyed before the providers and the connection it was
    // given.
    TqvQueryBuilder fBuilder;
};

// With both providers on the builder the wizard asks for no dialect and no connection
// type; the filter narrows the load to the order tables and view, whose objects and fields
// reach the editor's tree and, after OK, the builder's container.
TEST_F(LoadMetadataWizardTest, TheEditorsLoadButtonRunsTheWizardOnTheBuildersProviders) {
    // Makes the container non-empty, which is what enables and ticks the wizard's clear box. That
    // the table is gone afterwards shows that the clearing took place.
    fBuilder.MetadataContainer()->AddTable(QStringLiteral("legacy"), false);
    bool edited = false;
    qvWithModalDialog(
        [&] { edited = fBuilder.EditMetadataContainer(); },
        [&](QDialog& AEditor) {
            auto* load = qvControl<QToolButton>(AEditor, "sbLoad");
            ASSERT_TRUE(load->isEnabled());
            // Neither Accepted (1) nor Rejected (0), so a wizard that never ran can't be taken for
            // one that finished.
            int wizardResult = -1;
            // The wizard is modal on top of the modal editor, so its driver is nested in the
            // editor's and must close the wizard before the editor's steps go on.
            qvWithModalDialog(
                [&] { QTest::mouseClick(load, Qt::LeftButton); },
                [&](QDialog& ADialog) {
                    // Casting to a reference throws if some other dialog opened, which fails the
                    // test here instead of at a missing control.
                    auto& wizard = dynamic_cast<TfqvQBMetadataContainerLoad&>(ADialog);
                    EXPECT_EQ(wizard.CurrentPageName(), QStringLiteral("tsWelcome"));
                    auto* clear = qvControl<QCheckBox>(wizard, "cbClearBeforeLoading");
                    EXPECT_TRUE(clear->isEnabled() && clear->isChecked())
                        << "the container holds legacy";
                    Screenshot(wizard, QStringLiteral("1_welcome_en"));

                    ClickNext(wizard);
                    ASSERT_EQ(wizard.CurrentPageName(), QStringLiteral("tsMetadataOpts"));
                    auto* frameText = qvControl<QPlainTextEdit>(wizard, "eConnectionString");
                    EXPECT_EQ(frameText->toPlainText(), qvSampleConnectionString());
                    EXPECT_TRUE(frameText->isVisible());
                    Screenshot(wizard, QStringLiteral("2_connection_en"));

                    ClickNext(wizard);
                    ASSERT_EQ(wizard.CurrentPageName(), QStringLiteral("tsFilter"))
                        << "SQLite has no databases to choose: that page is skipped";
                    EXPECT_TRUE(fConnection.Connected()) << "leaving the connection page connects";
                    EXPECT_TRUE(qvControl<QPushButton>(wizard, "bLoad")->isVisible());
                    EXPECT_FALSE(qvControl<QPushButton>(wizard, "bNext")->isVisible());

                    // A new item starts out matching everything, "%.%" for all kinds; the steps
                    // below narrow it and watch the list text follow.
                    qvClickButton(wizard, "sbAddNewItem");
                    auto* items = qvControl<QListWidget>(wizard, "lbFilterItems");
                    EXPECT_EQ(ListTexts(items), QStringList{"+ %.% (All)"});
                    // An empty schema mask drops the schema part and its dot from the item's text.
                    // With the object mask typed and two kinds unticked, "+ %.% (All)" becomes "+
                    // order% (T,V)".
                    TypeInto(qvControl<QLineEdit>(wizard, "edFilterSchemaName"), QString());
                    TypeInto(qvControl<QLineEdit>(wizard, "edFilterObjectName"),
                             QStringLiteral("order%"));
                    qvClickIndicator(wizard, "cbFilterProcedures");
                    qvClickIndicator(wizard, "cbFilterSynonyms");
                    EXPECT_EQ(ListTexts(items), QStringList{"+ order% (T,V)"});
                    Screenshot(wizard, QStringLiteral("3_filter_en"));

                    // Enter in the filter's edit presses Load, the button that shows.
                    QTest::keyClick(qvControl<QLineEdit>(wizard, "edFilterObjectName"),
                                    Qt::Key_Return);
                    EXPECT_EQ(wizard.CurrentPageName(), QStringLiteral("tsLoading"));
                    // The load runs to its end inside the key press, so the log is complete here
                    // without waiting.
                    const QStringList log = LogLines(wizard);
                    EXPECT_TRUE(log.contains("Loading metadata from default database..."))
                        << log.join('\n').toStdString();
                    EXPECT_TRUE(log.contains("Loading metadata object list...success"));
                    // The three are order_items, order_totals and orders, the names that "order%"
                    // matches; the end of the test checks them one by one.
                    EXPECT_TRUE(log.contains("3 objects found...")) << log.join('\n').toStdString();
                    EXPECT_TRUE(log.contains("Writing metadata to MetadataContainer...success"));
                    EXPECT_EQ(log.last(), QStringLiteral("Loading completed successfully..."));
                    EXPECT_TRUE(wizard.LoadSucceeded());
                    EXPECT_FALSE(qvControl<QPushButton>(wizard, "bPrev")->isEnabled());
                    Screenshot(wizard, QStringLiteral("4_loading_en"));
                    qvClickButton(wizard, "bClose");
                    // Read while the wizard still exists; the check itself waits until its modal
                    // loop has ended.
                    wizardResult = wizard.result();
                });
            EXPECT_EQ(wizardResult, QDialog::Accepted);
            // The editor shows what the wizard loaded before its own OK is pressed: the order
            // tables are in the tree and legacy is gone.
            auto* tree = qvControl<QTreeWidget>(AEditor, "tMetadata");
            EXPECT_FALSE(
                tree->findItems("order_items", Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
            EXPECT_TRUE(tree->findItems("legacy", Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
            qvClickButton(AEditor, "bOk");
        });
    EXPECT_TRUE(edited) << Messages().join('\n').toStdString();
    TqvMetadataContainer* container = fBuilder.MetadataContainer();
    QStringList names;
    for (int i = 0; i < container->Count(); ++i) {
        names << container->GetItems(i)->NameStrNotQuoted();
        // The load must bring the fields along with the object names, so each object has to report
        // its fields as loaded.
        EXPECT_TRUE(container->GetItems(i)->GetFields()->Loaded());
    }
    // Sorted because the order in the container is not part of what is tested.
    names.sort();
    EXPECT_EQ(names, (QStringList{"order_items", "order_totals", "orders"}));
}

// A container whose context has no providers: the wizard offers the registered dialects
// and connection types, the connection-edit frame edits a connection of the wizard's own,
// a connection that fails keeps the wizard on its page, and the saved file holds what was
// loaded. The pages are shown in German.
TEST_F(LoadMetadataWizardTest, WithoutProvidersItAsksForDialectConnectionAndFile) {
    const TLanguageScope german(QStringLiteral("German"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("sample.xml"));
    TqvBaseSQLContext context;
    TqvMetadataContainer container(&context);
    // Container and context now know each other, but the context has neither a syntax nor a
    // metadata provider, and that is what brings up the dialect and connection type pages.
    context.SetMetadataContainer(&container);
    {
        // The last argument asks for the page that saves to a file. The block ends the wizard's
        // life before the container and the file are examined.
        TfqvQBMetadataContainerLoad wizard(nullptr, &container, true);
        wizard.show();
        EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Assistent zum Laden von Metadaten"));
        // The container is empty, so there is nothing to clear.
        EXPECT_FALSE(qvControl<QCheckBox>(wizard, "cbClearBeforeLoading")->isEnabled());
        Screenshot(wizard, QStringLiteral("1_welcome_de"));

        ClickNext(wizard);
        ASSERT_EQ(wizard.CurrentPageName(), QStringLiteral("tsSyntax"));
        // The dialects are listed by name, the first selected; the sample is loaded with
        // the generic one.
        auto* syntaxes = qvControl<QComboBox>(wizard, "cbSelectSyntax");
        EXPECT_EQ(syntaxes->currentText(), QStringLiteral("ANSI SQL2003"));
        syntaxes->setCurrentIndex(syntaxes->findText(QStringLiteral("Generic Syntax")));
        Screenshot(wizard, QStringLiteral("2_syntax_de"));

        ClickNext(wizard);
        ASSERT_EQ(wizard.CurrentPageName(), QStringLiteral("tsMetadata"));
        EXPECT_EQ(qvControl<QComboBox>(wizard, "cbSelectConnectionType")->currentText(),
                  QStringLiteral("ADO Connection"));
        Screenshot(wizard, QStringLiteral("3_connection_type_de"));

        ClickNext(wizard);
        ASSERT_EQ(wizard.CurrentPageName(), QStringLiteral("tsMetadataOpts"));
        auto* frameText = qvControl<QPlainTextEdit>(wizard, "eConnectionString");
        EXPECT_TRUE(frameText->toPlainText().isEmpty()) << "a new connection of the wizard's own";
        EXPECT_EQ(qvControl<QLabel>(wizard, "lConnectionString")->text(),
                  QStringLiteral("Verbindungszeichenfolge:"));
        // A driver that can't be found makes the connecting done by Next fail, so the wizard has
        // to report it and stay on this page.
        TypeInto(frameText, QStringLiteral("Driver=NoSuchDriver"));
        ClickNext(wizard);
        EXPECT_EQ(wizard.CurrentPageName(), QStringLiteral("tsMetadataOpts"));
        ASSERT_EQ(fDialogs.Shown.size(), 1u);
        EXPECT_EQ(fDialogs.Shown.back().Caption, QStringLiteral("Error"));
        EXPECT_TRUE(fDialogs.Shown.back().Text.startsWith(
            QStringLiteral("Can not connect to Database. Error message:\n")));

        // Typing replaces the whole text, so nothing of the failed string is left in the one
        // tested next.
        TypeInto(frameText, qvSampleConnectionString());
        qvClickButton(wizard, "bConnectionTest");
        EXPECT_EQ(fDialogs.Shown.back().Text, QStringLiteral("Test Connection Successful!"));
        Screenshot(wizard, QStringLiteral("4_connection_de"));

        // Generic servers may name databases; the sample names none, so the page is left out.
        ClickNext(wizard);
        ASSERT_EQ(wizard.CurrentPageName(), QStringLiteral("tsFilter"));
        EXPECT_TRUE(qvControl<QPushButton>(wizard, "bNext")->isVisible())
            << "the file page comes before the loading";
        Screenshot(wizard, QStringLiteral("5_filter_de"));

        ClickNext(wizard);
        ASSERT_EQ(wizard.CurrentPageName(), QStringLiteral("tsSaveToFile"));
        // No file name is given yet, so Next is refused with a message and the page stays; Browse
        // below is still on it.
        ClickNext(wizard);
        EXPECT_EQ(fDialogs.Shown.back().Text,
                  QStringLiteral("You must specify File Name to save metadata!"));
        // The answer has to be waiting before the click, since the scripted service replies to the
        // file dialog that Browse opens.
        fDialogs.FileAnswers = {file};
        qvClickButton(wizard, "bBrowse");
        EXPECT_EQ(wizard.XMLFileName(), file);
        Screenshot(wizard, QStringLiteral("6_file_de"));

        // Back skips nothing that exists and runs no check.
        qvClickButton(wizard, "bPrev");
        EXPECT_EQ(wizard.CurrentPageName(), QStringLiteral("tsFilter"));
        // Two steps, filter to file and file to loading. The file name chosen before going back is
        // still there, so the check that refused Next earlier now passes.
        ClickNext(wizard);
        ClickNext(wizard);
        ASSERT_EQ(wizard.CurrentPageName(), QStringLiteral("tsLoading"));
        EXPECT_EQ(LogLines(wizard).last(), QStringLiteral("Loading completed successfully..."))
            << LogLines(wizard).join('\n').toStdString();
        Screenshot(wizard, QStringLiteral("7_loading_de"));
    }
    QStringList names;
    for (int i = 0; i < container.Count(); ++i)
        names << container.GetItems(i)->NameStrNotQuoted();
    // No filter was set, so the load brings more than the order tables and the test looks for one
    // known name.
    EXPECT_TRUE(names.contains(QStringLiteral("orders"))) << names.join(' ').toStdString();
    TqvBaseSQLContext savedContext;
    // The file is read into a fresh container on a context of its own, so what it holds can't come
    // from the wizard's container.
    savedContext.SetSyntaxProvider(&fSyntax);
    TqvMetadataContainer saved(&savedContext);
    saved.LoadFromXMLFile(file);
    EXPECT_EQ(saved.Count(), container.Count());
    // Equal counts alone would also hold for two empty containers.
    EXPECT_GT(saved.Count(), 10);
}

// Edits of the filter list: removing the first item keeps the others, removing the last
// empties the filter, and "Clear" empties list and filter at once.
TEST_F(LoadMetadataWizardTest, TheFilterListMirrorsTheFilter) {
    TfqvQBMetadataContainerLoad wizard(nullptr, fBuilder.MetadataContainer());
    TqvMetadataFilter filter;
    for (const char* mask : {"a%", "b%", "c%"})
        filter.Add()->SetObjectMask(QString::fromLatin1(mask));
    // The middle item differs from its neighbours in sign, schema and kinds, so it reads "- dbo.b%
    // (V,S)" where an untouched one reads "+ %.a% (All)". A mix-up of items during the edits below
    // would show in the list.
    filter.GetItem(1)->SetExclude(true);
    filter.GetItem(1)->SetSchemaMask(QStringLiteral("dbo"));
    filter.GetItem(1)->SetApplyFor(mfViews | mfSynonyms);
    // Must come before the filter page is reached, as the list there is filled from it.
    wizard.SetMetadataFilter(&filter);
    wizard.show();
    // Two steps, welcome to connection and connection to filter: the builder's providers leave out
    // the dialect and connection type pages, and SQLite the databases page.
    ClickNext(wizard);
    ClickNext(wizard);
    ASSERT_EQ(wizard.CurrentPageName(), QStringLiteral("tsFilter"))
        << Messages().join('\n').toStdString();
    auto* items = qvControl<QListWidget>(wizard, "lbFilterItems");
    EXPECT_EQ(ListTexts(items), (QStringList{"+ %.a% (All)", "- dbo.b% (V,S)", "+ %.c% (All)"}));
    EXPECT_EQ(items->currentRow(), 0);
    EXPECT_EQ(qvControl<QLineEdit>(wizard, "edFilterObjectName")->text(), QStringLiteral("a%"));

    // Removes the current row 0. The "b%" item moves up into its place and becomes the current
    // one, which is why the Exclude button is now checked.
    qvClickButton(wizard, "sbRemoveItem");
    EXPECT_EQ(ListTexts(items), (QStringList{"- dbo.b% (V,S)", "+ %.c% (All)"}));
    EXPECT_EQ(wizard.MetadataFilter()->Count(), 2);
    EXPECT_TRUE(qvControl<QRadioButton>(wizard, "rbFilterExclude")->isChecked());
    // Writes through to the filter's item 0 at once, so the list later shows "b%" with "+" instead
    // of "-".
    qvClickIndicator(wizard, "rbFilterInclude");
    EXPECT_FALSE(wizard.MetadataFilter()->GetItem(0)->Exclude());

    // Makes the last row, "c%", the current one. Removing it must leave "b%" alone in both the
    // list and the filter.
    QTest::mouseClick(items->viewport(), Qt::LeftButton, Qt::NoModifier,
                      items->visualItemRect(items->item(1)).center());
    qvClickButton(wizard, "sbRemoveItem");
    EXPECT_EQ(ListTexts(items), QStringList{"+ dbo.b% (V,S)"});
    // Stops the test here if the count is wrong, because the next line reads item 0.
    ASSERT_EQ(wizard.MetadataFilter()->Count(), 1);
    EXPECT_EQ(wizard.MetadataFilter()->GetItem(0)->ObjectMask(), QStringLiteral("b%"));

    qvClickButton(wizard, "sbClear");
    EXPECT_EQ(items->count(), 0);
    EXPECT_EQ(wizard.MetadataFilter()->Count(), 0);
    // With no item left there is nothing to edit or clear, so the option box and the Clear button
    // are disabled.
    EXPECT_FALSE(qvControl<QGroupBox>(wizard, "gbFilterItemOptions")->isEnabled());
    EXPECT_FALSE(qvControl<QToolButton>(wizard, "sbClear")->isEnabled());
    EXPECT_EQ(filter.Count(), 3) << "the wizard edits a copy";
}

// A load whose steps fail is not reported as a success: the log says so and Close
// answers Cancel.
TEST_F(LoadMetadataWizardTest, AFailedLoadIsNotReportedAsASuccess) {
    // Made without the file page, so the step after the filter page is the load itself.
    TfqvQBMetadataContainerLoad wizard(nullptr, fBuilder.MetadataContainer());
    wizard.show();
    ClickNext(wizard);
    ASSERT_EQ(wizard.CurrentPageName(), QStringLiteral("tsMetadataOpts"));
    // Leaving the connection page connects, and this has to succeed once so that the failure
    // happens in the load and not on this page.
    ClickNext(wizard);
    ASSERT_EQ(wizard.CurrentPageName(), QStringLiteral("tsFilter"));
    // The connection goes away behind the wizard's back: every step fails.
    fConnection.SetConnected(false);
    // Closing alone would not be enough, as the load could open the connection again; with this
    // string that fails too.
    fConnection.SetConnectionString(QStringLiteral("Driver=NoSuchDriver"));
    ClickNext(wizard);
    const QStringList log = LogLines(wizard);
    // A step that succeeds has "success" added to its line, as in "Loading metadata object
    // list...success". The bare line shows that the step started and did not succeed.
    EXPECT_TRUE(log.contains("Loading metadata object list...")) << log.join('\n').toStdString();
    // Compares just the start of the line, since the rest is the error text of the failed
    // connection.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const QString& ALine) {
        return ALine.startsWith(QStringLiteral("Loading FAILED. Error message: "));
    }));
    EXPECT_EQ(log.last(), QStringLiteral("Loading completed with errors..."));
    EXPECT_FALSE(wizard.LoadSucceeded());
    // The same button gave Accepted after a good load, so the result depends on how the load went
    // and not on the button.
    qvClickButton(wizard, "bClose");
    EXPECT_EQ(wizard.result(), QDialog::Rejected);
}

// With two databases chosen, the default one loads without a database name and the other
// with it; both reach the container and the saved file, not only the last one loaded.
TEST_F(LoadMetadataWizardTest, SeveralDatabasesAllReachTheContainerAndTheFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("two.xml"));
    TTwoDatabasesProvider provider;
    provider.SetConnection(&fConnection);
    // For SQLite the wizard skips the databases page. With the server unknown it asks the provider
    // for databases and, finding two, shows the page.
    fSyntax.SetPreferredServer(ustUnknown);
    fBuilder.SetMetadataProvider(&provider);
    {
        TfqvQBMetadataContainerLoad wizard(nullptr, fBuilder.MetadataContainer(), true);
        wizard.show();
        ClickNext(wizard);
        ClickNext(wizard);
        ASSERT_EQ(wizard.CurrentPageName(), QStringLiteral("tsLoadOpts"))
            << Messages().join('\n').toStdString();
        auto* databases = qvControl<QListWidget>(wizard, "lDatabases");
        EXPECT_EQ(ListTexts(databases), (QStringList{"main (current database)", "archive"}));
        // Nothing is ticked yet, not even the current database, so Next is refused and the wizard
        // stays here.
        ClickNext(wizard);
        EXPECT_EQ(fDialogs.Shown.back().Text,
                  QStringLiteral("You must select one or more databases to load metadata from!"));
        databases->setFocus();
        // Making a row current doesn't choose it; Space ticks its box, so each row needs both.
        for (int i = 0; i < databases->count(); ++i) {
            databases->setCurrentRow(i);
            QTest::keyClick(databases, Qt::Key_Space);
        }
        Screenshot(wizard, QStringLiteral("5_databases_en"));
        ClickNext(wizard);
        ASSERT_EQ(wizard.CurrentPageName(), QStringLiteral("tsFilter"));
        ClickNext(wizard);
        // Queued before Browse is clicked. The Next after it leaves the file page and starts the
        // load.
        fDialogs.FileAnswers = {file};
        qvClickButton(wizard, "bBrowse");
        ClickNext(wizard);
        ASSERT_EQ(wizard.CurrentPageName(), QStringLiteral("tsLoading"));
        const QStringList log = LogLines(wizard);
        // The two lines follow the two paths in the provider: "main" is loaded with a null
        // database and logged as the default one, "archive" is passed by name.
        EXPECT_TRUE(log.contains("Loading metadata from default database..."));
        EXPECT_TRUE(log.contains("Loading metadata from database archive..."))
            << log.join('\n').toStdString();
    }
    const auto names = [](const TqvMetadataContainer& AContainer) {
        QStringList result;
        for (int i = 0; i < AContainer.Count(); ++i)
            result << AContainer.GetItems(i)->NameStrNotQuoted();
        return result;
    };
    TqvMetadataContainer saved(fBuilder.SQLContext());
    saved.LoadFromXMLFile(file);
    // "orders" comes from the sample and "old_orders" from the made-up database. If the second
    // load cleared or overwrote the first, "orders" would be missing from the container or from
    // the file.
    for (const QStringList& held : {names(*fBuilder.MetadataContainer()), names(saved)}) {
        EXPECT_TRUE(held.contains(QStringLiteral("orders"))) << held.join(' ').toStdString();
        EXPECT_TRUE(held.contains(QStringLiteral("old_orders"))) << held.join(' ').toStdString();
    }
    // The local provider ends with this test body while fBuilder lives on in the fixture, so the
    // builder gets the fixture's provider back.
    fBuilder.SetMetadataProvider(&fProvider);
}

} // namespace
