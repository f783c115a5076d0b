/*
 * Drives the component through its SQL text and watches the model behind it and the events sent to
 * the host. A text given to SetSyncSql is parsed and loaded into the model, and GetSyncSql writes
 * the model out again in normal form. A text that is no SELECT is kept as it is while the
 * component sleeps. The fixture connects one listener for all events, and the tests set its
 * answers and read its counters. They cover failed loads that must leave the model alone, waking,
 * loading from syntax trees, binding names to a schema, generated names and the update log.
 */
#include "core/metadata/metadata_container.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/sql_error.h"
#include "core/sql/parse/parse_test_provider.h"
#include "dialects/universal/universal_syntax_provider.h"
#include "model/datasource.h"
#include "model/query.h"
#include "model/sub_queries_list.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"
#include "widgets/query_builder.h"

#include "model/query_parameters.h"
#include "model/query_statistics.h"
#include "qt_print.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

// Counts what the component reports to its host and answers its questions.
struct Listener {
    int SQLUpdated = 0;
    // The same change is announced in two ways, through the single OnSQLUpdated handler and
    // through the event that takes several handlers. Separate counters show that neither is
    // skipped or fired twice.
    int SQLUpdatedEvents = 0;
    int Sleeps = 0;
    int Wakes = 0;
    // The answer given in WakeQuery. A test sets it before it changes the model.
    bool AllowWake = true;
    int WakeQueries = 0;
    QString ErrorSQL;
    QString Error;
    QString ErrorToken;
    TqvPos ErrorPos;
    // Filled together with Messages, so entries at the same index belong to the same message.
    QList<TqvUserMessageId> MessageIds;
    QStringList Messages;
    QString HiddenTable;

    void Updated(TqvObject*) { ++SQLUpdated; }
    void UpdatedEvent(TqvObject*) { ++SQLUpdatedEvents; }
    void Slept(TqvObject*) { ++Sleeps; }
    void Woke(TqvObject*) { ++Wakes; }
    void WakeQuery(TqvQueryBuilder*, bool& AAllow) {
        ++WakeQueries;
        AAllow = AllowWake;
    }
    void SQLError(TqvObject*, const QString& ASQL, const QString& AError, const QString& AToken,
                  TqvPos& APos) {
        // Only copies the report and leaves APos as it came, although the reference would allow a
        // handler to change it.
        ErrorSQL = ASQL;
        Error = AError;
        ErrorToken = AToken;
        ErrorPos = APos;
    }
    void UserMessage(TqvQueryBuilder*, TqvUserMessageParams* AParams) {
        MessageIds.append(AParams->MessageId());
        Messages.append(AParams->Message());
    }
    void FilterTable(TqvQueryBuilder*, const QString& AName, bool& AVisible) {
        // Writes the answer only to hide a table; otherwise the value the component passed in
        // stands.
        if (AName == HiddenTable)
            AVisible = false;
    }
};

class QueryBuilderTest : public ::testing::Test {
protected:
    QueryBuilderTest() {
        fBuilder.SetSyntaxProvider(&fProvider);
        fBuilder.OnSQLUpdated = TNotifyEvent(&fListener, &Listener::Updated);
        // Unlike the single handlers around it, this one joins a list, so it is taken out again in
        // the destructor.
        fBuilder.OnSqlUpdatedEvent().AddHandler(TNotifyEvent(&fListener, &Listener::UpdatedEvent));
        fBuilder.OnSleep = TNotifyEvent(&fListener, &Listener::Slept);
        fBuilder.OnWake = TNotifyEvent(&fListener, &Listener::Woke);
    }
    ~QueryBuilderTest() override {
        // The handler is found by value: an event built from the same object and method removes
        // the one added in the constructor.
        fBuilder.OnSqlUpdatedEvent().RemoveHandler(
            TNotifyEvent(&fListener, &Listener::UpdatedEvent));
    }

