// Vestrel's main window driven through real events: the server list, connecting and
// loading the sample database in the background, SQL typed into the text box, and
// connection strings that do not connect. Each step saves a screenshot.

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/provider/syntax_provider.h"
#include "core/sql/provider/syntax_providers_list.h"
#include "model/datasource.h"
#include "model/link.h"
#include "model/select_list.h"
#include "model/union_sub_query.h"
#include "platform/ado/ado_connection.h"
#include "platform/runtime/component_stream.h"
#include "vestrel/main_form.h"
#include "vestrel/server_connections.h"
#include "widgets/design/datasource_box.h"
#include "widgets/design/fields_list.h"
#include "widgets/grid/select_list_grid.h"
#include "widgets/grid/select_list_inplace_edit.h"
#include "widgets/query_builder.h"
#include "widgets/support/modal_dialog.h"
#include "widgets/support/screenshots.h"
#include "widgets/support/scripted_dialog_service.h"
#include "widgets/trees/metadata_tree.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr int kVestrelLoadTimeoutMs = 60000;
constexpr int kTickMs = 5;
const char* const kGenericServer = "Generic Syntax";

// The server names of the registry, in registration order.
QStringList RegisteredServerNames() {
    QStringList names;
    TqvSyntaxProvidersList* registry = GlobalSyntaxProvidersList();
    for (int i = 0; i < registry->Count(); ++i) {
        std::unique_ptr<QObject> instance(qvCreateComponent(*registry->GetItems(i), nullptr));
        names.append(static_cast<TqvBaseSyntaxProvider*>(instance.get())->ServerName());
    }
    return names;
}

