/*
 * Checks how a tree of model objects announces changes, caches its result trees, manages controls
 * and frees itself. The test objects write their hooks into one shared journal, so a test can
 * compare the exact order of calls as a list of strings. A notice is held while an update bracket
 * is open anywhere in the tree; when the last one closes, the objects concerned are announced from
 * the bottom up. The component behind the tree is a fake whose counters show what was created,
 * scheduled or freed.
 */
#include "model_test_fixture.h"

#include "core/foundation/events.h"
#include "core/sql/ast/tokens.h"
#include "platform/runtime/exceptions.h"

namespace {

// A model object that writes what happens to it into a shared journal.
class TestObject : public TqvQueryBuilderControlOwner {
public:
    TestObject(TqvQueryBuilderControlOwner* AOwner, TqvQueryBuilderControlOwner* AUpdateParent,
               IqvQueryBuilder* AQueryBuilder, QStringList* AJournal, const QString& AName,
               int AControls = 0)
        : TqvQueryBuilderControlOwner(AOwner, AUpdateParent, AQueryBuilder)
        , Journal(AJournal)
        , Name(AName)
        , ControlCount(AControls) {}

    QStringList* Journal;
    QString Name;
    int ControlCount;
    int Builds = 0;
    bool FailNextUpdate = false;
    bool DropOnRemoveRefs = false;

protected:
    void DoSQLUpdated() override {
        Journal->append(Name + QStringLiteral(".DoSQLUpdated"));
        if (FailNextUpdate) {
            // Cleared before the throw, so only one announcement fails and the next one can
            // succeed.
            FailNextUpdate = false;
            throw EqvException(QStringLiteral("update failed"));
        }
    }
    void DoAfterUpdated() override {
        Journal->append(Name + QStringLiteral(".DoAfterUpdated"));
        TqvQueryBuilderControlOwner::DoAfterUpdated();
    }
    std::unique_ptr<TastNode> BuildResultAST() override {
        // Counts real builds, which lets the tests tell a cached tree from a new one. The tree's
        // text is simply the object's name.
        ++Builds;
        return TastTokenKeyword::Create(SQLContext(), Name);
    }
    int GetControlsCount() const override { return ControlCount; }
    QObject* CreateControlAt(int i) override {
        // Index 0 is a query page and any later one a bracket, so "top" with two controls has one
        // of each.
        return QueryBuilder()->CreateModelControl(i == 0 ? ckQueryTabSheet : ckLeftBracket, this);
    }
    bool RemoveDatasourceRefs(TqvDatasource*) override { return DropOnRemoveRefs; }
    void Destroy() override {
        // Written before the base class frees the children, so an owner's entry comes ahead of
        // theirs.
        Journal->append(Name + QStringLiteral(".Destroy"));
        TqvQueryBuilderControlOwner::Destroy();
    }
};

// Counts the notifications it receives.
class EventCounter : public TqvObject {
public:
    void Handle(TqvObject*) { ++Count; }
    int Count = 0;
};

// Reports a change of the object it watches once more, from its after-update event.
class Renotifier : public TqvObject {
public:
    explicit Renotifier(TqvQueryBuilderControlOwner* AObject)
        : fObject(AObject) {}
    void Handle(TqvObject*) {
        // Without this limit each announcement would cause another without end. With Remaining at
        // 1 the first call notifies again and the second does not.
        if (Remaining-- > 0)
            fObject->NotifySQLUpdated();
    }
    int Remaining = 1;

private:
    TqvQueryBuilderControlOwner* fObject;
};

// top <- middle <- leaf (owner and update parent alike), plus a sibling of middle.
class ControlOwnerTest : public ModelTest {
protected:
    ControlOwnerTest() {
        top.reset(new TestObject(nullptr, nullptr, &Component(), &journal, "top", 2));
        middle = new TestObject(top.get(), top.get(), &Component(), &journal, "middle", 1);
        leaf = new TestObject(middle, middle, &Component(), &journal, "leaf");
        sibling = new TestObject(top.get(), top.get(), &Component(), &journal, "sibling");
    }

    // Declared before top, and so destroyed after it: the objects still write their Destroy
    // entries here while the tree is being freed.
    QStringList journal;
    TqvModelPtr<TestObject> top;
    // The pointers below do not own; each object belongs to its owner in the tree and dangles once
    // that owner, or the object itself, is freed.
    TestObject* middle;
    TestObject* leaf;
    TestObject* sibling;
};

// The journal expected when the named objects are announced in this order. Each name gives two
// entries, so {"leaf", "top"} stands for four, and an object finishes both its hooks before the
// next one starts.
QStringList Announcement(std::initializer_list<const char*> ANames) {
    QStringList list;
    for (const char* name : ANames) {
        list.append(QString::fromLatin1(name) + QStringLiteral(".DoSQLUpdated"));
        list.append(QString::fromLatin1(name) + QStringLiteral(".DoAfterUpdated"));
    }
    return list;
}

} // namespace

