/*
 * Exercises the generic machinery for tree nodes: class records, class tests, field lists,
 * copying, assigning, freeing and visiting. Small node classes come first, among them some whose
 * field declarations must be refused. A node owns its children through fields that its class lists
 * in a fixed order, and the generic operations go by that list. The tests build trees with Leaf,
 * Tree and Chain and then compare the text that Shape makes of them, or the names collected in
 * gFreed, which the tests share and SetUp clears.
 */
#include "core/sql/ast/node_base.h"
#include "core/sql/ast/visitor.h"
#include "core/sql/context/nodes_freeing_batch.h"
#include "platform/runtime/exceptions.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <iterator>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

// The generic node machinery works on any TastNodeBase descendant; these classes stand
// for node classes with sub-node fields and a scalar member. The context is never
// touched below TastNode, so any non-null address serves.

namespace {

// Names of freed nodes in the order their destructors ran. TTestNode and its descendants write to
// it; TOtherNode and TInnerNode leave no trace here.
QStringList gFreed;

} // namespace

class TTestNode : public TastNodeBase {
    QV_AST_CLASS(TTestNode)
    QV_AST_CHILDREN(TastNodeBase, (TastNodeBase, Left), (TastNodeBase, Right))

    ~TTestNode() override { gFreed << Name; }

    QString Name;

    // The base class copies the child fields, but Name is a plain member it knows nothing of, so
    // it is copied here. A source that is no TTestNode leaves Name as it was.
    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override {
        TastNodeBase::ConditionalAssign(ASource, AFilter, AMapping);
        if (const auto* source = qvAstCast<TTestNode>(ASource))
            Name = source->Name;
    }

protected:
    using TastNodeBase::TastNodeBase;
};
QV_AST_CLASS_IMPL(TTestNode, TastNodeBase)

class TTestNodeExtra : public TTestNode {
    // Extra follows the inherited fields, so the indexes are 0 for Left, 1 for Right and 2 for
    // Extra.
    QV_AST_CLASS(TTestNodeExtra)
    QV_AST_CHILDREN(TTestNode, (TastNodeBase, Extra))

protected:
    using TTestNode::TTestNode;
};
QV_AST_CLASS_IMPL(TTestNodeExtra, TTestNode)

class TOtherNode : public TastNodeBase {
    // First has index 0, as Left has in TTestNode, but another declaring class. The assignment
    // test relies on that difference.
    QV_AST_CLASS(TOtherNode)
    QV_AST_CHILDREN(TastNodeBase, (TastNodeBase, First))

protected:
    using TastNodeBase::TastNodeBase;
};
QV_AST_CLASS_IMPL(TOtherNode, TastNodeBase)

// A class declared without a class record of its own: it shares TTestNode's record
// but declares one more field, so its nodes cannot share TTestNode's field layout.
class TTestNodeWithoutRecord : public TTestNode {
public:
    static std::unique_ptr<TTestNodeWithoutRecord> Create(TqvBaseSQLContext* ASQLContext) {
        return TastNodeFactory::New<TTestNodeWithoutRecord>(ASQLContext);
    }
    // Own gets index 2. Its declaring class reads as TTestNode, because StaticClassInfo is
    // inherited here and answers with the parent's record.
    QV_AST_CHILDREN(TTestNode, (TastNodeBase, Own))

protected:
    // The constructor is protected, and the factory has to reach it to make the node.
    friend class TastNodeFactory;
    using TTestNode::TTestNode;
};

// Declares a field that lives outside the node: a programming error that making a
// node of the class reports.
TastField<TastNodeBase> gStrayField;
class TNodeWithStrayField : public TastNodeBase {
    QV_AST_CLASS(TNodeWithStrayField)

protected:
    using TastNodeBase::TastNodeBase;
    void DeclareASTFields(TastFieldsList& AList) override {
        TastNodeBase::DeclareASTFields(AList);
        // The address lies in a global and not inside the node, so no position within the node can
        // describe this field for other nodes of the class.
        AList.Add(&gStrayField, StaticClassInfo());
    }
};
QV_AST_CLASS_IMPL(TNodeWithStrayField, TastNodeBase)