class VestrelTest : public testing::Test {
protected:
    void SetUp() override {
        qvSetDialogService(&fDialogs);
        OpenWindow();
    }
    // A new window in place of the one the test had.
    void OpenWindow() {
        fWindow.reset();
        fWindow = std::make_unique<TForm1>();
        fWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fWindow.get()));
        // Focus moves only inside the active window; an X server without a window
        // manager activates none by itself.
        fWindow->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fWindow.get()));
    }
    void TearDown() override {
        fWindow.reset();
        qvSetDialogService(nullptr);
    }

    void Screenshot(const QString& AStep) {
        QCoreApplication::processEvents();
        // The run on an X server names its pictures apart from the offscreen run's.
        const QString suffix = qEnvironmentVariable("QV_SCREENSHOT_SUFFIX");
        qvSaveScreenshot(*fWindow, QStringLiteral("vestrel_") + AStep + suffix);
    }
    // Chooses the server with the keyboard, as a user would in the closed list.
    void ChooseServer(const QString& AName) {
        QComboBox* list = fWindow->ServerList();
        const int target = list->findText(AName);
        ASSERT_GE(target, 0) << AName.toStdString();
        list->setFocus();
        while (list->currentIndex() < target)
            QTest::keyClick(list, Qt::Key_Down);
        while (list->currentIndex() > target)
            QTest::keyClick(list, Qt::Key_Up);
    }
    // Replaces the text of a text box by typing, as a user would.
    static void TypeInto(QPlainTextEdit* ABox, const QString& AText) {
        QTest::mouseClick(ABox->viewport(), Qt::LeftButton);
        QTest::keyClick(ABox, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(ABox, Qt::Key_Delete);
        QTest::keyClicks(ABox, AText);
    }
    void ClickLoad() { QTest::mouseClick(fWindow->LoadButton(), Qt::LeftButton); }

    TqvQueryBuilderSelectListControl* SelectListGrid() {
        TqvSelectList* list =
            fWindow->QueryBuilder()->GetUnionSubQueriesList().first()->SelectList();
        return qobject_cast<TqvQueryBuilderSelectListControl*>(list->SelectListControl());
    }
    // Where typed keys go: the grid's in-place editor while it is open, else the grid.
    static QWidget* GridKeyTarget(TqvQueryBuilderSelectListControl* AGrid) {
        auto* editor = qobject_cast<TqvQueryBuilderSelectListInplaceEdit*>(AGrid->InplaceEditor());
        return editor != nullptr ? static_cast<QWidget*>(editor->LineEdit()) : AGrid;
    }
    // Serves events until the background load has been taken over; answers how many
    // timer ticks the window served meanwhile.
    int WaitForLoad() {
        TqvQueryBuilder* builder = fWindow->QueryBuilder();
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        ticker.start(kTickMs);
        QDeadlineTimer deadline(kVestrelLoadTimeoutMs);
        while ((builder->IsAsyncMetadataLoading() || builder->MetadataContainer()->Count() == 0) &&
               !deadline.hasExpired() && fDialogs.Shown.empty())
            QCoreApplication::processEvents(QEventLoop::AllEvents, kTickMs);
        EXPECT_FALSE(deadline.hasExpired()) << "the load did not end";
        return ticks;
    }
    QStringList Messages() const {
        QStringList texts;
        for (const TScriptedDialogService::TShown& shown : fDialogs.Shown)
            texts.append(shown.Text);
        return texts;
    }
    void LoadSample() {
        ChooseServer(QString::fromLatin1(kGenericServer));
        TypeInto(fWindow->ConnectionStringText(), qvSampleConnectionString());
        ClickLoad();
        WaitForLoad();
        ASSERT_TRUE(fDialogs.Shown.empty()) << Messages().join('\n').toStdString();
    }
    // Types ASQL into the SQL text box and leaves it for the connection-string box.
    void EnterSql(const QString& ASQL) {
        TypeInto(fWindow->SqlText(), ASQL);
        QTest::mouseClick(fWindow->ConnectionStringText()->viewport(), Qt::LeftButton);
    }
    QList<TqvDatasource*> Datasources() const {
        return fWindow->QueryBuilder()
            ->GetUnionSubQueriesList()
            .first()
            ->GetChildrenRecursive<TqvDatasource>(false);
    }

    // Adds the object listed under AName in the schema tree with a double click on its
    // name, as a user would.
    void AddFromSchemaTree(const QString& AName) {
        TqvTreeViewMetadata* tree = fWindow->QueryBuilder()->MetadataTree();
        ASSERT_NE(tree, nullptr);
        QTreeWidgetItem* node = nullptr;
        for (QTreeWidgetItem* candidate : tree->GetAllItems())
            if (candidate->text(0) == AName && node == nullptr)
                node = candidate;
        ASSERT_NE(node, nullptr) << AName.toStdString();
        tree->scrollToItem(node);
        const QRect row = tree->visualItemRect(node);
        const int iconRoom = node->icon(0).isNull() ? 0 : tree->iconSize().width() + 4;
        const QPoint onName(row.left() + iconRoom + 8, row.center().y());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, onName);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, onName);
        // A refused wake is undone by a posted event.
        QCoreApplication::processEvents();
    }
    int ConfirmsShown() const {
        int count = 0;
        for (const TScriptedDialogService::TShown& shown : fDialogs.Shown)
            count += shown.Dialog == TScriptedDialogService::dlgConfirm ? 1 : 0;
        return count;
    }
    int LinkCount() const {
        return int(fWindow->QueryBuilder()
                       ->GetUnionSubQueriesList()
                       .first()
                       ->GetChildrenRecursive<TqvLink>(false)
                       .size());
    }
    // What the box of ADatasource shows: its caption, then each field's name, type and
    // whether it carries the key mark.
    static QStringList BoxContents(TqvDatasource* ADatasource) {
        auto* box = qobject_cast<TqvQueryBuilderDataSourceControl*>(ADatasource->DSControl());
        if (box == nullptr)
            return {QStringLiteral("(no box)")};
        QStringList contents{box->GetCaption()};
        TqvQueryBuilderDatasourceFieldsList* fields = box->FieldsList();
        for (int row = 0; row < fields->count(); ++row)
            if (TqvMetadataField* field = fields->FieldAt(row))
                contents.append(field->NameStr() + QLatin1Char(' ') +
                                field->GetFieldTypeNameAndSize() +
                                (field->PrimaryKey() ? QStringLiteral(" key") : QString()));
        return contents;
    }

    TScriptedDialogService fDialogs;
    std::unique_ptr<TForm1> fWindow;
};