    TqvQueryBuilder& Builder() { return fBuilder; }
    Listener& Events() { return fListener; }
    QString Sql() { return fBuilder.GetSyncSql(); }
    // The number of union parts and of datasources in the first one.
    int DatasourceCount() {
        // Counts the datasources of the first SELECT only. The -1 tells a missing SELECT from one
        // that has no datasources, which gives 0.
        TqvUnionSubQuery* first = fBuilder.Query()->FirstSelect();
        return first ? int(first->GetChildrenRecursive<TqvDatasource>(false).size()) : -1;
    }
    // Clears the two update counters and nothing else. Sleeps, Wakes and WakeQueries run on
    // through a test, and some checks below rely on that.
    void ResetCounts() {
        fListener.SQLUpdated = 0;
        fListener.SQLUpdatedEvents = 0;
    }

private:
    // Members are destroyed in reverse order: the builder first, so that any event it sends on the
    // way out still finds the listener, and the provider last. Keep this order.
    TqvUniversalSyntaxProvider fProvider;
    Listener fListener;
    TqvQueryBuilder fBuilder;
};

// One statement and the text the model should give back for it; Name is what a failure shows to
// tell the cases apart.
struct RoadCase {
    const char* Name;
    const char* Input;
    const char* Output;
};

// Text in, through the model, text out: the model gives back what the statement says,
// and giving the component its own text again changes nothing and fires nothing.
TEST_F(QueryBuilderTest, StatementsComeBackFromTheModel) {
    const RoadCase cases[] = {
        {"joins", "select a.x, b.y from a inner join b on a.k = b.k left join c on c.k = b.k",
         "Select a.x, b.y From a Inner Join b On a.k = b.k Left Outer Join c On c.k = b.k"},
        {"unions", "select x from a union select y from b union all (select z from c)",
         "Select x From a union Select y From b union All (Select z From c)"},
        {"sub-queries", "select * from (select x from a) d where d.x in (select y from b)",
         "Select * From (Select x From a) d Where d.x In (Select y From b)"},
        {"order by", "select x from a order by x", "Select x From a Order By x"},
    };
    for (const RoadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetCounts();
        Builder().SetSyncSql(QString::fromUtf8(c.Input));
        EXPECT_EQ(Sql(), QString::fromUtf8(c.Output));
        // However many objects a statement creates, loading it is announced once in each way,
        // since the whole load is one change.
        EXPECT_EQ(Events().SQLUpdated, 1);
        EXPECT_EQ(Events().SQLUpdatedEvents, 1);
        // An update bracket left open would hold back later notifications, so the load has to
        // close its own.
        EXPECT_FALSE(Builder().IsUpdating());

        ResetCounts();
        // The text is now in normal form, for example "Select x From a Order By x", and matches
        // what the model writes, so it counts as no change.
        Builder().SetSyncSql(Sql());
        EXPECT_EQ(Sql(), QString::fromUtf8(c.Output));
        EXPECT_EQ(Events().SQLUpdated, 0);
    }
}

TEST_F(QueryBuilderTest, CommonTableExpressionsBecomeSubQueries) {
    TqvParseTestProvider provider;
    Builder().SetSyntaxProvider(&provider);
    Builder().SetSyncSql("with c as (select a from t), d as (select b from c) select x from d");
    EXPECT_EQ(Sql(), "With c As (Select a From t), d As (Select b From c) Select x From d");
    // The two common table expressions and the main query make three.
    EXPECT_EQ(Builder().SubQueries().Count(), 3);

    // A common table expression is no unknown object; a missing table is.
    Builder().MetadataContainer()->AddTable("t", false);
    Builder().SetParsingErrorOnUnknownObjects(true);
    Builder().SetSyncSql("with c as (select a from t) select x from c");
    EXPECT_EQ(Sql(), "With c As (Select a From t) Select x From c");
    try {
        // The name c is resolved to the common table expression, but u is neither one of those nor
        // a table in the container, so u is the name refused.
        Builder().SetSyncSql("with c as (select a from t) select x from c, u");
        FAIL();
    } catch (const EqvSQLError& E) {
        EXPECT_EQ(E.ErrorMessage(), "Unknown object name: \"u\"");
    }
    // The model goes before the provider it is bound to.
    Builder().SetSyncSql(QString());
    // The provider is local to this test and is destroyed before the fixture's builder, so the
    // builder must let go of it here.
    Builder().SetSyntaxProvider(nullptr);
}