TEST_F(ControlOwnerTest, NoticeOutsideBracketIsAnnouncedBottomUpBeforeReturning) {
    EventCounter counter;
    for (TestObject* object : {top.get(), middle, leaf})
        object->OnAfterUpdatedEvent().AddHandler(TNotifyEvent(&counter, &EventCounter::Handle));

    // No bracket is open, so the whole announcement has run by the time this call returns.
    leaf->NotifySQLUpdated();

    EXPECT_EQ(journal, Announcement({"leaf", "middle", "top"}));
    // One handler on each of the three objects, called once each.
    EXPECT_EQ(counter.Count, 3);
    for (TestObject* object : {top.get(), middle, leaf, sibling})
        EXPECT_FALSE(object->IsUpdating());
}

TEST_F(ControlOwnerTest, NoticesInsideOneBracketAreAnnouncedOncePerObject) {
    top->BeginUpdate();
    leaf->NotifySQLUpdated();
    middle->NotifySQLUpdated();
    leaf->NotifySQLUpdated();
    EXPECT_TRUE(journal.isEmpty());
    // The bracket was opened on top, yet sibling is updating too: the state belongs to the whole
    // tree.
    EXPECT_TRUE(sibling->IsUpdating());
    top->EndUpdate();
    // Three notices make three announcements: leaf's second notice adds nothing, and top is
    // included as the parent of the others. Sibling had no notice and stays out.
    EXPECT_EQ(journal, Announcement({"leaf", "middle", "top"}));

    // A bracket opened deep in the tree raises and lowers the whole tree.
    journal.clear();
    leaf->BeginUpdate();
    EXPECT_TRUE(sibling->IsUpdating());
    sibling->NotifySQLUpdated();
    leaf->EndUpdate();
    EXPECT_EQ(journal, Announcement({"sibling", "top"}));
}

TEST_F(ControlOwnerTest, RenoticeFromAfterUpdatedHandlerMakesOneMorePass) {
    Renotifier renotifier(middle);
    middle->OnAfterUpdatedEvent().AddHandler(TNotifyEvent(&renotifier, &Renotifier::Handle));
    middle->NotifySQLUpdated();
    // Middle's handler sends a new notice during the announcement, so middle is announced again
    // before top, which still gets only one turn.
    EXPECT_EQ(journal, Announcement({"middle", "middle", "top"}));
}

TEST_F(ControlOwnerTest, ObjectCreatedInsideBracketJoinsItsLevel) {
    top->BeginUpdate();
    auto* late = new TestObject(middle, middle, &Component(), &journal, "late");
    // The new object takes over the open bracket at once. Otherwise its notice would be announced
    // too early, and the closing EndUpdate would not match its state.
    EXPECT_TRUE(late->IsUpdating());
    late->NotifySQLUpdated();
    EXPECT_TRUE(journal.isEmpty());
    top->EndUpdate();
    EXPECT_EQ(journal, Announcement({"late", "middle", "top"}));
    EXPECT_FALSE(late->IsUpdating());
}

TEST_F(ControlOwnerTest, FailingAnnouncementLeavesBracketsBalanced) {
    middle->FailNextUpdate = true;
    // Leaf is announced first, then middle throws and the exception reaches the caller. The
    // brackets must be closed on that way out too, or the tree would stay silent from then on.
    EXPECT_THROW(leaf->NotifySQLUpdated(), EqvException);
    for (TestObject* object : {top.get(), middle, leaf, sibling})
        EXPECT_FALSE(object->IsUpdating());

    // Drops the entries of the broken pass; the next notice has to give a complete one.
    journal.clear();
    leaf->NotifySQLUpdated();
    EXPECT_EQ(journal, Announcement({"leaf", "middle", "top"}));
}

TEST_F(ControlOwnerTest, UnpairedEndUpdateFailsWithTheUpdateLog) {
    // With the log on, the error text also lists the earlier bracket calls with their tags.
    Component().WriteUpdateLog = true;
    middle->BeginUpdate(QStringLiteral("tagged"));
    middle->EndUpdate(QStringLiteral("tagged"));
    try {
        // One EndUpdate more than there were BeginUpdates. The exception is caught by hand because
        // its message is examined.
        middle->EndUpdate();
        ADD_FAILURE() << "no error";
    } catch (const EqvAssertionFailed& E) {
        EXPECT_TRUE(E.Message().startsWith(
            "TqvQueryBuilderControlOwner: BeginUpdate and EndUpdate should be paired. Update "
            "log:\r\n"));
        EXPECT_TRUE(E.Message().contains("+TestObject(1): tagged"));
    }
    EXPECT_FALSE(top->IsUpdating());
}

