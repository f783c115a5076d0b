/*
 * Tests how the provider creates datasets, passes them SQL and parameters, and runs them. The
 * calls under test open the connection when needed, create a dataset directly or through an event
 * handler, then open or execute it. A database error comes back wrapped with the statement's text
 * and the original as inner exception, whereas a programming error passes through unwrapped. Much
 * of the checking goes through side records: the creation parameters kept by the fake provider,
 * the server's list of statements and the log.
 */
#include "provider_test_fixture.h"

#include "platform/data/database_error.h"

#include <QDateTime>

namespace {

const QString kOrders = QStringLiteral("select id from orders where id > :low");

class ProviderStatementTest : public ProviderTest {
protected:
    // Runs after the base constructor, which resets the server, so the scripted result is still
    // there when the test body starts.
    ProviderStatementTest() {
        TFakeResult orders;
        orders.Defs = {FakeColumn(QStringLiteral("id"))};
        orders.Rows = {{1}, {2}};
        Server().SetResult(kOrders, orders);
    }

    // One integer parameter, low, with value 0; its name matches the :low in kOrders.
    static TqvParams OneParam() {
        TqvParams params;
        params.Add(QStringLiteral("low"), ftInteger, 0);
        return params;
    }
};

// A dataset that runs no SQL.
class TNoSqlDataset : public TqvDataset {
protected:
    void InternalOpen() override {}
    void InternalClose() override {}
    bool InternalFirst() override { return false; }
    bool InternalNext() override { return false; }
    QVariant InternalFieldValue(int) const override { return {}; }
    void InternalInitFieldDefs() override {}
};

// The inner exception of E, as a database error.
QString InnerMessage(const EqvException& E) {
    // The inner exception's type is only recoverable by throwing it again. E must carry one, since
    // std::rethrow_exception may not be given a null pointer.
    try {
        std::rethrow_exception(E.InnerException());
    } catch (const EqvDatabaseError& Inner) {
        return Inner.Message();
    } catch (...) {
        return QStringLiteral("(other)");
    }
}

} // namespace

TEST(DatasetCreationParamsTest, ToStringWritesTheThreeFlagsInOrder) {
    TqvDatasetCreationParams params;
    EXPECT_EQ(params.ToString(),
              "TqvDatasetCreationParams{ ReadOnly: False, UniDirectional: False, ParseParams: "
              "True}");
    // UniDirectional is left alone between the two checks, so a setter that changed the wrong flag
    // would show in the text.
    params.SetReadOnly(true);
    params.SetParseParams(false);
    EXPECT_EQ(params.ToString(),
              "TqvDatasetCreationParams{ ReadOnly: True, UniDirectional: False, ParseParams: "
              "False}");
}

// A null pointer and an empty list are treated alike: parsing is off and the SQL is passed with
// :low in it. The other two flags do not depend on the parameters.
TEST_F(ProviderStatementTest, ExecSQLDatasetURParsesParametersOnlyWhenSomeAreGiven) {
    const TqvParams none;
    const TqvParams one = OneParam();
    const struct {
        const TqvParams* params;
        bool parse;
    } cases[] = {{nullptr, false}, {&none, false}, {&one, true}};
    for (const auto& c : cases) {
        const std::unique_ptr<TqvDataset> dataset = Provider().ExecSQLDatasetUR(kOrders, c.params);
        ASSERT_TRUE(dataset->Active());
        // The newest entry belongs to the dataset made in this round.
        const TqvDatasetCreationParams params = Provider().CreatedParams().back();
        EXPECT_EQ(params.ParseParams(), c.parse);
        EXPECT_TRUE(params.UniDirectional());
        EXPECT_TRUE(params.ReadOnly());
        EXPECT_TRUE(dataset->UniDirectional());
    }
    EXPECT_TRUE(fConnection->Connected()) << "the connection was opened on demand";
}

