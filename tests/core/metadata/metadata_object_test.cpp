/*
 * Checks single metadata objects and the container that owns them. Names are assembled from
 * database, schema and name, cached, and rebuilt when a part changes, which also notifies the
 * container. The same parts are shortened by the container's defaults when a query builder asks
 * for it. Further tests clone objects into a second context, where nested nodes have to follow,
 * and set expressions, which are parsed before they replace the old value.
 */
#include "metadata_test_fixture.h"

#include "core/sql/ast/node_list.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/builder/fast_builder.h"
#include "platform/runtime/exceptions.h"

namespace {

using MetadataObjectTest = MetadataTest;

TEST_F(MetadataObjectTest, FullNameKeepsAnEmptySchemaOnlyWhereSchemasExist) {
    auto* orders = AddObject<TqvMetadataTable>("db1", QString(), "orders");
    // The two dots hold the place of the missing schema. Without them db1 would read as a schema.
    EXPECT_EQ(orders->FullNameStr(), "db1..orders");
    EXPECT_EQ(orders->SchemedNameStr(), "orders");

    // The first object has already built its full name, so the setting is tried on a new one.
    Provider()->SupportSchemas = false;
    auto* items = AddObject<TqvMetadataTable>("db1", QString(), "items");
    EXPECT_EQ(items->FullNameStr(), "db1.items");
}

TEST_F(MetadataObjectTest, NameChangesRebuildCachedNamesAndMarkTheContainer) {
    auto* orders = AddObject<TqvMetadataTable>(QString(), QString(), "orders");
    // Reading the name first fills the cache, so the checks after the change would reveal a stale
    // name.
    EXPECT_EQ(orders->FullNameStr(), "orders");
    int updates = 0;
    TqvMetadataContainer* container = Container();
    bool sawObjectsUpdated = false;
    // Counts the notifications and notes the state of the container's flag while one is being
    // handled. The flag is cleared again before the setter returns, so it can't be seen as set
    // from outside the handler.
    struct TCounter : TqvObject {
        int* Count;
        bool* Saw;
        TqvMetadataContainer* Container;
        void Handle(TqvObject*) {
            ++*Count;
            *Saw = Container->ObjectsUpdated();
        }
    } counter;
    counter.Count = &updates;
    counter.Saw = &sawObjectsUpdated;
    counter.Container = container;
    container->OnUpdated().AddHandler(TNotifyEvent(&counter, &TCounter::Handle));

    orders->SetSchema(Ident("sales").get());
    EXPECT_EQ(orders->FullNameStr(), "sales.orders");
    EXPECT_EQ(orders->SchemedNameStr(), "sales.orders");
    // At least one notification is required; the exact number is left open.
    EXPECT_GE(updates, 1);
    EXPECT_TRUE(sawObjectsUpdated);
    EXPECT_FALSE(container->ObjectsUpdated());

    orders->SetSchema(nullptr);
    EXPECT_EQ(orders->FullNameStr(), "orders");
    // Setting nullptr empties the schema, but Schema() still returns an identifier object that can
    // be queried.
    EXPECT_TRUE(orders->Schema()->IsEmpty());
}

// One case: the parts of an object's name, the skipping mode, and the name expected once the
// defaults are left out.
struct TPrefixCase {
    TqvObjectPrefixSkipping Skipping;
    QString Database;
    QString Schema;
    bool WithLink;
    QString Expected;
};

TEST_F(MetadataObjectTest, GetNameAsStringLeavesOutDefaultsAsTheBuilderAsks) {
    // Both defaults have to be set before the cases run, since the prefixes are compared with
    // them.
    Container()->SetDefaultDatabaseName(QName({"db1"}).get());
    Container()->DefaultSchemaNames()->Add()->SetToken("dbo");
    // The schema is dropped only together with the database: db2.dbo.orders keeps dbo, although it
    // is the default schema, because db2 is not the default database. With db1 and sales, just the
    // database goes. An object with a link keeps its full name even under opsSkipAll.
    const TPrefixCase cases[] = {
        {opsSkipAll, "db1", "dbo", false, "orders"},
        {opsSkipDatabase, "db1", "dbo", false, "dbo.orders"},
        {opsSkipNone, "db1", "dbo", false, "db1.dbo.orders"},
        {opsSkipAll, "db2", "dbo", false, "db2.dbo.orders"},
        {opsSkipAll, "db1", "sales", false, "sales.orders"},
        {opsSkipAll, "db1", "", false, "orders"},
        {opsSkipNone, "db1", "", false, "db1..orders"},
        {opsSkipAll, "db1", "dbo", true, "db1.dbo.orders"},
    };
    TSQLBuilderFast builder;
    for (const TPrefixCase& c : cases) {
        // Objects with equal names pile up in the container, which does no harm because each check
        // uses its own pointer.
        auto* object = AddObject<TqvMetadataTable>(c.Database, c.Schema, "orders");
        if (c.WithLink)
            object->SetDBLink(QName({"remote"}).get());
        // GetNameAsString reads the mode from the builder, while GetNameAsObject receives it as an
        // argument. Both have to get the same value for the results to agree.
        builder.SetObjectPrefixSkipping(c.Skipping);
        auto name = object->GetNameAsObject(true, true, true, c.Skipping);
        EXPECT_EQ(name->NonQualifiedNameNames(), c.Expected) << c.Expected.toStdString();
        // An object without a link may return either nullptr or an empty list.
        EXPECT_EQ(name->DBLink() != nullptr && name->DBLink()->Count() > 0, c.WithLink);
        // Expected does not contain the link, so the text form is compared just for objects that
        // have none.
        if (!c.WithLink) {
            EXPECT_EQ(object->GetNameAsString(true, true, true, &builder), c.Expected);
        }
    }
}

TEST_F(MetadataObjectTest, NameComparisonFollowsTheContext) {
    auto* orders = AddObject<TqvMetadataTable>("db1", "sales", "Orders");
    EXPECT_TRUE(
        orders->IsNameEqual(Ident("ORDERS").get(), Ident("SALES").get(), QName({"DB1"}).get()));
    // A null schema or database stands for an empty part and not for "any", so it doesn't match an
    // object that has one.
    EXPECT_FALSE(orders->IsNameEqual(Ident("orders").get(), nullptr, QName({"db1"}).get()));
    EXPECT_FALSE(orders->IsNameEqual(Ident("orders").get(), Ident("sales").get(), nullptr));
    EXPECT_TRUE(orders->IsFullNameEqual(QName({"db1", "sales", "orders"}).get()));
    EXPECT_EQ(Container()->FindObjectByName(Ident("orders").get(), Ident("sales").get(),
                                            QName({"db1"}).get()),
              orders);
    EXPECT_EQ(Container()->FindObjectByName(Ident("orders").get(), nullptr, nullptr), nullptr);
}

TEST_F(MetadataObjectTest, KindsNameTheirXMLElement) {
    EXPECT_EQ(AddObject<TqvMetadataTable>("", "", "t")->GetXMLElementName(), "table");
    EXPECT_EQ(AddObject<TqvMetadataView>("", "", "v")->GetXMLElementName(), "view");
    EXPECT_EQ(AddObject<TqvMetadataProcedure>("", "", "p")->GetXMLElementName(), "procedure");
    EXPECT_EQ(AddObject<TqvMetadataSynonym>("", "", "s")->GetXMLElementName(), "synonym");
    EXPECT_EQ(AddObject<TqvMetadataObject>("", "", "o")->GetXMLElementName(), "object");
}

TEST_F(MetadataObjectTest, AltNameChangesMarkTheContainerOnce) {
    auto* orders = AddObject<TqvMetadataTable>("", "", "orders");
    // Inside BeginUpdate and EndUpdate the flag stays set, so it can be checked here directly.
    // Without the pair it would already be cleared when the setter returns.
    Container()->BeginUpdate();
    orders->SetAltName("Orders of customers");
    orders->SetAltNameCaseSensitive(true);
    EXPECT_TRUE(Container()->ObjectsUpdated());
    Container()->EndUpdate();
    EXPECT_EQ(orders->AltName(), "Orders of customers");
    EXPECT_TRUE(orders->AltNameCaseSensitive());
}

TEST_F(MetadataObjectTest, CloneIntoAnotherContextIsIndependent) {
    auto* source = AddObject<TqvMetadataView>("db1", "sales", "orders");
    source->SetDBLink(QName({"remote"}).get());
    source->SetAltName("Orders");
    source->SetSystem(true);
    source->SetVisible(false);
    source->SetShortDescription("short");
    source->SetLongDescription("long");
    source->RecomendedAliases()->Add(Ident("o"));
    AddFields(source->Fields(), {"id", "total"});
    int marker = 0;
    // Data is copied as a bare pointer, so the source and the clone refer to the same marker
    // afterwards.
    source->Data = &marker;

    auto clone = source->Clone(OtherContainer(), OtherContainer()->SQLContext());
    auto* copy = dynamic_cast<TqvMetadataView*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->SQLContext(), OtherContainer()->SQLContext());
    EXPECT_EQ(copy->MetadataContainer(), OtherContainer());
    EXPECT_EQ(copy->FullNameStr(), "db1.sales.orders@remote");
    EXPECT_EQ(copy->DBLinkStr(), "remote");
    EXPECT_EQ(copy->AltName(), "Orders");
    EXPECT_TRUE(copy->System());
    EXPECT_FALSE(copy->Visible());
    EXPECT_EQ(copy->ShortDescription(), "short");
    EXPECT_EQ(copy->LongDescription(), "long");
    EXPECT_EQ(copy->Data, &marker);
    ASSERT_TRUE(copy->HasRecomendedAliases());
    EXPECT_EQ(copy->RecomendedAliases()->Count(), 1);
    EXPECT_EQ(FieldNames(copy->Fields()), QStringList({"id", "total"}));
    // Nested nodes have to move to the new context along with the object, or the clone would still
    // depend on the source's context.
    EXPECT_EQ(copy->Name()->SQLContext(), copy->SQLContext());
    EXPECT_EQ(copy->Fields()->GetItems(0)->SQLContext(), copy->SQLContext());
    EXPECT_EQ(copy->Fields()->GetItems(0)->Name()->SQLContext(), copy->SQLContext());

