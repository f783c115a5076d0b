#include "grammar_compiler.h"
#include "grammar_test_helpers.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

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

// The generated operations of a counting rule hold the count, the others do not.
TEST(GrammarRecursion, TheCountStandsInEachOperationOfACountingRule) {
    TqvGrammarEmitOptions options;
    options.HeaderInclude = "recursion/recursion_parser.h";
    const std::string source = CompileGrammarText(R"G(parser TqvRecursionParser;
header "recursion/tokens.h";
tokens { A = kA; "(" = kOpen; ")" = kClose; }
entry ParseSelect = start -> int;
start = value ;
value = ( A | "(" value ")" ) ;
)G",
                                                  "recursion.grammar", options)
                                   .Source;
    const auto body = [&](const std::string& AHead) {
        const std::size_t at = source.find(AHead);
        return at == std::string::npos ? std::string()
                                       : source.substr(at, source.find("\n}\n", at) - at);
    };
    const std::string counted = "const TqvRuleNesting nesting(*this, ";
    EXPECT_NE(body("void TqvRecursionParser::value(").find(counted + "tnum);"), std::string::npos);
    // the lookahead's tables mark the rule as counting: start is rule 0, value rule 1
    EXPECT_NE(source.find("constexpr TqvLookaheadRule kLookaheadRules[] = {\n"
                          "    {{0, 1}, false}, {{1, 1}, true},\n"),
              std::string::npos);
    EXPECT_EQ(body("void TqvRecursionParser::start(").find(counted), std::string::npos);
}

} // namespace
