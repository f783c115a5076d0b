/*
 * Checks how a synonym stores the name of its target and finds the object behind it. The first
 * test takes the referenced name apart and joins it again. The others follow the name through
 * ReferencedObject and FinalReferencedObject and then check whose field list GetFields and
 * SetFields work on: the target's when the chain ends at a real object, the synonym's own when it
 * does not.
 */
#include "metadata_test_fixture.h"

namespace {

using MetadataSynonymTest = MetadataTest;

TEST_F(MetadataSynonymTest, ReferencedFullNameIsSplitAndRebuilt) {
    auto* synonym = AddObject<TqvMetadataSynonym>("", "", "s");
    synonym->SetReferencedFullName(QName({"db1", "sales", "orders"}).get());
    EXPECT_EQ(synonym->ReferencedName()->Token(), "orders");
    EXPECT_EQ(synonym->ReferencedSchema()->Token(), "sales");
    EXPECT_EQ(synonym->ReferencedDatabase()->QualifiedName(), "db1");
    EXPECT_EQ(synonym->ReferencedSchemedName()->QualifiedName(), "sales.orders");
    EXPECT_EQ(synonym->ReferencedFullName()->QualifiedName(), "db1.sales.orders");

    synonym->SetReferencedSchema(nullptr);
    // Never an empty schema identifier in the referenced names.
    EXPECT_EQ(synonym->ReferencedFullName()->QualifiedName(), "db1.orders");

    // An empty qualified name clears all parts at once. The name becomes an empty token and the
    // database a name of no parts, neither of them null; only the resolved object is null.
    synonym->SetReferencedFullName(QName({}).get());
    EXPECT_TRUE(synonym->ReferencedName()->IsEmpty());
    EXPECT_EQ(synonym->ReferencedDatabase()->Count(), 0);
    EXPECT_EQ(synonym->ReferencedObject(), nullptr);
}

TEST_F(MetadataSynonymTest, FieldsComeFromTheReferencedObject) {
    auto* orders = AddObject<TqvMetadataTable>("", "sales", "orders");
    AddFields(orders->Fields(), {"id", "total"});
    auto* synonym = AddObject<TqvMetadataSynonym>("", "", "s");
    AddFields(synonym->Fields(), {"own"});
    // The pointers are compared, so without a reference this must be the synonym's own list
    // itself, not an equal copy.
    EXPECT_EQ(synonym->GetFields(), synonym->Fields());

    synonym->SetReferencedFullName(QName({"sales", "orders"}).get());
    EXPECT_EQ(synonym->ReferencedObject(), orders);
    EXPECT_EQ(synonym->GetFields(), orders->Fields());

    // Writing through the synonym writes to its target.
    auto other = TqvMetadataFieldsList::Create(nullptr, Context());
    AddFields(other.get(), {"x"});
    synonym->SetFields(other.get());
    EXPECT_EQ(FieldNames(orders->Fields()), QStringList({"x"}));
    EXPECT_EQ(FieldNames(synonym->Fields()), QStringList({"own"}));
}

TEST_F(MetadataSynonymTest, ChainsEndAtTheFirstObjectThatIsNoSynonym) {
    auto* orders = AddObject<TqvMetadataTable>("", "", "orders");
    AddSynonym("b", "orders");
    auto* a = AddSynonym("a", "b");
    EXPECT_EQ(a->FinalReferencedObject(), orders);
    EXPECT_EQ(a->GetFields(), orders->Fields());
}

// A synonym that reaches itself must not recurse: it keeps its own fields.
TEST_F(MetadataSynonymTest, LoopsOfSynonymsFallBackToTheOwnFields) {
    // self is a loop of one, and a, b and c form a loop of three. d stands outside but leads into
    // it, so a check that only waits to meet the starting synonym again would never end for d.
    auto* self = AddSynonym("self", "self");
    auto* a = AddSynonym("a", "b");
    auto* b = AddSynonym("b", "c");
    auto* c = AddSynonym("c", "a");
    auto* d = AddSynonym("d", "a");
    for (TqvMetadataSynonym* synonym : {self, a, b, c, d}) {
        EXPECT_EQ(synonym->FinalReferencedObject(), nullptr);
        EXPECT_EQ(synonym->GetFields(), synonym->Fields());
        auto list = TqvMetadataFieldsList::Create(nullptr, Context());
        AddFields(list.get(), {"f"});
        synonym->SetFields(list.get());
        EXPECT_EQ(FieldNames(synonym->Fields()), QStringList({"f"}));
    }
    // A single step still resolves inside a loop. The target of self was set before self was in
    // the container, so the name has to be looked up later than it is set.
    EXPECT_EQ(self->ReferencedObject(), self);
    EXPECT_EQ(d->ReferencedObject(), a);
}

TEST_F(MetadataSynonymTest, AssignCopiesTheReferencedParts) {
    auto* orders = AddObject<TqvMetadataTable>("", "", "orders");
    AddFields(orders->Fields(), {"id"});
    auto* synonym = AddSynonym("s", "orders");
    AddFields(synonym->Fields(), {"own"});

    // A clone filled through GetFields would carry id, the target's field, instead of own.
    auto clone = synonym->Clone(Container(), Context());
    auto* copy = dynamic_cast<TqvMetadataSynonym*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ReferencedFullName()->QualifiedName(), "orders");
    EXPECT_EQ(copy->ReferencedObject(), orders);
    // The copy got the source's own list, and the target was not touched.
    EXPECT_EQ(FieldNames(copy->Fields()), QStringList({"own"}));
    EXPECT_EQ(FieldNames(orders->Fields()), QStringList({"id"}));
}

} // namespace