TEST_F(QueryBuilderTest, ANewComponentHoldsOneEmptyQuery) {
    TqvQueryBuilder builder;
    EXPECT_EQ(builder.GetSyncSql(), QString());
    // Fatal, because the first item is read on the next line.
    ASSERT_EQ(builder.SubQueries().Count(), 1);
    EXPECT_EQ(builder.SubQueries().Items(0), builder.Query());
    EXPECT_EQ(builder.ActiveSubQuery(), builder.Query());
    EXPECT_EQ(builder.Query()->PlainUnionSubQueries().size(), 1);
    EXPECT_FALSE(builder.ControlsCreated());
    // The trees are controls, and these have not been created yet, so both pointers are null.
    EXPECT_EQ(builder.StructureTree(), nullptr);
    EXPECT_EQ(builder.MetadataTree(), nullptr);
    // While logging is off, the log text is a hint on how to turn it on and not an empty string.
    EXPECT_EQ(builder.GetUpdateLogText(), "Turn on IsWriteUpdateLog to get the log");
}

TEST_F(QueryBuilderTest, BlankTextLoadsTheDefaultStatement) {
    Builder().SetSyncSql("select x from a, b");
    EXPECT_EQ(DatasourceCount(), 2);
    // Blanks and line breaks count as no text. They empty the model and are not treated as a
    // statement other than SELECT, which would put the component to sleep.
    Builder().SetSyncSql("  \r\n");
    EXPECT_EQ(Sql(), QString());
    EXPECT_EQ(DatasourceCount(), 0);
    EXPECT_FALSE(Builder().SleepMode());
}

// Bad text leaves the model as it was, with or without an error handler.
TEST_F(QueryBuilderTest, ParseErrorsLeaveTheModelAlone) {
    Builder().SetSyncSql("select x from a");
    const QString before = Sql();
    ResetCounts();
    // Without a handler the error is thrown. Once OnSQLError is set below, the error goes to the
    // handler and SetSyncSql returns normally, so the caller learns of a failure only through the
    // event.
    EXPECT_THROW(Builder().SetSyncSql("select x from where"), EqvSQLError);
    EXPECT_EQ(Sql(), before);

    Builder().OnSQLError = TqvSQLErrorEvent(&Events(), &Listener::SQLError);
    Builder().SetSyncSql("select x,\n  from a");
    EXPECT_EQ(Sql(), before);
    EXPECT_EQ(Events().SQLUpdated, 0);
    EXPECT_EQ(Events().ErrorSQL, "select x,\n  from a");
    EXPECT_EQ(Events().ErrorToken, "from");
    EXPECT_EQ(Events().ErrorPos.line, 2);
    EXPECT_EQ(Events().ErrorPos.col, 3);
    EXPECT_TRUE(Events().Error.startsWith("Invalid SELECT statement."))
        << Events().Error.toStdString();

    // Without sleep mode a text that is no SELECT is a parse error.
    Builder().SetAllowSleepMode(false);
    // Cleared so that the text of the previous error cannot stand in for a new report.
    Events().ErrorSQL.clear();
    Builder().SetSyncSql("update a set x = 1");
    EXPECT_EQ(Events().ErrorSQL, "update a set x = 1");
    EXPECT_FALSE(Builder().SleepMode());
    EXPECT_EQ(Sql(), before);
}

TEST_F(QueryBuilderTest, TextThatIsNoSelectPutsTheComponentToSleep) {
    Builder().SetSyncSql("select x from a");
    ResetCounts();
    const QString update = "update a set x = 1";
    Builder().SetSyncSql(update);
    EXPECT_TRUE(Builder().SleepMode());
    EXPECT_EQ(Events().Sleeps, 1);
    // The text comes back exactly as given, in lower case, because it is not parsed into the
    // model. The model itself is emptied, as the count of datasources shows.
    EXPECT_EQ(Sql(), update);
    EXPECT_EQ(DatasourceCount(), 0);
    EXPECT_EQ(Events().SQLUpdated, 1);

    // Another text that is no SELECT, on an empty model, is a change as well.
    ResetCounts();
    // The model is empty before and after, so a comparison of models would see no difference. The
    // change has to be found in the kept text.
    Builder().SetSyncSql(update + ";");
    EXPECT_EQ(Events().SQLUpdated, 1);
    EXPECT_EQ(Sql(), update + ";");

    ResetCounts();
    Builder().SetSyncSql(update + ";");
    EXPECT_EQ(Events().SQLUpdated, 0);
    // Still 1 although three texts were set: going to sleep is reported when the state changes,
    // not for each text received while asleep.
    EXPECT_EQ(Events().Sleeps, 1);

    // A SELECT that does not parse leaves the component asleep with its text.
    EXPECT_THROW(Builder().SetSyncSql("select y,"), EqvSQLError);
    EXPECT_TRUE(Builder().SleepMode());
    EXPECT_EQ(Sql(), update + ";");
    EXPECT_EQ(Events().Wakes, 0);

    // Waking needs a SELECT that parses. The component then wakes once, and the model replaces the
    // kept text.
    Builder().SetSyncSql("select y from b");
    EXPECT_FALSE(Builder().SleepMode());
    EXPECT_EQ(Events().Wakes, 1);
    EXPECT_EQ(Sql(), "Select y From b");
    EXPECT_EQ(DatasourceCount(), 1);
}