// A child field that DeclareASTFields leaves out would never be copied, walked or freed
// by the generic operations; debug builds refuse to make nodes of such classes.
class TNodeWithUndeclaredField : public TastNodeBase {
    QV_AST_CLASS(TNodeWithUndeclaredField)
    TastField<TastNodeBase> Declared;
    // Left out of the declaration below on purpose of the test: the node holds two child fields
    // and lists one.
    TastField<TastNodeBase> Forgotten;

protected:
    using TastNodeBase::TastNodeBase;
    void DeclareASTFields(TastFieldsList& AList) override {
        TastNodeBase::DeclareASTFields(AList);
        AList.Add(&Declared, StaticClassInfo());
    }
};
QV_AST_CLASS_IMPL(TNodeWithUndeclaredField, TastNodeBase)

// Names its grandparent as the class its children follow: its parent's child is left out.
class TNodeSkippingItsParent : public TTestNodeExtra {
    // With TTestNode named as the parent, the list holds Left, Right and Late, while the node also
    // contains the inherited Extra: three declared, four present.
    QV_AST_CLASS(TNodeSkippingItsParent)
    QV_AST_CHILDREN(TTestNode, (TastNodeBase, Late))

protected:
    using TTestNodeExtra::TTestNodeExtra;
};
QV_AST_CLASS_IMPL(TNodeSkippingItsParent, TTestNodeExtra)

// Made only by TNodeMakingChildren, so that the first one is made while another node is.
class TInnerNode : public TastNodeBase {
    QV_AST_CLASS(TInnerNode)
    QV_AST_CHILDREN(TastNodeBase, (TastNodeBase, Inner))

protected:
    using TastNodeBase::TastNodeBase;
};
QV_AST_CLASS_IMPL(TInnerNode, TastNodeBase)

// Makes its children while it is being made: their fields are no fields of its own.
class TNodeMakingChildren : public TTestNode {
    QV_AST_CLASS(TNodeMakingChildren)

protected:
    // The children are made in the constructor body, while this node is still being made. Four
    // child fields come into being in that time, Left and Right here and one Inner in each child,
    // and only the first two may be counted for this class.
    explicit TNodeMakingChildren(TqvBaseSQLContext* ASQLContext)
        : TTestNode(ASQLContext) {
        SetLeft(TInnerNode::Create(ASQLContext));
        SetRight(TInnerNode::Create(ASQLContext));
    }
};
QV_AST_CLASS_IMPL(TNodeMakingChildren, TTestNode)

// Copies another tree whenever it is copied itself and notes how deep that copy is when
// it comes back, as a sub-query's proxy does (its copy is the sub-query's copy, which
// the model reads at once).
class TNodeCopyingAnother : public TTestNode {
    QV_AST_CLASS(TNodeCopyingAnother)

public:
    // Not owned. It must be set before the node is copied and must outlive the copying, since
    // DoClone reads through it. It is not carried over to a copy.
    const TTestNode* Other = nullptr;
    // Mutable because DoClone is const and has to record its finding. The value -1 means that
    // DoClone has not run since the last reset.
    mutable int OtherCopyDepth = -1;

protected:
    using TTestNode::TTestNode;
    std::unique_ptr<TastNodeBase> DoClone(TqvBaseSQLContext* ASQLContext) const override {
        // This asks for a full copy from inside a running one. If the fields waiting in this inner
        // copy were left for the outer copy to fill, the chain counted below would end too early.
        const std::unique_ptr<TTestNode> copy = Other->Clone(ASQLContext);
        OtherCopyDepth = 0;
        for (const TTestNode* node = copy.get(); node; node = qvAstCast<TTestNode>(node->Left()))
            ++OtherCopyDepth;
        return TTestNode::DoClone(ASQLContext);
    }
};
QV_AST_CLASS_IMPL(TNodeCopyingAnother, TTestNode)

class TastNodeBaseTest : public ::testing::Test {
protected:
    void SetUp() override { gFreed.clear(); }

    TqvBaseSQLContext* Context() { return reinterpret_cast<TqvBaseSQLContext*>(&fContextStandIn); }
    TqvBaseSQLContext* OtherContext() {
        return reinterpret_cast<TqvBaseSQLContext*>(&fOtherContextStandIn);
    }

    std::unique_ptr<TTestNode> Leaf(const QString& AName) {
        std::unique_ptr<TTestNode> node = TTestNode::Create(Context());
        node->Name = AName;
        return node;
    }

    // root(a(c, -), b)
    std::unique_ptr<TTestNode> Tree() {
        std::unique_ptr<TTestNode> root = Leaf("root");
        std::unique_ptr<TTestNode> a = Leaf("a");
        a->SetLeft(Leaf("c"));
        root->SetLeft(std::move(a));
        root->SetRight(Leaf("b"));
        return root;
    }