// The caption, the servers of the registry in their order, and the connection-type row
// only for SQL Server.
TEST_F(VestrelTest, ListsTheRegisteredServersInTheirOrder) {
    EXPECT_TRUE(fWindow->windowTitle().endsWith(QStringLiteral(" x64 ")))
        << fWindow->windowTitle().toStdString();
    EXPECT_EQ(fWindow->ServerNames(), RegisteredServerNames());
    const int sqlServer = fWindow->ServerList()->findText(QStringLiteral("MS SQL Server"));
    EXPECT_EQ(fWindow->ServerList()->currentIndex(), sqlServer);
    EXPECT_EQ(fWindow->ConnectionTypeList()->currentIndex(), ctAzureActiveDirectory);
    EXPECT_EQ(fWindow->ConnectionTypeLabel()->isVisible(), sqlServer >= 0);
    Screenshot(QStringLiteral("1_start"));

    ChooseServer(QString::fromLatin1(kGenericServer));
    EXPECT_FALSE(fWindow->ConnectionTypeList()->isVisible());
    EXPECT_FALSE(fWindow->ConnectionTypeLabel()->isVisible());
    EXPECT_EQ(fWindow->ConnectionStringText()->toPlainText(), qvDefaultConnectionString());
}

// PostgreSQL, once its dialect is registered, is listed after the generic dialect; choosing
// it hides the connection-type row and writes its own connection string.
TEST_F(VestrelTest, ChoosingPostgreSQLHidesTheConnectionTypeRow) {
    const QStringList servers = fWindow->ServerNames();
    ASSERT_TRUE(servers.contains(QStringLiteral("PostgreSQL")));
    EXPECT_LT(servers.indexOf(QString::fromLatin1(kGenericServer)),
              servers.indexOf(QStringLiteral("PostgreSQL")));
    ChooseServer(QStringLiteral("PostgreSQL"));
    EXPECT_FALSE(fWindow->ConnectionTypeList()->isVisible());
    EXPECT_FALSE(fWindow->ConnectionTypeLabel()->isVisible());
    EXPECT_EQ(
        fWindow->ConnectionStringText()->toPlainText(),
        qvServerConnectionString(QStringLiteral("PostgreSQL"), false, ctAzureActiveDirectory));
    Screenshot(QStringLiteral("postgresql_chosen"));
}

// SQL Server is registered: it is chosen at start with directory-integrated sign-in,
// whose connection string the box shows.
TEST_F(VestrelTest, PreselectsSQLServerWithDirectoryIntegratedSignIn) {
    const int sqlServer = fWindow->ServerList()->findText(QStringLiteral("MS SQL Server"));
    ASSERT_GE(sqlServer, 0);
    EXPECT_EQ(fWindow->ServerList()->currentIndex(), sqlServer);
    EXPECT_EQ(fWindow->ConnectionTypeList()->currentIndex(), ctAzureActiveDirectory);
    EXPECT_TRUE(fWindow->ConnectionTypeList()->isVisible());
    EXPECT_EQ(
        fWindow->ConnectionStringText()->toPlainText(),
        qvServerConnectionString(QStringLiteral("MS SQL Server"), true, ctAzureActiveDirectory));
    Screenshot(QStringLiteral("1_sql_server_preselected"));
}

