#include "grammar_paths.h"
#include "grammar_test_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

namespace {

const char* const kStatementGrammar = R"G(
parser P;
tokens {
  ID = kId; "select" = kSelect; "(" = kLP; ")" = kRP; ";" = kSemi; "order" = kOrder;
  "by" = kBy; "all" = kAll; "distinct" = kDistinct; "," = kComma; "union" = kUnion;
  "x" = kX; "y" = kY; "z" = kZ;
}
stmt = { ";" } query [ orderBy ] { ";" } ;
query = sub { "union" [ "all" ] sub } ;
sub = ( "select" ( | "all" | "distinct" ) list | "(" query ")" ) ;
list = [ ID { "," ID } ] ;
orderBy = "order" "by" ID ;
tail = ( "x" | ) "y" ;
loop = { "x" [ "y" ] } "z" ;
over = [ SKIP{"z"} "x" ] [ NOSKIP "y" ] ( ENTRY{"x" "y"} "x" | "z" ) "z" ;
)G";

struct TqvExpectedTests {
    const char* Rule;
    int Group;
    std::vector<std::string> Entries; // one per alternative, or the body's
    std::string Skip;                 // options and repetitions
};

TEST(GrammarAnalysis, EntryAndSkipTestsFollowTheRuleLocalFollowSets) {
    const TqvGrammar grammar = AnalyzedGrammar(kStatementGrammar);
    const std::vector<TqvExpectedTests> expected = {
        // a leading repetition may be left only where the statement goes on
        {"stmt", 1, {"{kSemi}"}, "{kLP kSelect}"},
        // followed by things that can be empty up to the end of the rule: no test
        {"stmt", 2, {"{kOrder}"}, "none"},
        {"stmt", 3, {"{kSemi}"}, "none"},
        {"query", 1, {"{kUnion}"}, "none"},
        {"query", 2, {"{kAll}"}, "{kLP kSelect}"},
        {"sub", 1, {"{kSelect}", "{kLP}"}, ""},
        // the empty alternative is followed by an empty list, then the end of the rule
        {"sub", 2, {"none", "{kAll}", "{kDistinct}"}, ""},
        {"list", 1, {"{kId}"}, "none"},
        {"list", 2, {"{kComma}"}, "none"},
        // an empty alternative is entered on what follows the group
        {"tail", 1, {"{kX}", "{kY}"}, ""},
        // a repetition body is followed by another pass as well as by what follows
        {"loop", 1, {"{kX}"}, "{kZ}"},
        {"loop", 2, {"{kY}"}, "{kX kZ}"},
        // written tests replace the computed ones
        {"over", 1, {"{kX}"}, "{kZ}"},
        {"over", 2, {"{kY}"}, "none"},
        {"over", 3, {"{kX kY}", "{kZ}"}, ""},
    };
    for (const TqvExpectedTests& test : expected) {
        SCOPED_TRACE(std::string(test.Rule) + " group " + std::to_string(test.Group));
        const TqvGrammarRule& rule = grammar.Rules[std::size_t(grammar.FindRule(test.Rule))];
        const TqvGrammarItem* group = FindGroup(rule.Body, test.Group);
        ASSERT_NE(group, nullptr);
        std::vector<std::string> entries;
        for (const TqvKindTest& entry : group->EntryTests)
            entries.push_back(TestText(grammar, entry));
        EXPECT_EQ(entries, test.Entries);
        if (group->Kind != TqvGrammarItemKind::Alternatives) {
            EXPECT_EQ(TestText(grammar, group->SkipTest), test.Skip);
        }
    }
}

TEST(GrammarAnalysis, RulesKnowTheirFirstSetsAndWhetherTheyCanBeEmpty) {
    const TqvGrammar grammar = AnalyzedGrammar(kStatementGrammar);
    const struct {
        const char* Rule;
        bool Nullable;
        const char* First;
    } expected[] = {
        {"stmt", false, "{kLP kSelect kSemi}"},
        {"list", true, "{kId}"},
        {"tail", false, "{kX kY}"},
        {"over", false, "{kX kY kZ}"},
    };
    for (const auto& test : expected) {
        const TqvGrammarRule& rule = grammar.Rules[std::size_t(grammar.FindRule(test.Rule))];
        EXPECT_EQ(rule.Nullable, test.Nullable) << test.Rule;
        EXPECT_EQ(TestText(grammar, rule.First), test.First) << test.Rule;
    }
}

