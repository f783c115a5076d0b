/*
 * Checks what the base node does for the classes derived from it: registration in the context,
 * binding of extenders, cloning and writing SQL. A syntax provider maps node classes to extender
 * classes, and a node gets the extender registered for its nearest ancestor. When the node is
 * written, a bound extender takes over and may call back for the node's own text. Registrations
 * are made before the nodes are created, or are followed by UpdateExtender. Two providers and two
 * contexts serve to show what changes when the dialect or the owner of a node changes.
 */
#include "ast_test_fixture.h"

#include "core/sql/ast/tokens.h"
#include "core/sql/builder/fast_builder.h"
#include "platform/runtime/exceptions.h"

// Two dialect extenders: one for every token (it carries a sub-node, like a hint
// clause, and writes its node in brackets) and a more specific one for keywords.

class TTokenExtender : public TastExtender {
    // The Hint accessors used by the tests come from the field list below, which also makes the
    // hint a sub-node that clones and re-bound extenders take along.
    QV_AST_CLASS(TTokenExtender)
    QV_AST_CHILDREN(TastExtender, (TastToken, Hint))

    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override {
        ABuilder->WriteSymbol("[");
        // This must be the direct build. A build that goes through the extender would come back to
        // this method without end.
        ANode->BuildSQLDirect(ABuilder, AFormat);
        ABuilder->WriteSymbol("]");
    }

protected:
    using TastExtender::TastExtender;
};
QV_AST_CLASS_IMPL(TTokenExtender, TastExtender)

class TKeywordExtender : public TTokenExtender {
    // Nothing is added here. What counts is the descent from TTokenExtender, which gives it the
    // same Hint field, so a hint can be carried over on re-binding.
    QV_AST_CLASS(TKeywordExtender)

protected:
    using TTokenExtender::TTokenExtender;
};
QV_AST_CLASS_IMPL(TKeywordExtender, TTokenExtender)

class TOtherExtender : public TastExtender {
    // Shares no more than the base class with TTokenExtender, so a cast between the two has to
    // fail.
    QV_AST_CLASS(TOtherExtender)

protected:
    using TastExtender::TastExtender;
};
QV_AST_CLASS_IMPL(TOtherExtender, TastExtender)

// A node whose writing fails half-way.
class TFailingNode : public TastNode {
    QV_AST_CLASS(TFailingNode)
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat*) override {
        // Writing a word before the throw leaves the builder in the middle of a build with text
        // already in it, the state that the clean-up has to deal with.
        ABuilder->WriteKeyword("Select");
        throw EqvException("cannot write");
    }

protected:
    using TastNode::TastNode;
};
QV_AST_CLASS_IMPL(TFailingNode, TastNode)

using NodeTest = AstTest;

TEST_F(NodeTest, LiveNodesAreRegisteredAndFreedSlotsAreReused) {
    const int before = Context()->AstNodesCount();
    auto a = TastToken::Create(Context(), "a");
    auto b = TastToken::Create(Context(), "b");
    auto c = TastToken::Create(Context(), "c");
    EXPECT_EQ(Context()->AstNodesCount(), before + 3);
    // Read before the reset, since the node cannot be asked once it is freed.
    const int freedIndex = b->NodeRegistrationIndex();
    b.reset();
    EXPECT_EQ(Context()->AstNodesCount(), before + 2);
    auto d = TastToken::Create(Context(), "d");
    EXPECT_EQ(d->NodeRegistrationIndex(), freedIndex);
    EXPECT_NE(a->NodeRegistrationIndex(), c->NodeRegistrationIndex());
}