// Connect and load fills the schema in the background while the window serves its events;
// SQL typed into the box and left becomes boxes and a link bound to the loaded tables, and
// the box then shows the builder's SQL.
TEST_F(VestrelTest, ConnectsLoadsTheSampleAndPassesSqlBothWays) {
    ChooseServer(QString::fromLatin1(kGenericServer));
    TypeInto(fWindow->ConnectionStringText(), qvSampleConnectionString());
    Screenshot(QStringLiteral("2_connection_string"));
    ClickLoad();
    EXPECT_TRUE(fWindow->QueryBuilder()->IsAsyncMetadataLoading());
    const int ticks = WaitForLoad();
    ASSERT_TRUE(fDialogs.Shown.empty()) << Messages().join('\n').toStdString();
    EXPECT_GT(ticks, 0) << "the window served no timer while loading";
    TqvQueryBuilder* builder = fWindow->QueryBuilder();
    for (const char* name : {"customers", "orders", "order_items", "products", "order_totals"})
        EXPECT_NE(builder->MetadataContainer()->FindObjectByFullName(QString::fromLatin1(name)),
                  nullptr)
            << name;
    Screenshot(QStringLiteral("3_loaded"));

    EnterSql(QStringLiteral("SELECT o.order_id, c.company_name FROM orders o "
                            "INNER JOIN customers c ON c.customer_id = o.customer_id"));
    ASSERT_TRUE(fDialogs.Shown.empty()) << Messages().join('\n').toStdString();
    const QList<TqvDatasource*> datasources = Datasources();
    ASSERT_EQ(datasources.size(), 2);
    for (TqvDatasource* datasource : datasources)
        EXPECT_NE(datasource->MetadataObject(), nullptr);
    EXPECT_EQ(
        builder->GetUnionSubQueriesList().first()->GetChildrenRecursive<TqvLink>(false).size(), 1);
    const QString shown = fWindow->SqlText()->toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("customers")) &&
                shown.contains(QStringLiteral("join"), Qt::CaseInsensitive))
        << shown.toStdString();
    Screenshot(QStringLiteral("4_sql_entered"));

    // An alias typed into the grid reaches the text box.
    TqvQueryBuilderSelectListControl* grid = SelectListGrid();
    ASSERT_NE(grid, nullptr);
    const QRect aliasCell = grid->CellRect(grid->ColumnNum(slcAlias), 1);
    ASSERT_FALSE(aliasCell.isEmpty());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, aliasCell.center());
    for (const char character : {'n', 'r'})
        QTest::keyClick(GridKeyTarget(grid), character);
    QTest::keyClick(GridKeyTarget(grid), Qt::Key_Return);
    const QString edited = fWindow->SqlText()->toPlainText().simplified();
    EXPECT_TRUE(edited.contains(QStringLiteral("o.order_id As nr"), Qt::CaseInsensitive))
        << edited.toStdString();
    Screenshot(QStringLiteral("5_grid_edited"));
}

// Strings that do not connect show a clear error and leave the builder, its schema and its
// query as they were: an ODBC driver that does not exist, and the OLE DB string of SQL
// Server, whose ODBC driver this machine lacks.
TEST_F(VestrelTest, ABadConnectionStringShowsAnErrorAndLeavesTheBuilder) {
    LoadSample();
    EnterSql(QStringLiteral("SELECT * FROM customers"));
    TqvQueryBuilder* builder = fWindow->QueryBuilder();
    const int objects = builder->MetadataContainer()->Count();
    const QString sql = builder->GetSyncSql();
    TqvBaseSyntaxProvider* dialect = builder->GetSyntaxProvider();

    struct TCase {
        QString ConnectionString;
        QString Named; // what the message must name
    };
    const TCase cases[] = {
        {QStringLiteral("Driver=NoSuchDriver;Database=nowhere"), QString()},
        {qvDefaultConnectionString(), QStringLiteral("ODBC Driver 18 for SQL Server")},
        // The SQLite driver's own words name no file.
        {QStringLiteral("Driver=SQLite3;Database=/no/such/dir/shop.db"),
         QStringLiteral("\"/no/such/dir/shop.db\"")},
        // The PostgreSQL driver breaks its message into an indented second line.
        {QStringLiteral("Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=1;Database=shop;"
                        "UID=nobody;PWD=;"),
         QStringLiteral("Connection refused. Is the server running")},
    };
    for (const TCase& c : cases) {
        fDialogs.Reset();
        TypeInto(fWindow->ConnectionStringText(), c.ConnectionString);
        ClickLoad();
        ASSERT_EQ(fDialogs.Shown.size(), 1u) << c.ConnectionString.toStdString();
        const QString message = fDialogs.Shown.front().Text;
        EXPECT_FALSE(message.trimmed().isEmpty());
        if (!c.Named.isEmpty()) {
            EXPECT_TRUE(message.contains(c.Named)) << message.toStdString();
        }
        // Every line starts with a word: no tab, no indented line.
        EXPECT_FALSE(message.contains(QLatin1Char('\t'))) << message.toStdString();
        for (const QString& line : message.split(QLatin1Char('\n')))
            EXPECT_EQ(line, line.trimmed()) << message.toStdString();
        EXPECT_FALSE(builder->IsAsyncMetadataLoading());
        EXPECT_EQ(builder->MetadataContainer()->Count(), objects);
        EXPECT_EQ(builder->GetSyncSql(), sql);
        EXPECT_EQ(builder->GetSyntaxProvider(), dialect);
        std::cout << "error shown: " << message.toStdString() << "\n";
    }
    Screenshot(QStringLiteral("6_bad_connection_string"));
}

