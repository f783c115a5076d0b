// The provider base over a real ODBC connection to a SQLite file: what a provider for
// the ADO layer inherits without overriding anything but the dataset creation.

#include "fake_database.h"

#include "core/metadata/async_sql.h"
#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/parse/parse_test_provider.h"
#include "platform/ado/ado_connection.h"
#include "platform/ado/ado_query.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The least a provider for the ADO layer needs: its queries, and their cancel.
class TAdoTestProvider : public TqvBaseMetadataProvider {
public:
    bool SupportCancelAsyncExecSql() const override { return true; }
    // ADataset has to be a query made by CreateSQLDatasetInternal, as the cast expects a
    // TqvADOQuery. The connection is not needed, because the query was created with its own.
    bool CancelSQLDatasetAsync(QObject* /*AConnection*/, TqvDataset* ADataset) override {
        qobject_cast<TqvADOQuery*>(ADataset)->Cancel();
        return true;
    }

protected:
    // A connection passed in wins over the provider's own, which lets a query run on another
    // connection, as the last test expects. The query is returned without its SQL, and the caller
    // owns it.
    std::unique_ptr<TqvDataset>
    CreateSQLDatasetInternal(QObject* AConnection,
                             const TqvDatasetCreationParams& AParams) override {
        auto* connection =
            qobject_cast<TqvADOConnection*>(AConnection ? AConnection : GetConnection());
        auto query = std::make_unique<TqvADOQuery>(connection);
        query->SetParamCheck(AParams.ParseParams());
        query->SetUniDirectional(AParams.UniDirectional());
        return query;
    }
};

class AdoProviderTest : public testing::Test {
protected:
    AdoProviderTest() {
        // The file lies in the fixture's temporary directory. Since gtest builds a new fixture for
        // each test, every test starts with a new database, and a table dropped in one is there
        // again in the next.
        fConnection->SetConnectionString(QStringLiteral("Driver=SQLite3;Database=") +
                                         fDir.filePath(QStringLiteral("shop.db")));
        fProvider->SetConnection(fConnection.get());
        fContext->SetSyntaxProvider(fSyntax.get());
        fContext->SetMetadataProvider(fProvider.get());
        fContext->SetMetadataContainer(fContainer.get());
        // Nothing in the fixture opens the connection, so this first statement has to do it. The
        // setup runs through the provider under test, and a broken ExecSQL therefore fails all
        // tests here.
        fProvider->ExecSQL(QStringLiteral("create table customers (id integer primary key, "
                                          "name varchar(40) not null, city varchar(30))"));
        fProvider->ExecSQL(QStringLiteral("create table \"order items\" (qty integer)"));
        const QString insert =
            QStringLiteral("insert into customers (id, name, city) values (:id, :name, :city)");
        for (const auto& [id, name, city] :
             {std::tuple{1, "Sean O'Brien", "Cork"}, std::tuple{2, "Иван Петров", "Москва"}}) {
            // A new parameter list for each row, bound by name. The values never become part of
            // the SQL text, so the quote in the first customer's name needs no escaping.
            TqvParams params;
            params.Add(QStringLiteral("id"), ftInteger, id);
            params.Add(QStringLiteral("name"), ftWideString, QString::fromUtf8(name));
            params.Add(QStringLiteral("city"), ftWideString, QString::fromUtf8(city));
            fProvider->ExecSQL(insert, &params);
        }
    }

    // Adds a table that has a name but no fields yet; a test loads them when it needs them.
    TqvMetadataTable* AddTable(const QString& AName, bool ACaseSensitive) {
        auto table = TqvMetadataTable::Create(fContainer.get(), fContext.get());
        TqvMetadataTable* result = table.get();
        result->SetName(TastTokenIdentifier::Create(fContext.get(), AName, ACaseSensitive).get());
        fContainer->Add(std::move(table));
        return result;
    }

    // Reads the first column from the current row to the end and does not rewind, so it also works
    // on a forward-only dataset. A second call on the same dataset would give an empty list.
    static QStringList Column(TqvDataset* ADataset) {
        QStringList values;
        for (; !ADataset->Eof(); ADataset->Next())
            values << ADataset->FieldValue(0).toString();
        return values;
    }

    // Members are destroyed in reverse order: the container goes before the context it was built
    // on, the provider before its connection, and the directory last, when the connection that
    // uses the database file is gone.
    QTemporaryDir fDir;
    std::unique_ptr<TqvParseTestProvider> fSyntax = std::make_unique<TqvParseTestProvider>();
    std::unique_ptr<TqvADOConnection> fConnection = std::make_unique<TqvADOConnection>();
    std::unique_ptr<TAdoTestProvider> fProvider = std::make_unique<TAdoTestProvider>();
    std::unique_ptr<TqvBaseSQLContext> fContext = std::make_unique<TqvBaseSQLContext>();
    std::unique_ptr<TqvMetadataContainer> fContainer =
        std::make_unique<TqvMetadataContainer>(fContext.get());
};

} // namespace