// A model change while asleep asks the host; a refusal undoes the change once the
// posted message is handled, and the kept text stays.
TEST_F(QueryBuilderTest, AModelChangeWakesTheComponentOnlyWhenTheHostAllows) {
    Builder().OnWakeQuery = TqvWakeQueryEvent(&Events(), &Listener::WakeQuery);
    const QString remove = "delete from a";
    Builder().SetSyncSql(remove);
    // Going to sleep empties the model, but that is the component's own doing and must not ask the
    // host whether to wake.
    EXPECT_EQ(Events().WakeQueries, 0);

    Events().AllowWake = false;
    // Stands in for a change made through the model, such as a user's edit.
    Builder().Query()->NotifySQLUpdated();
    EXPECT_EQ(Events().WakeQueries, 1);
    // The refusal is carried out by a posted message. No event loop runs in a test, so the message
    // is delivered by hand; before this call the change has not been undone yet.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(Builder().SleepMode());
    EXPECT_EQ(Sql(), remove);
    // Undoing the change touches the model again and must not lead to a second question.
    EXPECT_EQ(Events().WakeQueries, 1);

    Events().AllowWake = true;
    Builder().Query()->NotifySQLUpdated();
    // Consent takes effect at once, with no posted message to wait for.
    EXPECT_FALSE(Builder().SleepMode());
    EXPECT_EQ(Events().Wakes, 1);
    // The text now comes from the model, which is empty, so the kept delete statement is gone.
    EXPECT_EQ(Sql(), QString());
}

TEST_F(QueryBuilderTest, StatementsBuiltElsewhereAreLoadedFromTheirTree) {
    // A tree belongs to the context that parsed it, so the statements here are parsed with the
    // component's own context.
    TqvBaseSQLContext* context = Builder().SQLContext();
    std::unique_ptr<TSQLSelectStatement> statement =
        context->ParseSelect("select x from a order by x");
    Builder().SetSqlAst(std::move(statement));
    EXPECT_EQ(Sql(), "Select x From a Order By x");

    // LoadQueryFromAST takes a prepared statement as it stands.
    ResetCounts();
    statement = context->ParseSelect("select y from b");
    // SetSqlAst above was given a freshly parsed tree, whereas LoadQueryFromAST expects the caller
    // to have prepared it. This step must come before the move.
    statement->PrepareAndFixupRecursive();
    Builder().LoadQueryFromAST(std::move(statement));
    EXPECT_EQ(Sql(), "Select y From b");
    EXPECT_EQ(Events().SQLUpdated, 1);
    EXPECT_FALSE(Builder().IsQueryLoading());

    // The caller receives a statement of its own, held by a unique_ptr, and the component keeps
    // its query.
    std::unique_ptr<TSQLSelectStatement> copy = Builder().GetSqlAst(context);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->SimpleSQL(context->SQLBuilderExpressionForServer()), "Select y From b");

    try {
        Builder().SetSqlAst(nullptr);
        FAIL();
    } catch (const EqvException& E) {
        EXPECT_EQ(E.Message(), "TqvQueryBuilder.SetSqlAst: cannot load null AST tree");
    }
    TqvBaseSQLContext other;
    // Both contexts share one syntax provider, so the refusal below is about the context and not
    // about the dialect.
    other.SetSyntaxProvider(context->SyntaxProvider());
    try {
        Builder().SetSqlAst(other.ParseSelect("select z from c"));
        FAIL();
    } catch (const EqvException& E) {
        EXPECT_EQ(E.Message(), "TqvQueryBuilder.SetSqlAst: cannot load AST tree referencing "
                               "different SQLContext");
    }
    // Neither refused tree has disturbed the query loaded earlier.
    EXPECT_EQ(Sql(), "Select y From b");
    other.SetSyntaxProvider(nullptr);
}

