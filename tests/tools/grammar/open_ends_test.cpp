#include "grammar_compiler.h"
#include "grammar_open_ends.h"
#include "grammar_test_helpers.h"
#include "grammar_walk.h"

#include <gtest/gtest.h>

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
    TqvGrammarEmitOptions options;
    options.HeaderInclude = "open_ends/open_ends_parser.h";
    const TqvGrammarOutput output =
        CompileGrammarText(WindowGrammar(), "open_ends.grammar", options);
    std::string source = output.Source + output.PredictionSource;
    for (const std::string& more : output.MoreSources)
        source += more;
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
    const std::size_t firstCall = source.find("value(", item + 1);
    EXPECT_EQ(source.substr(item, firstCall - item).find("EnterOpenEndedCall("), std::string::npos);
}

} // namespace