TEST_F(AdoProviderTest, ParametersAreBoundNeverInjected) {
    const QString sql = QStringLiteral("select city from customers where name = :name");
    // Pasted into the statement, the second value would turn the condition into one that is true
    // for each row. As a bound value it is only an odd name that no customer has, so the result is
    // empty.
    const struct {
        const char* name;
        QStringList cities;
    } cases[] = {{"Sean O'Brien", {"Cork"}}, {"x' OR '1'='1", {}}, {"Иван Петров", {"Москва"}}};
    for (const auto& c : cases) {
        TqvParams params;
        params.Add(QStringLiteral("name"), ftWideString, QString::fromUtf8(c.name));
        const std::unique_ptr<TqvDataset> dataset = fProvider->ExecSQLDatasetUR(sql, &params);
        EXPECT_EQ(Column(dataset.get()), c.cities) << c.name;
    }
}

TEST_F(AdoProviderTest, AFailingStatementCarriesTheDriversMessageAndTheSQL) {
    try {
        fProvider->ExecSQLDatasetUR(QStringLiteral("select * from missing"));
        FAIL() << "no error";
    } catch (const EqvQueryBuilderError& E) {
        // The parts are separated by a carriage return alone, so splitting at it gives four: a
        // heading, the driver's message, the SQL label and the statement. The driver's line is
        // only searched for the known words, since a driver may add text of its own around them.
        const QStringList lines = E.Message().split(QLatin1Char('\r'));
        ASSERT_EQ(lines.size(), 4) << E.Message().toStdString();
        EXPECT_EQ(lines[0], "Error executing query:");
        EXPECT_TRUE(lines[1].contains("no such table: missing")) << lines[1].toStdString();
        EXPECT_EQ(lines[2], "SQL:");
        EXPECT_EQ(lines[3], "select * from missing");
    }
}

TEST_F(AdoProviderTest, TableFieldsComeFromTheDriverWithoutReadingRows) {
    TqvMetadataTable* customers = AddTable(QStringLiteral("customers"), true);
    // The blank in this name means that any SQL asking for the table has to quote it.
    TqvMetadataTable* items = AddTable(QStringLiteral("order items"), true);
    fSyntax->LoadMetadataForTable(fContext.get(), fConnection.get(), customers);
    fSyntax->LoadMetadataForTable(fContext.get(), fConnection.get(), items);
    const TqvMetadataFieldsList* fields = customers->GetFields();
    ASSERT_EQ(fields->Count(), 3);
    EXPECT_TRUE(fields->Loaded());
    EXPECT_EQ(fields->GetItems(0)->NameStrNotQuoted(), "id");
    EXPECT_EQ(fields->GetItems(1)->NameStrNotQuoted(), "name");
    EXPECT_EQ(fields->GetItems(2)->NameStrNotQuoted(), "city");
    // The size comes from the declared varchar(30), and the column is nullable because only name
    // was declared not null.
    EXPECT_EQ(fields->GetItems(2)->Size(), 30);
    EXPECT_TRUE(fields->GetItems(2)->Nullable());
    EXPECT_FALSE(fields->GetItems(2)->ReadOnly());
    ASSERT_EQ(items->GetFields()->Count(), 1);
    EXPECT_EQ(items->GetFields()->GetItems(0)->NameStrNotQuoted(), "qty");
}

TEST_F(AdoProviderTest, QueryFieldsAreCachedPerText) {
    auto list = TqvMetadataFieldsList::Create(nullptr, fContext.get());
    const QString query =
        QStringLiteral("select c.city, count(*) as n from customers c group by c.city");
    // The first call has to ask the database, which describes two columns for this text, the
    // second under its alias n.
    fProvider->LoadFieldsForQueryCache(fContext.get(), fConnection.get(), query, list.get());
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->GetItems(1)->NameStrNotQuoted(), "n");
    // With the table gone the database can no longer describe the query, so the second call can
    // only succeed from what was kept for the same text. The count must stay 2, which also shows
    // that the columns are not appended a second time.
    fProvider->ExecSQL(QStringLiteral("drop table customers"));
    fProvider->LoadFieldsForQueryCache(fContext.get(), fConnection.get(), query, list.get());
    EXPECT_EQ(list->Count(), 2) << "the cached columns answer without the server";
    EXPECT_TRUE(list->Loaded());
}

TEST_F(AdoProviderTest, AnAsynchronousQueryRunsOnACopyOfTheConnection) {
    // Closed first, so that the check of Connected below can tell whether the asynchronous run
    // opened this connection.
    fConnection->Close();
    auto task = fProvider->ExecSQLDatasetURAsync(
        QStringLiteral("select name from customers order by id"), nullptr);
    // The state, the connection and the dataset are read only after the wait has ended, when the
    // query is no longer running.
    ASSERT_TRUE(task->Wait(qvInfinite));
    ASSERT_EQ(task->GetState(), qvtCompleted);
    EXPECT_NE(task->GetConnection(), fConnection.get());
    EXPECT_FALSE(fConnection->Connected());
    // The rows are there although fConnection is still closed, so they came over the task's own
    // connection. That one sees the same data because the database is a file, not held in memory.
    EXPECT_EQ(Column(task->GetDataset()), QStringList({"Sean O'Brien", "Иван Петров"}));
}
