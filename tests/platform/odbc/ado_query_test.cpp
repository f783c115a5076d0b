/*
 * Runs queries through TqvADOQuery against the shop database that the fixture opens in fConnection
 * before each test. A test takes an unopened query from Query, binds its parameters, opens it, and
 * reads fields by name or drains a column with Column. ShopQueryTest and ShopServerTest are
 * aliases of one fixture class, so both get the same connection and server parameter. The first is
 * instantiated for all three servers. The second ends the session on the server side, so it runs
 * only on PostgreSQL and MariaDB.
 */
#include "shop_database.h"

#include "platform/ado/ado_query.h"
#include "platform/data/database_error.h"

#include <QDate>

#include <atomic>
#include <thread>

namespace {

// The query gets a plain pointer to the connection and comes back closed. Setting the SQL is
// enough to fill Parameters(), so callers can bind values before the first Open.
std::unique_ptr<TqvADOQuery> Query(TqvADOConnection& connection, const QString& sql) {
    auto query = std::make_unique<TqvADOQuery>(&connection);
    query->SetSQL(sql);
    return query;
}

// Reads from the current row, not the first, and leaves the dataset at Eof. A caller that wants
// the rows again has to call First.
QStringList Column(TqvDataset& dataset, const QString& field) {
    QStringList values;
    for (; !dataset.Eof(); dataset.Next())
        values.append(dataset.FieldByName(field)->AsString());
    return values;
}

} // namespace

// Tests of queries on every server, registered with the schema tests' suites.
using ShopQueryTest = ShopDatabaseTest;

TEST_P(ShopQueryTest, ParametersAreBoundNeverInjected) {
    auto query = Query(*fConnection, "SELECT customer_id FROM customers WHERE name = :name");
    ASSERT_EQ(query->Parameters().Count(), 1);
    // Pasted into the text, the second name would give WHERE name = 'x' OR '1'='1' and return all
    // three customers. Bound as a value it equals no name, so the expected list is empty.
    const struct {
        const char* name;
        QStringList ids;
    } cases[] = {
        {"Sean O'Brien", {"3"}}, {"x' OR '1'='1", {}}, {"Иван Петров", {"1"}}, {"山田太郎", {"2"}}};
    for (const auto& c : cases) {
        // The parameter is changed while the query is closed, so each Open runs with the new
        // value. On the first pass nothing is open yet, and Close has to accept that.
        query->Close();
        // The SQL spells the parameter :name, so finding it as "NAME" also shows that the lookup
        // ignores case.
        query->Parameters().ParamByName("NAME")->SetValue(QString::fromUtf8(c.name));
        query->Open();
        EXPECT_EQ(Column(*query, "customer_id"), c.ids) << c.name;
    }
}

TEST_P(ShopQueryTest, WideCharactersComeBackUnchanged) {
    auto query = Query(*fConnection, "SELECT name, city FROM customers WHERE customer_id < 3 "
                                     "ORDER BY customer_id");
    query->Open();
    EXPECT_EQ(query->FieldByName("name")->AsString(), QString::fromUtf8("Иван Петров"));
    EXPECT_EQ(query->FieldByName("city")->AsString(), QString::fromUtf8("Москва"));
    // ORDER BY customer_id fixes which name comes first, so a single Next is enough to reach
    // customer 2.
    query->Next();
    EXPECT_EQ(query->FieldByName("name")->AsString(), QString::fromUtf8("山田太郎"));
    EXPECT_EQ(query->FieldByName("city")->AsString(), QString::fromUtf8("東京"));
}

TEST_P(ShopQueryTest, QuotedTextCommentsAndCastsHoldNoParameters) {
    auto query = Query(*fConnection, "SELECT ':no' AS t, customer_id /* :no */ FROM customers "
                                     "WHERE customer_id = :id OR customer_id = :id -- :no\n");
    // Each :id in the text counts as a parameter of its own, even under the same name. The :no in
    // the literal, in the block comment and after -- add none.
    ASSERT_EQ(query->Parameters().Count(), 2);
    TqvParams values;
    // One entry named "ID" has to fill both :id markers, matched by name regardless of case.
    values.Add("ID", ftInteger, 2);
    query->PSSetParams(values);
    query->Open();
    EXPECT_EQ(Column(*query, "customer_id"), QStringList{"2"});
    // Column has run to Eof, so the row must be made current again before its other field can be
    // read.
    query->First();
    EXPECT_EQ(query->FieldByName("t")->AsString(), ":no");
}

