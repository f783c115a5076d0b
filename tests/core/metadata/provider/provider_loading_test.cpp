/*
 * Exercises how field descriptions reach tables, views, procedures and query lists, with a fake
 * server standing behind the connection. A test scripts the server's answer for one exact SQL
 * text, calls a loader of the syntax provider or of the metadata provider, then inspects the
 * resulting list, the describe counts and the recorded log. The scripted text doubles as an
 * assertion: a loader that builds a different query finds no answer, and the expected fields stay
 * away. Scripts must be in place before the load, because loading happens inside the call.
 */
#include "provider_test_fixture.h"

#include "core/sql/ast/node_list.h"
#include "core/sql/ast/qualified_name.h"

namespace {

// The condition 0<>0 is false for every row, so the query yields column descriptions and no data.
// The text has to match what the loader builds for the unquoted name Orders, character for
// character.
const QString kOrdersFields = QStringLiteral("select * from Orders a where 0<>0");

class LoadingTest : public ProviderTest {
protected:
    // The table is added to the container on the first call and reused afterwards, so a test that
    // never asks for it works with a container that has no Orders.
    TqvMetadataTable* Orders() {
        if (fOrders == nullptr)
            fOrders = AddObject<TqvMetadataTable>(QStringLiteral("Orders"));
        return fOrders;
    }
    // Scripts column definitions without rows, which is enough for loaders that only describe a
    // query.
    void SetColumns(const QString& ASQL, QList<TqvFieldDef> ADefs) {
        TFakeResult result;
        result.Defs = std::move(ADefs);
        Server().SetResult(ASQL, result);
    }
    // The table's fields through the syntax provider's flow.
    void LoadOrders() { Syntax().LoadMetadataForTable(Context(), fConnection.get(), Orders()); }
    // A negative index from the lookup means there is no such field and becomes null.
    TqvMetadataField* Field(const QString& AName) {
        const int index = Orders()->GetFields()->FindFieldByName(AName);
        return index < 0 ? nullptr : Orders()->GetFields()->GetItems(index);
    }

private:
    // Not owned here: AddObject moves the table into fContainer and hands back a plain pointer.
    TqvMetadataTable* fOrders = nullptr;
};

// Names in list order without their quotes, so that fields added from quoted driver names compare
// equal to plain text.
QStringList NotQuoted(const TqvMetadataFieldsList* AList) {
    QStringList names;
    for (int i = 0; i < AList->Count(); ++i)
        names << AList->GetItems(i)->NameStrNotQuoted();
    return names;
}

} // namespace

// The two sources run in sequence: the server loader adds ID and NAME, then the driver's columns
// are matched to them by name. A match refines the existing field and an unmatched column is
// appended, so two fields and three columns end as three fields.
TEST_F(LoadingTest, DriverColumnsAreMergedIntoTheFieldsFromTheServer) {
    // The values are name, nullable, read-only and size; size 0 counts as unknown.
    Syntax().ServerFields = {{"ID", true, true, 0}, {"NAME", false, false, 10}};
    // The blanks and quotes around ID must be trimmed before the lookup, otherwise this column
    // would become a field of its own beside the existing ID.
    SetColumns(kOrdersFields, {FakeColumn(QStringLiteral("  \"ID\" "), ftInteger, false, false, 4),
                               FakeColumn(QStringLiteral("NAME"), ftString, false, true, 40),
                               FakeColumn(QStringLiteral("total"), ftFloat, true, false)});
    LoadOrders();
    const TqvMetadataFieldsList* fields = Orders()->GetFields();
    ASSERT_EQ(NotQuoted(fields), QStringList({"ID", "NAME", "total"}));
    EXPECT_TRUE(fields->Loaded());

    const TqvMetadataField* id = fields->GetItems(0);
    EXPECT_EQ(id->FieldType(), ftInteger);
    EXPECT_EQ(id->Size(), 4) << "an unknown size is taken";
    EXPECT_TRUE(id->ReadOnly()) << "the driver cannot make a read-only field writable";
    // Nullable remains true because neither source calls the field required.
    EXPECT_TRUE(id->Nullable());

    const TqvMetadataField* name = fields->GetItems(1);
    EXPECT_EQ(name->FieldType(), ftString);
    EXPECT_EQ(name->Size(), 10) << "a known size stays";
    EXPECT_FALSE(name->Nullable()) << "the driver cannot make a required field nullable";
    // The server said writable and the driver read-only. The stricter answer wins, whichever side
    // it comes from.
    EXPECT_TRUE(name->ReadOnly());

    const TqvMetadataField* total = fields->GetItems(2);
    EXPECT_EQ(total->FieldType(), ftFloat);
    EXPECT_FALSE(total->Nullable());
    EXPECT_FALSE(total->ReadOnly());
    EXPECT_EQ(total->NameStr(), "\"total\"") << "new fields carry the quoted driver name";
}

