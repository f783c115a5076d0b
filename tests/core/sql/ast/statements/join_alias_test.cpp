/*
 * Checks when join kinds and aliases write their optional words Inner, Outer and As. Tables pair a
 * node's own flag, a builder skip mode and a provider mandatory flag with the expected text, and a
 * loop applies the settings before it builds and compares the node. Builder and provider come from
 * the fixture and keep their settings between rows, so each row sets them again. The remaining
 * tests look at the outer sides of joins and at alias names written without a keyword.
 */
#include "statement_test_fixture.h"

#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/join_kinds.h"
#include "core/sql/ast/tokens.h"

#include <functional>

namespace {

struct JoinCase {
    const char* Name;
    // A factory rather than a finished node, so that the node is created inside the loop, after
    // the row's modes and flags are in place.
    std::function<std::unique_ptr<TSQLJoinKind>(TqvBaseSQLContext*)> Make;
    TqvSkipKeywordMode Mode;
    bool Mandatory;
    const char* Expected;
};

std::unique_ptr<TSQLJoinKind> Inner(TqvBaseSQLContext* C, bool AInner) {
    auto kind = TSQLJoinKindInner::Create(C);
    // A fresh inner kind starts with Inner set, so rows for a word that was not given must clear
    // it here.
    kind->Inner = AInner;
    return kind;
}

template <class T>
std::unique_ptr<TSQLJoinKind> Outer(TqvBaseSQLContext* C, bool AOuter, bool AException = false) {
    auto kind = T::Create(C);
    kind->Outer = AOuter;
    kind->Exception = AException;
    return kind;
}

} // namespace

// Under skDontCare the node's flag decides. skSkipIfPossible drops the word even when the flag is
// set, unless the provider calls it mandatory, and skPrintAlways adds it even when the flag is
// clear. For example, a left join with Outer false under skSkipIfPossible still gives "Left Outer
// Join" once Mandatory is true. An exception join writes Exception in place of Outer, even with
// skPrintAlways and the mandatory flag both asking for Outer.
TEST_F(StatementTest, JoinKindsFollowTheOptionalKeywordRules) {
    const JoinCase cases[] = {
        {"cross", [](auto* C) { return TSQLJoinKindCross::Create(C); }, skDontCare, false,
         "Cross Join"},
        {"inner given", [](auto* C) { return Inner(C, true); }, skDontCare, false, "Inner Join"},
        {"inner skipped", [](auto* C) { return Inner(C, true); }, skSkipIfPossible, false, "Join"},
        {"inner mandatory", [](auto* C) { return Inner(C, false); }, skSkipIfPossible, true,
         "Inner Join"},
        {"inner always", [](auto* C) { return Inner(C, false); }, skPrintAlways, false,
         "Inner Join"},
        {"inner not given", [](auto* C) { return Inner(C, false); }, skDontCare, false, "Join"},
        {"left", [](auto* C) { return Outer<TSQLJoinKindLeft>(C, false); }, skDontCare, false,
         "Left Join"},
        {"left outer", [](auto* C) { return Outer<TSQLJoinKindLeft>(C, true); }, skDontCare, false,
         "Left Outer Join"},
        {"left always", [](auto* C) { return Outer<TSQLJoinKindLeft>(C, false); }, skPrintAlways,
         false, "Left Outer Join"},
        {"left mandatory", [](auto* C) { return Outer<TSQLJoinKindLeft>(C, false); },
         skSkipIfPossible, true, "Left Outer Join"},
        {"left exception", [](auto* C) { return Outer<TSQLJoinKindLeft>(C, true, true); },
         skPrintAlways, true, "Left Exception Join"},
        {"right", [](auto* C) { return Outer<TSQLJoinKindRight>(C, true); }, skSkipIfPossible,
         false, "Right Join"},
        {"full", [](auto* C) { return Outer<TSQLJoinKindFull>(C, true); }, skDontCare, false,
         "Full Outer Join"},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Inner and Outer get the same mode and mandatory flag, so one row layout serves all
        // kinds; the setting for the other word leaves a kind's text unchanged.
        Builder()->SetInnerKeywordInLinks(c.Mode);
        Builder()->SetOuterKeywordInLinks(c.Mode);
        Provider()->InnerMandatory = c.Mandatory;
        Provider()->OuterMandatory = c.Mandatory;
        auto kind = c.Make(Context());
        ExpectTextAndCopies(kind.get(), QString::fromLatin1(c.Expected));
    }
}

