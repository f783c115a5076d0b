/*
 * Checks a metadata field and the list that owns it, using the fields of one table that is created
 * anew for each test. Fields are added empty, from names, from tokens or from platform column
 * descriptions, then read back through their properties. Other tests cover lookup, sorting,
 * copying and the update notifications that rise from field to list to container. Order is checked
 * by comparing the list of field names, so a wrong position and a lost field both show up.
 */
#include "metadata_test_fixture.h"

#include "platform/data/field.h"
#include "platform/runtime/exceptions.h"

namespace {

class MetadataFieldTest : public MetadataTest {
protected:
    MetadataFieldTest() { fObject = AddObject<TqvMetadataTable>("", "", "orders"); }

    TqvMetadataFieldsList* List() { return fObject->Fields(); }
    void AddNamed(const QStringList& ANames) { AddFields(List(), ANames); }

    // Raw pointer that the fixture does not free; List() goes through it, so it must stay valid
    // for the whole test.
    TqvMetadataTable* fObject;
};

TEST_F(MetadataFieldTest, NewFieldHasTheDefaults) {
    EXPECT_FALSE(List()->Loaded());
    TqvMetadataField* field = List()->Add();
    // Adding a field, even an empty one, marks the list as loaded.
    EXPECT_TRUE(List()->Loaded());
    EXPECT_EQ(field->FieldsList(), List());
    EXPECT_EQ(List()->MetadataObject(), fObject);
    EXPECT_TRUE(field->Nullable());
    EXPECT_FALSE(field->ReadOnly());
    EXPECT_FALSE(field->PrimaryKey());
    EXPECT_EQ(field->FieldType(), ftUnknown);
    EXPECT_EQ(field->Size(), 0);
    EXPECT_EQ(field->Precision(), 0);
    EXPECT_EQ(field->Scale(), 0);
    // The name object exists before any name is set; it just has no parts.
    EXPECT_EQ(field->Name()->Count(), 0);
    EXPECT_TRUE(field->AltName().isEmpty());
    EXPECT_EQ(List()->GetXMLItemName(), "field");
}

TEST_F(MetadataFieldTest, ChangesTravelUpToTheContainer) {
    int updates = 0;
    struct TCounter : TqvObject {
        int* Count;
        void Handle(TqvObject*) { ++*Count; }
    } counter;
    counter.Count = &updates;
    Container()->OnUpdated().AddHandler(TNotifyEvent(&counter, &TCounter::Handle));
    TqvMetadataField* field = List()->Add();
    EXPECT_EQ(updates, 1);
    field->SetName(QName({"id"}).get());
    EXPECT_EQ(updates, 2);
    // Many properties are set in this call, yet the container sends a single update, taking the
    // count from 2 to 3.
    List()->AddField(QName({"total"}).get(), ftFloat, 8, false, true, "s", "l", "Total");
    EXPECT_EQ(updates, 3);
}

TEST_F(MetadataFieldTest, AddFieldSetsEverythingGiven) {
    // The two flags are nullable and then read-only, so false, true gives a field that rejects
    // nulls and cannot be written.
    TqvMetadataField* field =
        List()->AddField(QName({"total"}).get(), ftFloat, 8, false, true, "s", "l", "Total");
    EXPECT_EQ(field->NameStr(), "total");
    EXPECT_EQ(field->FieldType(), ftFloat);
    EXPECT_EQ(field->Size(), 8);
    EXPECT_FALSE(field->Nullable());
    EXPECT_TRUE(field->ReadOnly());
    EXPECT_EQ(field->ShortDescription(), "s");
    EXPECT_EQ(field->LongDescription(), "l");
    EXPECT_EQ(field->AltName(), "Total");
}

TEST_F(MetadataFieldTest, AddFieldByTokenNamesTheFieldByItsText) {
    // The outer quotes are dropped and the doubled quote becomes one, so the name reads it's. A
    // name made from a string literal does not become case sensitive.
    auto literal = TastTokenString::Create(Context(), "'it''s'");
    TqvMetadataField* fromLiteral = List()->AddField(literal.get());
    auto* part = dynamic_cast<TastTokenIdentifier*>(fromLiteral->Name()->GetItems(0));
    // Ends the test here if the part is of another type, since the next lines use the pointer.
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->Token(), "it's");
    EXPECT_FALSE(part->CaseSensitive());