TEST_F(NodeTest, ExtenderComesFromTheNearestRegisteredAncestor) {
    // Keyword and symbol both descend from TastToken and take its extender. A plain TastNode
    // stands above the registered class and gets none.
    Provider()->RegisterExtender(TastToken::StaticClassInfo(), TTokenExtender::StaticClassInfo());
    auto keyword = TastTokenKeyword::Create(Context(), "Select");
    auto symbol = TastTokenSymbol::Create(Context(), ",");
    auto plain = TastNode::Create(Context());
    EXPECT_EQ(keyword->Extender()->ClassInfo(), TTokenExtender::StaticClassInfo());
    EXPECT_EQ(symbol->Extender()->ClassInfo(), TTokenExtender::StaticClassInfo());
    EXPECT_EQ(plain->Extender(), nullptr);

    // A dialect with a closer registration: the keyword re-binds and keeps the common
    // fields; the symbol keeps the ancestor's extender object itself.
    keyword->ExtenderAs<TTokenExtender>()->SetHint(TastTokenString::Create(Context(), "'h'"));
    // Kept to compare the object itself and not just its class, as a newly made extender of the
    // same class would be a different object.
    TastExtender* symbolExtender = symbol->Extender();
    OtherProvider()->RegisterExtender(TastToken::StaticClassInfo(),
                                      TTokenExtender::StaticClassInfo());
    OtherProvider()->RegisterExtender(TastTokenKeyword::StaticClassInfo(),
                                      TKeywordExtender::StaticClassInfo());
    // For the keyword the nearest registration is now its own class, so its extender is replaced.
    // For the symbol it is still TastToken with the same extender class, so nothing needs
    // replacing.
    Context()->SetSyntaxProvider(OtherProvider());
    ASSERT_EQ(keyword->Extender()->ClassInfo(), TKeywordExtender::StaticClassInfo());
    EXPECT_EQ(keyword->ExtenderAs<TKeywordExtender>()->Hint()->Token(), "'h'");
    EXPECT_EQ(symbol->Extender(), symbolExtender);

    // With no provider set there is nothing to bind to, and nodes that had an extender lose it.
    Context()->SetSyntaxProvider(nullptr);
    EXPECT_EQ(keyword->Extender(), nullptr);
    EXPECT_EQ(symbol->Extender(), nullptr);
}

// A provider with extenders keeps, per node class, the answer "none" it gave: it must
// not outlive a later registration, nor stand for another provider's answer.
TEST_F(NodeTest, AnAnswerOfNoExtenderHoldsOnlyForTheProviderAndRegistrationsItCameFrom) {
    Provider()->RegisterExtender(TastTokenKeyword::StaticClassInfo(),
                                 TKeywordExtender::StaticClassInfo());
    OtherProvider()->RegisterExtender(TastTokenSymbol::StaticClassInfo(),
                                      TOtherExtender::StaticClassInfo());
    // Each provider answers "none" for the class the other registered, twice over (the
    // second node takes the kept answer).
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(TastTokenSymbol::Create(Context(), ",")->Extender(), nullptr);
    // The roles are now reversed: the symbol has an extender and the keyword has none, so an
    // answer kept from the first provider would show up as a wrong result.
    Context()->SetSyntaxProvider(OtherProvider());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(TastTokenKeyword::Create(Context(), "Select")->Extender(), nullptr);
        EXPECT_EQ(TastTokenSymbol::Create(Context(), ",")->Extender()->ClassInfo(),
                  TOtherExtender::StaticClassInfo());
    }
    Context()->SetSyntaxProvider(Provider());
    EXPECT_EQ(TastTokenSymbol::Create(Context(), ",")->Extender(), nullptr);
    EXPECT_EQ(TastTokenKeyword::Create(Context(), "Select")->Extender()->ClassInfo(),
              TKeywordExtender::StaticClassInfo());

    // A registration after the answer: the next node of the class gets the extender.
    Provider()->RegisterExtender(TastToken::StaticClassInfo(), TTokenExtender::StaticClassInfo());
    // The registration was made for TastToken, not for the symbol's class, so a kept "none" has to
    // give way when an ancestor is registered as well.
    EXPECT_EQ(TastTokenSymbol::Create(Context(), ",")->Extender()->ClassInfo(),
              TTokenExtender::StaticClassInfo());
    const int before = Context()->AstNodesCount();
    auto plain = TastNode::Create(Context());
    EXPECT_EQ(plain->Extender(), nullptr);
    // The count rises by the node alone, so finding no extender leaves no further node behind.
    EXPECT_EQ(Context()->AstNodesCount(), before + 1);
}

TEST_F(NodeTest, ACastToTheWrongExtenderRaisesInsteadOfCasting) {
    Provider()->RegisterExtender(TastToken::StaticClassInfo(), TTokenExtender::StaticClassInfo());
    auto token = TastToken::Create(Context(), "t");
    EXPECT_THROW(token->ExtenderAs<TOtherExtender>(), EqvException);
    // The bound object is a TTokenExtender. Asking for a class derived from it fails just like
    // asking for an unrelated one.
    EXPECT_THROW(token->ExtenderAs<TKeywordExtender>(), EqvException);
    EXPECT_NE(token->ExtenderAs<TTokenExtender>(), nullptr);
    // A node without an extender gives null and does not raise, so callers have to check the
    // result before using it.
    EXPECT_EQ(TastNode::Create(Context())->ExtenderAs<TOtherExtender>(), nullptr);
    // EXPECT_THROW does not look at the message, so the call is repeated here to read it. That it
    // raises at all is checked above.
    try {
        token->ExtenderAs<TOtherExtender>();
    } catch (const EqvException& e) {
        EXPECT_EQ(e.Message(),
                  "Object of class \"TOtherExtender\" expected, but \"TTokenExtender\" found");
    }
}

