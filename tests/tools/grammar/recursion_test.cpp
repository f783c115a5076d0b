#include "grammar_compiler.h"
#include "grammar_recursion.h"
#include "grammar_test_helpers.h"
#include "grammar_walk.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

namespace {

// Whether each rule of an analysed grammar counts its nesting.
std::map<std::string, bool> Guarded(const std::string& rules) {
    const TqvGrammar grammar = AnalyzedGrammar(R"G(parser TqvRecursionParser;
header "recursion/tokens.h";
tokens { A = kA; "(" = kOpen; ")" = kClose; "-" = kMinus; "case" = kCase; "end" = kEnd; }
entry ParseSelect = start -> int;
)G" + rules);
    std::map<std::string, bool> guarded;
    for (const TqvGrammarRule& rule : grammar.Rules)
        guarded[rule.Name] = rule.GuardsNesting;
    return guarded;
}

// Every cycle of calls holds a rule that counts, and a rule on no cycle counts nothing.
TEST(GrammarRecursion, EveryCycleOfCallsHoldsACountingRule) {
    // brackets through two rules, a prefix run calling itself last, CASE through three
    const std::map<std::string, bool> guarded = Guarded(R"G(
start = value ;
value = ( A | "(" bracket ")" | "-" value | caseExpr ) ;
bracket = value ;
caseExpr = "case" caseBody "end" ;
caseBody = value ;
leaf = A ;
)G");
    EXPECT_TRUE(guarded.at("value"));
    EXPECT_FALSE(guarded.at("start"));
    EXPECT_FALSE(guarded.at("bracket"));
    EXPECT_FALSE(guarded.at("caseExpr"));
    EXPECT_FALSE(guarded.at("caseBody"));
    EXPECT_FALSE(guarded.at("leaf"));
}

// Cycles that do not pass the rule where the walk entered them are broken too.
TEST(GrammarRecursion, CyclesBesideTheFirstOneFoundAreCountedToo) {
    const std::map<std::string, bool> guarded = Guarded(R"G(
start = first ;
first = ( A | "(" second ")" ) ;
second = ( A | "-" third ) ;
third = ( second | "case" third "end" ) ;
)G");
    EXPECT_FALSE(guarded.at("first")); // on no cycle: second calls back into third only
    EXPECT_TRUE(guarded.at("second")); // second -> third -> second
    EXPECT_TRUE(guarded.at("third"));  // third -> third
}

// A bracket that nests a value: value counts, start does not; no call is noted.
const char* const kNestedValues = R"G(parser TqvRecursionParser;
header "recursion/tokens.h";
tokens { A = kA; "(" = kOpen; ")" = kClose; }
entry ParseSelect = start -> int;
start = value ;
value = ( A | "(" value ")" ) ;
)G";

std::string RecursionSource(const std::string& text) {
    TqvGrammarEmitOptions options;
    options.HeaderInclude = "recursion/recursion_parser.h";
    return CompileGrammarText(text, "recursion.grammar", options).Source;
}

// The generated function that starts with head, up to its closing brace; "" if none.
std::string OperationText(const std::string& source, const std::string& head) {
    const std::size_t at = source.find(head);
    return at == std::string::npos ? std::string()
                                   : source.substr(at, source.find("\n}\n", at) - at);
}

// The generated operations of a counting rule hold the count, the others do not.
TEST(GrammarRecursion, TheCountStandsInEachOperationOfACountingRule) {
    const std::string source = RecursionSource(kNestedValues);
    const auto body = [&](const std::string& head) { return OperationText(source, head); };
    const std::string counted = "const TqvRuleNesting nesting(*this, ";
    EXPECT_NE(body("void TqvRecursionParser::value(").find(counted + "tnum);"), std::string::npos);
    // the lookahead's tables mark the rule as counting: start is rule 0, value rule 1
    EXPECT_NE(source.find("constexpr TqvLookaheadRule kLookaheadRules[] = {\n"
                          "    {{0, 1}, false}, {{1, 1}, true},\n"),
              std::string::npos);
    EXPECT_EQ(body("void TqvRecursionParser::start(").find(counted), std::string::npos);
}

// The calls noted on top of each other count from an entry or a counting rule down to the
// next counting rule, whose own reservation covers what it calls; calls noting nothing add
// nothing.
TEST(GrammarRecursion, CallsNotedCountDownToTheNextCountingRule) {
    TqvGrammar grammar = AnalyzedGrammar(R"G(parser TqvRecursionParser;
header "recursion/tokens.h";
tokens { A = kA; "(" = kOpen; ")" = kClose; "-" = kMinus; }
entry ParseSelect = start -> int;
start = outer ;
outer = middle ;
middle = ( A | "(" value ")" | inner ) ;
inner = A ;
value = ( A | "(" value ")" | "-" chain ) ;
chain = link ;
link = A ;
)G");
    for (const TqvGrammarRule& rule : grammar.Rules)
        ASSERT_EQ(rule.GuardsNesting, rule.Name == "value") << rule.Name;
    // the calls by caller and callee, and whether each is noted
    const auto noteOnly = [&](const std::set<std::pair<std::string, std::string>>& noted) {
        for (TqvGrammarRule& rule : grammar.Rules)
            qvForEachItem(rule.Body, [&](TqvGrammarItem& item) {
                if (item.Kind == TqvGrammarItemKind::Call)
                    item.NotesContext = noted.count({rule.Name, item.RuleName}) != 0;
            });
        return TqvGrammarRecursion::MostCallsNotedBetweenGuards(grammar);
    };
    const std::set<std::pair<std::string, std::string>> every = {
        {"start", "outer"}, {"outer", "middle"}, {"middle", "value"}, {"middle", "inner"},
        {"value", "value"}, {"value", "chain"},  {"chain", "link"}};
    // start -> outer -> middle -> (value counts for itself); value -> chain -> link
    EXPECT_EQ(noteOnly(every), 3);
    EXPECT_EQ(noteOnly({{"middle", "value"}, {"value", "chain"}, {"chain", "link"}}), 2);
    EXPECT_EQ(noteOnly({{"value", "value"}}), 1);
    EXPECT_EQ(noteOnly({}), 0);
}

// An entry and each counting rule reserve the room for the calls noted below them; a
// grammar that notes no call reserves nothing.
TEST(GrammarRecursion, EntriesAndCountingRulesReserveTheCallsNoted) {
    const std::string text = R"G(parser P;
header "recursion/tokens.h";
tokens { ID = kId; "j" = kJ; "on" = kOn; "(" = kOpen; ")" = kClose; }
entry ParseSelect = joins -> int;
joins = ID { join } ;
join = "j" ( { ID } | ID ID ID ID "on" | "(" joins ")" ) ;
)G";
    const int noted = TqvGrammarRecursion::MostCallsNotedBetweenGuards(AnalyzedGrammar(text));
    ASSERT_GT(noted, 0);
    const std::string source = RecursionSource(text);
    const std::string reserve = "ReserveCalls(" + std::to_string(noted) + ");";
    const auto body = [&](const std::string& head) { return OperationText(source, head); };
    EXPECT_NE(body("int P::ParseSelect()").find(reserve), std::string::npos);
    EXPECT_NE(
        body("void P::joins(").find("const TqvRuleNesting nesting(*this, tnum);\n    " + reserve),
        std::string::npos);
    EXPECT_EQ(body("void P::join(").find("ReserveCalls("), std::string::npos);

    EXPECT_EQ(RecursionSource(kNestedValues).find("ReserveCalls("), std::string::npos);
}

} // namespace