    // ABottom under ALevels - 1 nodes, each the left child of the one above.
    std::unique_ptr<TTestNode> Chain(int ALevels, std::unique_ptr<TTestNode> ABottom = nullptr) {
        // The bottom node counts as one level, so the loop adds ALevels - 1 nodes: Chain(3) gives
        // above(above(bottom)). A node passed in takes the place of the bottom one.
        std::unique_ptr<TTestNode> chain = ABottom ? std::move(ABottom) : Leaf("bottom");
        for (int i = 1; i < ALevels; ++i) {
            std::unique_ptr<TTestNode> above = Leaf("above");
            above->SetLeft(std::move(chain));
            chain = std::move(above);
        }
        return chain;
    }
    // Follows Left alone and uses a loop, so a long chain costs no stack. It ends at null or at a
    // node that is no TTestNode.
    static int Depth(const TastNodeBase* ANode) {
        int depth = 0;
        for (const auto* node = qvAstCast<TTestNode>(ANode); node;
             node = qvAstCast<TTestNode>(node->Left()))
            ++depth;
        return depth;
    }

    // Null gives "-", a node of a foreign class its class name, a leaf its Name, and a node with
    // one child a dash for the other, as in a(c,-). Children in Extra or Own do not show, so tests
    // check those separately.
    static QString Shape(const TastNodeBase* ANode) {
        const auto* node = qvAstCast<TTestNode>(ANode);
        if (!node)
            return ANode ? ANode->ClassInfo()->Name() : QStringLiteral("-");
        if (!node->Left() && !node->Right())
            return node->Name;
        return node->Name + "(" + Shape(node->Left()) + "," + Shape(node->Right()) + ")";
    }

private:
    int fContextStandIn = 0;
    int fOtherContextStandIn = 0;
};

TEST_F(TastNodeBaseTest, ClassRecordsKnowNameParentAndMakeInitialisedInstances) {
    const TastClassInfo* info = TTestNodeExtra::StaticClassInfo();
    EXPECT_EQ(info->Name(), "TTestNodeExtra");
    EXPECT_EQ(info->Parent, TTestNode::StaticClassInfo());
    EXPECT_EQ(info->Parent->Parent, TastNodeBase::StaticClassInfo());
    EXPECT_TRUE(info->InheritsFrom(TastNodeBase::StaticClassInfo()));
    EXPECT_TRUE(info->InheritsFrom(info));
    EXPECT_FALSE(TTestNode::StaticClassInfo()->InheritsFrom(info));
    EXPECT_FALSE(info->InheritsFrom(TOtherNode::StaticClassInfo()));

    std::unique_ptr<TastNodeBase> node = info->NewInstance(Context());
    EXPECT_EQ(node->ClassInfo(), info);
    EXPECT_TRUE(node->IsAlive());
    EXPECT_EQ(node->SQLContext(), Context());
    // The declaration of the actual class ran: fields of every class, root first.
    const TastNodeFields fields = node->ASTFieldsList();
    ASSERT_EQ(fields.Count(), 3);
    // The type stored with a field is the class that declared it, not the class of the node: Left
    // and Right report TTestNode even in a TTestNodeExtra.
    EXPECT_EQ(fields.GetASTTypes(0), TTestNode::StaticClassInfo());
    EXPECT_EQ(fields.GetASTTypes(1), TTestNode::StaticClassInfo());
    EXPECT_EQ(fields.GetASTTypes(2), info);
    auto* extra = static_cast<TTestNodeExtra*>(node.get());
    // The list was fetched before this child was set, yet it must show the child: it refers to the
    // node's own fields and is no snapshot of their contents.
    extra->SetExtra(Leaf("extra"));
    EXPECT_EQ(fields.GetASTFields(2)->Node(), extra->Extra());
}

TEST_F(TastNodeBaseTest, ANodeNeedsAContextAndNoneIsMadeWithout) {
    // Every way of making a node refuses a null context before anything is made.
    const std::unique_ptr<TTestNode> leaf = Leaf("a");
    EXPECT_THROW(TTestNode::Create(nullptr), EqvAssertionFailed);
    EXPECT_THROW(TTestNodeExtra::StaticClassInfo()->NewInstance(nullptr), EqvAssertionFailed);
    EXPECT_THROW(leaf->Clone(nullptr), EqvAssertionFailed);
    // The leaf above is still alive at this point, so an entry could come only from a node made by
    // one of the refused calls.
    EXPECT_TRUE(gFreed.isEmpty()); // no node was half made and freed
}