TEST_P(ShopQueryTest, FieldDefinitionsWithoutFetchingRows) {
    auto query = Query(*fConnection, "SELECT customer_id, name, city FROM customers "
                                     "WHERE name = :name");
    // The query is a component whose settings can be logged and streamed.
    EXPECT_EQ(query->property("SQL").toString(), query->SQL());
    // The definitions are available although :name has no value and the query was never opened.
    // The checks below make sure that asking for them neither activates the query nor creates
    // fields.
    const QList<TqvFieldDef>& defs = query->FieldDefs();
    ASSERT_EQ(defs.size(), 3);
    EXPECT_EQ(defs[0].Name, "customer_id");
    EXPECT_EQ(defs[0].DataType, ftInteger);
    EXPECT_EQ(defs[1].Name, "name");
    // Drivers differ in whether they report a character column as narrow or wide, so both types
    // pass.
    EXPECT_TRUE(defs[1].DataType == ftString || defs[1].DataType == ftWideString)
        << FieldTypeIdent(defs[1].DataType).toStdString();
    EXPECT_FALSE(query->Active());
    EXPECT_EQ(query->FieldCount(), 0);
}

TEST_P(ShopQueryTest, FieldsByNameIgnoreCaseAndValuesKeepTheirTypes) {
    // The joins compare with constants instead of the order's own keys. Customer 3 and product 10
    // are therefore attached to order 100 whatever it refers to, which gives one row with a known
    // date and price and a null city.
    auto query = Query(*fConnection, "SELECT o.order_id, o.order_date, c.city, p.price "
                                     "FROM orders o JOIN customers c ON c.customer_id = 3 "
                                     "JOIN products p ON p.product_id = 10 "
                                     "WHERE o.order_id = 100");
    query->Open();
    EXPECT_EQ(query->FieldByName("ORDER_ID")->Value(), QVariant(100));
    // Converting to a date first lets a driver that returns a date with a time pass as well.
    EXPECT_EQ(query->FieldByName("Order_Date")->Value().toDate(), QDate(2024, 3, 1));
    EXPECT_TRUE(query->FieldByName("city")->IsNull());
    EXPECT_DOUBLE_EQ(query->FieldByName("price")->Value().toDouble(), 3.5);
    // FindField answers an unknown name with null, while FieldByName throws, so only the result of
    // FindField needs a null check.
    EXPECT_EQ(query->FindField("missing"), nullptr);
    EXPECT_THROW(query->FieldByName("missing"), EqvDatabaseError);
}

TEST_P(ShopQueryTest, ReadingForwardOnlyOrFromTheStartAgain) {
    auto query = Query(*fConnection, "SELECT customer_id FROM customers ORDER BY customer_id");
    query->SetUniDirectional(true);
    query->Open();
    query->First(); // still on the first row: allowed
    query->Next();
    // Once Next has left the first row, a forward-only query refuses to go back and throws instead
    // of silently staying where it is.
    EXPECT_THROW(query->First(), EqvDatabaseError);
    query->Close();

    // The mode is switched between Close and Open, so the same query object is reused with the
    // other kind of reading.
    query->SetUniDirectional(false);
    query->Open();
    query->Next();
    query->Next();
    query->First();
    // Two Next calls had moved to the third row. Column starts at the current row, so all three
    // ids appear only if First really went back.
    EXPECT_EQ(Column(*query, "customer_id"), (QStringList{"1", "2", "3"}));
    EXPECT_TRUE(query->Eof());
}

TEST_P(ShopQueryTest, ExecSQLRunsStatementsWithParameters) {
    // A temporary table belongs to the session that made it, so all statements here must use the
    // same connection. It also leaves no table behind in the shop database that other tests read.
    auto create =
        Query(*fConnection, "CREATE TEMPORARY TABLE notes (id INTEGER, note VARCHAR(40))");
    create->ExecSQL();
    auto insert = Query(*fConnection, "INSERT INTO notes (id, note) VALUES (:id, :note)");
    insert->Parameters().ParamByName("id")->SetValue(7);
    // The value combines an apostrophe, which would end a literal in pasted text, with letters
    // outside ASCII.
    insert->Parameters().ParamByName("note")->SetValue(QString::fromUtf8("it's Žluťoučký"));
    // ExecSQL returns the number of rows affected, here the one inserted.
    EXPECT_EQ(insert->ExecSQL(), 1);
    auto select = Query(*fConnection, "SELECT note FROM notes WHERE id = 7");
    select->Open();
    EXPECT_EQ(select->FieldByName("note")->AsString(), QString::fromUtf8("it's Žluťoučký"));
    // The insert's parameters still hold id = 7 and the note. The DELETE names only :ID, so the
    // unused note must do no harm, and the one row deleted shows that 7 was bound.
    EXPECT_EQ(insert->PSExecuteStatement("DELETE FROM notes WHERE id = :ID", insert->Parameters()),
              1);
}