// "Edit..." closes the connection and opens the data-link dialog on the string:
// cancelling keeps the string, OK takes the edited one.
TEST_F(VestrelTest, EditingTheConnectionStringClosesTheConnection) {
    LoadSample();
    ASSERT_TRUE(fWindow->Connection()->Connected());
    const QString loaded = fWindow->ConnectionStringText()->toPlainText();
    const auto clickEdit = [&] {
        QTest::mouseClick(fWindow->EditConnectionStringButton(), Qt::LeftButton);
    };
    qvWithModalDialog(clickEdit, [&](QDialog& ADialog) {
        EXPECT_FALSE(fWindow->Connection()->Connected());
        auto* text = ADialog.findChild<QPlainTextEdit*>(QStringLiteral("mConnectionString"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->toPlainText(), loaded);
        QTest::keyClicks(text, QStringLiteral(";Lost=1"));
        QTest::mouseClick(ADialog.findChild<QPushButton*>(QStringLiteral("bCancel")),
                          Qt::LeftButton);
    });
    EXPECT_FALSE(fWindow->Connection()->Connected());
    EXPECT_EQ(fWindow->ConnectionStringText()->toPlainText(), loaded);

    const QString edited = loaded + QStringLiteral(";Timeout=5");
    qvWithModalDialog(clickEdit, [&](QDialog& ADialog) {
        auto* text = ADialog.findChild<QPlainTextEdit*>(QStringLiteral("mConnectionString"));
        ASSERT_NE(text, nullptr);
        text->moveCursor(QTextCursor::End);
        QTest::keyClicks(text, QStringLiteral(";Timeout=5"));
        qvSaveScreenshot(ADialog, QStringLiteral("vestrel_7_data_link") +
                                      qEnvironmentVariable("QV_SCREENSHOT_SUFFIX"));
        QTest::mouseClick(ADialog.findChild<QPushButton*>(QStringLiteral("bOk")), Qt::LeftButton);
    });
    EXPECT_EQ(fWindow->ConnectionStringText()->toPlainText(), edited);
    EXPECT_TRUE(fDialogs.Shown.empty());
}

// With SQLite chosen the window offers the sample database, loads it through the SQLite
// dialect's catalog, and writes a query typed in SQLite syntax back in that syntax: the
// LIMIT with its offset first and the COLLATE of an ORDER BY item.
TEST_F(VestrelTest, LoadsTheSampleWithTheSQLiteDialectAndKeepsSQLiteSyntax) {
    ChooseServer(QStringLiteral("SQLite"));
    EXPECT_EQ(fWindow->ConnectionStringText()->toPlainText(), qvSampleConnectionString());
    ClickLoad();
    WaitForLoad();
    ASSERT_TRUE(fDialogs.Shown.empty()) << Messages().join('\n').toStdString();
    TqvQueryBuilder* builder = fWindow->QueryBuilder();
    EXPECT_EQ(builder->GetSyntaxProvider()->ServerName(), QStringLiteral("SQLite"));
    for (const char* name : {"customers", "orders", "order_items", "products", "order_totals"})
        EXPECT_NE(builder->MetadataContainer()->FindObjectByFullName(QString::fromLatin1(name)),
                  nullptr)
            << name;

    EnterSql(QStringLiteral("SELECT o.order_id, c.company_name FROM orders o "
                            "INNER JOIN customers c ON c.customer_id = o.customer_id "
                            "ORDER BY c.company_name COLLATE nocase DESC LIMIT 5, 10"));
    ASSERT_TRUE(fDialogs.Shown.empty()) << Messages().join('\n').toStdString();
    ASSERT_EQ(Datasources().size(), 2);
    for (TqvDatasource* datasource : Datasources())
        EXPECT_NE(datasource->MetadataObject(), nullptr);
    const QString shown = fWindow->SqlText()->toPlainText().simplified();
    EXPECT_TRUE(shown.contains(QStringLiteral("Collate nocase Desc"), Qt::CaseInsensitive))
        << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("Limit 5, 10"), Qt::CaseInsensitive))
        << shown.toStdString();
    Screenshot(QStringLiteral("7_sqlite_dialect"));

    // What the box shows, typed on one line, goes back into the builder unchanged.
    EnterSql(shown);
    EXPECT_EQ(fWindow->SqlText()->toPlainText().simplified(), shown);
}