TEST_F(TastNodeBaseTest, ClassTestsAgreeWithTheLanguageForEveryPairOfClasses) {
    std::vector<std::unique_ptr<TastNodeBase>> nodes;
    nodes.push_back(TTestNode::Create(Context()));
    nodes.push_back(TTestNodeExtra::Create(Context()));
    nodes.push_back(TOtherNode::Create(Context()));
    // Shares TTestNode's record: only the language can tell it from its siblings.
    nodes.push_back(TTestNodeWithoutRecord::Create(Context()));
    // ATarget is a null pointer passed for its type alone. The language's dynamic_cast gives the
    // expected answer, and both the const and the non-const form of qvAstCast must match it, null
    // included.
    const auto expectAgreement = [](const TastNodeBase* ANode, auto* ATarget) {
        using T = std::remove_pointer_t<decltype(ATarget)>;
        const T* expected = dynamic_cast<const T*>(ANode);
        EXPECT_EQ(qvAstCast<T>(ANode), expected) << qvClassName(typeid(*ANode)).toStdString();
        EXPECT_EQ(qvAstCast<T>(const_cast<TastNodeBase*>(ANode)), expected);
    };
    for (const std::unique_ptr<TastNodeBase>& node : nodes) {
        expectAgreement(node.get(), static_cast<TastNodeBase*>(nullptr));
        expectAgreement(node.get(), static_cast<TTestNode*>(nullptr));
        expectAgreement(node.get(), static_cast<TTestNodeExtra*>(nullptr));
        expectAgreement(node.get(), static_cast<TOtherNode*>(nullptr));
        // A plain TTestNode has the same record as this target, so a test by records alone would
        // wrongly accept it.
        expectAgreement(node.get(), static_cast<TTestNodeWithoutRecord*>(nullptr));
    }
    EXPECT_EQ(qvAstCast<TTestNode>(static_cast<TastNodeBase*>(nullptr)), nullptr);

    // Records chain up to the root's; no record descends from none.
    EXPECT_EQ(TastNodeBase::StaticClassInfo()->Parent, nullptr);
    EXPECT_EQ(TTestNodeExtra::StaticClassInfo()->Parent->Parent, TastNodeBase::StaticClassInfo());
    // The chain of parents ends in null, so a search that compares before it checks for the end
    // would find a match here.
    EXPECT_FALSE(TTestNodeExtra::StaticClassInfo()->InheritsFrom(nullptr));
}

TEST_F(TastNodeBaseTest, EveryNodeOfAClassReadsItsOwnFields) {
    // Made in either order, with one of each class in between: each node's fields are
    // its own members, whichever node of its class was made first.
    std::unique_ptr<TTestNode> first = Leaf("first");
    std::unique_ptr<TTestNodeWithoutRecord> unrecorded = TTestNodeWithoutRecord::Create(Context());
    std::unique_ptr<TTestNode> second = Leaf("second");
    std::unique_ptr<TTestNodeWithoutRecord> unrecorded2 = TTestNodeWithoutRecord::Create(Context());
    // Each field holds a child of its own, so that a slot read through another node's
    // members would show.
    for (TTestNode* node : {first.get(), second.get()}) {
        // The children are named after their node, so the two nodes hold different children at the
        // same index.
        node->SetLeft(Leaf(node->Name + "-left"));
        node->SetRight(Leaf(node->Name + "-right"));
        const TastNodeFields fields = node->ASTFieldsList();
        ASSERT_EQ(fields.Count(), 2);
        EXPECT_EQ(fields.GetASTFields(0)->Node(), node->Left());
        EXPECT_EQ(fields.GetASTFields(1)->Node(), node->Right());
        // Two fields have the indexes 0 and 1; the index equal to the count is already refused.
        EXPECT_THROW(fields.GetASTFields(2), EqvAssertionFailed);
    }
    for (TTestNodeWithoutRecord* node : {unrecorded.get(), unrecorded2.get()}) {
        node->SetLeft(Leaf("probe-left"));
        node->SetOwn(Leaf("probe-own"));
        const TastNodeFields fields = node->ASTFieldsList();
        ASSERT_EQ(fields.Count(), 3);
        EXPECT_EQ(fields.GetASTFields(0)->Node(), node->Left());
        EXPECT_EQ(fields.GetASTFields(2)->Node(), node->Own());
        EXPECT_EQ(fields.GetASTTypes(2), TTestNode::StaticClassInfo());
        // Emptied again so that the check after the loop finds the one child set there and nothing
        // left from here.
        node->SetLeft(nullptr);
        node->SetOwn(nullptr);
    }
    // The generic operations reach the extra field too.
    unrecorded->SetOwn(Leaf("own"));
    TastNodeBaseList children;
    unrecorded->GetMyChildren(children);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(Shape(children[0]), "own");
    // The child in Own is freed along with its node and leaves its name in gFreed.
    unrecorded.reset();
    EXPECT_TRUE(gFreed.contains("own"));
}