TEST_F(QueryBuilderTest, WithoutASyntaxProviderNothingParses) {
    TqvQueryBuilder builder;
    // With sleep mode off the text cannot simply be kept as it is, so the missing provider has to
    // come to light.
    builder.SetAllowSleepMode(false);
    try {
        builder.SetSyncSql("select x from a");
        FAIL();
    } catch (const EqvException& E) {
        EXPECT_EQ(E.Message(), "Syntax provider is not specified");
    }
}

// Names bind against the metadata container; unknown names may be refused.
class QueryBuilderMetadataTest : public QueryBuilderTest {
protected:
    QueryBuilderMetadataTest() {
        // Runs after the base fixture's constructor, so the syntax provider is already set when
        // the schema is loaded.
        Builder().SetWorkOffline(true);
        Builder().MetadataContainer()->LoadFromXMLFile(QV_FIXTURES_DIR "/metadata/shop.xml");
    }
    // Runs before the base destructor, while the provider, the listener and the schema are still
    // there for the model to be emptied.
    ~QueryBuilderMetadataTest() override { Builder().SetSyncSql(QString()); }
};

TEST_F(QueryBuilderMetadataTest, LoadedMetadataBindsColumnsToTheirTables) {
    Builder().SetSyncSql("select total, city from orders o inner join customers c "
                         "on o.customer_no = c.customer_no");
    // The input names total and city without a table. The schema shows that total belongs to
    // orders and city to customers, so they come back as o.total and c.city.
    EXPECT_EQ(Sql(), "Select o.total, c.city From orders o Inner Join customers c On "
                     "o.customer_no = c.customer_no");
    // Lists the names of the tables and not the aliases o and c used in the statement.
    EXPECT_EQ(Builder().GetTableNames(false), QStringList({"orders", "customers"}));
    Events().HiddenTable = "customers";
    Builder().OnFilterTable = TqvFilterObjectEvent(&Events(), &Listener::FilterTable);
    EXPECT_EQ(Builder().GetTableNames(false), QStringList({"orders"}));
    EXPECT_EQ(Builder().GetTableNames(true), QStringList());
}

// The component's parameters and statistics are rebuilt from each new statement.
TEST_F(QueryBuilderMetadataTest, ParametersAndStatisticsFollowTheStatement) {
    Builder().SetSyncSql("select total from orders o where o.customer_no = :c");
    EXPECT_EQ(Builder().Parameters()->Count(), 1);
    EXPECT_EQ(Builder().QueryStatistics()->UsedDatabaseObjects()->Count(), 1);

    Builder().SetSyncSql("select total, city from orders o inner join customers c "
                         "on o.customer_no = c.customer_no");
    // Back to 0 and not still 1: the list is rebuilt and does not collect parameters across
    // statements. The statistics go from one object to two for the same reason.
    EXPECT_EQ(Builder().Parameters()->Count(), 0);
    EXPECT_EQ(Builder().QueryStatistics()->UsedDatabaseObjects()->Count(), 2);
    EXPECT_EQ(Builder().QueryStatistics()->OutputColumns()->Count(), 2);
}

TEST_F(QueryBuilderMetadataTest, UnknownObjectsAreRefusedOnlyWhenAsked) {
    Builder().SetSyncSql("select x from things");
    // By default a table missing from the schema still becomes a datasource.
    EXPECT_EQ(DatasourceCount(), 1);
    Builder().SetParsingErrorOnUnknownObjects(true);
    // Known names still load under the strict setting. This statement is also the one that must
    // survive the failed load below.
    Builder().SetSyncSql("select total from orders");
    try {
        Builder().SetSyncSql("select x from orders, things");
        FAIL();
    } catch (const EqvSQLError& E) {
        EXPECT_EQ(E.ErrorMessage(), "Unknown object name: \"things\"");
        EXPECT_EQ(E.ErrorTokenValue(), "things");
        // Columns count from 1. The text before the unknown name, "select x from orders, ", is 22
        // characters long, so things starts at column 23.
        EXPECT_EQ(E.ErrorPos().col, 23);
    }
    EXPECT_EQ(Sql(), "Select orders.total From orders");
}

