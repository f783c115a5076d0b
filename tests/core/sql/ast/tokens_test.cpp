/*
 * Checks how token nodes are written through a builder, copied, compared as identifiers and stored
 * as XML. The tests create tokens in the fixture's context and write them through that context's
 * builders, so formats and quoting set on a builder, and the case rule set on the provider, shape
 * the results. Identifiers also derive a comparison form and a validity from their text and flag;
 * several tests ask for these, change something and ask again, so that a stale answer would show.
 */
#include "ast_test_fixture.h"

#include "core/sql/ast/tokens.h"
#include "core/sql/builder/fast_builder.h"

#include <pugixml.hpp>

using TokensTest = AstTest;

TEST_F(TokensTest, EachTokenClassWritesThroughItsBuilderPrimitive) {
    TSQLBuilderFast* builder = Context()->SQLBuilderExpression();
    // The two formats pull in opposite directions, so a keyword written as a builtin would show:
    // "Select" must give "SELECT" while "Count" gives "count".
    builder->SetKeywordFormat(akfUpperCase);
    builder->SetBuiltinFormat(abfLowerCase);
    struct Case {
        // Held through the base class, so SimpleSQL has to reach the writer of the token's own
        // class by virtual dispatch.
        std::unique_ptr<TastToken> token;
        const char* written;
    } cases[] = {
        {TastToken::Create(Context(), "Name"), "Name"},
        {TastTokenSymbol::Create(Context(), "<>"), "<>"},
        {TastTokenKeyword::Create(Context(), "Select"), "SELECT"},
        {TastTokenBuiltin::Create(Context(), "Count"), "count"},
        {TastTokenNumber::Create(Context(), "1.5"), "1.5"},
        {TastTokenString::Create(Context(), "'it''s'"), "'it''s'"},
    };
    for (Case& c : cases)
        EXPECT_EQ(c.token->SimpleSQL(builder), c.written) << c.token->ClassName().toStdString();
}

TEST_F(TokensTest, UnicodeStringWritesItsEscapeClauseWhenSet) {
    auto literal = TastTokenUnicodeString::Create(Context(), "U&'d\\0061t'");
    TSQLBuilderFast* builder = Context()->SQLBuilderExpression();
    EXPECT_EQ(literal->SimpleSQL(builder), "U&'d\\0061t'");
    literal->SetUEscape(TastTokenString::Create(Context(), "'!'"));
    EXPECT_EQ(literal->SimpleSQL(builder), "U&'d\\0061t' UEscape '!'");
    auto copy = literal->Clone(Context());
    EXPECT_EQ(copy->UEscape()->Token(), "'!'");
    // Addresses are compared, not texts: the clone must carry a clause node of its own instead of
    // sharing the one the original holds.
    EXPECT_NE(copy->UEscape(), literal->UEscape());
}

TEST_F(TokensTest, TokenCopyTakesTextAndPosition) {
    auto token = TastTokenKeyword::Create(Context(), "Select");
    // Three different numbers, so that fields swapped in copying would show.
    token->SetPosition(TqvPos{10, 3, 2});
    auto copy = token->Clone(Context());
    EXPECT_EQ(copy->Token(), "Select");
    EXPECT_EQ(copy->Position().pos, 10);
    EXPECT_EQ(copy->Position().col, 3);
    EXPECT_EQ(copy->Position().line, 2);
    EXPECT_TRUE(TastToken::Create(Context())->IsEmpty());
}

