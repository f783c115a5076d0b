// Field fetchers: column rows become the fields of a fields list.

#include "fetcher_test_fixture.h"

#include "core/metadata/metadata_fetchers.h"
#include "core/metadata/metadata_fetchers_fields.h"
#include "platform/data/params.h"

namespace {

// Turns rows into the fields of one table. Each test builds a small result set, tells a fetcher
// which columns hold the name, type, size and flags, calls LoadFields on the table's list and
// compares the fields. The table is created before each test body, so fields added by hand and
// fields added by a load share one list, and repeated loads within a test add to it unless the
// test clears it.
class FieldFetcherTest : public FetcherTest {
protected:
    FieldFetcherTest()
        : fTable(AddObject<TqvMetadataTable>(QStringLiteral("orders"))) {}

    TqvMetadataFieldsList* Fields() const { return fTable->Fields(); }

    TqvMetadataTable* fTable;
};

} // namespace

TEST_F(FieldFetcherTest, RowsAddAndUpdateFieldsWithWhatTheyHold) {
    // An existing field keeps its descriptions and loses its size to a null one.
    TqvMetadataField* known = Fields()->AddField(QStringLiteral("id"));
    known->SetShortDescription(QStringLiteral("kept"));
    // A size other than 0 is needed here: the first row has a null LEN, and only a change from 9
    // to 0 proves that the null was written.
    known->SetSize(9);
    // Cleared by hand so that the Loaded check at the end can only be met by the load itself.
    Fields()->SetLoaded(false);

    // The first row meets the field that exists already, the second creates a new one, and the
    // third has a null name and so adds nothing, although its type and size are filled.
    auto rows = Rows({"NAME", "TYPE", "LEN", "PREC", "SCALE", "DESCR"},
                     {
                         {" id ", "integer", {}, "10", "0", "the key"},
                         {"title", "varchar (80)", "80", {}, "", "the title"},
                         {{}, "int", "1", {}, {}, {}},
                     });
    TqvMetadataFieldsFetcherFromDataset fetcher(Context(), nullptr);
    // The name " id " has to match the existing "id". If the spaces stayed, the row would not
    // update the known field.
    fetcher.SetTrimSpaces(true);
    // The fetcher gets a plain pointer. The rows are declared before the fetcher and so are
    // destroyed after it.
    fetcher.SetDataset(rows.get());
    fetcher.SetNameFieldName(QStringLiteral("NAME"));
    fetcher.SetServerTypeFieldName(QStringLiteral("TYPE"));
    fetcher.SetSizeFieldName(QStringLiteral("LEN"));
    fetcher.SetPrecisionFieldName(QStringLiteral("PREC"));
    fetcher.SetScaleFieldName(QStringLiteral("SCALE"));
    fetcher.SetShortDescriptionFieldName(QStringLiteral("DESCR"));
    fetcher.LoadFields(Fields());

    // An assertion that ends the test, because GetItems(1) below needs the second field.
    ASSERT_EQ(FieldNames(Fields()), (QStringList{"id", "title"}));
    // The row brought "the key", but a description that is already there wins. The new field
    // "title" takes its description from the row.
    EXPECT_EQ(known->ShortDescription(), "kept");
    EXPECT_EQ(known->FieldTypeName(), "integer");
    EXPECT_EQ(known->Size(), 0);
    EXPECT_EQ(known->Precision(), 10);
    TqvMetadataField* title = Fields()->GetItems(1);
    // The part in brackets is cut from the type name, and so is the space before it: "varchar
    // (80)" gives "varchar".
    EXPECT_EQ(title->FieldTypeName(), "varchar");
    EXPECT_EQ(title->Size(), 80);
    EXPECT_EQ(title->ShortDescription(), "the title");
    EXPECT_TRUE(Fields()->Loaded());
}

TEST_F(FieldFetcherTest, FlagsFromVariantsFollowTheSettings) {
    // Value is the cell, Yes and No are the nullable and non-nullable settings, and Nullable is
    // the expected flag. An empty QVariant leaves a setting without a value.
    struct TCase {
        QVariant Value;
        QVariant Yes;
        QVariant No;
        bool Nullable;
    };
    // With Yes set, only an equal cell is nullable, so "NO" gives false. With No set, only an
    // equal cell is not nullable, so "maybe" gives true. With neither, the cell is read as a
    // Boolean: "0" is false and other text such as "garbage" is true.
    const TCase cases[] = {
        {QStringLiteral("YES"), QStringLiteral("YES"), {}, true},
        {QStringLiteral("NO"), QStringLiteral("YES"), {}, false},
        {QStringLiteral("NO"), {}, QStringLiteral("NO"), false},
        {QStringLiteral("maybe"), {}, QStringLiteral("NO"), true},
        {true, {}, {}, true},
        {false, {}, {}, false},
        {QStringLiteral("0"), {}, {}, false},
        {QStringLiteral("garbage"), {}, {}, true},
    };
    for (const TCase& c : cases) {
        // The list outlives the pass. Without clearing it, the field "a" of the previous case
        // would still be there with its old flag.
        Fields()->Clear();
        auto rows = std::make_unique<TqvMemoryDataset>();
        rows->AddFieldDef(QStringLiteral("NAME"), ftWideString);
        // A variant column, since the cases put both Booleans and strings into it.
        rows->AddFieldDef(QStringLiteral("NULLS"), ftVariant);
        rows->AppendRow({QStringLiteral("a"), c.Value});
        rows->Open();
        TqvMetadataFieldsFetcherFromDataset fetcher(Context(), nullptr);
        fetcher.SetDataset(rows.get());
        fetcher.SetNameFieldName(QStringLiteral("NAME"));
        fetcher.SetNullableFieldName(QStringLiteral("NULLS"));
        fetcher.SetNullableValue(c.Yes);
        fetcher.SetNonNullableValue(c.No);
        fetcher.LoadFields(Fields());
        ASSERT_EQ(Fields()->Count(), 1);
        EXPECT_EQ(Fields()->GetItems(0)->Nullable(), c.Nullable)
            << c.Value.toString().toStdString();
    }
}

