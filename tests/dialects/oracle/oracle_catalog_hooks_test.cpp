// The Oracle provider's catalog hooks on canned rows that mirror the data dictionary:
// fields of tables and table functions, procedure parameters, and version detection
// before the first catalog request.

#include "core/metadata/provider/fake_database.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_fetchers.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/metadata/metadata_parameter.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/sql_context.h"
#include "dialects/oracle/oracle_fields_query.h"
#include "dialects/oracle/oracle_syntax_provider.h"
#include "platform/runtime/exceptions.h"

#include <gtest/gtest.h>

namespace {

// A fake provider that records the parameters it binds, or cannot bind any.
class TBindingProvider : public TFakeProvider {
public:
    // Notes each parameter as name=value and then hands the call on to the fake provider. A null
    // or empty list skips both the notes and the refusal, so a query with literals still runs
    // while RefuseParams is set.
    void SetSQLDatasetParams(TqvDataset* ADataset, const TqvParams* AParams) override {
        if (AParams != nullptr && AParams->Count() > 0) {
            // Throws before anything is noted or passed on, so a refused query leaves Bound as it
            // was.
            if (RefuseParams)
                throw EqvException(QStringLiteral("parameters are not supported"));
            for (int i = 0; i < AParams->Count(); ++i)
                Bound << AParams->Items(i)->Name() + QLatin1Char('=') +
                             AParams->Items(i)->Value().toString();
        }
        TFakeProvider::SetSQLDatasetParams(ADataset, AParams);
    }

    // Set by a test to make the provider under test fall back to the query with literals.
    bool RefuseParams = false;
    // Grows with each call and is not cleared here; its order is the order of binding.
    QStringList Bound;
};

// The canned rows answer the provider's own fields query (and its form with literals).
const QString& kFieldsQuery = kqvOracleFieldsQuery;

// The values in a canned row are matched to these names by position, so a new column needs a value
// at the same place in each row of kFieldRows.
const QStringList kFieldColumns{
    QStringLiteral("COLUMN_NAME"),    QStringLiteral("DATA_TYPE"),  QStringLiteral("CHAR_LENGTH"),
    QStringLiteral("DATA_PRECISION"), QStringLiteral("DATA_SCALE"), QStringLiteral("NULLABLE"),
    QStringLiteral("DATA_DEFAULT"),   QStringLiteral("PK"),         QStringLiteral("COMMENTS")};

// As the dictionary answers for a table with a two-column key (in key order), then the
// other columns in column order.
const std::vector<QVariantList> kFieldRows{
    {QStringLiteral("ORDER_NO"), QStringLiteral("NUMBER"), qvNullVariant(), 10, 0,
     QStringLiteral("N"), qvNullVariant(), 1, QStringLiteral("the order")},
    {QStringLiteral("LINE_NO"), QStringLiteral("NUMBER"), qvNullVariant(), 5, 0,
     QStringLiteral("N"), qvNullVariant(), 2, qvNullVariant()},
    {QStringLiteral("NOTE"), QStringLiteral("VARCHAR2"), 200, qvNullVariant(), qvNullVariant(),
     QStringLiteral("Y"), QStringLiteral("'none'"), qvNullVariant(), qvNullVariant()}};

// Joins a real Oracle provider and a real context to a fake connection and a fake server. A test
// first serves rows under the exact text of a query, then calls a hook of the provider and looks
// at what it put into the metadata object.
class OracleCatalogHooksTest : public ::testing::Test {
protected:
    OracleCatalogHooksTest() {
        // The fake server is found by name through a static call and so is not owned by the
        // fixture; the reset keeps one test's canned rows from answering another's queries.
        Server().Reset();
        fConnection->SetServer(QStringLiteral("oracle"));
        fProvider->SetConnection(fConnection.get());
        // Version detection would send a query of its own before the first catalog request. It is
        // off here so that tests need to serve just the queries they are about; the detection test
        // turns it on again.
        fOracle->SetDetectServerVersion(false);
        fContext->SetSyntaxProvider(fOracle.get());
        fContext->SetMetadataProvider(fProvider.get());
        fContext->SetMetadataContainer(fContainer.get());
    }

    static TFakeServer& Server() { return TFakeServer::Get(QStringLiteral("oracle")); }

