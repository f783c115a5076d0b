/*
 * Checks the classes around the metadata container: parameter lists, lists of qualified names, the
 * object-added event, and the comparers for names, objects and fields. The fixture-based tests
 * build objects in one container and use a second container or context to show that copies are
 * bound to their new owner. The comparer tests read the sign of a result, or sort a list and check
 * its order. Later steps in a test often build on the list or setting left by earlier ones, so
 * statement order matters.
 */
#include "metadata_test_fixture.h"

#include "core/metadata/metadata_comparers.h"
#include "core/metadata/metadata_names_list.h"
#include "core/metadata/metadata_parameter.h"
#include "core/sql/builder/fast_builder.h"
#include "platform/data/params.h"
#include "platform/runtime/exceptions.h"

#include <algorithm>

namespace {

using MetadataCompanionsTest = MetadataTest;

// The first Add marks the list as loaded and Clear leaves that mark set, so a list emptied on
// purpose differs from one never filled.
TEST_F(MetadataCompanionsTest, ParametersListKeepsLoadedThroughClear) {
    auto* procedure = AddObject<TqvMetadataProcedure>("", "", "p");
    TqvMetadataParametersList* parameters = procedure->Parameters();
    EXPECT_FALSE(parameters->Loaded());
    TqvMetadataParameter* parameter = parameters->Add();
    EXPECT_TRUE(parameters->Loaded());
    parameter->Name()->SetToken("amount");
    parameter->SetFieldType(ftInteger);
    parameter->SetParamType(ptOutput);
    parameter->SetAltName("Amount");
    parameters->Clear();
    EXPECT_TRUE(parameters->Loaded());
    EXPECT_EQ(parameters->Count(), 0);

    // This is the only parameter after Clear, so index 0 of the clone must be its copy, with the
    // type kept and the SQL context changed.
    parameters->Add()->SetParamType(ptInputOutput);
    auto copy = procedure->Clone(OtherContainer(), OtherContext());
    auto* copied = static_cast<TqvMetadataProcedure*>(copy.get());
    EXPECT_TRUE(copied->Parameters()->Loaded());
    EXPECT_EQ(copied->Parameters()->GetItems(0)->ParamType(), ptInputOutput);
    EXPECT_EQ(copied->Parameters()->GetItems(0)->SQLContext(), OtherContext());
}

TEST_F(MetadataCompanionsTest, QualifiedNamesListOwnsCopiesInItsContext) {
    auto list = TqvMetadataQualifiedNamesList::Create(nullptr, Context());
    auto foreign = TSQLQualifiedName::Create(OtherContext());
    foreign->AddName("f", false);
    // Adding by pointer stores a copy made in the list's own context; the caller keeps the
    // original.
    EXPECT_EQ(list->Add(foreign.get()), 0);
    EXPECT_NE(list->GetItems(0), foreign.get());
    EXPECT_EQ(list->GetItems(0)->SQLContext(), Context());

    // Insert takes over the unique_ptr, so the stored item keeps its address and can be passed to
    // Remove below.
    auto inserted = QName({"x"});
    TSQLQualifiedName* insertedPtr = inserted.get();
    list->Insert(0, std::move(inserted));
    EXPECT_EQ(list->GetItems(0), insertedPtr);

    EXPECT_EQ(list->Add("dbo.f"), 2);
    EXPECT_EQ(list->FindByName("\"DBO\".\"F\""), 2);
    EXPECT_EQ(list->FindByName("dbo.g"), -1);
    EXPECT_EQ(list->Add(Ident("agg").get()), 3);
    EXPECT_THROW(list->Add(QString()), EqvAssertionFailed);
    EXPECT_THROW(list->Add(Ident(QString()).get()), EqvAssertionFailed);
    // Moving index 3 to 0 turns x, f, dbo.f, agg into agg, x, f, dbo.f. Remove then returns 1, the
    // index x had, and three names are left.
    list->Move(3, 0);
    EXPECT_EQ(list->GetItems(0)->QualifiedName(), "agg");
    EXPECT_EQ(list->Remove(insertedPtr), 1);
    EXPECT_EQ(list->Count(), 3);
}

TEST_F(MetadataCompanionsTest, NotificationEventCallsEveryHandlerInOrder) {
    struct TListener : TqvObject {
        QStringList* Log;
        QString Tag;
        void Handle(TqvMetadataContainer* ASender, TqvMetadataObject* AObject) {
            // A null sender would leave the name out of the entry, so the expected log also proves
            // that a sender was passed.
            Log->append(Tag + ":" + (ASender ? AObject->NameStr() : QString()));
        }
    };
    QStringList log;
    TListener first, second;
    first.Log = second.Log = &log;
    first.Tag = "1";
    second.Tag = "2";
    TqvMetadataObjectNotificationEvent& added = Container()->OnMetadataObjectAddedEvent();
    const int index = added.AddHandler(TqvMetadataObjectNotification(&first, &TListener::Handle));
    added.AddHandler(TqvMetadataObjectNotification(&second, &TListener::Handle));
    AddObject<TqvMetadataTable>("", "", "a");
    added.RemoveHandler(TqvMetadataObjectNotification(&first, &TListener::Handle), index);
    AddObject<TqvMetadataTable>("", "", "b");
    EXPECT_EQ(log, QStringList({"1:a", "2:a", "2:b"}));
}

TEST(MetadataComparersTest, QualifiedNamePartsCompareLinksThenLengthThenParts) {
    TqvBaseSQLContext context;
    // Each result is a temporary that lives until the end of the full expression, so the pointer
    // from get() stays valid during the comparison.
    auto name = [&](const QStringList& AParts, const QString& ALink = QString()) {
        auto result = TSQLQualifiedName::Create(&context);
        for (const QString& part : AParts)
            result->AddName(part, false);
        if (!ALink.isEmpty()) {
            auto link = TSQLQualifiedName::Create(&context);
            link->AddName(ALink, false);
            result->SetDBLink(std::move(link));
        }
        return result;
    };
    EXPECT_LT(CompareQualifiedNameParts(name({"a", "b"}).get(), name({"a", "b", "c"}).get()), 0);
    // A link outranks length: three parts without a link come before one part with a link.
    EXPECT_LT(CompareQualifiedNameParts(name({"z", "z", "z"}).get(), name({"a"}, "l").get()), 0);
    EXPECT_GT(CompareQualifiedNameParts(name({"a"}, "m").get(), name({"a"}, "l").get()), 0);
    // Parts are compared from the left, ignoring case: a against B decides, so z against a no
    // longer counts.
    EXPECT_LT(CompareQualifiedNameParts(name({"a", "z"}).get(), name({"B", "a"}).get()), 0);
    EXPECT_EQ(CompareQualifiedNameParts(name({"Sales", "X"}).get(), name({"SALES", "x"}).get()), 0);
}

TEST_F(MetadataCompanionsTest, ObjectComparersOrderKindsAndDisplayNames) {
    auto* procedure = AddObject<TqvMetadataProcedure>("", "", "orders");
    auto* view = AddObject<TqvMetadataView>("", "", "orders");
    auto* table = AddObject<TqvMetadataTable>("", "", "orders");
    std::vector<TqvMetadataObject*> objects{procedure, view, table};
    std::stable_sort(objects.begin(), objects.end(),
                     [](auto* A, auto* B) { return CompareObjectsByKindThenFullName(A, B) < 0; });
    EXPECT_EQ(objects, (std::vector<TqvMetadataObject*>{table, view, procedure}));
    EXPECT_EQ(CompareObjectKinds(table, table), 0);
    EXPECT_EQ(MetadataObjectKindOrder(AddObject<TqvMetadataObject>("", "", "o")), 2147483647);

    auto* coded = AddObject<TqvMetadataTable>("", "", "T001");
    coded->SetAltName("Customers");
    auto* named = AddObject<TqvMetadataTable>("", "", "Items");
    Context()->SQLBuilderMetadata()->SetUseAltNames(true);
    // With alternative names on, Customers is compared with Items and comes first; with them off,
    // T001 comes after Items.
    EXPECT_LT(CompareObjectsByFullName(coded, named), 0);
    EXPECT_LT(CompareObjectsByPathThenKind(coded, named), 0);
    Context()->SQLBuilderMetadata()->SetUseAltNames(false);
    EXPECT_GT(CompareObjectsByFullName(coded, named), 0);

    auto* inSchema = AddObject<TqvMetadataTable>("", "a", "zz");
    // Comparing the joined names as text would put a.zz before Items; the comparer gives the
    // opposite order.
    EXPECT_GT(CompareObjectsByFullName(inSchema, named), 0);
    // Kind alone would put the table first, but the path is compared earlier and the view has no
    // database in its path.
    EXPECT_LT(CompareObjectsByPathThenKind(view, AddObject<TqvMetadataTable>("db", "", "a")), 0);
}

TEST_F(MetadataCompanionsTest, FieldComparersUseAltNamesAndDescriptions) {
    auto* table = AddObject<TqvMetadataTable>("", "", "t");
    AddFields(table->Fields(), {"b_code", "A", "c"});
    TqvMetadataFieldsList* fields = table->Fields();
    fields->GetItems(0)->SetAltName("Zeta");
    fields->GetItems(1)->SetShortDescription("same");
    fields->GetItems(2)->SetShortDescription("Same");
    fields->GetItems(0)->SetLongDescription("1");
    // b_code sorts by its alternative name, Zeta, and so goes last.
    fields->Sort(CompareFieldsByName);
    EXPECT_EQ(FieldNames(fields), QStringList({"A", "c", "b_code"}));
    fields->Sort(CompareFieldsByShortDescription);
    EXPECT_EQ(FieldNames(fields), QStringList({"b_code", "A", "c"}));
    fields->Sort(CompareFieldsByLongDescription);
    EXPECT_EQ(FieldNames(fields), QStringList({"A", "c", "b_code"}));
}

} // namespace