// The side follows from the class, not from the Outer word: a full join reports both sides while
// its Outer flag is still false. The checks on new nodes also pin the defaults.
TEST_F(StatementTest, JoinKindsTellTheirOuterSides) {
    EXPECT_FALSE(TSQLJoinKindInner::Create(Context())->IsLeftOuter());
    EXPECT_TRUE(TSQLJoinKindInner::Create(Context())->Inner);
    EXPECT_TRUE(TSQLJoinKindLeft::Create(Context())->IsLeftOuter());
    EXPECT_FALSE(TSQLJoinKindLeft::Create(Context())->IsRightOuter());
    EXPECT_TRUE(TSQLJoinKindRight::Create(Context())->IsRightOuter());
    auto full = TSQLJoinKindFull::Create(Context());
    EXPECT_TRUE(full->IsLeftOuter() && full->IsRightOuter());
    EXPECT_FALSE(full->Outer || full->Exception);
}

TEST_F(StatementTest, AliasesWriteTheAsKeywordByTheirRules) {
    struct Case {
        bool Given;
        TqvSkipKeywordMode Mode;
        bool Mandatory;
        const char* Expected;
    };
    const Case cases[] = {
        {true, skDontCare, false, "As t"},       {false, skDontCare, false, "t"},
        {true, skSkipIfPossible, false, "t"},    {false, skPrintAlways, false, "As t"},
        {false, skSkipIfPossible, true, "As t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected);
        // Object and expression aliases have separate modes and mandatory flags, so both pairs are
        // set before either node is written. A given As under skSkipIfPossible is dropped, giving
        // "t", while the mandatory flag brings it back as "As t" even when it was not given.
        Builder()->SetAsKeywordInObjectAlias(c.Mode);
        Builder()->SetAsKeywordInExpressionAlias(c.Mode);
        Provider()->AsInObjectAliasMandatory = c.Mandatory;
        Provider()->AsInExpressionAliasMandatory = c.Mandatory;

        auto objectAlias = TSQLAliasObjectAlias::Create(Context());
        objectAlias->AsKeyword = c.Given;
        objectAlias->SetAlias(TastTokenIdentifier::Create(Context(), "t", false));
        ExpectTextAndCopies(objectAlias.get(), QString::fromLatin1(c.Expected));

        auto expressionAlias = TSQLAliasExpressionAlias::Create(Context());
        expressionAlias->AsKeyword = c.Given;
        expressionAlias->SetAlias(TastTokenIdentifier::Create(Context(), "t", false));
        ExpectTextAndCopies(expressionAlias.get(), QString::fromLatin1(c.Expected));
    }
}

TEST_F(StatementTest, AliasNamesAndListsWriteNamesOnly) {
    Builder()->SetAsKeywordInObjectAlias(skPrintAlways);
    auto objectAlias = TSQLAliasObjectAlias::Create(Context());
    objectAlias->SetAlias(TastTokenIdentifier::Create(Context(), "t", false));
    Builder()->BeginBuild();
    // BuildAliasName ignores the As rule: with skPrintAlways the whole alias would be "As t", but
    // this call writes only "t". It writes into the builder, so the build is opened and closed
    // around it by hand.
    objectAlias->BuildAliasName(Builder(), Builder()->MainQueryFormat());
    Builder()->EndBuild();
    EXPECT_EQ(Builder()->Result(), "t");

    auto list = TastAliasExpressionsList::Create(Context());
    for (const char* name : {"a", "b"}) {
        auto alias = TSQLAliasEqualsExpression::Create(Context());
        alias->SetAlias(TastTokenIdentifier::Create(Context(), name, false));
        list->Add(std::move(alias));
    }
    ExpectTextAndCopies(list.get(), "a, b");
    // The items keep their equals-alias class although the list writes bare names without an
    // equals sign.
    EXPECT_EQ(list->GetItems(1)->ClassInfo(), TSQLAliasEqualsExpression::StaticClassInfo());
}