TEST(GrammarAnalysis, TokensOfTheSameKindConstantAreOneKind) {
    const TqvGrammar grammar = AnalyzedGrammar(
        R"G(parser P; tokens { ID = kId; "ident" = kId; "x" = kX; } r = ( ID | "ident" | "x" ) ;)G");
    // the end of input is a kind of every grammar
    EXPECT_EQ(grammar.Kinds, (std::vector<std::string>{"kId", "kX", "qvTokenEof"}));
    const TqvGrammarItem* group = FindGroup(grammar.Rules[0].Body, 1);
    EXPECT_EQ(group->EntryTests[0], group->EntryTests[1]);
}

// What may follow a rule is taken from all its calls and reaches the end of input;
// the tests a way held alone is put to count it where a group can end its rule.
TEST(GrammarAnalysis, ViableTestsCountWhatFollowsTheRuleWhereverItIsCalled) {
    const TqvGrammar grammar = AnalyzedGrammar(kStatementGrammar);
    const auto rule = [&](const char* name) -> const TqvGrammarRule& {
        return grammar.Rules[std::size_t(grammar.FindRule(name))];
    };
    EXPECT_EQ(TestText(grammar, rule("stmt").Follow), "{qvTokenEof}");
    EXPECT_EQ(TestText(grammar, rule("orderBy").Follow), "{kSemi qvTokenEof}");
    EXPECT_EQ(TestText(grammar, rule("query").Follow), "{kOrder kRP kSemi qvTokenEof}");
    EXPECT_EQ(TestText(grammar, rule("list").Follow), "{kOrder kRP kSemi kUnion qvTokenEof}");

    const TqvGrammarItem* order = FindGroup(rule("stmt").Body, 2);
    EXPECT_EQ(TestText(grammar, order->ViableEntries[0]), "{kOrder}");
    EXPECT_EQ(TestText(grammar, order->ViableSkip), "{kSemi qvTokenEof}");
    const TqvGrammarItem* items = FindGroup(rule("list").Body, 1);
    EXPECT_EQ(TestText(grammar, items->ViableSkip), "{kOrder kRP kSemi kUnion qvTokenEof}");
    // the empty alternative goes on with the list or with what follows the rule
    const TqvGrammarItem* mode = FindGroup(rule("sub").Body, 2);
    EXPECT_EQ(TestText(grammar, mode->ViableEntries[0]),
              "{kId kOrder kRP kSemi kUnion qvTokenEof}");
    EXPECT_EQ(TestText(grammar, mode->ViableEntries[1]), "{kAll}");
}

// Whether a string of the group's path fits the kinds given (by their C++ names).
bool PathFits(const TqvGrammar& grammar, const TqvGrammarItem& group, std::size_t path,
              const std::vector<std::string>& kinds) {
    for (const std::vector<TqvKindIndexSet>& string : group.PathsAhead[path]) {
        bool fits = string.size() == kinds.size();
        for (std::size_t i = 0; fits && i < kinds.size(); ++i)
            fits = std::any_of(string[i].begin(), string[i].end(), [&](int kind) {
                return grammar.Kinds[std::size_t(kind)] == kinds[i];
            });
        if (fits)
            return true;
    }
    return false;
}

// The rule's first group.
const TqvGrammarItem& FirstGroupOf(const TqvGrammar& grammar, const char* rule) {
    return *FindGroup(grammar.Rules[std::size_t(grammar.FindRule(rule))].Body, 1);
}

// Kinds of four tokens, and whether a string of the group's first and of its second path
// fits them.
struct TwoPathsCase {
    std::vector<std::string> Kinds;
    bool FirstPath;
    bool SecondPath;
};

// The rule's first group has two paths, whose strings fit as the cases say.
void ExpectTwoPathsFit(const TqvGrammar& grammar, const char* rule,
                       std::span<const TwoPathsCase> cases) {
    const TqvGrammarItem& group = FirstGroupOf(grammar, rule);
    ASSERT_EQ(group.PathsAhead.size(), 2u);
    for (const TwoPathsCase& test : cases) {
        SCOPED_TRACE(test.Kinds[1] + " " + test.Kinds[2] + " " + test.Kinds[3]);
        EXPECT_EQ(PathFits(grammar, group, 0, test.Kinds), test.FirstPath);
        EXPECT_EQ(PathFits(grammar, group, 1, test.Kinds), test.SecondPath);
    }
}

const char* const kNamesGrammar = R"G(
parser P;
tokens { ID = kId; "." = kDot; "(" = kLP; ")" = kRP; "," = kComma; }
args = "(" term { "," term } ")" ;
term = ( column | call ) ;
column = [ ID "." ] ID ;
call = [ ID "." ] ID "(" [ term ] ")" ;
)G";