// The window opens at its designed size where the screen has room for it, and never
// larger than the room the screen leaves.
TEST_F(VestrelTest, OpensAtItsDesignedSizeWithinTheScreen) {
    const QRect room = fWindow->screen()->availableGeometry();
    const QRect frame = fWindow->frameGeometry();
    EXPECT_LE(frame.width(), room.width());
    EXPECT_LE(frame.height(), room.height());
    const QSize designed(717, 645);
    const QSize decoration = frame.size() - fWindow->size();
    if (room.width() >= designed.width() + decoration.width() + 100 &&
        room.height() >= designed.height() + decoration.height() + 100) {
        EXPECT_EQ(fWindow->size(), designed);
    }
    std::cout << "screen " << room.width() << "x" << room.height() << ", window "
              << fWindow->width() << "x" << fWindow->height() << "\n";
    Screenshot(QStringLiteral("opening_size"));
}

// A string the user typed stays when the server or the connection type changes; an
// untouched or emptied box takes the string of the server chosen.
TEST_F(VestrelTest, KeepsAConnectionStringTheUserEditedWhenTheServerChanges) {
    QPlainTextEdit* text = fWindow->ConnectionStringText();
    ChooseServer(QString::fromLatin1(kGenericServer));
    EXPECT_EQ(text->toPlainText(), qvDefaultConnectionString()) << "untouched: replaced";

    const QString typed = qvSampleConnectionString();
    TypeInto(text, typed);
    for (const char* server : {"PostgreSQL", "MS SQL Server", "MySQL"}) {
        ChooseServer(QString::fromLatin1(server));
        EXPECT_EQ(text->toPlainText(), typed) << server;
    }
    ChooseServer(QStringLiteral("MS SQL Server"));
    fWindow->ConnectionTypeList()->setFocus();
    QTest::keyClick(fWindow->ConnectionTypeList(), Qt::Key_Up);
    EXPECT_EQ(fWindow->ConnectionTypeList()->currentIndex(), ctSqlServer);
    EXPECT_EQ(text->toPlainText(), typed) << "a new connection type keeps it too";

    TypeInto(text, QString());
    ChooseServer(QStringLiteral("SQLite"));
    EXPECT_EQ(text->toPlainText(), qvSampleConnectionString()) << "emptied: replaced";
    ChooseServer(QStringLiteral("PostgreSQL"));
    EXPECT_EQ(text->toPlainText(),
              qvServerConnectionString(QStringLiteral("PostgreSQL"), false, ctSqlServer));
    Screenshot(QStringLiteral("connection_string_kept"));
}