TEST_F(NodeTest, CloneCopiesTheExtenderWithItsSubNodes) {
    Provider()->RegisterExtender(TastToken::StaticClassInfo(), TTokenExtender::StaticClassInfo());
    // The second provider binds another class on purpose, so that a clone made in the other
    // context shows whether the source or the target decides.
    OtherProvider()->RegisterExtender(TastToken::StaticClassInfo(),
                                      TOtherExtender::StaticClassInfo());
    auto keyword = TastTokenKeyword::Create(Context(), "From");
    keyword->ExtenderAs<TTokenExtender>()->SetHint(TastTokenString::Create(Context(), "'h'"));

    auto same = keyword->Clone(Context());
    // The clone must have an extender object of its own. The hint below is then read from that
    // copy.
    ASSERT_NE(same->Extender(), keyword->Extender());
    EXPECT_EQ(same->ExtenderAs<TTokenExtender>()->Hint()->Token(), "'h'");
    EXPECT_EQ(same->Token(), "From");

    // The clone carries the source's extender even where the target provider binds
    // another class; only a provider change there re-binds it.
    auto other = keyword->Clone(OtherContext());
    EXPECT_EQ(other->Extender()->ClassInfo(), TTokenExtender::StaticClassInfo());
    // The extender's class comes from the source, but the object belongs to the context that the
    // clone was made in.
    EXPECT_EQ(other->Extender()->SQLContext(), OtherContext());
    TastNodeBaseList children;
    other->GetMyChildren(children);
    ASSERT_EQ(children.size(), 1u) << "the extender is the node's first child";
    EXPECT_EQ(children[0], other->Extender());
}

TEST_F(NodeTest, BuildSQLGoesThroughTheExtenderWhenBound) {
    auto keyword = TastTokenKeyword::Create(Context(), "Where");
    EXPECT_EQ(keyword->SimpleSQL(Context()->SQLBuilderExpression()), "Where");
    Provider()->RegisterExtender(TastToken::StaticClassInfo(), TTokenExtender::StaticClassInfo());
    // The keyword was created before the registration and is still without an extender. This call
    // binds it, and the same node is then written in brackets.
    keyword->UpdateExtender();
    EXPECT_EQ(keyword->SimpleSQL(Context()->SQLBuilderExpression()), "[Where]");
}

TEST_F(NodeTest, AFailedBuildStillEndsTheBuild) {
    auto failing = TFailingNode::Create(Context());
    // Both builds use this one builder. If the failed one stayed open or left its "Select" behind,
    // the second result would not be exactly "Group".
    TSQLBuilderFast* builder = Context()->SQLBuilderExpression();
    EXPECT_THROW(failing->SimpleSQL(builder), EqvException);
    auto keyword = TastTokenKeyword::Create(Context(), "Group");
    EXPECT_EQ(keyword->SimpleSQL(builder), "Group");
}

TEST_F(NodeTest, EditPropsLeavesTheNodeUnchangedAndFreesTheCopy) {
    auto keyword = TastTokenKeyword::Create(Context(), "Order");
    // Taken when the keyword already exists, so that a node made during the call and not freed
    // would raise the count.
    const int count = Context()->AstNodesCount();
    keyword->EditProps(nullptr);
    EXPECT_EQ(keyword->Token(), "Order");
    EXPECT_EQ(Context()->AstNodesCount(), count);
}

TEST_F(NodeTest, SubQueriesAreWrittenInBrackets) {
    auto inner = TastTokenKeyword::Create(Context(), "Select");
    auto outer = TastNode::Create(Context());
    TSQLBuilderFast* builder = Context()->SQLBuilderExpression();
    const TSQLBuilderSelectFormat* format = builder->MainQueryFormat();
    // One build encloses both sub-queries, so their texts follow each other in a single result.
    builder->BeginBuild();
    outer->BuildSQLSubQuery(inner.get(), builder, format, format);
    auto extender = TastExtender::Create(Context());
    // This pair is for callers that write the content themselves: the opening call writes the left
    // bracket and the closing call the right one. BuildSQLSubQuery above does the same around a
    // whole node.
    extender->BeginBuildSQLSubQuery(builder, format, format);
    builder->WriteKeyword("All");
    extender->EndBuildSQLSubQuery(builder, format);
    builder->EndBuild();
    EXPECT_EQ(builder->Result(), "(Select)(All)");
}