// The strings ahead of each path keep apart what a column and a call allow after
// their second token, where position by position sets would mix them.
TEST(GrammarAnalysis, PathsAheadTellReadingsApartSeveralTokensOn) {
    const TqvGrammar grammar = AnalyzedGrammar(kNamesGrammar);
    const TwoPathsCase cases[] = {
        {{"kId", "kDot", "kId", "kRP"}, true, false},
        {{"kId", "kDot", "kId", "kComma"}, true, false},
        {{"kId", "kDot", "kId", "kLP"}, false, true},
        {{"kId", "kLP", "kRP", "kRP"}, false, true},
        {{"kId", "kLP", "kId", "kRP"}, false, true},
        {{"kId", "kRP", "kRP", "qvTokenEof"}, true, false},
        {{"kId", "kDot", "kDot", "kId"}, false, false},
    };
    ExpectTwoPathsFit(grammar, "term", cases);
    // an option's paths: its body, then the way past it
    const TqvGrammarItem& prefix = FirstGroupOf(grammar, "column");
    ASSERT_EQ(prefix.PathsAhead.size(), 2u);
    EXPECT_TRUE(PathFits(grammar, prefix, 0, {"kId", "kDot", "kId", "kComma"}));
    EXPECT_FALSE(PathFits(grammar, prefix, 1, {"kId", "kDot", "kId", "kComma"}));
    EXPECT_TRUE(PathFits(grammar, prefix, 1, {"kId", "kComma", "kId", "kRP"}));
}

// A member after a name, a sequence's value by its owner and name, and constants of many
// shapes: the constants' strings are too many to keep each, but those of each path are
// kept apart enough that a member followed by a comma is no sequence's value.
const char* const kConstantsGrammar = R"G(
parser P;
tokens { ID = kId; "." = kDot; "(" = kLP; ")" = kRP; "," = kComma; "next" = kNext;
         "a" = kA; "b" = kB; "c" = kC; "d" = kD; "e" = kE; "f" = kF; "g" = kG; }
args = "(" term { "," term } ")" ;
term = ( column | constant ) ;
column = ID { "." ID } ;
constant = ( [ ID "." ] ID "." "next"
           | "a" | "b" "b" | "c" "(" ")" | "d" "d" "d" | "e" "(" ID ")" | "f" ID
           | "g" "." ID | "a" "(" "b" ")" | "b" "c" ) ;
)G";

TEST(GrammarAnalysis, PathsAheadKeepMoreStringsThanTheLanguagesTheyAreMadeOf) {
    const TqvGrammar grammar = AnalyzedGrammar(kConstantsGrammar);
    const TwoPathsCase cases[] = {
        {{"kId", "kDot", "kId", "kComma"}, true, false},
        {{"kId", "kDot", "kId", "kRP"}, true, false},
        {{"kId", "kDot", "kId", "kDot"}, true, true},
        {{"kId", "kDot", "kNext", "kComma"}, false, true},
    };
    ExpectTwoPathsFit(grammar, "term", cases);
}

// Two readings of "x" and what follows: the second goes on with many strings, too many to
// keep each. Merged closest pairs first, its "." ID "(" mixes with "+" ID ","; merged
// first-alike first, the strings after "+" merge among themselves, and the group takes
// those strings, which leave fewer open between its paths.
const char* const kMergeOrderGrammar = R"G(
parser P;
tokens { ID = kId; "x" = kX; "." = kDot; "(" = kLP; "," = kComma; "+" = kPlus; "-" = kMinus;
         "a" = kA; "b" = kB; "c" = kC; "d" = kD; "e" = kE; "f" = kF; "g" = kG; "h" = kH; }
g = ( x | y ) ;
x = "x" "." ID "," ;
y = "x" rest ;
rest = ( "." ID "(" | "+" ID "," | "+" "a" "a" | "+" "b" "b" | "+" "c" "c" | "+" "d" "d"
       | "+" "e" "e" | "-" "a" "b" | "-" "b" "c" | "-" "c" "d" | "-" "d" "e" | "-" "e" "f"
       | "-" "f" "g" | "-" "g" "h" ) ;
)G";

TEST(GrammarAnalysis, PathsAheadComeFromTheMergeOrderThatLeavesFewerOpen) {
    const TqvGrammar grammar = AnalyzedGrammar(kMergeOrderGrammar);
    const TwoPathsCase cases[] = {
        {{"kX", "kDot", "kId", "kComma"}, true, false},
        {{"kX", "kDot", "kId", "kLP"}, false, true},
        {{"kX", "kPlus", "kId", "kComma"}, false, true},
        {{"kX", "kMinus", "kA", "kB"}, false, true},
    };
    ExpectTwoPathsFit(grammar, "g", cases);
}

