/*
 * Checks the container that holds metadata objects: adding, extracting, clearing by mask or
 * filter, default names, notifications, assignment, and synonyms that form loops. The fixture
 * hooks a shared log into the container's added, removing and extracting notifications, so tests
 * can compare the exact order of events as text. The same log can ask the container to stop in the
 * middle of a clear. Contents are mostly checked as an ordered list of full names, and a second
 * container serves as the target for copies, XML loading and objects that must be refused.
 */
#include "metadata_test_fixture.h"

#include "core/metadata/metadata_filter.h"
#include "core/metadata/metadata_names_list.h"
#include "core/metadata/metadata_relation.h"
#include "core/sql/ast/node_list.h"
#include "platform/runtime/exceptions.h"

namespace {

// Records the container's object notifications as "event:name".
struct TEventLog : TqvObject {
    // Entries are in the order the notifications arrived; tests clear the list when the setup's
    // own events would get in the way.
    QStringList Entries;
    // Name of the object whose removal triggers an abort. While it is empty, it can match only an
    // object without a name.
    QString AbortAt;

    void Added(TqvMetadataContainer*, TqvMetadataObject* AObject) { Log("added", AObject); }
    // Logging comes before the abort, so the object that triggers the stop still has its entry.
    void Removing(TqvMetadataContainer* ASender, TqvMetadataObject* AObject) {
        Log("removing", AObject);
        if (AObject->NameStrNotQuoted() == AbortAt)
            ASender->AbortMetadataLoading();
    }
    // Uses its own label so that the handler list can be told apart from the single removing
    // handler, which reports the same object.
    void RemovingEvent(TqvMetadataContainer*, TqvMetadataObject* AObject) {
        Log("removing-event", AObject);
    }
    void Extracting(TqvMetadataContainer*, TqvMetadataObject* AObject) {
        Log("extracting", AObject);
    }
    void Log(const char* AEvent, TqvMetadataObject* AObject) {
        Entries << QString::fromLatin1(AEvent) + ":" + AObject->NameStrNotQuoted();
    }
};

class MetadataContainerTest : public MetadataTest {
protected:
    // Only the three single-handler slots are filled here; a test that wants the removing event
    // adds that handler itself.
    MetadataContainerTest() {
        Container()->SetOnMetadataObjectAdded(
            TqvMetadataObjectNotification(&fLog, &TEventLog::Added));
        Container()->SetOnMetadataObjectRemoving(
            TqvMetadataObjectNotification(&fLog, &TEventLog::Removing));
        Container()->SetOnMetadataObjectExtracting(
            TqvMetadataObjectNotification(&fLog, &TEventLog::Extracting));
    }
    // The log goes before the container, which reports its objects when it is freed.
    ~MetadataContainerTest() override {
        Container()->SetOnMetadataObjectAdded({});
        Container()->SetOnMetadataObjectRemoving({});
        Container()->SetOnMetadataObjectExtracting({});
        // This runs after every test, including those that never added the handler, so
        // RemoveHandler has to accept one that it does not hold.
        Container()->OnMetadataObjectRemovingEvent().RemoveHandler(
            TqvMetadataObjectNotification(&fLog, &TEventLog::RemovingEvent));
    }
    TEventLog fLog;
};

TEST_F(MetadataContainerTest, ClearReportsEveryObjectLastFirstAndKeepsAggregates) {
    Container()->SetDefaultDatabaseNameStr("db1");
    Container()->SetDefaultSchemaNamesStr("dbo");
    Container()->CustomAggregateFunctions()->Add("median");
    for (const char* name : {"a", "b", "c"})
        Container()->AddTable(name, false);
    Container()->OnMetadataObjectRemovingEvent().AddHandler(
        TqvMetadataObjectNotification(&fLog, &TEventLog::RemovingEvent));
    EXPECT_TRUE(Container()->Loaded());
    // Drops the three added entries, leaving only what Clear reports.
    fLog.Entries.clear();

    Container()->Clear();
    // Objects go from last to first, and for each one the single handler is called before the
    // event's handler list.
    EXPECT_EQ(fLog.Entries, QStringList({"removing:c", "removing-event:c", "removing:b",
                                         "removing-event:b", "removing:a", "removing-event:a"}));
    EXPECT_EQ(Container()->Count(), 0);
    EXPECT_FALSE(Container()->Loaded());
    EXPECT_EQ(Container()->DefaultDatabaseNameStr(), QString());
    EXPECT_EQ(Container()->DefaultSchemaNames()->Count(), 0);
    // Clear resets the loaded mark, the default database and the default schemas, but custom
    // aggregates survive it.
    EXPECT_EQ(Container()->CustomAggregateFunctions()->Count(), 1);
    EXPECT_EQ(Container()->FindObjectByFullName("db1.a"), nullptr);
}

TEST_F(MetadataContainerTest, ListChangesReportTheirObjects) {
    auto* a = Container()->AddTable("a", false);
    // The table has no name yet when it is inserted, which is why its entry reads "added:" with
    // nothing after it. It is named before Delete, so its removal reads "removing:first".
    Container()->Insert(0, TqvMetadataTable::Create(Container(), Context()));
    Container()->GetItems(0)->SetNameStr("first");
    // Extract hands ownership to the caller and reports extracting instead of removing.
    std::unique_ptr<TqvMetadataObject> extracted = Container()->Extract(a);
    Container()->Delete(0);
    EXPECT_EQ(fLog.Entries, QStringList({"added:a", "added:", "extracting:a", "removing:first"}));
    // A null object is refused, and so is one created for another container and context.
    EXPECT_THROW(Container()->Add(nullptr), EqvAssertionFailed);
    EXPECT_THROW(Container()->Add(TqvMetadataTable::Create(OtherContainer(), OtherContext())),
                 EqvAssertionFailed);
}

TEST_F(MetadataContainerTest, AddOperationsSplitNamesAndUseTheDefaultDatabase) {
    Container()->SetDefaultDatabaseNameStr("db1");
    // The text is split at the dot into schema and name, and the missing database is filled in
    // from the default: dbo.orders becomes db1.dbo.orders.
    TqvMetadataTable* orders = Container()->AddTable("dbo.orders", true);
    EXPECT_EQ(orders->DatabaseStr(), "db1");
    EXPECT_EQ(orders->SchemaStr(), "dbo");
    EXPECT_EQ(orders->NameStr(), "orders");
    EXPECT_TRUE(orders->System());

    TqvMetadataView* view = Container()->AddView("", "v", false, "");
    EXPECT_EQ(view->FullNameStr(), "v");
    TqvMetadataProcedure* procedure = Container()->AddProcedure("sales", "\"Do It\"", false, "db2");
    EXPECT_EQ(procedure->FullNameStr(), "db2.sales.\"Do It\"");
    // The synonym itself gets the default database, but its target name is kept as written,
    // without one.
    TqvMetadataSynonym* synonym = Container()->AddSynonym("s", "dbo.orders", false);
    EXPECT_EQ(synonym->DatabaseStr(), "db1");
    EXPECT_EQ(synonym->ReferencedFullName()->QualifiedName(), "dbo.orders");
    TqvMetadataSynonym* unbound = Container()->AddSynonym("u", QString(), false);
    EXPECT_TRUE(unbound->ReferencedName()->IsEmpty());

    EXPECT_THROW(Container()->AddTable(QString(), false), EqvAssertionFailed);
    EXPECT_THROW(Container()->AddSynonym(QString(), "x", false), EqvAssertionFailed);
    // The two refused calls added nothing: orders, v, Do It, s and u make five.
    EXPECT_EQ(Container()->Count(), 5);
}

// One call of ClearMetadataByMask: the object mask, the database, and the full names expected to
// remain, in container order.
struct TClearCase {
    const char* ObjectMask;
    const char* Database;
    QStringList Kept;
};

TEST_F(MetadataContainerTest, ClearByMaskDeletesTheCandidatesThatPass) {
    // With mask % and database db1 only db1.sales.a goes, while x, y and the object in db2 stay.
    // Mask y removes y but mask Y removes nothing, so case counts in these calls.
    const TClearCase cases[] = {
        {"%", "", {"db1.sales.a", "db2..c"}},
        {"%", "db1", {"x", "y", "db2..c"}},
        {"y", "", {"x", "db1.sales.a", "db2..c"}},
        {"Y", "", {"x", "y", "db1.sales.a", "db2..c"}},
    };
    for (const TClearCase& c : cases) {
        Container()->Clear();
        Container()->AddTable("", "x", false, "");
        Container()->AddTable("", "y", false, "");
        Container()->AddTable("sales", "a", false, "db1");
        Container()->AddView("", "c", false, "db2");
        Container()->ClearMetadataByMask(c.ObjectMask, "%", QString::fromLatin1(c.Database), true);
        EXPECT_EQ(ObjectNames(Container()), c.Kept) << c.ObjectMask << " " << c.Database;
    }
    // Works on what the last case left, which is all four objects. Only the view in db2 meets both
    // the filter and the database, so c alone is removed.
    TqvMetadataFilter filter;
    filter.Add()->SetApplyFor(mfViews);
    Container()->ClearMetadataByFilter(&filter, QName({"db2"}).get());
    EXPECT_EQ(ObjectNames(Container()), QStringList({"x", "y", "db1.sales.a"}));
}

TEST_F(MetadataContainerTest, AbortingAClearStopsAfterTheCurrentObject) {
    for (const char* name : {"a", "b", "c", "d"})
        Container()->AddTable(name, false);
    fLog.AbortAt = "c";
    // A filter without any rule lets every object through.
    TqvMetadataFilter everything;
    Container()->ClearMetadataByFilter(&everything, nullptr);
    // Removal runs from the end: d goes, then c triggers the abort and is still removed, leaving a
    // and b.
    EXPECT_EQ(ObjectNames(Container()), QStringList({"a", "b"}));
    EXPECT_TRUE(Container()->MetadataLoadingAborted());
    fLog.AbortAt.clear();
    // A new clear resets the abort mark left by the previous one and removes the rest.
    Container()->ClearMetadataByFilter(&everything, nullptr);
    EXPECT_FALSE(Container()->MetadataLoadingAborted());
    EXPECT_EQ(Container()->Count(), 0);
}

TEST_F(MetadataContainerTest, DefaultSchemaNamesText) {
    Container()->SetDefaultSchemaNamesStr("dbo");
    // Setting the text adds to the names already there and skips duplicates, so dbo followed by
    // a;bc gives three names, and repeating all three changes nothing.
    Container()->SetDefaultSchemaNamesStr("a;bc");
    EXPECT_EQ(Container()->DefaultSchemaNamesStr(), "dbo;a;bc");
    Container()->SetDefaultSchemaNamesStr("dbo;a;bc");
    EXPECT_EQ(Container()->DefaultSchemaNames()->Count(), 3);

    // Passing null empties the list; without this step the next text would be added to the old
    // names.
    Container()->SetDefaultSchemaNames(nullptr);
    // A semicolon inside quotes belongs to the name, so this gives two names, and the quotes
    // return when the text is read back.
    Container()->SetDefaultSchemaNamesStr("\"a;b\";dbo");
    ASSERT_EQ(Container()->DefaultSchemaNames()->Count(), 2);
    EXPECT_EQ(Container()->DefaultSchemaNames()->GetItems(0)->Token(), "a;b");
    EXPECT_EQ(Container()->DefaultSchemaNamesStr(), "\"a;b\";dbo");
}

TEST_F(MetadataContainerTest, ObjectsUpdatedLastsUntilTheNotificationWentOut) {
    struct TProbe : TqvObject {
        TqvMetadataContainer* Container;
        QList<bool> Seen;
        void Updated(TqvObject*) { Seen << Container->ObjectsUpdated(); }
    } probe;
    probe.Container = Container();
    auto* a = Container()->AddTable("a", false);
    Container()->AddTable("b", false);
    // Attached after both tables were added, so the probe sees only the move and the rename, one
    // notification each.
    Container()->OnUpdated().AddHandler(TNotifyEvent(&probe, &TProbe::Updated));
    Container()->Move(1, 0);
    a->SetNameStr("renamed");
    EXPECT_EQ(probe.Seen, QList<bool>({true, true}));
    EXPECT_FALSE(Container()->ObjectsUpdated());
    EXPECT_EQ(ObjectNames(Container()), QStringList({"b", "renamed"}));

    Container()->AddTable("A", false);
    Container()->SortByNames();
    EXPECT_EQ(ObjectNames(Container()), QStringList({"A", "b", "renamed"}));
}

TEST_F(MetadataContainerTest, AssignClonesObjectsAndDefaultsOnly) {
    Container()->SetDefaultDatabaseNameStr("db1");
    Container()->SetDefaultSchemaNamesStr("dbo");
    auto* orders = Container()->AddTable("dbo.orders", false);
    orders->Relations()->Add()->SetChildNameStr("items");
    Container()->AddSynonym("s", "db1.dbo.orders", false);

    OtherContainer()->SetWorkOffline(true);
    OtherContainer()->CustomAggregateFunctions()->Add("median");
    OtherContainer()->AddTable("old", false);
    OtherContainer()->Assign(Container());
    // Equal name lists show that the target's earlier table, old, was replaced and not merged.
    EXPECT_EQ(ObjectNames(OtherContainer()), ObjectNames(Container()));
    // The offline setting and the custom aggregates belong to the target and are not overwritten
    // by Assign.
    EXPECT_TRUE(OtherContainer()->WorkOffline());
    EXPECT_EQ(OtherContainer()->CustomAggregateFunctions()->Count(), 1);
    EXPECT_EQ(OtherContainer()->DefaultSchemaNamesStr(), "dbo");
    EXPECT_TRUE(OtherContainer()->Loaded());
    TqvMetadataObject* copy = OtherContainer()->FindObjectByFullName("orders");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->SQLContext(), OtherContext());
    EXPECT_EQ(copy->Relations()->Count(), 1);
    // The synonym shows its target's relation but does not own a copy of it.
    auto* synonym = OtherContainer()->FindSynonymByFullName("s");
    ASSERT_NE(synonym, nullptr);
    EXPECT_EQ(synonym->GetRelations(), copy->Relations());
    EXPECT_EQ(synonym->Relations()->Count(), 0);
}

// A synonym that reaches itself, directly or around a circle, must not send the
// container's operations into endless recursion.
TEST_F(MetadataContainerTest, LoopsOfSynonymsStayFinite) {
    auto* self = AddSynonym("self", "self");
    AddSynonym("a", "b");
    auto* b = AddSynonym("b", "a");
    self->Relations()->Add()->SetChildNameStr("x");
    b->Relations()->Add()->SetChildNameStr("y");
    // Each relation is counted once: x from self and y from b, although a and b lead to each
    // other.
    EXPECT_EQ(Container()->GetRelations().size(), 2u);
    EXPECT_EQ(self->GetRelations(), self->Relations());
    // The circle a, b, a never reaches a real object, so there is nothing to return.
    EXPECT_TRUE(b->GetReferencedObjects().empty());
    const QString xml = Container()->XML();
    EXPECT_EQ(xml.count("<synonym>"), 3);
    OtherContainer()->LoadFromXML(xml);
    // Loading the text and writing it again must give the same text, which also shows that loading
    // copes with the loops.
    EXPECT_EQ(OtherContainer()->XML(), xml);
}

} // namespace