    auto quoted = TastTokenIdentifier::Create(Context(), "Mixed", true);
    // An identifier token passes its case rule on to the field name, unlike the string literal
    // above.
    TqvMetadataField* fromIdentifier = List()->AddField(quoted.get());
    auto* copied = dynamic_cast<TastTokenIdentifier*>(fromIdentifier->Name()->GetItems(0));
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->CaseSensitive());

    auto number = TastTokenNumber::Create(Context(), "42");
    EXPECT_EQ(List()->AddField(number.get())->NameStrNotQuoted(), "42");
}

TEST_F(MetadataFieldTest, FindFieldByNameComparesByTheContextRules) {
    AddNamed({"id", "Total"});
    // The fields are now id at 0, Total at 1 and the two-part name t.total at 2.
    List()->Add()->SetName(QName({"t", "total"}).get());
    EXPECT_EQ(List()->FindFieldByName(Ident("TOTAL").get()), 1);
    // The cast selects the overload for a general token, which must find the same field as one for
    // an identifier would.
    EXPECT_EQ(List()->FindFieldByName(static_cast<const TastToken*>(Ident("ID").get())), 0);
    // Returns 2 and not 1, so a two-part name does not match a field that shares only its last
    // part.
    EXPECT_EQ(List()->FindFieldByName(QName({"T", "TOTAL"}).get()), 2);
    EXPECT_EQ(List()->FindFieldByName(QName({"total"}).get()), 1);
    EXPECT_EQ(List()->FindFieldByName(Ident("missing").get()), -1);
}

TEST_F(MetadataFieldTest, MovePrimaryKeysToBegin) {
    AddNamed({"a", "b", "c", "d"});
    List()->GetItems(1)->SetPrimaryKey(true);
    List()->GetItems(3)->SetPrimaryKey(true);
    List()->MovePrimaryKeysToBegin();
    // Both groups keep their inner order: keys b and d come first, then a and c.
    EXPECT_EQ(FieldNames(List()), QStringList({"b", "d", "a", "c"}));
}

TEST_F(MetadataFieldTest, SortBySample) {
    // Fields named in the sample come first, in sample order, and the others follow in their old
    // order.
    struct TCase {
        QStringList Fields;
        QStringList Sample;
        QStringList Expected;
    };
    // In the second case x has no matching field and is skipped. In the third the repeated c is
    // placed only once. An empty sample changes nothing.
    const TCase cases[] = {
        {{"a", "b", "c"}, {"c", "a"}, {"c", "a", "b"}},
        {{"a", "b", "c"}, {"x", "b"}, {"b", "a", "c"}},
        {{"a", "b", "c"}, {"c", "c"}, {"c", "a", "b"}},
        {{"a", "b"}, {}, {"a", "b"}},
    };
    for (const TCase& c : cases) {
        List()->Clear();
        AddNamed(c.Fields);
        auto sample = TqvMetadataFieldsList::Create(nullptr, Context());
        AddFields(sample.get(), c.Sample);
        List()->SortBySample(sample.get());
        EXPECT_EQ(FieldNames(List()), c.Expected) << c.Sample.join(',').toStdString();
    }
}

TEST_F(MetadataFieldTest, AssignFromPlatformColumns) {
    TqvFieldDef def;
    def.Name = "Amount";
    def.DataType = ftFloat;
    def.Size = 8;
    def.Precision = 10;
    // Required is the opposite of nullable, so the field below must report Nullable as false.
    def.Required = true;
    TqvMetadataField* fromDef = List()->AddField(def);
    EXPECT_EQ(fromDef->NameStrNotQuoted(), "Amount");
    EXPECT_EQ(fromDef->FieldType(), ftFloat);
    EXPECT_EQ(fromDef->Size(), 8);
    EXPECT_EQ(fromDef->Precision(), 10);
    EXPECT_FALSE(fromDef->Nullable());

    // The same definition now arrives through a column object, and its name and required flag must
    // come out the same.
    TqvField column(nullptr, 0, def);
    TqvMetadataField* fromField = List()->AddField(&column);
    EXPECT_EQ(fromField->NameStrNotQuoted(), "Amount");
    EXPECT_FALSE(fromField->Nullable());
    EXPECT_FALSE(fromField->ReadOnly());
}