TEST_F(TastNodeBaseTest, AFieldOutsideTheNodeIsRefused) {
    EXPECT_THROW(TNodeWithStrayField::Create(Context()), EqvAssertionFailed);
    // Repeated because a first refusal must not leave behind a field layout that would let the
    // second node through.
    EXPECT_THROW(TNodeWithStrayField::Create(Context()), EqvAssertionFailed);
}

TEST_F(TastNodeBaseTest, DebugBuildsRefuseAClassThatLeavesAChildFieldUndeclared) {
    // Nodes made while a node is being made have fields of their own, which do not count.
    const std::unique_ptr<TNodeMakingChildren> maker = TNodeMakingChildren::Create(Context());
    // The inner nodes are no TTestNode, so Shape writes their class name.
    EXPECT_EQ(Shape(maker.get()), "(TInnerNode,TInnerNode)");
#ifdef NDEBUG
    // The part above runs in both kinds of build; just the refusals below depend on the debug
    // count.
    GTEST_SKIP() << "release builds do not count the child fields of a class";
#else
    const auto expectRefused = [](const auto& AMake, const QString& AClassName) {
        // Every node of the class is refused: a refused node teaches no layout.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                AMake();
                ADD_FAILURE() << AClassName.toStdString() << " was made";
            } catch (const EqvAssertionFailed& e) {
                // The message is checked as well as the exception type, because other faults raise
                // the same type. It must name the class at fault, not its parent.
                EXPECT_TRUE(e.Message().contains(AClassName + " has a child field"))
                    << e.Message().toStdString();
            }
        }
    };
    expectRefused([&] { TNodeWithUndeclaredField::Create(Context()); },
                  QStringLiteral("TNodeWithUndeclaredField"));
    expectRefused([&] { TNodeSkippingItsParent::Create(Context()); },
                  QStringLiteral("TNodeSkippingItsParent"));
#endif
}

TEST_F(TastNodeBaseTest, FieldsListStartsWithFourAndDoubles) {
    TastFieldsList list;
    EXPECT_EQ(list.Capacity(), 4);
    // Five slots are one more than the first capacity: the fifth Add doubles it from 4 to 8 and
    // must keep the four entries already there.
    TastField<TastNodeBase> slots[5];
    for (auto& slot : slots)
        list.Add(&slot, TTestNode::StaticClassInfo());
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(list.Capacity(), 8);
    EXPECT_EQ(list.GetASTFields(4), &slots[4]);
    // Capacity is 8, so there is room at index 5, but access is bounded by the count of 5.
    EXPECT_THROW(list.GetASTFields(5), EqvAssertionFailed);
}

TEST_F(TastNodeBaseTest, CloneIsDeepAndMadeInTheGivenContext) {
    std::unique_ptr<TTestNode> root = Tree();
    int data = 0;
    // The data is a plain pointer: the copy gets the same address, not a copy of what it points
    // to.
    root->SetData(&data);
    std::unique_ptr<TTestNode> copy = root->Clone(OtherContext());
    EXPECT_EQ(Shape(copy.get()), "root(a(c,-),b)");
    EXPECT_EQ(copy->SQLContext(), OtherContext());
    EXPECT_EQ(copy->Left()->SQLContext(), OtherContext());
    EXPECT_NE(copy->Left(), root->Left());
    EXPECT_EQ(copy->Data(), &data);
    // With the original gone, the second look at the copy would show any child the two had shared.
    root.reset();
    EXPECT_EQ(Shape(copy.get()), "root(a(c,-),b)");
}

