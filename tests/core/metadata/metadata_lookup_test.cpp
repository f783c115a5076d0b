/*
 * Checks how a container finds its objects by full name, by separate name parts and by alternative
 * name. The tests add objects, look them up by text and compare the returned pointers. Among
 * objects with equal names, the order in which they entered the hash decides. The default database
 * and schemas set on the container complete a full name that lacks parts, while a lookup by parts
 * takes them as they are given.
 */
#include "metadata_test_fixture.h"

#include "core/metadata/metadata_hash.h"
#include "core/sql/ast/node_list.h"

namespace {

using MetadataLookupTest = MetadataTest;

TEST(MetadataObjectHashTest, KeysDifferingInCaseShareABucket) {
    TqvMetadataObjectHash hash(1024);
    EXPECT_EQ(hash.BucketIndexOf("Orders"), hash.BucketIndexOf("ORDERS"));
    // Upper-casing turns ß into SS, so the two spellings give the same text although their lengths
    // differ.
    EXPECT_EQ(hash.BucketIndexOf("straße"), hash.BucketIndexOf("STRASSE"));
    // An empty key goes to the last bucket, 1024 - 1, and not to bucket 0.
    EXPECT_EQ(hash.BucketIndexOf(QString()), 1023u);
    // h := (h rotated left by 2) xor c, over the upper-cased text.
    const uint32_t ab = ((uint32_t('A') << 2) ^ uint32_t('B')) % 1024;
    // The key is hashed as AB: A gives 65, shifted left by 2 this is 260, and 260 xor 66 is 326. A
    // plain shift can stand for the rotation here because no bit reaches the top of the 32-bit
    // value.
    EXPECT_EQ(hash.BucketIndexOf("ab"), ab);
}

TEST_F(MetadataLookupTest, NamesDifferingInCaseMatchByTheContextsRules) {
    auto* orders = AddObject<TqvMetadataTable>("", "", "Orders");
    EXPECT_EQ(Container()->FindObjectByFullName("ORDERS"), orders);
    EXPECT_EQ(Container()->FindObjectByFullName("orders"), orders);
    // A quoted name is compared exactly.
    EXPECT_EQ(Container()->FindObjectByFullName("\"orders\""), nullptr);
    // The name was stored unquoted, and the context compares such a name in upper case. The quoted
    // ORDERS therefore matches, while the quoted orders above does not.
    EXPECT_EQ(Container()->FindObjectByFullName("\"ORDERS\""), orders);
}

TEST_F(MetadataLookupTest, EqualNamesFindTheObjectHashedFirst) {
    auto* first = AddObject<TqvMetadataTable>("", "", "orders");
    auto* second = AddObject<TqvMetadataView>("", "", "orders");
    EXPECT_EQ(Container()->FindObjectByFullName("orders"), first);
    // A lookup by kind skips objects of other kinds, so it reaches the view behind the table that
    // was hashed first.
    EXPECT_EQ(Container()->FindViewByFullName("orders"), second);
    EXPECT_EQ(Container()->FindTableByName("orders", "", ""), first);

    // Renaming (and back) hashes the first object again, behind the second.
    first->SetNameStr("other");
    EXPECT_EQ(Container()->FindObjectByFullName("orders"), second);
    EXPECT_EQ(Container()->FindObjectByFullName("other"), first);
    first->SetNameStr("orders");
    EXPECT_EQ(Container()->FindObjectByFullName("orders"), second);

    // Objects leave the hash with the list.
    Container()->Remove(second);
    EXPECT_EQ(Container()->FindObjectByFullName("orders"), first);
    // Extract takes the object out of the container and hands its ownership to the caller.
    std::unique_ptr<TqvMetadataObject> extracted = Container()->Extract(first);
    EXPECT_EQ(Container()->FindObjectByFullName("orders"), nullptr);
    // Renaming hashes an object again while it is in the container. Once extracted, it must not
    // get back into the hash this way.
    extracted->SetNameStr("renamed");
    EXPECT_EQ(Container()->FindObjectByFullName("renamed"), nullptr);
}

// With the default database db1 and the default schemas dbo and sales, the full name
// orders is looked up as orders, db1.dbo.orders, db1.sales.orders and db1..orders.
TEST_F(MetadataLookupTest, FullNameLookupTriesTheDefaultsInOrder) {
    Container()->SetDefaultDatabaseName(QName({"db1"}).get());
    Container()->SetDefaultSchemaNamesStr("dbo;sales");
    // The objects are added in a different order from the one in which they should be found, so
    // the result can't come from insertion order. The one with the empty schema is added second
    // and found last.
    auto* noDatabase = AddObject<TqvMetadataTable>("", "", "orders");
    auto* emptySchema = AddObject<TqvMetadataTable>("db1", "", "orders");
    auto* sales = AddObject<TqvMetadataTable>("db1", "sales", "orders");
    auto* dbo = AddObject<TqvMetadataTable>("db1", "dbo", "orders");
    AddObject<TqvMetadataTable>("db2", "dbo", "orders");

    // Each round removes the object just found, which uncovers the next candidate.
    const std::vector<TqvMetadataObject*> order{noDatabase, dbo, sales, emptySchema};
    for (TqvMetadataObject* expected : order) {
        EXPECT_EQ(Container()->FindObjectByFullName("orders"), expected)
            << expected->FullNameStr().toStdString();
        Container()->Remove(expected);
    }
    // db2.dbo.orders is still in the container, but db2 is not the default database, so the short
    // name does not reach it.
    EXPECT_EQ(Container()->FindObjectByFullName("orders"), nullptr);
}

TEST_F(MetadataLookupTest, WithoutSchemasTheDatabaseAloneIsFilledIn) {
    Provider()->SupportSchemas = false;
    Container()->SetDefaultDatabaseName(QName({"db1"}).get());
    // A default schema is set on purpose: without schema support it must not get into the names
    // that are tried.
    Container()->SetDefaultSchemaNamesStr("dbo");
    auto* inDatabase = AddObject<TqvMetadataTable>("db1", "", "orders");
    EXPECT_EQ(inDatabase->FullNameStr(), "db1.orders");
    EXPECT_EQ(Container()->FindObjectByFullName("orders"), inDatabase);
    auto* plain = AddObject<TqvMetadataTable>("", "", "orders");
    // The name as given is tried before the completed one, so this object wins although it was
    // added later.
    EXPECT_EQ(Container()->FindObjectByFullName("orders"), plain);
}

TEST_F(MetadataLookupTest, AGivenSchemaNeverFallsBackToTheDefaultSchemas) {
    Container()->SetDefaultDatabaseName(QName({"db1"}).get());
    Container()->SetDefaultSchemaNamesStr("dbo");
    auto* dbo = AddObject<TqvMetadataTable>("db1", "dbo", "orders");
    // The default database may be filled in, but db1.dbo.orders must not answer for schema x.
    EXPECT_EQ(Container()->FindObjectByFullName("x.orders"), nullptr);
    auto* x = AddObject<TqvMetadataTable>("db1", "x", "orders");
    EXPECT_EQ(Container()->FindObjectByFullName("x.orders"), x);
    auto* exact = AddObject<TqvMetadataTable>("", "x", "orders");
    // Both db1.x.orders and x.orders exist now, and the exact name comes first.
    EXPECT_EQ(Container()->FindObjectByFullName("x.orders"), exact);
    EXPECT_EQ(Container()->FindObjectByFullName("dbo.orders"), dbo);
    EXPECT_EQ(Container()->FindObjectByFullName(""), nullptr);
    // Text that can't be parsed as a name gives nullptr, just like an empty one, and does not
    // throw.
    EXPECT_EQ(Container()->FindObjectByFullName("bad name!"), nullptr);
}

TEST_F(MetadataLookupTest, NameLookupMatchesEveryPartExactly) {
    auto* withSchema = AddObject<TqvMetadataTable>("", "dbo", "orders");
    // An empty part means that the object has no such part. It does not mean that any value will
    // do.
    EXPECT_EQ(Container()->FindObjectByName("orders", "", ""), nullptr);
    EXPECT_EQ(Container()->FindObjectByName("orders", "dbo", ""), withSchema);
    EXPECT_EQ(Container()->FindObjectByName("orders", "dbo", "db1"), nullptr);
    auto* inDatabase = AddObject<TqvMetadataProcedure>("db1", "dbo", "orders");
    EXPECT_EQ(Container()->FindObjectByName("orders", "dbo", "db1"), inDatabase);
    // All three parts match, but the object is a procedure.
    EXPECT_EQ(Container()->FindTableByName("orders", "dbo", "db1"), nullptr);
    EXPECT_EQ(Container()->FindProcedureByName(Ident("orders").get(), Ident("dbo").get(),
                                               QName({"db1"}).get()),
              inDatabase);
}

TEST_F(MetadataLookupTest, AltNamesFollowTheIdentifierRules) {
    auto* orders = AddObject<TqvMetadataTable>("", "", "t001");
    auto* blank = AddObject<TqvMetadataView>("", "", "t002");
    orders->SetAltName("Orders");
    EXPECT_EQ(Container()->FindObjectByAltName("ORDERS", false), orders);
    EXPECT_EQ(Container()->FindTableByAltName("orders", false), orders);
    EXPECT_EQ(Container()->FindViewByAltName("orders", false), nullptr);
    orders->SetAltNameCaseSensitive(true);
    // The text is offered as case-insensitive, yet ORDERS no longer matches: it is enough that the
    // object's own alt name is case-sensitive.
    EXPECT_EQ(Container()->FindObjectByAltName("ORDERS", false), nullptr);
    EXPECT_EQ(Container()->FindObjectByAltName("Orders", true), orders);
    // An empty alt name is never found, not even by an empty text.
    EXPECT_EQ(blank->AltName(), QString());
    EXPECT_EQ(Container()->FindObjectByAltName(QString(), false), nullptr);
    orders->SetAltName("Customers");
    // Changing the alt name has to drop the old entry as well as add the new one.
    EXPECT_EQ(Container()->FindObjectByAltName("Orders", true), nullptr);
    EXPECT_EQ(Container()->FindObjectByAltName("Customers", true), orders);
}

} // namespace
