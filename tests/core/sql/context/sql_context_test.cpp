/*
 * Checks how the SQL context keeps its AST nodes, listeners, cached lists and shared builders in
 * step with the current syntax provider. The fixture gives its two dialects different extender
 * classes, so the class of a node's extender shows which dialect the node is bound to. A counter
 * subscribed to the change event shows how often the context has notified. Tests create
 * identifiers through the fixture, switch or alter the provider, and then read both signs.
 */
#include "core/sql/ast/node.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "platform/runtime/exceptions.h"
#include "test_dialect.h"

#include <gtest/gtest.h>

namespace {

// Two dialect extenders for identifier tokens.
class TExtenderA : public TastExtender {
    QV_AST_CLASS(TExtenderA)
protected:
    using TastExtender::TastExtender;
};
QV_AST_CLASS_IMPL(TExtenderA, TastExtender)

class TExtenderB : public TastExtender {
    QV_AST_CLASS(TExtenderB)
protected:
    using TastExtender::TastExtender;
};
QV_AST_CLASS_IMPL(TExtenderB, TastExtender)

// Counts OnSyntaxProviderChangedEvent.
struct ProviderSwapCounter {
    int Count = 0;
    void Changed(TqvObject*) { ++Count; }
};

class SQLContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The dialects register at different levels: A for the identifier class itself, B for its
        // ancestor TastToken. An identifier therefore gets B's extender only if the lookup climbs
        // the class hierarchy.
        dialectA.RegisterExtender(TastTokenIdentifier::StaticClassInfo(),
                                  TExtenderA::StaticClassInfo());
        dialectB.RegisterExtender(TastToken::StaticClassInfo(), TExtenderB::StaticClassInfo());
        // Subscribed before a test sets a provider, so the count includes the first switch.
        context.OnSyntaxProviderChangedEvent().AddHandler(
            {&changes, &ProviderSwapCounter::Changed});
    }

    // The caller owns the node; destroying it also gives its registration slot back to the
    // context.
    std::unique_ptr<TastTokenIdentifier> Ident(const QString& AText, bool ACaseSensitive = false) {
        return TastTokenIdentifier::Create(&context, AText, ACaseSensitive);
    }

    // Answers null for a node without an extender, so tests can compare the result directly.
    const TastClassInfo* ExtenderClass(const TastNode& ANode) {
        return ANode.Extender() ? ANode.Extender()->ClassInfo() : nullptr;
    }

    // Members are destroyed in reverse order, so the context goes first, while the dialects it may
    // point to and the counter its event calls still exist. Keep the context last.
    TqvTestDialect dialectA;
    TqvTestDialect dialectB;
    ProviderSwapCounter changes;
    TqvBaseSQLContext context;
};

} // namespace

TEST_F(SQLContextTest, RegistryReusesTheSlotOfAFreedNode) {
    auto a = Ident(QStringLiteral("a"));
    auto b = Ident(QStringLiteral("b"));
    auto c = Ident(QStringLiteral("c"));
    EXPECT_EQ(a->NodeRegistrationIndex(), 0);
    EXPECT_EQ(b->NodeRegistrationIndex(), 1);
    EXPECT_EQ(c->NodeRegistrationIndex(), 2);
    b.reset();
    EXPECT_EQ(context.AstNodesCount(), 2);
    auto d = Ident(QStringLiteral("d"));
    EXPECT_EQ(d->NodeRegistrationIndex(), 1);
    // Indexes 0 to 2 are taken again, so this temporary gets 3. It lives until the end of the
    // statement, long enough to be asked.
    EXPECT_EQ(Ident(QStringLiteral("e"))->NodeRegistrationIndex(), 3);
}

TEST_F(SQLContextTest, ProviderSwitchRebindsEveryLiveNodeAndNotifiesOnce) {
    auto a = Ident(QStringLiteral("a"));
    EXPECT_EQ(ExtenderClass(*a), nullptr);
    context.SetSyntaxProvider(&dialectA);
    EXPECT_EQ(changes.Count, 1);
    EXPECT_EQ(ExtenderClass(*a), TExtenderA::StaticClassInfo());
    auto b = Ident(QStringLiteral("b")); // created under the provider: bound at once
    EXPECT_EQ(ExtenderClass(*b), TExtenderA::StaticClassInfo());

    context.SetSyntaxProvider(&dialectA); // the same again: nothing
    EXPECT_EQ(changes.Count, 1);

    // Inside the update block nodes are rebound at each switch, but the event waits. Three
    // switches leave the count at 1, and EndUpdate raises it once, to 2.
    context.BeginUpdate();
    context.SetSyntaxProvider(&dialectB);
    EXPECT_EQ(ExtenderClass(*a), TExtenderB::StaticClassInfo()); // nearest ancestor's
    EXPECT_EQ(ExtenderClass(*b), TExtenderB::StaticClassInfo());
    context.SetSyntaxProvider(nullptr);
    context.SetSyntaxProvider(&dialectA);
    EXPECT_EQ(changes.Count, 1);
    EXPECT_TRUE(context.SyntaxProviderChangedFlag());
    context.EndUpdate();
    EXPECT_EQ(changes.Count, 2);
    EXPECT_FALSE(context.SyntaxProviderChangedFlag());
    EXPECT_EQ(ExtenderClass(*a), TExtenderA::StaticClassInfo());
}