// Past kqvFreeDepthOnStack levels a copy goes on without recursing: the fields there wait
// and are filled before the copy is answered. That holds for every copy a caller asks
// for, also one asked for while another copy is under way, wherever in that copy.
TEST_F(TastNodeBaseTest, ACopyAskedForDuringAnotherCopyIsWholeWhenItReturns) {
    // Three times the limit makes the inner copy pass it by itself, however deep the outer copy
    // stands when it starts.
    const int otherDepth = 3 * kqvFreeDepthOnStack;
    const std::unique_ptr<TTestNode> other = Chain(otherDepth);
    const std::function<std::unique_ptr<TastNodeBase>(const TTestNode*)> copyWays[] = {
        [&](const TTestNode* ASource) { return ASource->Clone(Context()); },
        [&](const TTestNode* ASource) { return ASource->ConditionalClone(Context(), {}, {}); },
        [&](const TTestNode* ASource) {
            // Assign fills an existing node, so the root is not cloned and its DoClone does not
            // run. The copying node must therefore lie at least one level below the root, which
            // the smallest value of levelsAbove ensures.
            std::unique_ptr<TastNodeBase> copy = Leaf("target");
            copy->Assign(ASource);
            return copy;
        },
    };
    // The inner copy starts near the top, just short of the limit, and well past it, where the
    // outer copy no longer recurses.
    for (const int levelsAbove : {1, kqvFreeDepthOnStack - 1, 2 * kqvFreeDepthOnStack}) {
        std::unique_ptr<TNodeCopyingAnother> copying = TNodeCopyingAnother::Create(Context());
        // Chain takes over the ownership in the next lines; this pointer stays usable because the
        // tree keeps the node alive.
        TNodeCopyingAnother* node = copying.get();
        node->Other = other.get();
        const std::unique_ptr<TTestNode> tree = Chain(levelsAbove + 1, std::move(copying));
        for (std::size_t way = 0; way < std::size(copyWays); ++way) {
            SCOPED_TRACE(testing::Message() << levelsAbove << " levels above, way " << way);
            // Reset for each way of copying, so that a depth left from the previous way cannot
            // pass for a new one.
            node->OtherCopyDepth = -1;
            const std::unique_ptr<TastNodeBase> copy = copyWays[way](tree.get());
            EXPECT_EQ(node->OtherCopyDepth, otherDepth);
            EXPECT_EQ(Depth(copy.get()), levelsAbove + 1);
        }
    }
}

TEST_F(TastNodeBaseTest, ConditionalCloneSkipsRejectedSubtreesAndMapsChildrenFirst) {
    std::unique_ptr<TTestNode> root = Tree();
    QStringList copied;
    QStringList offered;
    // Null must be answered before the name is read. Refusing "b" leaves the root's Right empty in
    // the copy.
    const TastCloneFilter filter = [&](const TastNodeBase* ANode) {
        offered << Shape(ANode);
        return !ANode || static_cast<const TTestNode*>(ANode)->Name != "b";
    };
    // By the time a pair is reported, the copy already has its Name, and its children have been
    // reported before it.
    const TastCloneMapping mapping = [&](const TastNodeBase* ASource, TastNodeBase* ACopy) {
        EXPECT_EQ(static_cast<const TTestNode*>(ASource)->Name,
                  static_cast<const TTestNode*>(ACopy)->Name);
        copied << static_cast<const TTestNode*>(ASource)->Name;
    };
    // The walk goes down before it goes on: a is offered, then c, then the two empty fields of c,
    // then the empty Right of a, and last b. That gives three dashes between c and b.
    std::unique_ptr<TastNodeBase> copy = root->ConditionalClone(Context(), filter, mapping);
    EXPECT_EQ(Shape(copy.get()), "root(a(c,-),-)");
    EXPECT_EQ(copied, QStringList({"c", "a", "root"}));
    // Null children are offered to the filter as well; the root never is.
    EXPECT_EQ(offered, QStringList({"a(c,-)", "c", "-", "-", "-", "b"}));

    copied.clear();
    // A plain Clone has no mapping and must not go on using the one from the conditional copy.
    std::unique_ptr<TastNodeBase> plain = root->Clone(Context());
    EXPECT_TRUE(copied.isEmpty());
}