TEST_F(FieldFetcherTest, PrimaryKeysMarkedByNameWithNullAsTheOtherValue) {
    Fields()->AddField(QStringLiteral("a"));
    Fields()->AddField(QStringLiteral("b"));
    // Shaped like a primary key listing: it has a row for the key column "b" and none for "a".
    auto keys = Rows({"COLUMN_NAME", "FLAG"}, {{"b", true}});
    TqvMetadataFieldsFetcherFromDataset fetcher(Context(), nullptr);
    fetcher.SetDataset(keys.get());
    fetcher.SetNameFieldName(QStringLiteral("COLUMN_NAME"));
    fetcher.SetPrimaryFieldName(QStringLiteral("COLUMN_NAME"));
    // The name column doubles as the primary column. With null as the non-primary value, a row
    // whose name is not null marks its field, so "b" becomes a key and "a", which has no row,
    // stays as it was.
    fetcher.SetNonPrimaryValue(qvNullVariant());
    fetcher.LoadFields(Fields());
    EXPECT_FALSE(Fields()->GetItems(0)->PrimaryKey());
    EXPECT_TRUE(Fields()->GetItems(1)->PrimaryKey());

    // A Boolean True counts whatever the primary value says.
    fetcher.SetPrimaryFieldName(QStringLiteral("FLAG"));
    fetcher.SetNonPrimaryValue(QVariant());
    fetcher.SetPrimaryValue(QStringLiteral("PK"));
    // The first load set this flag. It is reset so that the last check depends on the second load.
    Fields()->GetItems(1)->SetPrimaryKey(false);
    // Puts the cursor back on the only row before the dataset is read a second time.
    keys->First();
    fetcher.LoadFields(Fields());
    EXPECT_TRUE(Fields()->GetItems(1)->PrimaryKey());
}

TEST_F(FieldFetcherTest, SizeThatIsNoNumberRaisesAndKeepsEarlierFields) {
    auto rows = Rows({"NAME", "LEN"}, {{"a", "1"}, {"b", "x"}});
    TqvMetadataFieldsFetcherFromDataset fetcher(Context(), nullptr);
    fetcher.SetDataset(rows.get());
    fetcher.SetNameFieldName(QStringLiteral("NAME"));
    fetcher.SetSizeFieldName(QStringLiteral("LEN"));
    // The field "b" is added before its size "x" is converted, so the error leaves it in the list
    // without a size from the row.
    EXPECT_THROW(fetcher.LoadFields(Fields()), EqvConvertError);
    // The fields added before the failure stay.
    EXPECT_EQ(FieldNames(Fields()), (QStringList{"a", "b"}));
    EXPECT_EQ(Fields()->GetItems(0)->Size(), 1);
}

TEST_F(FieldFetcherTest, EmptyResultLeavesTheListNotLoaded) {
    auto rows = Rows({"NAME"}, {});
    TqvMetadataFieldsFetcherFromDataset fetcher(Context(), nullptr);
    fetcher.SetDataset(rows.get());
    fetcher.SetNameFieldName(QStringLiteral("NAME"));
    fetcher.LoadFields(Fields());
    EXPECT_EQ(Fields()->Count(), 0);
    // A load that found no rows does not mark the list as loaded, unlike the load with rows in the
    // first test.
    EXPECT_FALSE(Fields()->Loaded());
}

TEST_F(FieldFetcherTest, QueryLayerBindsItsParameters) {
    const QString sql = QStringLiteral("select c from cols where t = :t");
    // The rows are registered under the text with the :t placeholder, the same string that
    // SetQuery gets below.
    ServeRows(sql, {"c"}, {{"x"}, {"y"}});
    TqvMetadataFieldsFetcherFromQuery fetcher(Context(), fConnection.get());
    fetcher.SetQuery(sql);
    TqvParams params;
    // The quote in the value would end a string literal if the value were pasted into the SQL
    // text.
    params.Add(QStringLiteral("t"), ftWideString, QStringLiteral("it's"));
    fetcher.SetParams(&params);
    fetcher.SetNameFieldName(QStringLiteral("c"));
    fetcher.LoadFields(Fields());
    EXPECT_EQ(FieldNames(Fields()), (QStringList{"x", "y"}));
    EXPECT_EQ(fetcher.Params()->Count(), 1);
    // The query layer makes its own dataset for the load and has let go of it by the time
    // LoadFields returns.
    EXPECT_FALSE(fetcher.IsDatasetCreated());
    // Calling back() on an empty container is undefined, so the test stops here if no creation was
    // recorded.
    ASSERT_FALSE(Provider().CreatedParams().empty());
    EXPECT_TRUE(Provider().CreatedParams().back().ParseParams());
}
