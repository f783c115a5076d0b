#include "grammar_compiler.h"
#include "grammar_test_helpers.h"

#include <gtest/gtest.h>

namespace {

// A grammar of one rule r over a few helper rules; item is r's body.
std::string GrammarWith(const std::string& body) {
    return R"G(parser P;
tokens { ID = kId; "(" = kLP; ")" = kRP; "," = kComma; }
leaf<out TNode*& node> = ID (. node = new TNode; .) ;
fill<TNode& into> = ID ;
r<out TNode*& node> = (. TNode* a = nullptr; TNode b; .) )G" +
           body + " ;\n";
}

// The problems found in r, as "line: message" without the file name.
std::vector<std::string> Problems(const std::string& body) {
    const TqvGrammar grammar = AnalyzedGrammar(GrammarWith(body));
    std::vector<std::string> problems;
    for (const TqvGrammarDiagnostic& problem : grammar.HandOverProblems)
        problems.push_back(problem.Message);
    return problems;
}

using TqvMessages = std::vector<std::string>;

TEST(GrammarHandOver, NodesTakenAtOnceAndHandedOutAtTheEndPass) {
    for (const char* body : {
             "leaf<a> (. Take(a); .) \"(\" (. node = a; .)",
             "\"(\" leaf<a> (. node = a; .)",
             "( leaf<a> (. Take(a); .) | ID ) (. node = nullptr; .)",
             "{ leaf<a> (. Take(a); .) \",\" } (. node = nullptr; .) (. Done(); .)",
             "fill<b> \")\" (. node = &b; .)",
             // a comparison and a member of the same name are no hand-over
             "(. if (node == nullptr) b.node = nullptr; .) ID (. node = nullptr; .)",
             "leaf<node>",
         })
        EXPECT_EQ(Problems(body), TqvMessages{}) << body;
}

TEST(GrammarHandOver, NodesLeftWhereTheBuildMayStopAreReported) {
    const struct {
        const char* Body;
        TqvMessages Problems;
    } cases[] = {
        {"leaf<a> \")\" (. Take(a); .)",
         {"the node leaf hands out must be taken by an action right after the call, before "
          "the token \")\""}},
        {"leaf<a> leaf<node> (. Take(a); .)",
         {"the node leaf hands out must be taken by an action right after the call, before "
          "the call of leaf"}},
        // the end of an alternative goes on after the group
        {"( leaf<a> | ID ) [ \",\" ] (. Take(a); .)",
         {"the node leaf hands out must be taken by an action right after the call, before "
          "a decision"}},
        // the end of a repetition's body goes on with the repetition's next decision
        {"{ \",\" leaf<a> } (. Take(a); .)",
         {"the node leaf hands out must be taken by an action right after the call, before "
          "the repetition's next decision"}},
        {"ID (. node = new TNode; .) \")\"",
         {"rule r hands out node before its end: the token \")\" may still stop a "
          "single-pass build"}},
        {"{ ID (. node = new TNode; .) }",
         {"rule r hands out node before its end: the repetition's next decision may still "
          "stop a single-pass build"}},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Problems(test.Body), test.Problems) << test.Body;
}

// A node handed out through an owning parameter is freed wherever the build stops.
TEST(GrammarHandOver, OwningParametersNeedNoHandOver) {
    const TqvGrammar grammar = AnalyzedGrammar(R"G(parser P;
tokens { ID = kId; ")" = kRP; }
owned<out std::unique_ptr<TNode>& node> = ID (. node = std::make_unique<TNode>(); .) ")" ;
r = (. std::unique_ptr<TNode> a; .) owned<a> ")" (. Take(std::move(a)); .) ;
)G");
    EXPECT_TRUE(grammar.HandOverProblems.empty());
    EXPECT_TRUE(grammar.BuildsInOnePass());
}

// A grammar with such a place still compiles, but its parser is built in two passes.
TEST(GrammarHandOver, OnlyAGrammarWithoutProblemsBuildsInOnePass) {
    TqvGrammarEmitOptions options;
    options.HeaderInclude = "p.h";
    const std::string line = "bool BuildsInOnePass() const override { return true; }";
    EXPECT_NE(CompileGrammarText(GrammarWith("leaf<node>"), "t.grammar", options).Header.find(line),
              std::string::npos);
    EXPECT_EQ(CompileGrammarText(GrammarWith("leaf<a> \")\" (. node = a; .)"), "t.grammar", options)
                  .Header.find(line),
              std::string::npos);
}

} // namespace