TEST_F(TokensTest, ComparisonFormFollowsTheDialectsCaseRule) {
    struct Case {
        TqvIdentCaseSensitivity rule;
        bool caseSensitive;
        const char* form;
    } cases[] = {
        {icsNonSensitive, false, "CUSTOMER"},       {icsNonSensitive, true, "CUSTOMER"},
        {icsSensitiveUpperCase, false, "CUSTOMER"}, {icsSensitiveUpperCase, true, "Customer"},
        {icsSensitiveLowerCase, false, "customer"}, {icsSensitiveLowerCase, true, "Customer"},
    };
    auto identifier = TastTokenIdentifier::Create(Context(), "Customer", false);
    for (const Case& c : cases) {
        // Changing the provider's rule re-binds every node, which drops the cached form.
        Provider()->SetIdentCaseSens(c.rule);
        // The previous case has already asked for the form, so a value kept from it would be wrong
        // here: under icsSensitiveUpperCase the form goes from "CUSTOMER" to "Customer" when the
        // flag is set.
        identifier->SetCaseSensitive(c.caseSensitive);
        EXPECT_EQ(identifier->GetIdString(), c.form) << c.rule << " " << c.caseSensitive;
    }
    // The last case left the flag set, so without a provider the text stays "Customer".
    Context()->SetSyntaxProvider(nullptr);
    EXPECT_EQ(identifier->GetIdString(), "Customer");
    // No provider call comes between the two checks, so changing the flag must be enough to have
    // the form computed again.
    identifier->SetCaseSensitive(false);
    EXPECT_EQ(identifier->GetIdString(), "CUSTOMER");
}

TEST_F(TokensTest, UnderSensitiveUpperCaseUnquotedEqualsQuotedUpperCaseOnly) {
    Provider()->SetIdentCaseSens(icsSensitiveUpperCase);
    auto unquoted = TastTokenIdentifier::Create(Context(), "customer", false);
    auto quotedUpper = TastTokenIdentifier::Create(Context(), "CUSTOMER", true);
    // Same text as the unquoted one, yet not equal: the unquoted form folds to "CUSTOMER", while
    // the set flag keeps this one as "customer".
    auto quotedLower = TastTokenIdentifier::Create(Context(), "customer", true);
    EXPECT_TRUE(Context()->IsIdentifiersEqual(unquoted.get(), quotedUpper.get()));
    EXPECT_FALSE(Context()->IsIdentifiersEqual(unquoted.get(), quotedLower.get()));
}

TEST_F(TokensTest, CopyIntoAnotherContextRecomputesUnderItsProvider) {
    Provider()->SetIdentCaseSens(icsSensitiveUpperCase);
    OtherProvider()->SetIdentCaseSens(icsNonSensitive);
    auto identifier = TastTokenIdentifier::Create(Context(), "Customer", true);
    // Asking first means a form exists when the clones are made. A clone that simply kept it would
    // answer "Customer" in the other context too, where the rule demands "CUSTOMER".
    EXPECT_EQ(identifier->GetIdString(), "Customer");
    auto same = identifier->Clone(Context());
    EXPECT_TRUE(same->CaseSensitive());
    EXPECT_EQ(same->GetIdString(), "Customer");
    auto other = identifier->Clone(OtherContext());
    EXPECT_TRUE(other->CaseSensitive());
    EXPECT_EQ(other->GetIdString(), "CUSTOMER");
}

TEST_F(TokensTest, QuotingFollowsTheBuildersSetting) {
    auto identifier = TastTokenIdentifier::Create(Context(), "Order Lines", true);
    EXPECT_TRUE(identifier->NeedQuotes(icAll));
    EXPECT_FALSE(identifier->NeedQuotes(icNone));
    EXPECT_TRUE(identifier->NeedQuotes(icIfNeed)) << "a blank makes it no plain identifier";
    EXPECT_EQ(identifier->SimpleSQL(Context()->SQLBuilderExpressionQuoted()), "\"Order Lines\"");
    EXPECT_EQ(identifier->SimpleSQL(Context()->SQLBuilderExpressionNonQuoted()), "Order Lines");
    identifier->SetToken("say \"hi\"");
    // Inner quotes are doubled, so the text ends in three: two for the quote after hi and one that
    // closes the identifier.
    EXPECT_EQ(identifier->SimpleSQL(Context()->SQLBuilderExpressionQuoted()), "\"say \"\"hi\"\"\"");
    auto empty = TastTokenIdentifier::Create(Context(), "", true);
    // An empty identifier writes nothing at all, not even a pair of quotes.
    EXPECT_EQ(empty->SimpleSQL(Context()->SQLBuilderExpressionQuoted()), "");
}