// When the query for the whole object fails, the loader falls back to one query per field already
// known from the server. An error in one of them must not stop the rest: NAME fails, and NOTE
// after it is still described.
TEST_F(LoadingTest, AFailingObjectQueryAsksForEachKnownFieldSeparately) {
    Syntax().ServerFields = {{"ID"}, {"NAME"}, {"NOTE"}};
    Server().SetError(kOrdersFields, QStringLiteral("cannot describe"));
    SetColumns(QStringLiteral("select ID from Orders a where 0<>0"),
               {FakeColumn(QStringLiteral("ID"), ftInteger, true)});
    Server().SetError(QStringLiteral("select NAME from Orders a where 0<>0"),
                      QStringLiteral("cannot describe NAME"));
    SetColumns(QStringLiteral("select NOTE from Orders a where 0<>0"),
               {FakeColumn(QStringLiteral("NOTE"), ftMemo, false, true)});
    // Database errors on this path end up in the log and not with the caller.
    EXPECT_NO_THROW(LoadOrders());
    EXPECT_EQ(NotQuoted(Orders()->GetFields()), QStringList({"ID", "NAME", "NOTE"}));
    EXPECT_FALSE(Field("ID")->Nullable());
    EXPECT_EQ(Field("NAME")->FieldType(), ftUnknown) << "a field that failed keeps what it had";
    EXPECT_EQ(Field("NOTE")->FieldType(), ftMemo);
    EXPECT_TRUE(Field("NOTE")->ReadOnly());
    EXPECT_EQ(Logger().Matching("load FIELDS from DRIVER separately: Orders:").size(), 3);
    // One exception comes from the whole-object query and one from NAME.
    EXPECT_EQ(Logger().Matching("Exception: EqvDatabaseError").size(), 2);
}

// An empty query text means the object cannot be asked about as a whole. With no known fields
// there is nothing left to ask, while known fields can still be queried one by one.
TEST_F(LoadingTest, AnEmptyObjectQueryLoadsNothingUnlessFieldsAreKnown) {
    Syntax().EmptyObjectQuery = true;
    LoadOrders();
    EXPECT_EQ(Orders()->GetFields()->Count(), 0);
    // The list must not claim to be loaded, or zero fields would pass for a real answer.
    EXPECT_FALSE(Orders()->GetFields()->Loaded());
    EXPECT_TRUE(
        Logger().Matching("TqvBaseMetadataProvider.LoadFieldsForObjectFromDriver").isEmpty());

    auto* view = AddObject<TqvMetadataView>(QStringLiteral("Totals"));
    // EmptyObjectQuery is still set, so the type of AMOUNT can only come from the query for that
    // single field.
    Syntax().ServerFields = {{"AMOUNT"}};
    SetColumns(QStringLiteral("select AMOUNT from Totals a where 0<>0"),
               {FakeColumn(QStringLiteral("AMOUNT"), ftFloat)});
    Syntax().LoadMetadataForView(Context(), fConnection.get(), view);
    EXPECT_EQ(view->GetFields()->GetItems(0)->FieldType(), ftFloat);
}

TEST_F(LoadingTest, ObjectNamesAreQuotedInTheFieldsQuery) {
    auto* table = AddObject<TqvMetadataTable>(QStringLiteral("Order \"Items\""), true);
    // The quotes inside the name are doubled and the whole is wrapped in another pair: Order
    // "Items" becomes "Order ""Items""".
    SetColumns(QStringLiteral("select * from \"Order \"\"Items\"\"\" a where 0<>0"),
               {FakeColumn(QStringLiteral("qty"))});
    Syntax().LoadMetadataForTable(Context(), fConnection.get(), table);
    EXPECT_EQ(NotQuoted(table->GetFields()), QStringList({"qty"}));
}

// With CanExec off, each loader has to return quietly before it creates a dataset. The provider is
// called directly for four kinds of object, then once through the syntax provider.
TEST_F(LoadingTest, WithoutSQLTheProviderLeavesObjectsUntouched) {
    Provider().CanExec = false;
    auto* procedure = AddObject<TqvMetadataProcedure>(QStringLiteral("Refresh"));
    auto* synonym = AddObject<TqvMetadataSynonym>(QStringLiteral("O"));
    auto* view = AddObject<TqvMetadataView>(QStringLiteral("V"));
    Provider().LoadMetadataForTable(Context(), fConnection.get(), Orders());
    Provider().LoadMetadataForView(Context(), fConnection.get(), view);
    Provider().LoadMetadataForProcedure(Context(), fConnection.get(), procedure);
    Provider().LoadMetadataForSynonym(Context(), fConnection.get(), synonym);
    Syntax().LoadMetadataForTable(Context(), fConnection.get(), Orders());
    // The element type is spelled out because the four pointers have different types and need
    // their common base.
    for (const TqvMetadataObject* object :
         std::initializer_list<const TqvMetadataObject*>{Orders(), view, procedure, synonym})
        EXPECT_FALSE(object->GetFields()->Loaded());
    EXPECT_TRUE(Provider().CreatedParams().empty());
    EXPECT_EQ(Syntax().ServerCalls, 0);
    // Just the last load went through the syntax provider, hence a single fallback line, and its
    // server loader was skipped as well.
    EXPECT_EQ(Logger().Matching("fallback to MetadataProvider.LoadMetadataForTable: Orders").size(),
              1);
}

