#include "grammar_compiler.h"
#include "grammar_open_ends.h"
#include "grammar_test_helpers.h"
#include "grammar_walk.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <string>
#include <vector>

namespace {

// A list of items, each a column with an optional window: the window's ORDER BY value
// may be followed by a frame that starts with "." (as a prefix operator), so that
// statically a column may be followed by "." wherever it ends. More kinds of window add
// calls that go on with "."; ordered is what the window orders by.
std::string WindowGrammar(int windows = 1, const std::string& ordered = "value") {
    std::string tokens;
    std::string kinds;
    for (int w = 0; w < windows; ++w) {
        tokens += " \"over" + std::to_string(w) + "\" = kOver" + std::to_string(w) + ";";
        kinds += std::string(w == 0 ? "" : " | ") + "\"over" + std::to_string(w) +
                 "\" \"(\" \"order\" " + ordered + (ordered == "value" ? " [ frame ]" : "") +
                 " \")\"";
    }
    return R"G(parser TqvOpenEndsParser;
header "open_ends/tokens.h";
tokens { A = kA; "." = kDot; "," = kComma; "(" = kOpen; ")" = kClose; "order" = kOrder;)G" +
           tokens + R"G( }
entry ParseSelect = start -> int;
start = item { "," item } ;
item = value [ ( )G" +
           kinds + R"G( ) ] ;
)G" + (ordered == "value" ? "" : "ordering = value [ frame ] ;\n") +
           R"G(frame = "." value ;
value = [ A "." ] A ;
)G";
}

struct TqvCallsCounted {
    // caller > callee for each call counted, with its counters
    std::map<std::string, std::vector<int>> Calls;
    // the value's option: what its tables close on, and whether it has closed tables
    std::vector<int> Closing;
    std::vector<int> PairsClosing;
    bool ClosedPaths = false;
    bool ClosedPairs = false;
};

TqvCallsCounted CallsCounted(const std::string& text) {
    const TqvGrammar grammar = AnalyzedGrammar(text);
    TqvCallsCounted counted;
    for (const TqvGrammarRule& rule : grammar.Rules) {
        qvForEachItem(rule.Body, [&](const TqvGrammarItem& item) {
            if (item.Kind == TqvGrammarItemKind::Call && !item.OpenEndedCounters.empty())
                counted.Calls[rule.Name + ">" + item.RuleName] = item.OpenEndedCounters;
        });
        if (rule.Name != "value")
            continue;
        const TqvGrammarItem* option = FindGroup(rule.Body, 1);
        EXPECT_NE(option, nullptr);
        if (option == nullptr)
            return counted;
        EXPECT_TRUE(option->PredictsInContext);
        counted.Closing = option->ClosingCounters;
        counted.PairsClosing = option->PairsClosingCounters;
        counted.ClosedPaths = option->ClosedPathsAhead.has_value();
        counted.ClosedPairs = option->ClosedPairsAhead.has_value();
    }
    return counted;
}

// The generated parser's code, every source of it in one text.
std::string GeneratedCode(const std::string& text) {
    TqvGrammarEmitOptions options;
    options.HeaderInclude = "open_ends/open_ends_parser.h";
    const TqvGrammarOutput output = CompileGrammarText(text, "open_ends.grammar", options);
    std::string source = output.Source + output.PredictionSource;
    for (const std::string& more : output.MoreSources)
        source += more;
    return source;
}

// The window's value is counted, the item's (the first item of its rule) is not; the
// column's option gets tables where no window is open, which tell "A . A" from "A".
TEST(GrammarOpenEnds, AWindowsValueIsCountedAndTheColumnClosesOnIt) {
    const TqvCallsCounted counted = CallsCounted(WindowGrammar());
    EXPECT_EQ(counted.Calls, (std::map<std::string, std::vector<int>>{{"item>value", {0}}}));
    EXPECT_EQ(counted.Closing, std::vector<int>{0});
    EXPECT_EQ(counted.PairsClosing, std::vector<int>{0});
    EXPECT_TRUE(counted.ClosedPaths);
    EXPECT_TRUE(counted.ClosedPairs);
}

// Calls that run as often as their rule, or too many for a kind, are not counted: the
// column keeps testing its context, with no closed tables.
TEST(GrammarOpenEnds, FrequentCallsAreNotCounted) {
    struct Case {
        const char* Why;
        std::string Text;
    };
    const std::vector<Case> cases = {
        {"five windows' values go on with \".\"", WindowGrammar(5)},
        {"the window's value is the first item of its rule", WindowGrammar(1, "ordering")},
    };
    for (const Case& c : cases) {
        const TqvCallsCounted counted = CallsCounted(c.Text);
        EXPECT_TRUE(counted.Calls.empty()) << c.Why;
        EXPECT_TRUE(counted.Closing.empty() && counted.PairsClosing.empty()) << c.Why;
        EXPECT_FALSE(counted.ClosedPaths || counted.ClosedPairs) << c.Why;
    }
    // four windows are still few
    EXPECT_EQ(CallsCounted(WindowGrammar(4)).Calls.size(), 1u);
}