TEST_F(TokensTest, IdentifierXMLKeepsTextAndCaseFlag) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("root");
    // The token is a temporary that is gone after this statement, so what is loaded below can come
    // only from the XML.
    TastTokenIdentifier::Create(Context(), "Ab c", true)->SaveToXMLElement(root, "item");
    pugi::xml_node element = root.child("item");
    ASSERT_TRUE(element);
    EXPECT_STREQ(element.attribute("name").value(), "Ab c");

    auto loaded = TastTokenIdentifier::Create(Context());
    loaded->LoadFromXMLElement(element);
    EXPECT_EQ(loaded->Token(), "Ab c");
    EXPECT_TRUE(loaded->CaseSensitive());

    // Absent attributes leave the values as they were; "-1" reads as true.
    pugi::xml_node partial = root.append_child("item");
    partial.append_attribute("case_sens").set_value("-1");
    // Starts with the flag cleared, so the true checked below must come from the attribute.
    auto kept = TastTokenIdentifier::Create(Context(), "kept", false);
    kept->LoadFromXMLElement(partial);
    EXPECT_EQ(kept->Token(), "kept");
    EXPECT_TRUE(kept->CaseSensitive());
}

TEST_F(TokensTest, QuotesIfNeededOnlyInvalidOrCaseBearingIdentifiers) {
    Provider()->SetIdentCaseSens(icsSensitiveUpperCase);
    TSQLBuilderFast* builder = Context()->SQLBuilderExpression();
    builder->SetQuoteIdentifiers(icIfNeed);
    // Unquoted text is written as typed, but once quotes are needed it is the folded form that
    // goes between them: "select" becomes "SELECT" in quotes, since quoted lower case would name
    // something else under this rule. "CUSTOMER" with the flag set already equals its folded form
    // and needs none.
    struct Case {
        const char* text;
        bool caseSensitive;
        const char* written;
    } cases[] = {
        {"customer", false, "customer"},       {"CUSTOMER", true, "CUSTOMER"},
        {"Customer", true, "\"Customer\""},    {"select", false, "\"SELECT\""},
        {"two words", false, "\"TWO WORDS\""},
    };
    for (const Case& c : cases) {
        auto identifier = TastTokenIdentifier::Create(Context(), c.text, c.caseSensitive);
        EXPECT_EQ(identifier->SimpleSQL(builder), c.written) << c.text;
    }
    // Under a case-insensitive dialect the case flag never asks for quotes.
    Provider()->SetIdentCaseSens(icsNonSensitive);
    EXPECT_EQ(TastTokenIdentifier::Create(Context(), "Customer", true)->SimpleSQL(builder),
              "Customer");
}

TEST_F(TokensTest, ValidityBelongsToTheTextWheneverItIsFirstAskedFor) {
    // Asked at once, after a change of text, and first on copies made before and
    // after the original was asked.
    auto identifier = TastTokenIdentifier::Create(Context(), "two words", false);
    // Cloned before validity was ever asked for; the question comes only after the original has
    // changed its text twice, and must be answered for "two words".
    auto copiedBeforeAsking = identifier->Clone(Context());
    EXPECT_FALSE(identifier->ValidIdentifier());
    identifier->SetToken("customer");
    EXPECT_TRUE(identifier->ValidIdentifier());
    auto copiedAfterAsking = identifier->Clone(Context());
    identifier->SetToken("select");
    EXPECT_FALSE(identifier->ValidIdentifier());
    EXPECT_FALSE(copiedBeforeAsking->ValidIdentifier());
    EXPECT_TRUE(copiedAfterAsking->ValidIdentifier());
    // Text taken from a token of another class is judged afresh.
    auto keyword = TastTokenKeyword::Create(Context(), "orders");
    // This copy has already answered false for "two words", so Assign has to drop that answer
    // along with the old text.
    copiedBeforeAsking->Assign(keyword.get());
    EXPECT_TRUE(copiedBeforeAsking->ValidIdentifier());
}