TEST_F(ProviderStatementTest, ExecSQLDatasetReturnsAnOpenDatasetWithItsParameters) {
    const TqvParams params = OneParam();
    TqvDatasetCreationParams creation;
    const std::unique_ptr<TqvDataset> dataset =
        Provider().ExecSQLDataset(fConnection.get(), creation, kOrders, &params);
    ASSERT_TRUE(dataset->Active());
    // The dataset is returned already standing on its first row, with no call to move there.
    EXPECT_EQ(dataset->FieldValue(0).toInt(), 1);
    // Creation parameters left at their defaults have parsing on, which lets the dataset hold low
    // as a parameter of its own.
    const TqvParams* own = Provider().GetSQLDatasetParams(dataset.get());
    ASSERT_EQ(own->Count(), 1);
    EXPECT_EQ(own->Items(0)->Name(), "low");
    EXPECT_EQ(Provider().GetSQLDatasetCommand(dataset.get()), kOrders);
}

TEST_F(ProviderStatementTest, AFailingStatementLeavesNoDatasetAndNamesTheErrorAndTheSQL) {
    const QString sql = QStringLiteral("select * from missing");
    Server().SetError(sql, QStringLiteral("no such table: missing"));
    // Taken before the call and compared afterwards, so a query object left behind by the failure
    // would raise the count.
    const int live = TFakeQuery::Live;
    try {
        Provider().ExecSQLDatasetUR(sql);
        FAIL() << "no error";
    } catch (const EqvQueryBuilderError& E) {
        EXPECT_EQ(E.Message(),
                  "Error executing query:\rno such table: missing\rSQL:\rselect * from missing");
        // The wrapper's message adds the SQL, while the inner exception keeps the server's own
        // words.
        EXPECT_EQ(InnerMessage(E), "no such table: missing");
    }
    EXPECT_EQ(TFakeQuery::Live, live);
    EXPECT_EQ(Logger().Matching("ExecSQLDataset: Exception: EqvDatabaseError").size(), 1);
}

TEST_F(ProviderStatementTest, ExecSQLNeedsAConnectionOpensItAndWrapsFailures) {
    // Here the connection is passed explicitly as null, which is refused; the shorter overloads
    // below use the provider's own.
    EXPECT_THROW(Provider().ExecSQL(nullptr, QStringLiteral("delete from t"), nullptr),
                 EqvException);
    const TqvParams params = OneParam();
    Provider().ExecSQL(QStringLiteral("delete from orders where id > :low"), &params);
    Provider().ExecSQL(QStringLiteral("delete from audit"));
    // The server records parameter values after the text, which proves that low=0 was handed over
    // before execution.
    EXPECT_EQ(Server().Statements(),
              QStringList({"delete from orders where id > :low [low=0]", "delete from audit"}));
    EXPECT_TRUE(fConnection->Connected());

    Server().SetError(QStringLiteral("drop table t"), QStringLiteral("permission denied"));
    try {
        Provider().ExecSQL(QStringLiteral("drop table t"));
        FAIL() << "no error";
    } catch (const EqvQueryBuilderError& E) {
        EXPECT_EQ(E.Message(), "Error executing query:\rpermission denied\rSQL:\rdrop table t");
    }
}

// The handler supplies a dataset that cannot take SQL. That is a mistake in the program and not a
// failed statement, so the assertion must arrive with its own type and not as
// EqvQueryBuilderError.
TEST_F(ProviderStatementTest, ProgrammingErrorsAreNotDisguisedAsStatementErrors) {
    struct THandler : TqvObject {
        void Create(TqvObject*, TqvDataset*& ADataset, QObject*, const TqvDatasetCreationParams&) {
            // The new dataset is handed over through the reference parameter; the handler keeps no
            // pointer to it.
            ADataset = new TNoSqlDataset;
        }
    } handler;
    Provider().SetOnDatasetCreate({&handler, &THandler::Create});
    EXPECT_THROW(Provider().ExecSQL(QStringLiteral("delete from t")), EqvAssertionFailed);
    EXPECT_THROW(Provider().ExecSQLDatasetUR(kOrders), EqvAssertionFailed);
}