// Quoting changes the SQL of the whole model and is announced; alternative names are
// not written for the server.
TEST_F(QueryBuilderTest, BuilderSettingsReachTheServerTextWhereTheyShould) {
    Builder().SetSyncSql("select x from a");
    ResetCounts();
    Builder().SetUseAltNames(false);
    EXPECT_FALSE(Builder().GetUseAltNames());
    EXPECT_EQ(Sql(), "Select x From a");
    // The server's text is the same with or without alternative names, so there is nothing to
    // announce.
    EXPECT_EQ(Events().SQLUpdated, 0);

    Builder().SetQuoteAllIdentifiers(true);
    EXPECT_TRUE(Builder().QuoteAllIdentifiers());
    EXPECT_EQ(Sql(), "Select [x] From [a]");
    EXPECT_EQ(Events().SQLUpdated, 1);
    // Setting the value it already has is no change, so the count stays at 1.
    Builder().SetQuoteAllIdentifiers(true);
    EXPECT_EQ(Events().SQLUpdated, 1);

    Builder().SetAsKeywordInObjectAlias(skPrintAlways);
    EXPECT_EQ(Builder().AsKeywordInObjectAlias(), skPrintAlways);
    // The option must arrive at the builder that writes the server's text and not merely be stored
    // in the component.
    EXPECT_EQ(Builder().SQLContext()->SQLBuilderExpressionForServer()->AsKeywordInObjectAlias(),
              skPrintAlways);
}

TEST_F(QueryBuilderTest, GeneratedQueryNamesSkipAliasesInUse) {
    EXPECT_EQ(Builder().CreateUniqueQueryNameStr(), "Query1");
    // The counter is shared by all base names. Query1 has used up 1, so the first name based on
    // Sub is Sub2.
    EXPECT_EQ(Builder().CreateUniqueQueryName("Sub")->Token(), "Sub2");
    Builder().SetSyncSql("select x from a Query1, (select y from b Query2) d");
    // The alias is written Query2 in the statement, so the comparison ignores case.
    EXPECT_FALSE(Builder().IsUniqueQueryName("query2"));
    // Query1 and Query2 are both taken as aliases, one of them inside a sub-query, so 3 is the
    // first number that fits.
    EXPECT_EQ(Builder().CreateUniqueQueryNameStr(), "Query3");
    Builder().Clear();
    // Clear removes the aliases and also starts the counter again; without the second effect this
    // would not be Query1.
    EXPECT_EQ(Builder().CreateUniqueQueryNameStr(), "Query1");
    // The model's commands draw on the same counter.
    EXPECT_EQ(qvCreateUniqueQueryNameStr(&Builder(), QString()), "Query2");
    Builder().Clear();
    EXPECT_EQ(qvCreateUniqueQueryNameStr(&Builder(), QString()), "Query1");
}

TEST_F(QueryBuilderTest, UserMessagesGoToTheHost) {
    Builder().OnUserMessage = TqvUserMessageEvent(&Events(), &Listener::UserMessage);
    Builder().DoUserMessage(qvMsgSelectingExpressionCauseConflict);
    Builder().DoUserMessage(qvMsgColumnNameAlreadyUsed);
    // The messages arrive in the order in which they were sent, each with its ID and its finished
    // text.
    EXPECT_EQ(Events().MessageIds, QList<TqvUserMessageId>({qvMsgSelectingExpressionCauseConflict,
                                                            qvMsgColumnNameAlreadyUsed}));
    EXPECT_EQ(Events().Messages,
              QStringList({"Adding this expression has led to duplicated column names in the "
                           "current sub-query.",
                           "The column with same name already exists in the current sub-query."}));
    try {
        // The cast makes an ID that has no text. Such a number is refused with an exception that
        // names it.
        Builder().DoUserMessage(TqvUserMessageId(7));
        FAIL();
    } catch (const EqvException& E) {
        EXPECT_EQ(E.Message(), "Unknown user message ID: 7");
    }
}

TEST_F(QueryBuilderTest, TheUpdateLogTracesTheModelsBrackets) {
    // Turns the log on before the first bracket. A log that is off would return the hint checked
    // earlier.
    Builder().SetWriteExtendedUpdateLogToException(true);
    Builder().BeginUpdate();
    Builder().EndUpdate();
    const QString log = Builder().GetUpdateLogText();
    // The sign marks the opening or closing of a bracket and the number is the depth after it:
    // BeginUpdate raises it to 1, EndUpdate takes it back to 0. What follows the colon is left
    // unchecked.
    EXPECT_TRUE(log.startsWith("+TqvQuery(1): ")) << log.toStdString();
    EXPECT_TRUE(log.contains("-TqvQuery(0): ")) << log.toStdString();
}

} // namespace
