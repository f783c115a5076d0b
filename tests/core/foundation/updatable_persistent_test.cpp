/*
 * Runs update brackets on a three-level chain of nodes and checks which events fire, in what order
 * and with which changed children. A journal subscribes to the nodes and turns their events into
 * text lines, so a test changes a node, takes the lines and compares them as a string list. Taking
 * the lines empties the journal, so a comparison covers what happened since the previous one. The
 * tests at the end work without the journal: they check owner and parent links, and count destroy
 * notifications with a separate listener.
 */
#include "core/foundation/updatable_persistent.h"

#include "platform/runtime/exceptions.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class Node : public TqvUpdatablePersistent {
public:
    Node(QString name, IqvBatchUpdatable* parent = nullptr)
        : TqvUpdatablePersistent(parent)
        , name(std::move(name)) {}
    QString name;
};

// Works on the plain object pointers the child list hands out. A null pointer or an object of
// another class fails the cast and gives "?".
QString NameOf(TqvObject* object) {
    const auto* node = dynamic_cast<Node*>(object);
    return node ? node->name : QStringLiteral("?");
}

// Writes one line per event: "root.begin", "root.updated(a,b)", "root.end".
class Journal : public TqvObject {
public:
    void Watch(Node& node) {
        node.OnBeginUpdate().AddHandler({this, &Journal::Begin});
        node.OnUpdated().AddHandler({this, &Journal::Updated});
        node.OnEndUpdate().AddHandler({this, &Journal::End});
    }
    // Leaves an empty list behind, so the next call returns later events only.
    QStringList Take() { return std::exchange(lines, {}); }

    QStringList lines;
    // Optional hook, run inside the updated event; a test makes it throw to simulate a failing
    // handler.
    std::function<void(Node&)> onUpdated;

private:
    void Begin(TqvObject* s) { Write(s, "begin"); }
    void End(TqvObject* s) { Write(s, "end"); }
    // A null child list and an empty one both print as "updated()".
    void Updated(TqvObject* s) {
        auto& node = dynamic_cast<Node&>(*s);
        QStringList children;
        if (node.UpdatedChildren())
            for (TqvObject* child : *node.UpdatedChildren())
                children.append(NameOf(child));
        // Written before the hook runs, so the line is kept even when the hook throws.
        Write(s, "updated(" + children.join(',') + ")");
        if (onUpdated)
            onUpdated(node);
    }
    void Write(TqvObject* s, const QString& what) {
        auto& node = dynamic_cast<Node&>(*s);
        // An event that arrives while its node is outside a bracket gets the suffix "!idle". The
        // expected lines don't have it, so exact comparisons also prove that IsUpdating() holds
        // during begin, updated and end.
        lines.append(node.name + '.' + what + (node.IsUpdating() ? "" : "!idle"));
    }
};

class UpdatableTest : public ::testing::Test {
protected:
    UpdatableTest() {
        journal.Watch(root);
        journal.Watch(child);
        journal.Watch(grandchild);
    }

    // Declaration order matters: a node takes the address of the one above it, and destruction in
    // reverse order removes children before their parent.
    Node root{"root"};
    Node child{"child", &root};
    Node grandchild{"grandchild", &child};
    Journal journal;
};

TEST_F(UpdatableTest, NestedBracketsFireEachEventOnceAtTheOutermostLevel) {
    root.BeginUpdate();
    root.BeginUpdate();
    root.NotifyUpdated();
    EXPECT_TRUE(root.IsUpdated());
    // Closes the inner level only: the change stays pending and "root.begin" is still the sole
    // line.
    root.EndUpdate();
    EXPECT_EQ(journal.Take(), QStringList{"root.begin"});
    root.EndUpdate();
    EXPECT_EQ(journal.Take(), (QStringList{"root.updated()", "root.end"}));
    EXPECT_FALSE(root.IsUpdating());
    EXPECT_FALSE(root.IsUpdated());
}

TEST_F(UpdatableTest, BracketWithoutChangeReportsNothing) {
    // No NotifyUpdated between the two calls, so there is no updated line and the root hears
    // nothing.
    child.BeginUpdate();
    child.EndUpdate();
    EXPECT_EQ(journal.Take(), (QStringList{"child.begin", "child.end"}));
}

TEST_F(UpdatableTest, ChangeOutsideABracketIsReportedAtOnce) {
    // Without an open bracket the call makes its own. The parent is told before that bracket
    // closes, so the root's three lines lie between "child.updated()" and "child.end".
    child.NotifyUpdated();
    EXPECT_EQ(journal.Take(), (QStringList{"child.begin", "child.updated()", "root.begin",
                                           "root.updated(child)", "root.end", "child.end"}));
    EXPECT_FALSE(child.IsUpdated());
    EXPECT_TRUE(root.UpdatedChildren()->isEmpty());
}

TEST_F(UpdatableTest, GrandchildChangeReachesTheRootOncePerBracket) {
    grandchild.NotifyUpdated();
    QStringList lines = journal.Take();
    EXPECT_TRUE(lines.contains("child.updated(grandchild)"));
    // The root is given the grandchild itself, not the child that passed the change on.
    EXPECT_TRUE(lines.contains("root.updated(grandchild)"));
    EXPECT_EQ(lines.filter("root.updated").size(), 1);

    // The child reports itself too when it changed inside the same bracket.
    child.BeginUpdate();
    child.NotifyUpdated();
    grandchild.NotifyUpdated();
    child.EndUpdate();
    lines = journal.Take();
    EXPECT_TRUE(lines.contains("child.updated(grandchild)"));
    // One root event carries both changes. The grandchild is listed first although the child was
    // notified first.
    EXPECT_EQ(lines.filter("root.updated").join(';'), "root.updated(grandchild,child)");
}

