/*
 * Checks the in-memory dataset: field definitions and rows are added while it is closed, Open
 * creates the fields, and these then show the values of the current row as Next and First move it.
 * Breaking that order raises EqvDatabaseError.
 */
#include "platform/data/database_error.h"
#include "platform/data/memory_dataset.h"

namespace {

// Builds a closed dataset whose second row has a null Name.
std::unique_ptr<TqvMemoryDataset> Fruits() {
    auto dataset = std::make_unique<TqvMemoryDataset>();
    dataset->AddFieldDef("ID", ftInteger);
    dataset->AddFieldDef("Name", ftWideString, 20);
    dataset->AppendRow({1, "apple"});
    dataset->AppendRow({2, QVariant()});
    return dataset;
}

} // namespace

TEST(MemoryDatasetTest, ReadsRowsInOrderWithFieldsByNameOrIndex) {
    auto dataset = Fruits();
    ASSERT_EQ(dataset->FieldDefs().size(), 2);
    EXPECT_EQ(dataset->FieldCount(), 0); // fields exist while open
    dataset->Open();
    // Both lookups return the same field object, and names match in any case.
    EXPECT_EQ(dataset->Fields(0), dataset->FieldByName("id"));
    EXPECT_EQ(dataset->FieldByName("NAME")->DataType(), ftWideString);
    EXPECT_EQ(dataset->FieldByName("name")->AsString(), "apple");
    dataset->Next();
    EXPECT_TRUE(dataset->FieldByName("Name")->IsNull());
    EXPECT_EQ(dataset->FieldByName("ID")->AsInteger(), 2);
    dataset->Next();
    EXPECT_TRUE(dataset->Eof());
    // Past the last row there is no current record to read from.
    EXPECT_THROW(dataset->FieldValue(0), EqvDatabaseError);
    dataset->First();
    EXPECT_EQ(dataset->FieldByName("ID")->AsInteger(), 1);
    // FindField answers null for an unknown name where FieldByName raises.
    EXPECT_EQ(dataset->FindField("missing"), nullptr);
    EXPECT_THROW(dataset->FieldByName("missing"), EqvDatabaseError);
    EXPECT_THROW(dataset->Fields(2), EqvListError);
}

TEST(MemoryDatasetTest, EmptyUnidirectionalAndMisuse) {
    TqvMemoryDataset empty({TqvFieldDef{"A", ftInteger}});
    empty.Open();
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(empty.Eof());

    auto dataset = Fruits();
    // A row must have a value for each defined field; here one is given for two.
    EXPECT_THROW(dataset->AppendRow({1}), EqvDatabaseError);
    EXPECT_THROW(dataset->Next(), EqvDatabaseError); // closed
    dataset->SetUniDirectional(true);
    dataset->Open();
    EXPECT_FALSE(dataset->IsEmpty());
    // The direction and the field definitions are fixed while the dataset is open.
    EXPECT_THROW(dataset->SetUniDirectional(false), EqvDatabaseError);
    EXPECT_THROW(dataset->AddFieldDef("X", ftInteger), EqvDatabaseError);
    dataset->Next();
    // A unidirectional dataset cannot go back once it has moved on.
    EXPECT_THROW(dataset->First(), EqvDatabaseError);
    dataset->Close();
    EXPECT_FALSE(dataset->Active());
    EXPECT_EQ(dataset->FieldCount(), 0);
}