TEST_F(MetadataFieldTest, AssignCopiesFieldsAndLoaded) {
    TqvMetadataField* source =
        List()->AddField(QName({"total"}).get(), ftFloat, 8, false, true, "s", "l", "Total");
    source->SetFieldTypeName("decimal");
    // These values differ from a new field's defaults (0, 0 and false), so a property that Assign
    // skipped would fail a check below.
    source->SetPrecision(10);
    source->SetScale(2);
    source->SetPrimaryKey(true);
    source->SetAltNameCaseSensitive(true);

    auto copy = TqvMetadataFieldsList::Create(nullptr, Context());
    copy->Assign(List());
    EXPECT_TRUE(copy->Loaded());
    ASSERT_EQ(copy->Count(), 1);
    TqvMetadataField* field = copy->GetItems(0);
    // The copy holds its own field objects, and each one's collection is the new list, not the
    // source.
    EXPECT_NE(field, source);
    EXPECT_EQ(field->Collection(), copy.get());
    EXPECT_EQ(field->NameStr(), "total");
    EXPECT_EQ(field->FieldTypeName(), "decimal");
    EXPECT_EQ(field->FieldType(), ftFloat);
    EXPECT_EQ(field->Size(), 8);
    EXPECT_EQ(field->Precision(), 10);
    EXPECT_EQ(field->Scale(), 2);
    EXPECT_TRUE(field->PrimaryKey());
    EXPECT_FALSE(field->Nullable());
    EXPECT_TRUE(field->ReadOnly());
    EXPECT_EQ(field->ShortDescription(), "s");
    EXPECT_EQ(field->LongDescription(), "l");
    EXPECT_EQ(field->AltName(), "Total");
    EXPECT_TRUE(field->AltNameCaseSensitive());

    auto empty = TqvMetadataFieldsList::Create(nullptr, Context());
    // Assign copies the loaded mark as well, so taking over a list that was never loaded empties
    // this one and resets its mark.
    List()->Assign(empty.get());
    EXPECT_EQ(List()->Count(), 0);
    EXPECT_FALSE(List()->Loaded());
    // Assigning a list to itself must simply return.
    List()->Assign(List());
}

// The alternative-name token exists only once a field has an alternative name or case
// rule; a copy from a field without one has none, and reads as the defaults.
TEST_F(MetadataFieldTest, AltNameTokenIsMadeOnlyWhenSet) {
    TqvMetadataField* plain = List()->Add();
    EXPECT_EQ(plain->AltNameId(), nullptr);
    EXPECT_TRUE(plain->AltName().isEmpty());
    EXPECT_FALSE(plain->AltNameCaseSensitive());

    TqvMetadataField* caseOnly = List()->Add();
    // Setting just the case rule is enough to create the token, although its text stays empty.
    caseOnly->SetAltNameCaseSensitive(true);
    ASSERT_NE(caseOnly->AltNameId(), nullptr);
    EXPECT_TRUE(caseOnly->AltName().isEmpty());

    TqvMetadataField* named = List()->Add();
    named->SetAltName("Total");
    // Assign replaces the whole alternative name: the text Total is lost and the case rule is
    // taken over.
    named->Assign(caseOnly);
    EXPECT_TRUE(named->AltName().isEmpty());
    EXPECT_TRUE(named->AltNameCaseSensitive());
    // The source has no token, so the target gives up its own and goes back to the defaults.
    named->Assign(plain);
    EXPECT_EQ(named->AltNameId(), nullptr);
    EXPECT_FALSE(named->AltNameCaseSensitive());
}

TEST_F(MetadataFieldTest, ListOperations) {
    AddNamed({"a", "b", "c"});
    TqvMetadataField* b = List()->GetItems(1);
    EXPECT_EQ(List()->IndexOf(b), 1);
    // The second index is the final position: a moves from 0 to 2, giving b, c, a.
    List()->Move(0, 2);
    EXPECT_EQ(FieldNames(List()), QStringList({"b", "c", "a"}));
    EXPECT_EQ(List()->Remove(b), 0);
    EXPECT_EQ(List()->Remove(b), -1);
    // Insert returns a new unnamed field at index 1, between c and a, which is then named x.
    List()->Insert(1)->Name()->AddName("x", false);
    EXPECT_EQ(FieldNames(List()), QStringList({"c", "x", "a"}));
    List()->Sort(
        [](const TqvMetadataCollectionItemBase* A, const TqvMetadataCollectionItemBase* B) {
            // The comparer receives base-class pointers; the cast is valid because this list holds
            // only fields.
            return static_cast<const TqvMetadataField*>(A)->NameStr().compare(
                static_cast<const TqvMetadataField*>(B)->NameStr());
        });
    EXPECT_EQ(FieldNames(List()), QStringList({"a", "c", "x"}));
    List()->Delete(0);
    EXPECT_EQ(List()->Count(), 2);
    // Two fields are left, so 5 is out of range for both calls, and each must throw a list error.
    EXPECT_THROW(List()->Delete(5), EqvListError);
    EXPECT_THROW(List()->Insert(5), EqvListError);
}

} // namespace