// A statement that is no SELECT puts the builder to sleep: the mark under the text box
// says so, and a change of the design asks before it replaces the text. Refused, the
// change is undone and the text stays; agreed, the design's SQL replaces it.
TEST_F(VestrelTest, ShowsTheSleepingBuilderAndAsksBeforeTheDesignReplacesItsText) {
    LoadSample();
    const QString update = QStringLiteral("UPDATE customers SET city = 'Oslo'");
    EnterSql(update);
    TqvQueryBuilder* builder = fWindow->QueryBuilder();
    ASSERT_TRUE(builder->SleepMode());
    EXPECT_TRUE(fWindow->SqlTextState()->isVisible());
    EXPECT_TRUE(fWindow->SqlTextState()->text().contains(QStringLiteral("not a SELECT"),
                                                         Qt::CaseInsensitive))
        << fWindow->SqlTextState()->text().toStdString();
    Screenshot(QStringLiteral("sql_asleep"));

    // Connecting again is no change of the design: nothing asks, the builder sleeps on.
    ClickLoad();
    WaitForLoad();
    QCoreApplication::processEvents();
    EXPECT_EQ(ConfirmsShown(), 0);
    EXPECT_TRUE(builder->SleepMode());
    EXPECT_EQ(fWindow->SqlText()->toPlainText(), update);

    AddFromSchemaTree(QStringLiteral("orders"));
    EXPECT_EQ(ConfirmsShown(), 1);
    EXPECT_TRUE(builder->SleepMode());
    EXPECT_EQ(fWindow->SqlText()->toPlainText(), update);
    EXPECT_EQ(builder->GetSyncSql(), update);
    EXPECT_TRUE(Datasources().isEmpty()) << "the refused change is undone";
    EXPECT_TRUE(fWindow->SqlTextState()->isVisible());

    fDialogs.ConfirmAnswers.push_back(true);
    AddFromSchemaTree(QStringLiteral("orders"));
    EXPECT_EQ(ConfirmsShown(), 2);
    EXPECT_FALSE(builder->SleepMode());
    EXPECT_EQ(Datasources().size(), 1);
    EXPECT_TRUE(fWindow->SqlText()->toPlainText().contains(QStringLiteral("orders")))
        << fWindow->SqlText()->toPlainText().toStdString();
    EXPECT_FALSE(fWindow->SqlTextState()->isVisible());
}

// Text that does not parse shows its error and stays in the box beside the design it did
// not replace, marked; a change of the design asks before it overwrites the text.
TEST_F(VestrelTest, KeepsTextThatDidNotParseUntilTheUserAgreesToReplaceIt) {
    LoadSample();
    EnterSql(QStringLiteral("SELECT * FROM customers"));
    const QString broken = QStringLiteral("SELECT customer_id, FROM customers WHERE");
    EnterSql(broken);
    ASSERT_EQ(fDialogs.Shown.size(), 1u);
    EXPECT_EQ(fDialogs.Shown.front().Dialog, TScriptedDialogService::dlgMessage);
    EXPECT_EQ(fWindow->SqlText()->toPlainText(), broken);
    EXPECT_TRUE(fWindow->SqlTextState()->isVisible());
    EXPECT_TRUE(fWindow->SqlTextState()->text().contains(fDialogs.Shown.front().Text.simplified()))
        << fWindow->SqlTextState()->text().toStdString();
    Screenshot(QStringLiteral("sql_unparsed"));

    AddFromSchemaTree(QStringLiteral("orders"));
    EXPECT_EQ(ConfirmsShown(), 1);
    EXPECT_EQ(Datasources().size(), 2) << "the design change stands";
    EXPECT_EQ(fWindow->SqlText()->toPlainText(), broken);
    EXPECT_TRUE(fWindow->SqlTextState()->isVisible());

    fDialogs.ConfirmAnswers.push_back(true);
    AddFromSchemaTree(QStringLiteral("products"));
    EXPECT_EQ(ConfirmsShown(), 2);
    const QString shown = fWindow->SqlText()->toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("products")) &&
                shown.contains(QStringLiteral("orders")))
        << shown.toStdString();
    EXPECT_FALSE(fWindow->SqlTextState()->isVisible());
    // The box and the builder agree again: the next change asks nothing.
    AddFromSchemaTree(QStringLiteral("shippers"));
    EXPECT_EQ(ConfirmsShown(), 2);
}