// The counted call counts itself around the call, and the column's tests read the closed
// tables while no such call is under way.
TEST(GrammarOpenEnds, CountedCallsAndClosedTablesInTheGeneratedCode) {
    const std::string source = GeneratedCode(WindowGrammar());
    EXPECT_NE(source.find("EnterOpenEndedCall(0);"), std::string::npos);
    EXPECT_NE(source.find("LeaveOpenEndedCall(0);"), std::string::npos);
    EXPECT_NE(source.find("paths = OutsideOpenEndedCalls(1u) ? KeepPathsAhead(way, kind, paths, "
                          "kAheadOf_value_G1_Closed) : KeepPathsAhead(way, kind, paths, "
                          "kAheadOf_value_G1);"),
              std::string::npos);
    EXPECT_NE(source.find("OutsideOpenEndedCalls(1u) ? KeepPathsByPairs(way, kind, paths, "
                          "kPairsOf_value_G1_Closed)"),
              std::string::npos);
    // the item's own value, its first item, enters no count
    const std::size_t item = source.find("void TqvOpenEndsParser::item(");
    ASSERT_NE(item, std::string::npos);
    // (its copy where the item's operation takes its run in line)
    const std::size_t firstCall =
        std::min(source.find("value(", item + 1), source.find("valueInline(", item + 1));
    EXPECT_EQ(source.substr(item, firstCall - item).find("EnterOpenEndedCall("), std::string::npos);
}

// Sums whose terms may be a prefix operator and a whole sum: "- A + A" reads the "+" in
// the prefix's sum, and statically a sum may be followed by "+" wherever it ends. The
// kind's own calls (the terms of a sum) run for every term; the prefixes' calls, fewer,
// cut every way from them to a sum that ends.
std::string PrefixGrammar(int prefixes) {
    std::string tokens;
    std::string terms;
    for (int p = 0; p < prefixes; ++p) {
        tokens += " \"p" + std::to_string(p) + "\" = kPrefix" + std::to_string(p) + ";";
        terms += " | \"p" + std::to_string(p) + "\" sum";
    }
    return R"G(parser TqvOpenEndsParser;
header "open_ends/tokens.h";
tokens { A = kA; "+" = kPlus; "," = kComma;)G" +
           tokens + R"G( }
entry ParseSelect = start -> int;
start = item { "," item } ;
item = sum ;
sum = term { "+" term } ;
term = ( A)G" +
           terms + R"G( ) ;
)G";
}

// The prefixes' calls of the sum are counted, at most four, and the sum's repetition
// closes on them: with none under way, "+" cannot follow the sum, which the next token
// then tells.
TEST(GrammarOpenEnds, APrefixsOperandIsCountedWhereTheKindsOwnCallsRunForEveryTerm) {
    for (int prefixes : {1, 4, 5}) {
        const TqvGrammar grammar = AnalyzedGrammar(PrefixGrammar(prefixes));
        std::vector<std::string> counted;
        const TqvGrammarItem* repetition = nullptr;
        for (const TqvGrammarRule& rule : grammar.Rules) {
            qvForEachItem(rule.Body, [&](const TqvGrammarItem& item) {
                if (item.Kind == TqvGrammarItemKind::Call && !item.OpenEndedCounters.empty())
                    counted.push_back(rule.Name + ">" + item.RuleName);
            });
            if (rule.Name == "sum")
                repetition = FindGroup(rule.Body, 1);
        }
        ASSERT_NE(repetition, nullptr);
        EXPECT_TRUE(repetition->PredictsInContext) << prefixes;
        const bool few = prefixes <= 4;
        EXPECT_EQ(counted, std::vector<std::string>(few ? std::size_t(prefixes) : 0, "term>sum"))
            << prefixes;
        EXPECT_EQ(repetition->ClosingCounters, few ? std::vector<int>{0} : std::vector<int>{})
            << prefixes;
        EXPECT_EQ(repetition->ClosedPathsAhead.has_value(), few) << prefixes;
    }
    const std::string source = GeneratedCode(PrefixGrammar(1));
    EXPECT_NE(source.find("paths = OutsideOpenEndedCalls(1u) ? "
                          "KeepClosedPathsAhead(way, kind, paths, "
                          "kAheadOf_sum_G1_Closed) : KeepPathsAhead("),
              std::string::npos);
}

} // namespace