    // Changing the source shows that the clone shares neither its name nor its field list.
    source->SetName(Ident("changed").get());
    source->Fields()->Clear();
    EXPECT_EQ(copy->NameStr(), "orders");
    EXPECT_EQ(copy->Fields()->Count(), 2);
    // copy and clone point to the same object. The container takes it over here, so clone has to
    // give it up right after, or it would be deleted twice.
    OtherContainer()->Add(std::unique_ptr<TqvMetadataObject>(copy));
    clone.release();
    EXPECT_EQ(OtherContainer()->Count(), 1);
}

TEST_F(MetadataObjectTest, ContainerListOperations) {
    auto* a = AddObject<TqvMetadataTable>("", "", "a");
    auto* b = AddObject<TqvMetadataTable>("", "", "b");
    EXPECT_EQ(Container()->IndexOf(b), 1);
    std::unique_ptr<TqvMetadataObject> extracted = Container()->Extract(a);
    EXPECT_EQ(extracted.get(), a);
    EXPECT_EQ(Container()->Count(), 1);
    // Remove returns the index the object had. That is 0 for b, because extracting a moved it up
    // from 1.
    EXPECT_EQ(Container()->Remove(b), 0);
    EXPECT_EQ(Container()->Count(), 0);
    // The object is still alive, held by extracted, so the assertion is about its absence from the
    // list.
    EXPECT_THROW(Container()->Remove(a), EqvAssertionFailed);
    EXPECT_THROW(Container()->GetItems(0), EqvListError);
}