// The dialect is local so that it can die before the context. The count follows three causes: 1
// for the assignment, 2 for a changed setting, 3 for the destruction.
TEST_F(SQLContextTest, ProviderSettingChangeAndDestructionReachTheContext) {
    auto dialect = std::make_unique<TqvTestDialect>();
    dialect->RegisterExtender(TastToken::StaticClassInfo(), TExtenderB::StaticClassInfo());
    context.SetSyntaxProvider(dialect.get());
    auto a = Ident(QStringLiteral("a"));
    EXPECT_EQ(changes.Count, 1);

    dialect->SetIdentCaseSens(icsNonSensitive);
    EXPECT_EQ(changes.Count, 2);

    dialect.reset();
    // The context has to drop its pointer by itself, or it would keep the address of a destroyed
    // dialect.
    EXPECT_EQ(context.SyntaxProvider(), nullptr);
    EXPECT_EQ(changes.Count, 3);
    EXPECT_EQ(ExtenderClass(*a), nullptr);
}

TEST_F(SQLContextTest, IdentifiersRevalidateWithTheNewDialectsGrammar) {
    context.SetSyntaxProvider(&dialectA);
    auto keyword = Ident(QStringLiteral("select"));
    EXPECT_FALSE(keyword->ValidIdentifier());
    // This is a plain field that notifies nobody, so it is set before the dialect becomes the
    // provider. The node that was refused under dialect A must then give a new answer.
    dialectB.KeywordsAreIdentifiers = true;
    context.SetSyntaxProvider(&dialectB);
    EXPECT_TRUE(keyword->ValidIdentifier());
    EXPECT_TRUE(context.IsValidIdent(QStringLiteral("from")));
}

TEST_F(SQLContextTest, ComparisonOperatorsAreCachedUntilTheProviderChanges) {
    // Without a provider there is no dialect to ask for operators, and the call throws instead of
    // answering an empty list.
    EXPECT_THROW(context.ComparisonOperators(), EqvException);
    context.SetSyntaxProvider(&dialectA);
    const QStringList* first = &context.ComparisonOperators();
    EXPECT_EQ(*first, (QStringList{"=", ">", ">=", "<", "<=", "<>"}));
    // The same address shows that the second call returns the list already held.
    EXPECT_EQ(&context.ComparisonOperators(), first);

    dialectB.ExtraOperators = {QStringLiteral("!=")};
    context.SetSyntaxProvider(&dialectB);
    // The test dialect appends its extra operators after the inherited ones, so the new one comes
    // last.
    EXPECT_EQ(context.ComparisonOperators().last(), QStringLiteral("!="));
}

// The server flag decides three settings together: builders for the server do not use alternative
// names but expand virtual fields and objects, and the others do the reverse.
TEST_F(SQLContextTest, SharedBuildersHaveTheirFixedSettings) {
    const struct {
        TSQLBuilderFast* builder;
        TqvIdentQuotation quotation;
        bool forServer;
    } cases[] = {
        {context.SQLBuilderExpression(), icIfNeed, false},
        {context.SQLBuilderExpressionQuoted(), icAll, false},
        {context.SQLBuilderExpressionNonQuoted(), icNone, false},
        {context.SQLBuilderExpressionForServer(), icIfNeed, true},
        {context.SQLBuilderExpressionForServerWithoutQuotes(), icNone, true},
        {context.SQLBuilderMetadata(), icNone, false},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.builder, nullptr);
        EXPECT_FALSE(c.builder->ParenthesizeANDGroups());
        EXPECT_FALSE(c.builder->ParenthesizeSingleCriterion());
        EXPECT_EQ(c.builder->QuoteIdentifiers(), c.quotation);
        EXPECT_EQ(c.builder->UseAltNames(), !c.forServer);
        EXPECT_EQ(c.builder->ExpandVirtualFields(), c.forServer);
        EXPECT_EQ(c.builder->ExpandVirtualObjects(), c.forServer);
    }
}

TEST_F(SQLContextTest, AssignTakesProviderAndBuilderSettingsButNotTheContainer) {
    TqvBaseSQLContext source;
    source.SetSyntaxProvider(&dialectB);
    source.SQLBuilderExpression()->SetRightMargin(17);
    source.SQLBuilderMetadata()->SetQuoteIdentifiers(icAll);
    // The container is only stored and compared, never used here.
    auto* container = reinterpret_cast<TqvMetadataContainer*>(&source);
    source.SetMetadataContainer(container);
    TqvBaseSQLContext target;
    target.Assign(&source);
    EXPECT_EQ(target.SyntaxProvider(), &dialectB);
    EXPECT_EQ(target.SQLBuilderExpression()->RightMargin(), 17);
    EXPECT_EQ(target.SQLBuilderMetadata()->QuoteIdentifiers(), icAll);
    // Assign copies settings into the target's own builders: the margin of 17 arrives, yet the two
    // contexts do not share a builder.
    EXPECT_NE(target.SQLBuilderExpression(), source.SQLBuilderExpression());
    EXPECT_EQ(target.MetadataContainer(), nullptr);
    EXPECT_EQ(source.MetadataContainer(), container);
}