TEST_F(ControlOwnerTest, UpdateParentMustLieBelowTheOwnerAndCarriesOpenBrackets) {
    TqvModelPtr<TestObject> stranger(
        new TestObject(nullptr, nullptr, &Component(), &journal, "stranger"));
    // Three parents are refused: an object of another tree, the object itself, and one of its own
    // descendants. A refused call leaves the old parent in place.
    EXPECT_THROW(leaf->SetUpdateParent(stranger.get()), EqvAssertionFailed);
    EXPECT_THROW(leaf->SetUpdateParent(leaf), EqvAssertionFailed);
    EXPECT_THROW(middle->SetUpdateParent(leaf), EqvAssertionFailed); // a cycle
    EXPECT_EQ(leaf->UpdateParent(), middle);

    // middle moves under its sibling with its own bracket open.
    middle->BeginUpdate();
    // Only the update parent changes; top is still middle's owner. The open bracket has to move
    // along, or the EndUpdate below would leave the old and new chains unbalanced.
    middle->SetUpdateParent(sibling);
    EXPECT_TRUE(top->IsUpdating());
    EXPECT_TRUE(sibling->IsUpdating());
    middle->NotifySQLUpdated();
    middle->EndUpdate();
    for (TestObject* object : {top.get(), middle, leaf, sibling})
        EXPECT_FALSE(object->IsUpdating());
    // The notice went up the new chain; the owner heard of it as well.
    EXPECT_EQ(journal, Announcement({"middle", "sibling", "top"}));
}

TEST_F(ControlOwnerTest, ResultTreeIsCachedUntilANoticeDropsIt) {
    EXPECT_EQ(Component().TextOf(top->GetCachedResultAST()), "top");
    std::unique_ptr<TastNode> copy = top->ResultAST();
    EXPECT_NE(copy.get(), top->GetCachedResultAST());
    top->GetCachedResultAST();
    sibling->GetCachedResultAST();
    // Four requests for top's tree, one of them for a copy, needed a single build.
    EXPECT_EQ(top->Builds, 1);
    EXPECT_EQ(top->GetResultSQL(), "top");

    leaf->NotifySQLUpdated();
    top->GetCachedResultAST();
    sibling->GetCachedResultAST();
    // Leaf's notice drops the caches on its way up through middle to top, so top builds again.
    // Sibling is not on that path and keeps the tree it had.
    EXPECT_EQ(top->Builds, 2);
    EXPECT_EQ(sibling->Builds, 1);
}

// A caller that keeps the tree gets a build of its own when nothing is cached, and the
// object keeps none; when a tree is cached, it gets a copy and the cache stays.
TEST_F(ControlOwnerTest, TakenResultTreeIsBuiltForTheCallerUnlessOneIsCached) {
    std::unique_ptr<TastNode> built = top->TakeResultAST();
    EXPECT_EQ(Component().TextOf(built.get()), "top");
    EXPECT_EQ(top->Builds, 1);
    EXPECT_EQ(Component().TextOf(top->GetCachedResultAST()), "top");
    // The first build went to the caller, so the cache was still empty and this request made a
    // second one.
    EXPECT_EQ(top->Builds, 2);

    std::unique_ptr<TastNode> copy = top->TakeResultAST();
    EXPECT_EQ(Component().TextOf(copy.get()), "top");
    EXPECT_NE(copy.get(), top->GetCachedResultAST());
    // The copy came from the cached tree, so the count stays at 2.
    EXPECT_EQ(top->Builds, 2);
}

