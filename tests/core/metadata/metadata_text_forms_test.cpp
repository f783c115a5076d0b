/*
 * Checks the setters and getters that exchange metadata names as text in the test dialect's
 * spelling. Text is split into name parts on the way in and quoted again where needed on the way
 * out; empty text clears a name, and unreadable text throws and leaves the old name. A counter on
 * the table's update event shows that a change is announced once and an equal value not at all.
 * The later tests cover field lookup by text, type names with sizes, names taken from aliases and
 * the usage statistics of a field.
 */
#include "metadata_test_fixture.h"

#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/query_stats.h"
#include "platform/runtime/exceptions.h"

namespace {

// Text that is no name of the test dialect, not even quoted.
const QString kNoNameText = QStringLiteral("line\nbreak");

class MetadataTextFormsTest : public MetadataTest {
protected:
    MetadataTextFormsTest() {
        fObject = AddObject<TqvMetadataTable>("db1", "sales", "orders");
        // Connected after the object is named and added, so that setup does not count and the
        // tests start from 0.
        fObject->OnUpdated().AddHandler(TNotifyEvent(&fCounter, &TCounter::Handle));
    }

    struct TCounter : TqvObject {
        int Count = 0;
        void Handle(TqvObject*) { ++Count; }
    } fCounter;
    TqvMetadataTable* fObject;
};

TEST_F(MetadataTextFormsTest, DatabaseAndLinkFromText) {
    fObject->SetDatabaseStr("db1");
    EXPECT_EQ(fCounter.Count, 0);

    // A two-part name still counts as one update. The quotes let the second part hold a space, and
    // only the NotQuoted form drops them.
    fObject->SetDatabaseStr("srv.\"Db 2\"");
    EXPECT_EQ(fObject->DatabaseStr(), "srv.\"Db 2\"");
    EXPECT_EQ(fObject->DatabaseStrNotQuoted(), "srv.Db 2");
    EXPECT_EQ(fObject->FullNameStr(), "srv.\"Db 2\".sales.orders");
    EXPECT_EQ(fCounter.Count, 1);

    try {
        fObject->SetDatabaseStr(kNoNameText);
        FAIL() << "bad text accepted";
    } catch (const EqvException& e) {
        EXPECT_EQ(e.Message(), "Invalid object name");
    }
    EXPECT_EQ(fObject->DatabaseStr(), "srv.\"Db 2\"");

    fObject->SetDBLinkStr("remote");
    EXPECT_EQ(fObject->DBLinkStr(), "remote");
    EXPECT_THROW(fObject->SetDBLinkStr(kNoNameText), EqvException);
    // Empty text is no error here, unlike text that cannot be read: it leaves a link of no parts.
    fObject->SetDBLinkStr(QString());
    EXPECT_EQ(fObject->DBLink()->Count(), 0);
    fObject->SetDatabaseStr(QString());
    EXPECT_EQ(fObject->FullNameStr(), "sales.orders");
}

TEST_F(MetadataTextFormsTest, SchemaAndNameFromText) {
    fObject->SetNameStr("\"Order Lines\"");
    EXPECT_EQ(fObject->NameStrNotQuoted(), "Order Lines");
    EXPECT_TRUE(fObject->Name()->CaseSensitive());
    EXPECT_EQ(fObject->NameStr(), "\"Order Lines\"");
    EXPECT_EQ(fObject->SchemedNameStr(), "sales.\"Order Lines\"");
    EXPECT_THROW(fObject->SetSchemaStr(kNoNameText), EqvException);
    EXPECT_EQ(fObject->SchemaStr(), "sales");
    fObject->SetSchemaStr(QString());
    // With a database but no schema, the empty place stays as two dots, so db1 cannot be taken for
    // the schema.
    EXPECT_EQ(fObject->FullNameStr(), "db1..\"Order Lines\"");
}

TEST_F(MetadataTextFormsTest, FieldNamesFromText) {
    TqvMetadataField* field = fObject->Fields()->AddField("t.\"Total\"");
    EXPECT_EQ(field->NameStr(), "t.\"Total\"");
    EXPECT_EQ(field->NameStrNotQuoted(), "t.Total");
    // The count of 1 afterwards shows that a field whose name cannot be read does not stay in the
    // list.
    EXPECT_THROW(fObject->Fields()->AddField(kNoNameText), EqvException);
    EXPECT_EQ(fObject->Fields()->Count(), 1);

    // The additions above may have raised updates of their own, so the count restarts. Of the next
    // three calls the first sets an equal name and the second throws, which leaves one update for
    // amount.
    fCounter.Count = 0;
    field->SetNameStr("t.\"Total\"");
    EXPECT_EQ(fCounter.Count, 0);
    EXPECT_THROW(field->SetNameStr(kNoNameText), EqvException);
    EXPECT_EQ(field->NameStr(), "t.\"Total\"");
    field->SetNameStr("amount");
    EXPECT_EQ(field->NameStr(), "amount");
    EXPECT_EQ(fCounter.Count, 1);
    field->SetNameStr(QString());
    EXPECT_EQ(field->Name()->Count(), 0);
}

TEST_F(MetadataTextFormsTest, FindFieldByTextWithAndWithoutADialect) {
    AddFields(fObject->Fields(), {"id", "Total"});
    fObject->Fields()->AddField("t.total");
    // The whole name has to match, so T.TOTAL skips the one-part Total at 1 and finds t.total at
    // 2. Text that is no name gives -1 here instead of an exception.
    EXPECT_EQ(fObject->Fields()->FindFieldByName(QStringLiteral("TOTAL")), 1);
    EXPECT_EQ(fObject->Fields()->FindFieldByName(QStringLiteral("T.TOTAL")), 2);
    EXPECT_EQ(fObject->Fields()->FindFieldByName(kNoNameText), -1);

    // This context has no syntax provider, so the text is not split at the dot. tOTAL finds the
    // one-part name at 1 although that name is case sensitive, and t.total finds nothing although
    // item 0 is made of t and total.
    TqvBaseSQLContext plain;
    auto list = TqvMetadataFieldsList::Create(nullptr, &plain);
    list->Add()->Name()->AddName("t", false);
    list->GetItems(0)->Name()->AddName("total", false);
    list->Add()->Name()->AddName("Total", true);
    EXPECT_EQ(list->FindFieldByName(QStringLiteral("tOTAL")), 1);
    EXPECT_EQ(list->FindFieldByName(QStringLiteral("t.total")), -1);
}

TEST_F(MetadataTextFormsTest, TypeNameAndSize) {
    struct TCase {
        QString TypeName;
        int Size, Precision, Scale;
        QString Expected;
    };
    // Precision 10 with scale 2 gives (10,2), and a scale of 0 is left out, which gives (10). A
    // size shows only for a type the dialect calls variable-size, here varchar alone, so char
    // drops its 50; float drops both its 8 and its 15.
    const TCase cases[] = {
        {"decimal", 0, 10, 2, "decimal(10,2)"},
        {"NUMERIC", 0, 10, 0, "NUMERIC(10)"},
        {"varchar", 50, 0, 0, "varchar(50)"},
        {"varchar", 0, 0, 0, "varchar"},
        {"char", 50, 0, 0, "char"},
        {"float", 8, 15, 0, "float"},
        {"", 50, 0, 0, ""},
    };
    // One field serves all rows, so each row sets all four values and nothing carries over from
    // the one before.
    TqvMetadataField* field = fObject->Fields()->Add();
    for (const TCase& c : cases) {
        field->SetFieldTypeName(c.TypeName);
        field->SetSize(c.Size);
        field->SetPrecision(c.Precision);
        field->SetScale(c.Scale);
        EXPECT_EQ(field->GetFieldTypeNameAndSize(), c.Expected);
    }
}

TEST_F(MetadataTextFormsTest, NameFromAnAlias) {
    TqvMetadataField* field = fObject->Fields()->AddField("old");
    auto alias = TSQLAliasExpression::Create(Context());
    alias->SetAlias(TastTokenIdentifier::Create(Context(), "Total", true));
    field->SetNameAlias(alias.get());
    EXPECT_EQ(field->NameStr(), "\"Total\"");

    // A string token gives its text as the name, just as an identifier does.
    alias->SetAlias(TastTokenString::Create(Context(), "sum"));
    field->SetNameAlias(alias.get());
    EXPECT_EQ(field->NameStrNotQuoted(), "sum");

    // An alias expression without an alias clears the name instead of keeping sum.
    alias->SetAlias(nullptr);
    field->SetNameAlias(alias.get());
    EXPECT_EQ(field->Name()->Count(), 0);
}

TEST_F(MetadataTextFormsTest, UsageStatisticsAreOwnedCopies) {
    TqvMetadataField* field = fObject->Fields()->Add();
    EXPECT_EQ(field->UsedDatabaseObjects(), nullptr);
    field->PrepareStatsCollections();
    ASSERT_NE(field->UsedDatabaseObjects(), nullptr);
    ASSERT_NE(field->UsedDatabaseObjectColumns(), nullptr);

    TqvStatsObjects objects(Context());
    objects.AddObject(fObject, fObject->FullName());
    TqvStatsColumns columns(Context());
    columns.AddColumn(fObject, fObject->FullName(), field, QName({"id"}).get());
    field->SetUsedDatabaseObjects(&objects);
    field->SetUsedDatabaseObjectColumns(&columns);
    // Emptied after the setter ran: the count of 1 below holds only if the field copied the list.
    // The copied entry still points to the same table object.
    objects.Clear();
    EXPECT_EQ(field->UsedDatabaseObjects()->Count(), 1);
    EXPECT_EQ(field->UsedDatabaseObjects()->GetItems(0)->MetadataObject(), fObject);

    TqvMetadataField* copy = fObject->Fields()->Add();
    copy->Assign(field);
    ASSERT_NE(copy->UsedDatabaseObjects(), nullptr);
    EXPECT_NE(copy->UsedDatabaseObjects(), field->UsedDatabaseObjects());
    EXPECT_EQ(copy->UsedDatabaseObjectColumns()->Count(), 1);

    copy->SetUsedDatabaseObjects(nullptr);
    EXPECT_EQ(copy->UsedDatabaseObjects(), nullptr);
    // A null list is assigned as well, so the field loses the objects it had.
    field->Assign(copy);
    EXPECT_EQ(field->UsedDatabaseObjects(), nullptr);
}

} // namespace