TEST_F(MetadataObjectTest, ExpressionsAreParsedBeforeTheyReplaceTheOldOnes) {
    auto* view = AddObject<TqvMetadataView>("", "", "v");
    view->SetExpression("orders o");
    TSQLFromSource* tree = view->ExpressionAST();
    ASSERT_NE(tree, nullptr);
    view->SetExpression("orders o");
    // Setting the same text again keeps the existing tree, so pointers to it stay valid.
    EXPECT_EQ(view->ExpressionAST(), tree);
    // The new text is parsed first. When that fails, the old text and the old tree both remain in
    // place.
    EXPECT_THROW(view->SetExpression("select from"), EqvException);
    EXPECT_EQ(view->Expression(), "orders o");
    EXPECT_EQ(view->ExpressionAST(), tree);
    auto copy = view->Clone(OtherContainer(), OtherContext());
    auto* copied = static_cast<TqvMetadataView*>(copy.get());
    ASSERT_TRUE(copied->IsVirtualCalculatedObject());
    EXPECT_EQ(copied->ExpressionAST()->SQLContext(), OtherContext());
    // An empty expression turns the view back into an ordinary one.
    view->SetExpression(QString());
    EXPECT_FALSE(view->IsVirtualCalculatedObject());

    TqvMetadataField* field = view->Fields()->AddField("total");
    field->SetExpression("qty + 1");
    EXPECT_TRUE(field->IsVirtualCalculatedField());
    // Fields follow the same rule with a scalar expression: the incomplete text is refused and
    // "qty + 1" stays.
    EXPECT_THROW(field->SetExpression("qty +"), EqvException);
    EXPECT_EQ(field->Expression(), "qty + 1");
    field->SetExpression(QString());
    EXPECT_FALSE(field->IsVirtualCalculatedField());
}

TEST_F(MetadataObjectTest, WrongParentAndDeadObjectsAreAssertions) {
    auto table = TqvMetadataTable::Create(Container(), Context());
    // The context fits, but a table is not accepted as the parent of a cloned field.
    EXPECT_THROW(TqvMetadataField::Create(nullptr, Context())->Clone(table.get(), Context()),
                 EqvAssertionFailed);
    // A null pointer counts as an object that is not alive.
    EXPECT_THROW(TqvMetadataBase::CheckIsAlive(nullptr), EqvAssertionFailed);
    // An object and its container have to share one context, and the mismatch is caught on
    // creation.
    EXPECT_THROW(TqvMetadataTable::Create(Container(), OtherContainer()->SQLContext()),
                 EqvAssertionFailed);
}

} // namespace