TEST_F(UpdatableTest, DoNotNotifySilencesEverything) {
    child.SetDoNotNotify(true);
    child.BeginUpdate();
    // A silenced node ignores BeginUpdate, and the matching EndUpdate below must then not raise as
    // an unmatched one would.
    EXPECT_FALSE(child.IsUpdating());
    child.NotifyUpdated();
    child.EndUpdate();
    child.NotifyUpdated();
    EXPECT_TRUE(journal.Take().isEmpty());
    EXPECT_FALSE(child.IsUpdated());
}

TEST_F(UpdatableTest, RaisingUpdatedHandlerLeavesTheObjectUsable) {
    // Only the root's event throws; the child's own event has passed by then, so the exception
    // leaves through two open brackets.
    journal.onUpdated = [](Node& node) {
        if (node.name == "root")
            throw EqvException(QStringLiteral("boom"));
    };
    EXPECT_THROW(child.NotifyUpdated(), EqvException);
    // Every bracket on the way was closed and every change forgotten.
    for (Node* node : {&root, &child}) {
        EXPECT_FALSE(node->IsUpdating()) << node->name.toStdString();
        EXPECT_FALSE(node->IsUpdated()) << node->name.toStdString();
    }
    EXPECT_TRUE(root.UpdatedChildren()->isEmpty());
    // The root's bracket is closed without its end event when a handler raised.
    EXPECT_FALSE(journal.Take().contains("root.end"));

    journal.onUpdated = nullptr;
    // A second change must travel the whole way again, which it could not if a nesting level or a
    // pending change had been left behind.
    child.NotifyUpdated();
    EXPECT_TRUE(journal.Take().contains("root.updated(child)"));
}

TEST_F(UpdatableTest, RaisingBeginUpdateHandlerOpensNoBracket) {
    struct Thrower : TqvObject {
        void Fail(TqvObject*) { throw EqvException(QStringLiteral("no")); }
    } thrower;
    root.OnBeginUpdate().AddHandler({&thrower, &Thrower::Fail});
    EXPECT_THROW(root.BeginUpdate(), EqvException);
    EXPECT_FALSE(root.IsUpdating());
    // The handler is found by an equal object and method pair, not by the instance that was added.
    root.OnBeginUpdate().RemoveHandler({&thrower, &Thrower::Fail});
    root.NotifyUpdated();
    EXPECT_TRUE(journal.Take().contains("root.updated()"));
}

TEST_F(UpdatableTest, UnmatchedEndUpdateIsRefusedWithoutHarm) {
    EXPECT_THROW(root.EndUpdate(), EqvAssertionFailed);
    EXPECT_FALSE(root.IsUpdating());
    // The refused call must not disturb the nesting count: the next change still gives one
    // complete bracket.
    root.NotifyUpdated();
    EXPECT_EQ(journal.Take(), (QStringList{"root.begin", "root.updated()", "root.end"}));
}

TEST(UpdatablePersistent, KeepsOwnerAndParent) {
    Node owner{"owner"};
    Node parent{"parent"};
    TqvUpdatablePersistent object(&owner, &parent);
    EXPECT_EQ(object.GetOwner(), &owner);
    EXPECT_EQ(object.Parent(), &parent);
    object.SetParent(nullptr);
    EXPECT_EQ(object.Parent(), nullptr);
    // Null here, not an empty list, which is why the journal tests the pointer before it iterates.
    EXPECT_EQ(object.UpdatedChildren(), nullptr);
}

// Counts destroy notifications and checks what the listener can still see.
class DestroyWatcher : public TqvObject {
public:
    void Destroying(TqvObject* sender) {
        ++count;
        auto* object = dynamic_cast<TqvUpdatablePersistent*>(sender);
        wasDestroying = object && object->IsDestroying();
        // Inside a base class destructor the object no longer counts as a Node, so this cast then
        // gives null. The flag is overwritten by each notification and describes the last one.
        sawNode = dynamic_cast<Node*>(sender) != nullptr;
    }
    int count = 0;
    bool wasDestroying = false;
    bool sawNode = false;
};

class NotifyingNode : public Node {
public:
    using Node::Node;
    // Here the Node part still exists, so listeners can cast the sender to Node and read its
    // members.
    ~NotifyingNode() override { NotifyDestroying(); }
};

TEST(UpdatablePersistent, DestroyNotificationFiresOnce) {
    DestroyWatcher watcher;
    {
        // The inner block ends the object's life while the watcher still exists to be called.
        TqvUpdatablePersistent object(nullptr);
        object.OnDestroyEvent().AddHandler({&watcher, &DestroyWatcher::Destroying});
    }
    EXPECT_EQ(watcher.count, 1);
    EXPECT_TRUE(watcher.wasDestroying);

    // Called early by the owner, it is not repeated by the destructor.
    auto node = std::make_unique<Node>("n");
    node->OnDestroyEvent().AddHandler({&watcher, &DestroyWatcher::Destroying});
    node->NotifyDestroying();
    node.reset();
    // One more than before, not two: the early call and the destructor together count once.
    EXPECT_EQ(watcher.count, 2);

    // A derived destructor that notifies first lets listeners see the whole object.
    auto notifying = std::make_unique<NotifyingNode>("n");
    notifying->OnDestroyEvent().AddHandler({&watcher, &DestroyWatcher::Destroying});
    notifying.reset();
    EXPECT_EQ(watcher.count, 3);
    EXPECT_TRUE(watcher.sawNode);
}

} // namespace