TEST_P(ShopQueryTest, FailingStatementCarriesTheDriverDiagnostic) {
    auto query = Query(*fConnection, "SELECT * FROM no_such_table");
    try {
        query->Open();
        // FAIL records the failure and returns from the test, so the checks below run only after
        // the expected exception.
        FAIL() << "opened a missing table";
    } catch (const EqvDatabaseError& e) {
        EXPECT_FALSE(e.SQLState().isEmpty());
        EXPECT_TRUE(e.Message().contains("no_such_table")) << e.what();
    }
    EXPECT_FALSE(query->Active());
    // A failed statement must leave the connection usable, which the next query relies on.
    EXPECT_TRUE(fConnection->Connected());

    // The condition is false for each row, so the shop's data stays as it is even if the statement
    // runs. Open must still throw, because a DELETE yields no rows to open.
    auto noRows = Query(*fConnection, "DELETE FROM customers WHERE 1 = 0");
    EXPECT_THROW(noRows->Open(), EqvDatabaseError);
    EXPECT_FALSE(noRows->Active());
}

TEST_P(ShopQueryTest, ClosingTheConnectionClosesItsQueries) {
    auto query = Query(*fConnection, "SELECT customer_id FROM customers");
    query->Open();
    fConnection->Close();
    EXPECT_FALSE(query->Active());
    // The query survives the closing of its connection: it keeps its SQL, and Open is enough to
    // bring both back.
    query->Open(); // opens the connection again
    EXPECT_TRUE(fConnection->Connected());
    EXPECT_FALSE(query->Eof());
}

TEST_P(ShopQueryTest, CancelFromAnotherThreadStopsTheStatement) {
    const char* sql = nullptr;
    // Each statement would run far longer than a test should: SQLite counts up to two billion and
    // the other servers sleep for 60 seconds. An early end therefore comes from the cancel.
    switch (Server()) {
    case TqvTestServer::SQLite:
        sql = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
              "WHERE x < 2000000000) SELECT max(x) AS r FROM c";
        break;
    case TqvTestServer::PostgreSQL:
        sql = "SELECT 1 AS r FROM pg_sleep(60)";
        break;
    case TqvTestServer::MariaDB:
        sql = "SELECT SLEEP(60) AS r";
        break;
    }
    auto query = Query(*fConnection, sql);
    std::atomic<bool> done = false;
    // A Cancel sent before Open has started the statement may have nothing to stop, so the thread
    // repeats it every 20 ms until done is set. It uses query and done by reference, so both must
    // outlive it.
    std::thread canceller([&] {
        while (!done) {
            query->Cancel();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    bool cancelled = false;
    try {
        query->Open();
        // MariaDB ends an interrupted SLEEP early with the result 1.
        cancelled = query->FieldByName("r")->AsInteger() == 1 && Server() == TqvTestServer::MariaDB;
    } catch (const EqvDatabaseError&) {
        cancelled = true;
    }
    done = true;
    // The join must come before the end of the scope: destroying a thread that is still joinable
    // terminates the program, and the loop would go on using a destroyed query.
    canceller.join();
    EXPECT_TRUE(cancelled);
}

// Tests that need a server that can go away.
using ShopServerTest = ShopDatabaseTest;

TEST_P(ShopServerTest, LostConnectionReadsAsClosedAndReconnects) {
    // Both statements end the very session they run in, so the client loses its connection without
    // having closed it.
    const char* killer = Server() == TqvTestServer::PostgreSQL
                             ? "SELECT pg_terminate_backend(pg_backend_pid())"
                             : "KILL CONNECTION_ID()";
    auto kill = Query(*fConnection, killer);
    kill->SetParamCheck(false);
    // The statement may succeed or report the loss of its own session, depending on the driver.
    // Either outcome is accepted, since the state of the connection is checked below.
    try {
        kill->ExecSQL();
    } catch (const EqvDatabaseError&) {
    }
    auto query = Query(*fConnection, "SELECT customer_id FROM customers");
    if (fConnection->Connected()) {
        // Some drivers notice only at the next statement.
        EXPECT_THROW(query->Open(), EqvDatabaseError);
    }
    // By now the loss has been noticed, either by the killing statement or by the failed Open, and
    // Connected must say so.
    EXPECT_FALSE(fConnection->Connected());
    // The same query object opens again without an explicit reconnect, even if its previous Open
    // has just failed.
    query->Open();
    EXPECT_TRUE(fConnection->Connected());
    EXPECT_FALSE(query->Eof());
}

// The prefix and the server name become parts of the test's name, as in
// Servers/ShopQueryTest.X/MariaDB, so a filter can pick the SQLite tests alone, which need no
// running server.
INSTANTIATE_TEST_SUITE_P(SQLite, ShopQueryTest, testing::Values(TqvTestServer::SQLite),
                         TestServerName);
INSTANTIATE_TEST_SUITE_P(Servers, ShopQueryTest,
                         testing::Values(TqvTestServer::PostgreSQL, TqvTestServer::MariaDB),
                         TestServerName);
INSTANTIATE_TEST_SUITE_P(Servers, ShopServerTest,
                         testing::Values(TqvTestServer::PostgreSQL, TqvTestServer::MariaDB),
                         TestServerName);