// Called directly, the provider has no server fields to merge with, so the lists consist of driver
// columns alone. A procedure is queried with parentheses after its name, a table without.
TEST_F(LoadingTest, TheProviderAloneLoadsEveryKindFromTheDriver) {
    auto* procedure = AddObject<TqvMetadataProcedure>(QStringLiteral("Refresh"));
    SetColumns(kOrdersFields, {FakeColumn(QStringLiteral("ID"))});
    SetColumns(QStringLiteral("select * from Refresh() a where 0<>0"),
               {FakeColumn(QStringLiteral("done"), ftBoolean)});
    Provider().LoadMetadataForTable(Context(), fConnection.get(), Orders());
    Provider().LoadMetadataForProcedure(Context(), fConnection.get(), procedure);
    EXPECT_EQ(NotQuoted(Orders()->GetFields()), QStringList({"ID"}));
    EXPECT_EQ(NotQuoted(procedure->GetFields()), QStringList({"done"}));
}

// Called on its own, with no update opened beforehand, the loader throws before it loads anything.
// Callers have to open the update first.
TEST_F(LoadingTest, TheDriverLoaderRequiresAnUpdateBracket) {
    EXPECT_THROW(Provider().LoadFieldsForObjectFromDriver(Context(), fConnection.get(), Orders()),
                 EqvAssertionFailed);
}

TEST_F(LoadingTest, SchemaQuestionsHaveEmptyAnswersAndObjectsCannotBeLoaded) {
    TSQLQualifiedNamesList names(Context());
    // Each collection is seeded first, so a count of zero proves that the call clears it and does
    // not merely add nothing.
    names.Add(QStringLiteral("x"));
    Provider().GetServersList(Context(), fConnection.get(), &names);
    EXPECT_EQ(names.Count(), 0);
    names.Add(QStringLiteral("x"));
    Provider().GetDatabasesList(Context(), fConnection.get(), &names, nullptr);
    EXPECT_EQ(names.Count(), 0);
    auto schemas = TSQLIdentifiersCollection::Create(Context());
    schemas->AddIdentifier(QStringLiteral("dbo"));
    Provider().GetSchemasList(Context(), fConnection.get(), schemas.get(), nullptr);
    EXPECT_EQ(schemas->Count(), 0);
    EXPECT_EQ(Provider().GetDefaultDatabaseName(Context(), fConnection.get()), nullptr);

    auto database = TSQLQualifiedName::Create(Context());
    database->AddName(QStringLiteral("shop"), false);
    // The message names the database when one is given and always ends with the provider's class
    // name.
    const struct {
        const TSQLQualifiedName* database;
        const char* message;
    } cases[] = {{nullptr, "Automatic loading of metadata is not supported by metadata provider "
                           "TFakeProvider"},
                 {database.get(),
                  "Automatic loading of metadata is not supported for database shop by "
                  "metadata provider TFakeProvider"}};
    for (const auto& c : cases) {
        try {
            Provider().LoadMetadataObjects(Context(), fConnection.get(), fContainer.get(), nullptr,
                                           c.database);
            // Records the failure without leaving the test, so the second case still runs.
            ADD_FAILURE() << "no error";
        } catch (const EqvException& E) {
            EXPECT_EQ(E.Message(), c.message);
        }
    }
    // Unlike objects, relations that cannot be loaded are no error.
    EXPECT_NO_THROW(Provider().LoadMetadataRelations(Context(), fConnection.get(), fContainer.get(),
                                                     nullptr, database.get()));
}