TEST_F(TastNodeBaseTest, AssignMatchesFieldsByIndexAndDeclaringClass) {
    std::unique_ptr<TTestNode> source = Tree();

    std::unique_ptr<TTestNodeExtra> wider = TTestNodeExtra::Create(Context());
    wider->SetExtra(Leaf("extra"));
    // Indexes 0 and 1 agree in declaring class and are copied. The source has no index 2, so Extra
    // is emptied, not kept.
    wider->Assign(source.get());
    EXPECT_EQ(Shape(wider.get()), "root(a(c,-),b)");
    EXPECT_FALSE(wider->Extra()) << "a field the source lacks is freed";
    EXPECT_TRUE(gFreed.contains("extra"));

    std::unique_ptr<TOtherNode> other = TOtherNode::Create(Context());
    other->SetFirst(Leaf("first"));
    other->Assign(source.get());
    EXPECT_FALSE(other->First()) << "same index, other declaring class";

    // The other direction: the source's Extra has no counterpart in the target and is passed over,
    // while Name and Left arrive.
    std::unique_ptr<TTestNode> narrower = Leaf("n");
    std::unique_ptr<TTestNodeExtra> extraSource = TTestNodeExtra::Create(Context());
    extraSource->Name = "x";
    extraSource->SetLeft(Leaf("l"));
    extraSource->SetExtra(Leaf("e"));
    narrower->Assign(extraSource.get());
    EXPECT_EQ(Shape(narrower.get()), "x(l,-)");
}

TEST_F(TastNodeBaseTest, AssignFromOwnDescendantOrSelfIsSafe) {
    std::unique_ptr<TTestNode> root = Tree();
    root->Assign(root.get());
    EXPECT_EQ(Shape(root.get()), "root(a(c,-),b)");
    // The source is a child that this very call replaces. Its contents must be copied before the
    // old children are freed, or the copy would read a freed node. Afterwards the root carries the
    // name a and a copy of c, and b is gone.
    root->Assign(root->Left());
    EXPECT_EQ(Shape(root.get()), "a(c,-)");
}

TEST_F(TastNodeBaseTest, AssignFromANonNodeRaisesAndChangesNothing) {
    std::unique_ptr<TTestNode> root = Tree();
    TqvPersistent notANode;
    // An object of the wrong kind is a conversion error, whereas null, tested last, is a broken
    // precondition with another exception type.
    EXPECT_THROW(root->Assign(&notANode), EqvConvertError);
    EXPECT_EQ(Shape(root.get()), "root(a(c,-),b)");
    EXPECT_THROW(root->Assign(nullptr), EqvAssertionFailed);
}

TEST_F(TastNodeBaseTest, FreeingANodeFreesItsChildrenLastDeclaredFirst) {
    std::unique_ptr<TTestNode> root = Tree();
    root.reset();
    // A node notes its name before its fields are freed. Right is declared after Left, so b goes
    // before a, and c follows a as its child.
    EXPECT_EQ(gFreed, QStringList({"root", "b", "a", "c"}));
}

TEST_F(TastNodeBaseTest, ChildrenAreTheNonNullFieldsInDeclarationOrder) {
    std::unique_ptr<TTestNodeExtra> node = TTestNodeExtra::Create(Context());
    // Left stays empty, so Right comes first among the children although its field index is 1.
    node->SetRight(Leaf("r"));
    node->SetExtra(Leaf("e"));
    TastNodeBaseList children;
    node->GetMyChildren(children);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0], node->Right());
    EXPECT_EQ(children[1], node->Extra());
}

TEST_F(TastNodeBaseTest, DowncastToAWrongClassRaisesInsteadOfCasting) {
    std::unique_ptr<TastNodeBase> node = TOtherNode::Create(Context());
    // The downcast takes over the node. A mismatch raises, so null comes back just for null, and a
    // descendant of the target class passes.
    EXPECT_THROW(qvAstDowncast<TTestNode>(std::move(node)), EqvException);
    std::unique_ptr<TastNodeBase> right = TTestNodeExtra::Create(Context());
    EXPECT_NE(qvAstDowncast<TTestNode>(std::move(right)), nullptr);
    EXPECT_EQ(qvAstDowncast<TTestNode>(nullptr), nullptr);
}

// ---- visitor ----

