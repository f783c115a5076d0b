/*
 * Checks fields and objects whose metadata holds an SQL expression. Bind ties each query to a
 * small schema; Sql then writes the names as they stand, while ServerSql writes the expressions in
 * their place, from the same tree. The fields of such an object come from its parsed expression
 * and are loaded once. The last test goes the other way and builds FROM sources from schema
 * objects.
 */
#include "binding_test_fixture.h"

#include "core/metadata/metadata_parameter.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/statements/aliases.h"

namespace {

// Virtual calculated fields and objects of the schema, written as stored or expanded.
class VirtualObjectsTest : public BindingTest {
protected:
    VirtualObjectsTest() {
        fA = AddTable("a", {"x", "y"});
        fA->Fields()->AddField("v")->SetExpression("x + y");
        AddTable("b", {"y", "z"});
    }

    // The text the server gets: virtual fields and objects expanded.
    QString ServerSql(TastNode* ANode) {
        return ANode->SimpleSQL(Context()->SQLBuilderExpressionForServer());
    }

    static QStringList FieldNames(const TqvMetadataFieldsList* AFields) {
        QStringList names;
        for (int i = 0; i < AFields->Count(); ++i)
            names << AFields->GetItems(i)->NameStr();
        return names;
    }

    TqvMetadataTable* fA;
};

TEST_F(VirtualObjectsTest, VirtualFieldsAreWrittenAsTheirExpressionUnderTheirName) {
    // Inside an expansion the columns take the prefix of the source used in the query: x + y
    // becomes p.x + p.y under alias p. A select item keeps a name, the field's own or the given
    // alias, while a condition gets the bare expression.
    const struct {
        const char* Query;
        const char* Stored;
        const char* Expanded;
    } cases[] = {
        {"select v from a", "Select a.v From a", "Select a.x + a.y As v From a"},
        {"select p.v, y from a p where p.v > 1", "Select p.v, p.y From a p Where p.v > 1",
         "Select p.x + p.y As v, p.y From a p Where p.x + p.y > 1"},
        {"select v as total from a", "Select a.v As total From a",
         "Select a.x + a.y As total From a"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Query);
        const auto statement = Bind(QString::fromLatin1(test.Query));
        EXPECT_EQ(Sql(statement.get()).toStdString(), test.Stored);
        EXPECT_EQ(ServerSql(statement.get()).toStdString(), test.Expanded);
        // Writing leaves the binding as it was, the source's alias included.
        EXPECT_EQ(Sql(statement.get()).toStdString(), test.Stored);
    }
    // Stars select no virtual fields.
    EXPECT_EQ(FieldNames(Block(Bind("select * from a").get())->FieldsList()),
              (QStringList{"x", "y"}));
}

TEST_F(VirtualObjectsTest, AVirtualFieldNamingItselfIsExpandedOnce) {
    // The w inside the expression is written as the column a.w and not expanded again, which would
    // never end.
    fA->Fields()->AddField("w")->SetExpression("w + 1");
    const auto statement = Bind("select w from a");
    EXPECT_EQ(ServerSql(statement.get()), "Select a.w + 1 As w From a");
}

// Expanding a field fixes its expression up, which writes texts (parameter
// comparisons) with the very builder that is writing the statement: the statement's
// text must survive.
TEST_F(VirtualObjectsTest, ExpandingInsideARunningBuildKeepsTheBuildsText) {
    // The subquery brings its own FROM and a parameter, so fixing it up writes texts while the
    // outer Select is half written. The column before it and the FROM clause after it must both
    // come through.
    fA->Fields()->AddField("s")->SetExpression("(select max(z) from b where z > :p)");
    const auto statement = Bind("select x, s from a");
    EXPECT_EQ(ServerSql(statement.get()),
              "Select a.x, (Select max(b.z) From b Where b.z > :p) As s From a");
}

TEST_F(VirtualObjectsTest, VirtualObjectsOfferTheFieldsOfTheirExpression) {
    int loading = 0;
    int loaded = 0;
    // The notification pairs an object with a member function, so the counters are reached through
    // pointers held by a TqvObject.
    struct TEvents : TqvObject {
        int* Loading;
        int* Loaded;
        void OnLoading(TqvMetadataContainer*, TqvMetadataObject*) { ++*Loading; }
        void OnLoaded(TqvMetadataContainer*, TqvMetadataObject*) { ++*Loaded; }
    } events;
    events.Loading = &loading;
    events.Loaded = &loaded;
    Container()->SetOnObjectMetadataLoading(
        TqvMetadataObjectNotification(&events, &TEvents::OnLoading));
    Container()->SetOnObjectMetadataLoaded(
        TqvMetadataObjectNotification(&events, &TEvents::OnLoaded));

    TqvMetadataView* view = Container()->AddView("w", false);
    // The alias d belongs to the expression only; in the server text the derived table is called
    // w, the prefix that the query's column uses.
    view->SetExpression("(select x, y from a) d");
    const auto statement = Bind("select w.x from w");
    EXPECT_EQ(FieldNames(view->Fields()), (QStringList{"x", "y"}));
    EXPECT_EQ(Bindings(statement.get()), QStringList{"x@w"});
    EXPECT_EQ(Sql(statement.get()), "Select w.x From w");
    EXPECT_EQ(ServerSql(statement.get()), "Select w.x From (Select a.x, a.y From a) w");
    // Binding, reading the fields and writing the server text together cause one load.
    EXPECT_EQ(loading, 1);
    EXPECT_EQ(loaded, 1);
    Bind("select x from w");
    EXPECT_EQ(loading, 1); // loaded once

    // The fields of a table behind a virtual object lose their own virtual ones.
    TqvMetadataView* plain = Container()->AddView("u", false);
    plain->SetExpression("a k");
    // Loaded directly, without a query. Table a also has v, which must be missing from the result.
    plain->LoadFields(nullptr);
    EXPECT_EQ(FieldNames(plain->Fields()), (QStringList{"x", "y"}));

    // An object defined by itself gets no fields instead of loading for ever.
    TqvMetadataView* loop = Container()->AddView("l", false);
    loop->SetExpression("l k");
    // Although l ends up without fields, k.x is still bound to the source k.
    EXPECT_EQ(Bindings(Bind("select k.x from l k").get()), QStringList{"x@k"});
    EXPECT_EQ(loop->Fields()->Count(), 0);
}

TEST_F(VirtualObjectsTest, SourcesMadeFromSchemaObjectsAreBoundToThem) {
    TqvMetadataProcedure* procedure = Container()->AddProcedure("proc", false);
    for (int i = 0; i < 3; ++i)
        procedure->Parameters()->Add();
    const auto call = Context()->CreateSQLFromObject(procedure, nullptr);
    // Each of the three parameters is written as Null. With a null alias the source is called
    // proc_, the procedure's name plus an underscore; an alias that is passed in, as t further
    // down, is used instead.
    EXPECT_EQ(Sql(call.get()), "proc(Null, Null, Null) proc_");
    EXPECT_EQ(call->MetadataObject(), procedure);
    EXPECT_EQ(call->SourceName()->Datasource, call.get());

    const auto alias = TastTokenIdentifier::Create(Context(), "t", false);
    const auto table = Context()->CreateSQLFromObject(fA, alias.get());
    EXPECT_EQ(Sql(table.get()), "a t");
    EXPECT_EQ(table->MetadataObject(), fA);
    EXPECT_EQ(table->SourceName()->Datasource, table.get());
    // The source holds its own token; the caller's alias stays with the caller and serves again in
    // the next call.
    EXPECT_NE(table->AliasToken(), alias.get());
    EXPECT_EQ(Sql(Context()->CreateSQLFromObject(procedure, alias.get()).get()),
              "proc(Null, Null, Null) t");
}

} // namespace