TEST_F(LoadingTest, QueryFieldsAreLoadedOnlyWhenTheQueryDescribesThem) {
    auto list = TqvMetadataFieldsList::Create(nullptr, Context());
    const QString query = QStringLiteral("select a, b from t");
    SetColumns(query, {FakeColumn(QStringLiteral("a")),
                       FakeColumn(QStringLiteral("b"), ftString, true, true)});
    Provider().LoadFieldsForQuery(Context(), fConnection.get(), query, list.get());
    EXPECT_EQ(NotQuoted(list.get()), QStringList({"a", "b"}));
    EXPECT_TRUE(list->Loaded());
    EXPECT_TRUE(list->GetItems(1)->ReadOnly());
    EXPECT_FALSE(list->GetItems(1)->Nullable());

    // The list still holds a and b from the successful load, so both failures, an empty text and
    // one the server has no answer for, must clear it and reset its loaded state.
    for (const QString& text : {QString(), QStringLiteral("select broken")}) {
        Provider().LoadFieldsForQuery(Context(), fConnection.get(), text, list.get());
        EXPECT_EQ(list->Count(), 0) << text.toStdString();
        EXPECT_FALSE(list->Loaded()) << text.toStdString();
    }
    EXPECT_TRUE(Logger().Matching("Exception").isEmpty()) << "query failures are silent";
}

// The second call has to refill the list from the cache, including nullability, read-only state
// and size, with the server describing the query only once.
TEST_F(LoadingTest, TheCacheAnswersALoadedQueryWithoutRunningItAgain) {
    auto list = TqvMetadataFieldsList::Create(nullptr, Context());
    const QString query = QStringLiteral("select a, b from t");
    SetColumns(query, {FakeColumn(QStringLiteral("a"), ftInteger, true),
                       FakeColumn(QStringLiteral("b"), ftString, false, true, 12)});
    Provider().LoadFieldsForQueryCache(Context(), fConnection.get(), query, list.get());
    Provider().LoadFieldsForQueryCache(Context(), fConnection.get(), query, list.get());
    EXPECT_EQ(Server().DescribeCount(query), 1);
    EXPECT_EQ(NotQuoted(list.get()), QStringList({"a", "b"}));
    EXPECT_TRUE(list->Loaded());
    EXPECT_FALSE(list->GetItems(0)->Nullable());
    EXPECT_TRUE(list->GetItems(1)->ReadOnly());
    EXPECT_EQ(list->GetItems(1)->Size(), 12);

    // A text is a key as it stands.
    Provider().LoadFieldsForQueryCache(Context(), fConnection.get(), "SELECT a, b from t",
                                       list.get());
    // Only the case of SELECT differs, yet neither the cached entry nor the scripted answer
    // applies, and the list loses its loaded state.
    EXPECT_FALSE(list->Loaded());
}

// A success that follows a failure is not served from the cache. The three calls fail, succeed and
// succeed, and each reaches the server; caching the second answer would give a count of 2.
TEST_F(LoadingTest, AQueryThatFailedOnceIsAskedAgainEveryTime) {
    auto list = TqvMetadataFieldsList::Create(nullptr, Context());
    const QString query = QStringLiteral("select c from later");
    Provider().LoadFieldsForQueryCache(Context(), fConnection.get(), query, list.get());
    EXPECT_FALSE(list->Loaded());
    SetColumns(query, {FakeColumn(QStringLiteral("c"))});
    Provider().LoadFieldsForQueryCache(Context(), fConnection.get(), query, list.get());
    Provider().LoadFieldsForQueryCache(Context(), fConnection.get(), query, list.get());
    EXPECT_EQ(Server().DescribeCount(query), 3);
    EXPECT_TRUE(list->Loaded());
    EXPECT_EQ(NotQuoted(list.get()), QStringList({"c"}));
}

TEST_F(LoadingTest, TrimNameTrimsBlanksThenOnePairOfDoubleQuotes) {
    // The first case shows the order: outer blanks go, then the outer quotes, then doubled quotes
    // inside become single, while the blank before the closing quote stays. A lone quote is no
    // pair, and other quoting styles are kept. With blank trimming off, a leading blank hides the
    // quotes, so they stay too.
    const struct {
        bool spaces;
        bool quotes;
        const char* name;
        const char* trimmed;
    } cases[] = {
        {true, true, " \t\"a \"\"b\"\" \"\r\n", "a \"b\" "},
        {true, true, "\"", "\""},
        {true, true, "'a'", "'a'"},
        {true, true, "[a]", "[a]"},
        {true, true, "  plain  ", "plain"},
        {true, true, "", ""},
        {false, true, " \"a\"", " \"a\""},
        {true, false, " \"a\" ", "\"a\""},
        {false, false, " \"a\" ", " \"a\" "},
    };
    for (const auto& c : cases) {
        // Both switches live in the provider and persist between calls, so every case sets both.
        Provider().SetTrimSpaces(c.spaces);
        Provider().SetTrimQuotes(c.quotes);
        EXPECT_EQ(Provider().TrimName(QString::fromUtf8(c.name)), QString::fromUtf8(c.trimmed))
            << c.name;
    }
}