TEST_F(ProviderStatementTest, DatasetEventsCanSupplyAndSeeTheDataset) {
    struct THandlers : TqvObject {
        TqvDataset* Supplied = nullptr;
        TqvDataset* Seen = nullptr;
        TFakeConnection* Connection = nullptr;
        void Create(TqvObject*, TqvDataset*& ADataset, QObject*,
                    const TqvDatasetCreationParams& AParams) {
            // Remembered for comparison only: ownership goes to the provider, which returns the
            // dataset in a unique_ptr.
            ADataset = Supplied = new TFakeQuery(Connection, AParams.ParseParams());
        }
        void Created(TqvObject*, TqvDataset* ADataset) { Seen = ADataset; }
    } handlers;
    handlers.Connection = fConnection.get();
    Provider().SetOnDatasetCreate({&handlers, &THandlers::Create});
    Provider().SetOnDatasetCreated({&handlers, &THandlers::Created});
    // The first argument is UniDirectional and the second ReadOnly, as the log line checked below
    // shows.
    const std::unique_ptr<TqvDataset> dataset = Provider().CreateSQLDataset(true, false);
    EXPECT_EQ(dataset.get(), handlers.Supplied);
    EXPECT_EQ(handlers.Seen, handlers.Supplied);
    EXPECT_TRUE(Provider().CreatedParams().empty()) << "the library made no dataset";
    EXPECT_EQ(Logger().Matching("CreateSQLDataset: UniDirectional: True; ReadOnly: False").size(),
              1);
}

// An empty list must not overwrite what the dataset parsed from its SQL, while a filled one is
// logged item by item and handed over.
TEST_F(ProviderStatementTest, DatasetParametersAreLoggedAndHandedOverOnlyWhenThereAreAny) {
    TFakeQuery query(fConnection.get(), true);
    query.SetSQL(kOrders);
    const TqvParams empty;
    Provider().SetSQLDatasetParams(&query, &empty);
    EXPECT_EQ(Logger().Matching("SetSQLDatasetParams: Params.Count: 0").size(), 1);
    EXPECT_TRUE(Logger().Matching("Params[").isEmpty());
    ASSERT_EQ(query.PSGetParams()->Count(), 1) << "the dataset keeps its parsed parameter";
    // The parameter parsed from the SQL exists but has no value yet.
    EXPECT_FALSE(query.PSGetParams()->Items(0)->Value().isValid());

    TqvParams params;
    // No direction is given here, and the log shows ptInput as the default.
    params.Add(QStringLiteral("low"), ftInteger, 7);
    params.Add(QStringLiteral("since"), ftDateTime,
               QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9, 42)), ptInputOutput);
    // A time without a date is logged as a full date and time, on the day 1899-12-30.
    params.Add(QStringLiteral("at"), ftTime, QTime(8, 30), ptInput);
    Provider().SetSQLDatasetParams(&query, &params);
    const QString prefix = "Debug: " + Provider().Log().Context() + "SetSQLDatasetParams: Params[";
    // The empty list wrote no such line earlier, so exactly these three are expected.
    EXPECT_EQ(Logger().Matching("Params["),
              QStringList({prefix + "0]: Name=low; ParamType=ptInput; DataType=ftInteger; Value=7",
                           prefix + "1]: Name=since; ParamType=ptInputOutput; "
                                    "DataType=ftDateTime; Value=2024-02-29 13:05:09.042",
                           prefix + "2]: Name=at; ParamType=ptInput; DataType=ftTime; "
                                    "Value=1899-12-30 08:30:00.000"}));
    EXPECT_EQ(query.PSGetParams()->FindParam(QStringLiteral("low"))->Value().toInt(), 7);
}

TEST_F(ProviderStatementTest, NothingIsFormattedWithoutALogger) {
    // The fixture keeps its own reference to the logger, so its lines can still be read after the
    // provider has let go of it.
    Provider().SetLogger(nullptr);
    const TqvParams params = OneParam();
    EXPECT_NO_THROW(Provider().ExecSQLDatasetUR(kOrders, &params));
    EXPECT_TRUE(Logger().Lines().isEmpty());
}