TEST_F(ControlOwnerTest, ControlsAreCreatedOnceAndHandedBackToTheComponent) {
    EXPECT_EQ(top->Controls(0), nullptr);
    // Nothing has been created yet, so there is nothing to hand to the component.
    top->DestroyControl();
    EXPECT_TRUE(Component().Scheduled.isEmpty());

    top->CreateControl();
    // The repeated call must not make a second set, as the count of three below shows.
    top->CreateControl();
    ASSERT_EQ(Component().Created.size(), 3); // two of top, one of middle
    // Top has the indexes 0 and 1; one outside that range answers null instead of failing.
    EXPECT_EQ(top->Controls(2), nullptr);
    EXPECT_EQ(top->Controls(-1), nullptr);
    auto* page = Component().ControlOf<FakeQueryPage>(top.get(), 0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Restored, 1);
    EXPECT_EQ(page->Updates, 1);
    EXPECT_TRUE(page->Visible);
    EXPECT_EQ(Component().AfterCreate, 3);
    EXPECT_TRUE(middle->ControlsCreated());

    top->UpdateControlsRecursive();
    EXPECT_EQ(page->Updates, 2);

    top->DestroyControl();
    EXPECT_FALSE(top->ControlsCreated());
    EXPECT_FALSE(middle->ControlsCreated());
    EXPECT_EQ(top->Controls(0), nullptr);
    // Creation and destruction both cover the subtree: two controls of top and one of middle. They
    // are scheduled with the component, which is why the test can still look at them afterwards.
    EXPECT_EQ(Component().Scheduled.size(), 3);
    EXPECT_EQ(Component().BeforeDestroy, 3);
    EXPECT_EQ(page->Saved, 1);
    for (FakeControl* control : Component().Created) {
        EXPECT_TRUE(control->Destroying);
        EXPECT_TRUE(control->Detached);
    }

    // Freed with its controls: they go to the component, without saving state.
    top->CreateControl();
    auto* second = Component().ControlOf<FakeQueryPage>(top.get(), 0);
    top.reset();
    EXPECT_EQ(second->Saved, 0);
    // The second set adds three more to the three scheduled before.
    EXPECT_EQ(Component().Scheduled.size(), 6);
}

TEST_F(ControlOwnerTest, PropertiesDialogRunsInsideABracketAndNotifiesOnConfirm) {
    middle->EditProps(poMainFormCenter); // no dialog for it
    EXPECT_TRUE(journal.isEmpty());

    Component().DialogResult = true;
    Component().AllowProperties = false;
    middle->EditProps(poMainFormCenter);
    // The component refused the properties, so no dialog was left to free even though the result
    // was set to confirm.
    EXPECT_EQ(Component().DialogsFreed, 0);

    Component().AllowProperties = true;
    middle->EditPropsHandler(nullptr);
    // Read through the class, since the dialog itself is already freed; it shows that a bracket
    // was open around the dialog.
    EXPECT_TRUE(FakePropertiesDialog::Updating);
    EXPECT_EQ(Component().DialogsFreed, 1);
    EXPECT_EQ(Component().AfterProperties, 1);
    EXPECT_EQ(journal, Announcement({"middle", "top"}));

    journal.clear();
    Component().DialogResult = false;
    middle->EditProps(poMainFormCenter);
    // A cancelled dialog sends no notice, but it is freed like a confirmed one, which brings the
    // count to 2.
    EXPECT_TRUE(journal.isEmpty());
    EXPECT_EQ(Component().DialogsFreed, 2);
}

TEST_F(ControlOwnerTest, ObjectsThatDropADatasourceAreFreed) {
    leaf->DropOnRemoveRefs = true;
    // The answer concerns only the object asked: top stays, so it is false, although leaf was
    // freed further down. The override ignores its argument, which is why null will do here.
    EXPECT_FALSE(top->RemoveDatasourceRefsRecursive(nullptr));
    EXPECT_EQ(middle->ChildCount(), 0);
    // Leaf is freed before the change is announced, so no announcement can reach an object that is
    // about to go.
    EXPECT_EQ(journal.first(), "leaf.Destroy");
    EXPECT_TRUE(journal.contains("top.DoSQLUpdated"));

    sibling->DropOnRemoveRefs = true;
    // Sibling itself wants to go this time, and the true answer tells that to the caller.
    EXPECT_TRUE(sibling->RemoveDatasourceRefsRecursive(nullptr));
}

TEST_F(ControlOwnerTest, FreeingAnObjectFreesItsChildrenAndLeavesItsOwner) {
    EventCounter counter;
    middle->OnDestroyEvent().AddHandler(TNotifyEvent(&counter, &EventCounter::Handle));

    middle->Free();
    EXPECT_EQ(counter.Count, 1);
    // Leaf goes with its owner, while top and sibling write nothing.
    EXPECT_EQ(journal, QStringList({"middle.Destroy", "leaf.Destroy"}));
    ASSERT_EQ(top->ChildCount(), 1);
    EXPECT_EQ(top->Child(0), sibling);
    EXPECT_THROW(top->Child(1), EqvListError);

    // Works as the menu command does and frees the object, so the sibling pointer must not be used
    // after this.
    sibling->RemoveHandler(nullptr);
    EXPECT_EQ(top->ChildCount(), 0);
    // The root of a tree belongs to its holder, not to a menu command.
    EXPECT_THROW(top->RemoveHandler(nullptr), EqvAssertionFailed);
}