// Connected again with another server, the boxes of the design are bound to the new
// schema as a fresh load binds them: the same caption, key marks and types, and a
// related table added afterwards is joined to them.
TEST_F(VestrelTest, BindsTheDesignAgainAfterConnectingWithAnotherServer) {
    struct TCase {
        const char* First;
        const char* Then;
    };
    for (const TCase& c : {TCase{kGenericServer, "SQLite"}, TCase{"SQLite", kGenericServer}}) {
        SCOPED_TRACE(std::string(c.First) + " then " + c.Then);
        OpenWindow();
        ChooseServer(QString::fromLatin1(c.First));
        TypeInto(fWindow->ConnectionStringText(), qvSampleConnectionString());
        ClickLoad();
        WaitForLoad();
        AddFromSchemaTree(QStringLiteral("customers"));
        ChooseServer(QString::fromLatin1(c.Then));
        TypeInto(fWindow->ConnectionStringText(), qvSampleConnectionString());
        ClickLoad();
        WaitForLoad();
        ASSERT_TRUE(fDialogs.Shown.empty()) << Messages().join('\n').toStdString();
        TqvQueryBuilder* builder = fWindow->QueryBuilder();
        ASSERT_EQ(builder->GetSyntaxProvider()->ServerName(), QString::fromLatin1(c.Then));
        ASSERT_EQ(Datasources().size(), 1);
        TqvDatasource* customers = Datasources().first();
        EXPECT_EQ(customers->MetadataObject(),
                  builder->MetadataContainer()->FindObjectByFullName(QStringLiteral("customers")));
        const QStringList rebound = BoxContents(customers);
        Screenshot(QStringLiteral("rebound_after_reconnect"));

        AddFromSchemaTree(QStringLiteral("orders"));
        EXPECT_EQ(Datasources().size(), 2);
        EXPECT_EQ(LinkCount(), 1) << fWindow->SqlText()->toPlainText().toStdString();

        // The same query loaded afresh on this connection.
        EnterSql(QStringLiteral("SELECT * FROM orders"));
        EnterSql(QStringLiteral("SELECT * FROM customers"));
        ASSERT_EQ(Datasources().size(), 1);
        const QString reboundText = rebound.join(QStringLiteral(" | "));
        EXPECT_EQ(reboundText.toStdString(),
                  BoxContents(Datasources().first()).join(QStringLiteral(" | ")).toStdString());
        EXPECT_TRUE(reboundText.contains(QStringLiteral(" key"))) << reboundText.toStdString();
    }
}

// An error box shows the message as it reads, each line starting with its words (a
// parse error breaks its message into two lines), and its OK button carries no icon.
TEST_F(VestrelTest, AnErrorBoxShowsItsMessagePlainly) {
    LoadSample();
    qvSetDialogService(nullptr);
    const auto restore = qScopeGuard([this] { qvSetDialogService(&fDialogs); });
    struct TCase {
        const char* Name;
        std::function<void()> Fail;
    };
    const TCase cases[] = {
        {"parse", [this] { EnterSql(QStringLiteral("SELECT customer_id, FROM customers")); }},
        {"connection",
         [this] {
             TypeInto(fWindow->ConnectionStringText(),
                      QStringLiteral("Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=1;"
                                     "Database=shop;UID=nobody;PWD=;"));
             ClickLoad();
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        qvWithModalDialog(c.Fail, [&](QDialog& ADialog) {
            auto* box = qobject_cast<QMessageBox*>(&ADialog);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Error"));
            EXPECT_FALSE(box->text().contains(QLatin1Char('\t'))) << box->text().toStdString();
            for (const QString& line : box->text().split(QLatin1Char('\n')))
                EXPECT_EQ(line, line.trimmed()) << box->text().toStdString();
            for (QAbstractButton* button : box->buttons())
                EXPECT_TRUE(button->icon().isNull()) << button->text().toStdString();
            qvSaveScreenshot(ADialog, QStringLiteral("vestrel_error_box_") + c.Name +
                                          qEnvironmentVariable("QV_SCREENSHOT_SUFFIX"));
        });
    }
}

} // namespace
