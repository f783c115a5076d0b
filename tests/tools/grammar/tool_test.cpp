#include "grammar_tool_run.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// leaf hands out its node through a plain pointer and r leaves it there across a token
// (line 4, column 21); both alternatives of r's group 1 (line 5, column 5) go on with
// the same tokens for longer than the prediction reads.
const char* const kToolGrammar = R"G(parser P;
tokens { ID = kId; "," = kComma; ";" = kSemi; }
leaf<out TNode*& node> = ID (. node = new TNode; .) ;
r = (. TNode* a; .) leaf<a> ";" (. Take(a); .)
    ( ID "," ID "," ID | ID "," ID "," ";" ) ;
)G";

const char* const kHandOverProblem =
    "4:21: warning: the node leaf hands out must be taken by an action right after the call, "
    "before the token \";\"\n";

TEST(GrammarTool, PrintsHandOverProblemsAsWarningsAtFileLineAndColumn) {
    TqvGrammarToolRun tool(kToolGrammar);
    EXPECT_EQ(tool.Run(), 0);
    EXPECT_EQ(tool.Err(), tool.GrammarFile() + ":" + kHandOverProblem + tool.GrammarFile() +
                              ": note: the parser builds in two passes only until these are "
                              "mended (--werror makes them errors)\n");
    EXPECT_TRUE(tool.Wrote());
    EXPECT_EQ(tool.Out(), "");
}

TEST(GrammarTool, WerrorMakesThemErrorsAndWritesNothing) {
    TqvGrammarToolRun tool(kToolGrammar);
    EXPECT_EQ(tool.Run({"--werror"}), 1);
    EXPECT_EQ(tool.Err(), tool.GrammarFile() +
                              ":4:21: error: the node leaf hands out must be taken by an action "
                              "right after the call, before the token \";\"\n");
    EXPECT_FALSE(tool.Wrote());
}

TEST(GrammarTool, ReportListsTheGroupsThatFallBackWithTheirReason) {
    TqvGrammarToolRun tool(kToolGrammar);
    EXPECT_EQ(tool.Run({"--report"}), 0);
    EXPECT_EQ(tool.Out(), tool.GrammarFile() +
                              ":5:5: note: group 1 of r may follow all ways at once: "
                              "alternatives 0 and 1 both go on with ID \",\" ID \",\"\n");
}

// A grammar that declares it builds in two passes compiles under --werror; the report
// still says where.
TEST(GrammarTool, TwoPassGrammarsListTheirHandOverProblemsInTheReport) {
    std::string grammar = kToolGrammar;
    grammar.append("twopass;\n"); // appended: GCC 12 misreads the + of a temporary
    TqvGrammarToolRun tool(grammar);
    EXPECT_EQ(tool.Run({"--werror", "--report"}), 0);
    EXPECT_EQ(tool.Err(), "");
    const std::string note = tool.GrammarFile() + ":4:21: note: the node leaf hands out";
    EXPECT_EQ(tool.Out().rfind(note, 0), 0u) << tool.Out();
    EXPECT_TRUE(tool.Wrote());
}

// Each further --source takes a share of the rules; the first keeps the entries.
TEST(GrammarTool, SpreadsTheRulesOverEverySourceGiven) {
    TqvGrammarToolRun tool("parser P;\ntokens { ID = kId; }\nentry ParseA = a -> int;\n"
                           "a<out int& n> = ID b (. n = 1; .) ;\nb = ID ;\n");
    EXPECT_EQ(tool.Run({"--source", tool.Path("g_parser_2.cpp")}), 0) << tool.Err();
    const std::string first = tool.Read("g_parser.cpp");
    const std::string second = tool.Read("g_parser_2.cpp");
    EXPECT_NE(first.find("\nint P::ParseA() {"), std::string::npos) << first;
    EXPECT_NE(first.find("\nvoid P::a(int& n) {"), std::string::npos) << first;
    EXPECT_EQ(first.find("P::b("), std::string::npos) << first;
    EXPECT_NE(second.find("\nvoid P::b() {"), std::string::npos) << second;
    EXPECT_EQ(second.find("P::a("), std::string::npos) << second;
}

// --prediction-source takes every paths function that is not inline, and the depfile
// names it among the files written.
TEST(GrammarTool, WritesThePredictionsToTheirOwnSourceWhenAsked) {
    TqvGrammarToolRun tool(
        "parser P;\ntokens { ID = kId; \".\" = kDot; }\n"
        "entry ParseA = term -> int;\n"
        "term<out int& n> = ( [ ID \".\" ] ID | ID \".\" \".\" ) (. n = 1; .) ;\n");
    EXPECT_EQ(tool.Run({"--prediction-source", tool.Path("g_parser_prediction.cpp"), "--depfile",
                        tool.Path("g.d")}),
              0)
        << tool.Err();
    const std::string source = tool.Read("g_parser.cpp");
    const std::string predictions = tool.Read("g_parser_prediction.cpp");
    EXPECT_NE(predictions.find("\nstd::uint64_t P::termPaths_G1("), std::string::npos)
        << predictions;
    EXPECT_EQ(source.find("P::termPaths_G1("), std::string::npos) << source;
    EXPECT_NE(source.find("\nvoid P::term(int& n) {"), std::string::npos) << source;
    EXPECT_NE(tool.Read("g.d").find("g_parser_prediction.cpp"), std::string::npos);
}

TEST(GrammarTool, RefusesAWrongCommandLineAndAFaultyGrammar) {
    TqvGrammarToolRun tool("parser P;\nr = x ;\n");
    EXPECT_EQ(tool.Run({"--unknown"}), 2);
    std::ostringstream out, err;
    EXPECT_EQ(qvRunGrammarTool({}, out, err), 2);
    EXPECT_EQ(err.str().rfind("usage: qvgrammar", 0), 0u);
    EXPECT_EQ(tool.Run(), 1);
    EXPECT_EQ(tool.Err(), tool.GrammarFile() + ":2:5: error: undefined rule or token x\n");
    EXPECT_FALSE(tool.Wrote());
}

} // namespace