    // The query text is the key, so a served text must match what the provider sends down to its
    // blanks, as with the trailing one in the return type query below.
    static void ServeRows(const QString& ASQL, const QStringList& AColumns,
                          const std::vector<QVariantList>& ARows) {
        Server().SetResult(ASQL, FakeTextRows(AColumns, ARows));
    }

    // Creates an object of the given metadata class in the container. The container takes
    // ownership, so the returned pointer is for use only while the fixture's container holds the
    // object.
    template <class T>
    T* AddObject(const QString& ASchema, const QString& AName) {
        auto object = T::Create(fContainer.get(), fContext.get());
        // Taken before the move below, which leaves the unique pointer empty.
        T* result = object.get();
        // An empty schema is not set at all, which gives the test on PUBLIC an object without a
        // schema.
        if (!ASchema.isEmpty())
            result->SetSchemaStr(ASchema);
        result->SetNameStr(AName);
        fContainer->Add(std::move(object));
        return result;
    }

    // Names come without quotes and in list order, so a comparison also checks the order of the
    // fields.
    static QStringList FieldNames(const TqvMetadataFieldsList* AFields) {
        QStringList names;
        for (int i = 0; i < AFields->Count(); ++i)
            names << AFields->GetItems(i)->NameStrNotQuoted();
        return names;
    }