// The strings two paths share: those of one group's strings within another's, or not.
TEST(GrammarAnalysis, PathsLeaveOpenWithinOthersWhereTheyShareNoMore) {
    const std::vector<TqvStringsAhead> apart = {{{{1}, {2}, {3}}}, {{{1}, {2}, {4}}}};
    const std::vector<TqvStringsAhead> sharing = {{{{1}, {2}, {3, 4}}}, {{{1}, {2}, {4}}}};
    const std::vector<TqvStringsAhead> sharingMore = {{{{1}, {2, 5}, {3, 4}}},
                                                      {{{1}, {2, 5}, {4}}}};
    EXPECT_TRUE(qvLeavesOpenWithin(apart, sharing));
    EXPECT_FALSE(qvLeavesOpenWithin(sharing, apart));
    EXPECT_TRUE(qvLeavesOpenWithin(sharing, sharing));
    EXPECT_TRUE(qvLeavesOpenWithin(sharing, sharingMore));
    EXPECT_FALSE(qvLeavesOpenWithin(sharingMore, sharing));
}

// Every case is written on line 2, after a one-line prelude.
std::string WithPrelude(const std::string& text) {
    std::string grammar = R"G(parser P; tokens { ID = kId; "x" = kX; "y" = kY; })G";
    grammar += '\n';
    grammar += text;
    return grammar;
}

TEST(GrammarAnalysis, ReportsFaultsWithFileLineAndColumn) {
    const struct {
        const char* Text;
        const char* Message;
    } cases[] = {
        {"r = x2 ;", "t.grammar:2:5: error: undefined rule or token x2"},
        {R"G(r = "zz" ;)G", "t.grammar:2:5: error: undefined token \"zz\""},
        {R"G(r = ( ExcludeWaysByKinds{"zz"} "x" | "y" ) ;)G",
         "t.grammar:2:26: error: undefined token \"zz\""},
        {"r = \"x\" ;\nr = \"y\" ;",
         "t.grammar:3:1: error: rule r defined twice (first at t.grammar:2:1)"},
        {R"G(tokens { "x" = kX2; })G",
         "t.grammar:2:10: error: token \"x\" declared twice (first at t.grammar:1:30)"},
        {R"G(ID = "x" ;)G",
         "t.grammar:2:1: error: rule ID has the name of a token declared at t.grammar:1:20"},
        {"r = ID<1> ;", "t.grammar:2:5: error: token ID takes no arguments"},
        {R"G(r = [ [ "x" ] ] ;)G",
         "t.grammar:2:5: error: the body of this option can match nothing"},
        {"r = \"x\" { (. n++; .) } ;",
         "t.grammar:2:9: error: the body of this repetition can match nothing"},
        {"r = \"x\" { [ \"y\" ] ( | \"x\" ) } ;",
         "t.grammar:2:9: error: the body of this repetition can match nothing"},
        {"a = a \"x\" ;", "t.grammar:2:1: error: left recursion: a -> a"},
        // reached through something that can be empty
        {"a = [ \"x\" ] b ;\nb = { \"y\" } a \"x\" ;",
         "t.grammar:2:1: error: left recursion: a -> b -> a"},
        {"entry E = nope -> int ;", "t.grammar:2:1: error: entry E names undefined rule nope"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Text);
        EXPECT_EQ(GrammarErrorOf(WithPrelude(test.Text)), test.Message);
    }
}

TEST(GrammarAnalysis, ReportsEveryFaultAtOnce) {
    EXPECT_EQ(GrammarErrorOf(WithPrelude("r = a1 ;\ns = a2 ;")),
              "t.grammar:2:5: error: undefined rule or token a1\n"
              "t.grammar:3:5: error: undefined rule or token a2");
}

TEST(GrammarAnalysis, NeedsAParserClassName) {
    EXPECT_EQ(GrammarErrorOf(R"G(tokens { "x" = kX; } r = "x" ;)G"),
              "t.grammar:1: error: missing declaration 'parser <ClassName>;'");
}

TEST(GrammarAnalysis, RightRecursionAndRecursionAfterATokenAreFine) {
    EXPECT_EQ(GrammarErrorOf(WithPrelude(
                  "a = ( \"x\" a | \"y\" ) ;\nb = [ \"x\" ] \"y\" b ;\nc = \"x\" { c } ;")),
              "");
}

} // namespace