namespace {

class TTestParam : public TqvObject {
public:
    TTestParam(QStringList& ALog, QString AName)
        : fLog(ALog)
        , Name(std::move(AName)) {}
    // The entry shows when the visitor lets go of a parameter. The log is held by reference and
    // must outlive the parameter.
    ~TTestParam() override { fLog << "free " + Name; }

private:
    QStringList& fLog;

public:
    QString Name;
};

class TRecordingVisitor : public TastNodeVisitor {
public:
    QStringList Log;
    QString FailIn;

protected:
    // The casts here and below are unchecked: this visitor may walk trees of TTestNode alone and
    // be given no parameters but TTestParam.
    static QString NameOf(TastNodeBase* ANode) {
        return ANode ? static_cast<TTestNode*>(ANode)->Name : QStringLiteral("null");
    }
    static QString NameOf(TqvObject* AParam) {
        return AParam ? static_cast<TTestParam*>(AParam)->Name : QStringLiteral("null");
    }
    std::unique_ptr<TqvObject> CreateParam(TastNodeBase* ANode, TastNodeBase* AParent,
                                           TqvObject* AParentParam) override {
        Log << "param " + NameOf(ANode) + " of " + NameOf(AParent) + "/" + NameOf(AParentParam);
        // The parameter is named after its node, so the log shows whose parameter reaches which
        // call.
        return std::make_unique<TTestParam>(Log, "p" + NameOf(ANode));
    }
    void PreVisit(TastNodeBase* ANode, TqvObject* AParam, TastNodeBase*, TqvObject*) override {
        // Logged before the failure is raised, so the entry of the failing node is there for the
        // test to search for.
        Log << "pre " + NameOf(ANode) + " " + NameOf(AParam);
        if (NameOf(ANode) == FailIn)
            throw EqvException("failed in " + FailIn);
    }
    TastNodeBaseList CreateChildrenList(TastNodeBase* ANode, TqvObject* AParam,
                                        TastNodeBase* AParent, TqvObject* AParentParam) override {
        Log << "children " + NameOf(ANode);
        return TastNodeVisitor::CreateChildrenList(ANode, AParam, AParent, AParentParam);
    }
    void PostVisit(TastNodeBase* ANode, TqvObject*, TastNodeBase*, TqvObject*) override {
        Log << "post " + NameOf(ANode);
    }
};

} // namespace

TEST_F(TastNodeBaseTest, VisitorOnASingleNodeCallsEachStepOnceInOrder) {
    std::unique_ptr<TTestNode> root = Leaf("root");
    TRecordingVisitor visitor;
    // Declared after the visitor and so destroyed before it, while the log it writes to still
    // exists.
    TTestParam outer(visitor.Log, "outer");
    visitor.Visit(root.get(), &outer);
    // The root has no parent node, but the parameter given to Visit reaches it as the parent's.
    // The root's own parameter is freed after PostVisit.
    EXPECT_EQ(visitor.Log, QStringList({"param root of null/outer", "pre root proot",
                                        "children root", "post root", "free proot"}));
}

TEST_F(TastNodeBaseTest, VisitorWalksPreOrderAndPostOrderPassingParamsDown) {
    std::unique_ptr<TTestNode> root = Leaf("root");
    root->SetLeft(Leaf("x"));
    root->SetRight(Leaf("y"));
    TRecordingVisitor visitor;
    visitor.Visit(root.get(), nullptr);
    // The parameter of x is freed before that of y is made, while the root's lives until both
    // children are done.
    EXPECT_EQ(visitor.Log,
              QStringList({"param root of null/null", "pre root proot", "children root",
                           "param x of root/proot", "pre x px", "children x", "post x", "free px",
                           "param y of root/proot", "pre y py", "children y", "post y", "free py",
                           "post root", "free proot"}));
}

TEST_F(TastNodeBaseTest, VisitorErrorStillPostVisitsAndFreesThePath) {
    std::unique_ptr<TTestNode> root = Tree();
    TRecordingVisitor visitor;
    visitor.FailIn = "c";
    EXPECT_THROW(visitor.Visit(root.get(), nullptr), EqvException);
    // The log is cut at the failing node. What follows is the way back up through c, a and root,
    // each post-visited before its parameter is freed. The children of c are not asked for,
    // because PreVisit failed first.
    const QStringList tail = visitor.Log.mid(visitor.Log.indexOf("pre c pc"));
    EXPECT_EQ(tail, QStringList({"pre c pc", "post c", "free pc", "post a", "free pa", "post root",
                                 "free proot"}));
    EXPECT_FALSE(visitor.Log.contains("pre b pb")) << "the walk stops at the error";
}