    std::unique_ptr<TqvOracleSyntaxProvider> fOracle = std::make_unique<TqvOracleSyntaxProvider>();
    std::unique_ptr<TFakeConnection> fConnection = std::make_unique<TFakeConnection>();
    std::unique_ptr<TBindingProvider> fProvider = std::make_unique<TBindingProvider>();
    // The context must be declared before the container, which is built from it; members are
    // destroyed in reverse order, so the container also goes first.
    std::unique_ptr<TqvBaseSQLContext> fContext = std::make_unique<TqvBaseSQLContext>();
    std::unique_ptr<TqvMetadataContainer> fContainer =
        std::make_unique<TqvMetadataContainer>(fContext.get());
};

TEST_F(OracleCatalogHooksTest, FieldsOfATableWithBoundNamesKeyColumnsFirst) {
    TqvMetadataTable* table =
        AddObject<TqvMetadataTable>(QStringLiteral("SALES"), QStringLiteral("ORDER_LINES"));
    // Rows are served under the unchanged query, with its placeholders still in it, so they are
    // found only if the names travel as parameters.
    ServeRows(kFieldsQuery, kFieldColumns, kFieldRows);
    fOracle->LoadFieldsForObjectFromServer(fContext.get(), fConnection.get(), table);
    // Pins both the values and the order of binding, the object's name before its schema.
    EXPECT_EQ(fProvider->Bound, (QStringList{QStringLiteral("ObjectName=ORDER_LINES"),
                                             QStringLiteral("ObjectSchema=SALES")}));
    const TqvMetadataFieldsList* fields = table->Fields();
    ASSERT_EQ(FieldNames(fields), (QStringList{QStringLiteral("ORDER_NO"),
                                               QStringLiteral("LINE_NO"), QStringLiteral("NOTE")}));
    // PK holds the column's place in the key, 1 and 2 in these rows, and null for NOTE; a number
    // makes the field part of the primary key, null leaves it out.
    EXPECT_TRUE(fields->GetItems(0)->PrimaryKey());
    EXPECT_TRUE(fields->GetItems(1)->PrimaryKey());
    EXPECT_FALSE(fields->GetItems(2)->PrimaryKey());
    EXPECT_FALSE(fields->GetItems(0)->Nullable());
    EXPECT_TRUE(fields->GetItems(2)->Nullable());
    // Precision comes from DATA_PRECISION, 10 for ORDER_NO, and size from CHAR_LENGTH, 200 for
    // NOTE.
    EXPECT_EQ(fields->GetItems(0)->Precision(), 10);
    EXPECT_EQ(fields->GetItems(2)->Size(), 200);
    EXPECT_EQ(fields->GetItems(2)->FieldTypeName(), QStringLiteral("VARCHAR2"));
    EXPECT_EQ(fields->GetItems(0)->LongDescription(), QStringLiteral("the order"));
}

// Without parameters the names are literals, a quote in them doubled; a table without
// schema is looked up in PUBLIC.
TEST_F(OracleCatalogHooksTest, WithoutParametersTheLiteralFormAndPublicForNoSchema) {
    // The query with parameters now throws while binding, and the provider has to try again with
    // the names written into the text.
    fProvider->RefuseParams = true;
    TqvMetadataTable* table = AddObject<TqvMetadataTable>(QString(), QStringLiteral("O'NEIL"));
    // Replacing works in place, so it is done on a copy of the shared query text. O'NEIL becomes
    // 'O''NEIL' and the absent schema becomes 'PUBLIC'.
    const QString literal = QString(kFieldsQuery)
                                .replace(kqvOracleBoundObjectName, QStringLiteral("'O''NEIL'"))
                                .replace(kqvOracleBoundObjectSchema, QStringLiteral("'PUBLIC'"));
    // A placeholder that is not found would leave the text unchanged without any error, so this
    // makes sure that both were replaced before the rows are served under it.
    ASSERT_TRUE(literal.contains(
        QStringLiteral("WHERE TABLE_NAME = 'O''NEIL' AND  OWNER = 'PUBLIC' AND  CONSTRAINT_TYPE")));
    // One row is enough: finding NOTE alone in the table shows that the answer came from the
    // literal query.
    ServeRows(literal, kFieldColumns, {kFieldRows[2]});
    fOracle->LoadFieldsForObjectFromServer(fContext.get(), fConnection.get(), table);
    EXPECT_EQ(FieldNames(table->Fields()), QStringList{QStringLiteral("NOTE")});
    // A literal form that fails too reaches the caller.
    TqvMetadataView* view = AddObject<TqvMetadataView>(QStringLiteral("S"), QStringLiteral("V"));
    // Parameters are still refused and nothing is served for the literal query of S.V, so both
    // attempts fail. The exception must come out of the hook, and the view must be left without
    // fields.
    EXPECT_THROW(fOracle->LoadFieldsForObjectFromServer(fContext.get(), fConnection.get(), view),
                 std::exception);
    EXPECT_EQ(view->Fields()->Count(), 0);
}

// The fields are found in two steps: the arguments without a name give the types the function
// returns, then the attributes of a type give the fields.
TEST_F(OracleCatalogHooksTest, TableFunctionFieldsAreTheAttributesOfItsReturnType) {
    auto* function =
        AddObject<TqvMetadataProcedure>(QStringLiteral("HR"), QStringLiteral("EMP_ROWS"));
    const QString returnTypes =
        QStringLiteral("select a.type_owner, a.type_name from all_arguments a where "
                       "a.owner='HR' and a.object_name='EMP_ROWS' and a.argument_name is null ");
    // The first returned type has no attributes: the next one is read.
    ServeRows(returnTypes, {QStringLiteral("TYPE_OWNER"), QStringLiteral("TYPE_NAME")},
              {{QStringLiteral("HR"), QStringLiteral("EMPTY_T")},
               {QStringLiteral("HR"), QStringLiteral("EMP_T")},
               {QStringLiteral("HR"), QStringLiteral("NEVER_READ_T")}});
    const QStringList attributeColumns{QStringLiteral("ATTR_NAME"),
                                       QStringLiteral("ATTR_TYPE_NAME"), QStringLiteral("LENGTH"),
                                       QStringLiteral("PRECISION"), QStringLiteral("SCALE")};
    // Builds the text of the second query, which differs between types in the type's name alone.
    const auto attributes = [](const QString& AType) {
        return QStringLiteral(
                   "select * from all_type_attrs ta where ta.owner='HR' and ta.type_name='") +
               AType + QStringLiteral("' order by ta.attr_no");
    };
    // EMPTY_T answers with no rows and EMP_T with two. NEVER_READ_T is served nothing, since
    // reading stops at the first type that has attributes.
    ServeRows(attributes(QStringLiteral("EMPTY_T")), attributeColumns, {});
    ServeRows(attributes(QStringLiteral("EMP_T")), attributeColumns,
              {{QStringLiteral("ID"), QStringLiteral("NUMBER"), 22, 10, 0},
               {QStringLiteral("NAME"), QStringLiteral("VARCHAR2"), 40, qvNullVariant(),
                qvNullVariant()}});
    fOracle->LoadFieldsForProcedureFromServer(fContext.get(), fConnection.get(), function);
    EXPECT_EQ(FieldNames(function->Fields()),
              (QStringList{QStringLiteral("ID"), QStringLiteral("NAME")}));
    // The size of a field is the attribute's LENGTH, 40 for NAME.
    EXPECT_EQ(function->Fields()->GetItems(1)->Size(), 40);

    // A procedure with no returned type gets no fields, and this is not an error.
    auto* other = AddObject<TqvMetadataProcedure>(QStringLiteral("HR"), QStringLiteral("PLAIN"));
    ServeRows(QStringLiteral("select a.type_owner, a.type_name from all_arguments a where "
                             "a.owner='HR' and a.object_name='PLAIN' and a.argument_name is null "),
              {QStringLiteral("TYPE_OWNER"), QStringLiteral("TYPE_NAME")}, {});
    fOracle->LoadFieldsForProcedureFromServer(fContext.get(), fConnection.get(), other);
    EXPECT_EQ(other->Fields()->Count(), 0);
}

// The schema H'R checks that a quote is doubled in this query as well. The fake server returns
// rows as they were served, so the position order rests on the order by in the query text.
TEST_F(OracleCatalogHooksTest, InputParametersInPositionOrder) {
    auto* procedure =
        AddObject<TqvMetadataProcedure>(QStringLiteral("H'R"), QStringLiteral("RAISE_PAY"));
    ServeRows(QStringLiteral("select ARGUMENT_NAME from ALL_ARGUMENTS where OWNER='H''R' and "
                             "OBJECT_NAME='RAISE_PAY' and IN_OUT='IN' order by POSITION"),
              {QStringLiteral("ARGUMENT_NAME")},
              {{QStringLiteral("P_EMP")}, {QStringLiteral("P_PERCENT")}});
    fOracle->LoadParamsForProcedureFromServer(fContext.get(), fConnection.get(), procedure);
    ASSERT_EQ(procedure->Parameters()->Count(), 2);
    EXPECT_EQ(procedure->Parameters()->GetItems(0)->Name()->Token(), QStringLiteral("P_EMP"));
    EXPECT_EQ(procedure->Parameters()->GetItems(1)->Name()->Token(), QStringLiteral("P_PERCENT"));
    // The list is marked as loaded once it has been filled.
    EXPECT_TRUE(procedure->Parameters()->Loaded());
}

// The first catalog request asks the server's version once, then detection is off.
TEST_F(OracleCatalogHooksTest, TheFirstCatalogRequestDetectsTheVersion) {
    // The version is read from the banner's CORE line; 12.1.0.2.0 in the canned row leads to
    // svOracle12.
    const QString banner =
        QStringLiteral("select BANNER from SYS.V_$VERSION where BANNER like 'CORE%'");
    ServeRows(banner, {QStringLiteral("BANNER")},
              {{QStringLiteral("CORE\t12.1.0.2.0\tProduction")}});
    ServeRows(QStringLiteral("select sys_context('userenv','current_schema') from dual"),
              {QStringLiteral("S")}, {{QStringLiteral("HR")}});
    // Undoes the setting from the fixture's constructor and has to come before the first hook
    // call, which is the one that detects.
    fOracle->SetDetectServerVersion(true);
    auto schemas = TSQLIdentifiersCollection::Create(fContext.get());
    fOracle->GetDefaultSchemaNames(fContext.get(), fConnection.get(), schemas.get());
    EXPECT_EQ(fOracle->ServerVersion(), TqvOracleSyntaxProvider::svOracle12);
    // Detection switches itself off after it has run, which is what keeps later requests from
    // asking again.
    EXPECT_FALSE(fOracle->DetectServerVersion());
    ASSERT_EQ(schemas->Count(), 1);
    EXPECT_EQ(Server().OpenCount(banner), 1);
    TqvMetadataTable* table =
        AddObject<TqvMetadataTable>(QStringLiteral("HR"), QStringLiteral("T"));
    // Which fields come back does not matter here, but the query still needs an answer, so an
    // empty result is served.
    ServeRows(kFieldsQuery, kFieldColumns, {});
    fOracle->LoadFieldsForObjectFromServer(fContext.get(), fConnection.get(), table);
    // A second catalog request, through another hook, must leave the count at 1.
    EXPECT_EQ(Server().OpenCount(banner), 1);
}

} // namespace
