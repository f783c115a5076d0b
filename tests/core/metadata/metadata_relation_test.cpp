/*
 * Checks relations, which are stored in the list of one object and name the other, the child, by
 * database, schema and name. The child object is looked up from these parts when it is asked for,
 * so a relation may name something that does not exist. The inverted flag swaps which end refers
 * to the other, and the queries from both ends take it into account. Names and Relate build the
 * parts that the tests pass in.
 */
#include "metadata_test_fixture.h"

#include "core/metadata/metadata_names_list.h"
#include "core/metadata/metadata_relation.h"
#include "platform/runtime/exceptions.h"

namespace {

class MetadataRelationTest : public MetadataTest {
protected:
    // The list has no parent and belongs to the caller.
    std::unique_ptr<TqvMetadataQualifiedNamesList> Names(const QStringList& ANames) {
        auto list = TqvMetadataQualifiedNamesList::Create(nullptr, Context());
        for (const QString& name : ANames)
            list->Add(name);
        return list;
    }
    // A relation stored on AKey naming AChild (database, schema, name) as its child.
    TqvMetadataRelation* Relate(TqvMetadataObject* AKey, const QString& ADatabase,
                                const QString& ASchema, const QString& AName,
                                bool AInverted = false) {
        // The arguments are temporaries that end with this statement, so AddRelation has to copy
        // what it is given. An empty database is passed as nullptr and not as a name with one
        // empty part.
        TqvMetadataRelation* relation = AKey->Relations()->AddRelation(
            Names({"id"}).get(), Ident(ASchema).get(), Ident(AName).get(), Names({"key_id"}).get(),
            ADatabase.isEmpty() ? nullptr : QName({ADatabase}).get());
        relation->SetInverted(AInverted);
        return relation;
    }
};

TEST_F(MetadataRelationTest, NewRelationAndChildTable) {
    auto* customers = AddObject<TqvMetadataTable>("", "", "customers");
    TqvMetadataRelation* relation = customers->Relations()->Add();
    // A new relation reads as one key row to many child rows.
    EXPECT_EQ(relation->KeyCardinality(), mrcOne);
    EXPECT_EQ(relation->ChildCardinality(), mrcMany);
    EXPECT_FALSE(relation->Inverted());
    EXPECT_EQ(relation->ChildTable()->Count(), 0);
    EXPECT_EQ(relation->ChildTableStr(), QString());
    EXPECT_EQ(relation->KeyMetadataObject(), customers);

    relation->SetChildDatabaseStr("SHOP");
    relation->SetChildName(Ident("ORDERS").get());
    // The missing schema is left out here without a second dot, unlike in the full name of an
    // object. The text alone therefore doesn't tell whether SHOP is a database or a schema.
    EXPECT_EQ(relation->ChildTableStr(), "SHOP.ORDERS");
    relation->SetChildSchemaStr("DBO");
    EXPECT_EQ(relation->ChildTableStr(), "SHOP.DBO.ORDERS");

    // Setting the whole name replaces all three parts, so a single name clears the database and
    // the schema set before.
    relation->SetChildTableStr("orders");
    EXPECT_EQ(relation->ChildDatabase()->Count(), 0);
    EXPECT_TRUE(relation->ChildSchema()->IsEmpty());
    EXPECT_EQ(relation->ChildNameStr(), "orders");

    relation->SetChildTable(QName({"db2", "sales", "items"}).get());
    EXPECT_EQ(relation->ChildDatabaseStr(), "db2");
    EXPECT_EQ(relation->ChildSchemaStrNotQuoted(), "sales");
    EXPECT_EQ(relation->ChildTableStrNotQuoted(), "db2.sales.items");
    // Text that fails to parse throws and leaves the old database name untouched.
    EXPECT_THROW(relation->SetChildDatabaseStr("line\nbreak"), EqvException);
    EXPECT_EQ(relation->ChildDatabaseStr(), "db2");
}

// Blanks around the sign are ignored. Anything but a single "*" or "1" gives mrcUnknown, including
// doubled signs such as "11".
TEST(MetadataRelationCardinalityTest, TextForms) {
    const struct {
        const char* Text;
        TqvMetadataRelationCardinality Expected;
    } cases[] = {{"*", mrcMany},   {"  * ", mrcMany}, {"1", mrcOne},      {" 1", mrcOne},
                 {"", mrcUnknown}, {"n", mrcUnknown}, {"11", mrcUnknown}, {"**", mrcUnknown}};
    for (const auto& c : cases)
        EXPECT_EQ(qvMetadataRelationCardinalityFromStr(c.Text), c.Expected) << c.Text;
    // Unknown is written as empty text, which reads back as mrcUnknown.
    EXPECT_EQ(qvMetadataRelationCardinalityToStr(mrcUnknown), QString());
    EXPECT_EQ(qvMetadataRelationCardinalityToStr(mrcOne), "1");
    EXPECT_EQ(qvMetadataRelationCardinalityToStr(mrcMany), "*");
}

TEST_F(MetadataRelationTest, FindRelationComparesTheForeignKeyInOrder) {
    auto* customers = AddObject<TqvMetadataTable>("", "", "customers");
    TqvMetadataRelationsList* relations = customers->Relations();
    relations->AddRelation(Names({"a", "b"}).get(), Ident("dbo").get(), Ident("orders").get(),
                           Names({"x", "y"}).get(), nullptr);
    // The direction and the cardinality are changed from their defaults to show that they take no
    // part in the comparison.
    relations->GetItems(0)->SetInverted(true);
    relations->GetItems(0)->SetChildCardinality(mrcOne);
    // The result is the index in the list, and -1 when nothing matches. Names are compared by the
    // context's rules, so upper case finds the relation too.
    EXPECT_EQ(relations->FindRelation(Names({"A", "B"}).get(), Ident("DBO").get(),
                                      Ident("ORDERS").get(), Names({"X", "Y"}).get(), nullptr),
              0);
    // These are the same pairs, a with x and b with y, but listed in the other order, which counts
    // as a different key.
    EXPECT_EQ(relations->FindRelation(Names({"b", "a"}).get(), Ident("dbo").get(),
                                      Ident("orders").get(), Names({"y", "x"}).get(), nullptr),
              -1);
    // A null schema doesn't match the stored dbo. The database below works the same way in
    // reverse: the relation has none, so db1 doesn't match.
    EXPECT_EQ(relations->FindRelation(Names({"a", "b"}).get(), nullptr, Ident("orders").get(),
                                      Names({"x", "y"}).get(), nullptr),
              -1);
    EXPECT_EQ(relations->FindRelation(Names({"a", "b"}).get(), Ident("dbo").get(),
                                      Ident("orders").get(), Names({"x", "y"}).get(),
                                      QName({"db1"}).get()),
              -1);
}

TEST_F(MetadataRelationTest, ChildObjectIsFoundByItsNameParts) {
    Container()->SetDefaultDatabaseName(QName({"db1"}).get());
    Container()->SetDefaultSchemaNamesStr("dbo");
    auto* customers = AddObject<TqvMetadataTable>("", "", "customers");
    TqvMetadataRelation* missing = Relate(customers, "", "", "nothing");
    // An unknown child gives nullptr and not an exception.
    EXPECT_EQ(missing->ChildMetadataObject(), nullptr);

    // A child in a database but in no schema: the database is not taken for a schema.
    auto* shopOrders = AddObject<TqvMetadataTable>("SHOP", "", "ORDERS");
    // A decoy: a lookup that went by the text SHOP.ORDERS would read SHOP as a schema and find
    // this table.
    AddObject<TqvMetadataTable>("", "SHOP", "ORDERS");
    TqvMetadataRelation* toShop = Relate(customers, "SHOP", "", "ORDERS");
    EXPECT_EQ(toShop->ChildTableStr(), "SHOP.ORDERS");
    EXPECT_EQ(toShop->ChildMetadataObject(), shopOrders);

    auto* dboItems = AddObject<TqvMetadataTable>("db1", "dbo", "items");
    // The parts that are missing are filled in from the defaults, so items leads to db1.dbo.items,
    // as does dbo.items below.
    EXPECT_EQ(Relate(customers, "", "", "items")->ChildMetadataObject(), dboItems);
    EXPECT_EQ(Relate(customers, "", "dbo", "items")->ChildMetadataObject(), dboItems);

    // The list belongs to no object, so there is no container in which to search for a child.
    auto free = TqvMetadataRelationsList::Create(nullptr, Context());
    EXPECT_EQ(free->Add()->ChildMetadataObject(), nullptr);
}

TEST_F(MetadataRelationTest, RelationsSeenFromBothEnds) {
    auto* customers = AddObject<TqvMetadataTable>("", "", "customers");
    auto* orders = AddObject<TqvMetadataTable>("", "", "orders");
    auto* items = AddObject<TqvMetadataTable>("", "", "items");
    // orders refers to customers (stored on the referenced table) ...
    TqvMetadataRelation* plain = Relate(customers, "", "", "orders");
    // ... and items refers to orders (stored inverted on the referencing table).
    TqvMetadataRelation* inverted = Relate(items, "", "", "orders", true);
    // A relation to an unknown child counts on neither side.
    Relate(customers, "", "", "unknown");

    using Relations = std::vector<TqvMetadataRelation*>;
    using Objects = std::vector<TqvMetadataObject*>;
    // The chain is items to orders to customers, with orders in the middle. It is the child in
    // both relations, and the inverted flag alone decides on which side each one counts.
    EXPECT_EQ(orders->GetReferencedRelations(), Relations({plain}));
    EXPECT_EQ(orders->GetReferencedObjects(), Objects({customers}));
    EXPECT_EQ(orders->GetReferencingRelations(), Relations({inverted}));
    EXPECT_EQ(orders->GetReferencingObjects(), Objects({items}));

    // Seen from the other end, the same relation is a referencing one, because customers holds the
    // key that orders refers to.
    EXPECT_EQ(customers->GetReferencingRelations(), Relations({plain}));
    EXPECT_EQ(customers->GetReferencingObjects(), Objects({orders}));
    EXPECT_TRUE(customers->GetReferencedObjects().empty());

    // The relation is stored on items itself, but being inverted it makes items the referring
    // side.
    EXPECT_EQ(items->GetReferencedRelations(), Relations({inverted}));
    EXPECT_EQ(items->GetReferencedObjects(), Objects({orders}));
    EXPECT_TRUE(items->GetReferencingObjects().empty());
    // The container lists stored relations without resolving them, so the one with the unknown
    // child is counted as well.
    EXPECT_EQ(Container()->GetRelations().size(), 3u);
}

TEST_F(MetadataRelationTest, AssignCopiesEverything) {
    auto* customers = AddObject<TqvMetadataTable>("", "", "customers");
    TqvMetadataRelation* source = Relate(customers, "db1", "dbo", "orders", true);
    // Together with the inverted flag, this value differs from that of a new relation, so a clone
    // that kept the defaults would be noticed.
    source->SetKeyCardinality(mrcUnknown);
    // The clone has no parent list and goes into another context. Its nested field names have to
    // follow it there, as the last check shows.
    auto copy = source->Clone(nullptr, OtherContext());
    auto* relation = dynamic_cast<TqvMetadataRelation*>(copy.get());
    ASSERT_NE(relation, nullptr);
    EXPECT_TRUE(relation->Inverted());
    EXPECT_EQ(relation->KeyCardinality(), mrcUnknown);
    EXPECT_EQ(relation->ChildCardinality(), mrcMany);
    EXPECT_EQ(relation->ChildTableStr(), "db1.dbo.orders");
    EXPECT_EQ(relation->KeyFields()->GetItems(0)->QualifiedName(), "id");
    EXPECT_EQ(relation->ChildFields()->GetItems(0)->SQLContext(), OtherContext());
}

} // namespace
