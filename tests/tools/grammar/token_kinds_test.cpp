/*
 * Checks tokens blocks that number their kinds, from the numbering itself to the files written
 * from it. One sample grammar, kNumbered, goes through the analysis, the enumeration header, the
 * keyword and symbol tables, the generated parser and the command-line tool, so a change to it
 * alters the expected results of all those tests. Faulty blocks are built from a shared opening
 * and compared by their full error text. The expected headers are compared whole, down to blanks
 * and line breaks, so a change in the writers' layout needs the same change here.
 */
#include "grammar_compiler.h"
#include "grammar_test_helpers.h"
#include "grammar_token_kinds.h"
#include "grammar_tool_run.h"

#include <gtest/gtest.h>

namespace {

// Kinds nothing spells, token names, texts the scanner reads itself, a range of keywords
// with a name at each end, several texts of one kind, and symbols numbered past a gap.
const char* const kNumbered = R"G(parser P;
tokens TqvDemoTokenKind keyword dkKeyword {
    dkEof = 0;  dkNewLine;  dkBlank;  IDENT = dkIdentifier;  "end-exec" = dkEndExec;
    keywords {
        "select" = dkFirstKeyword;  "from";  "t" "ts" = dkTime;  "where" = dkLastKeyword;
    }
    dkComment;
    symbols { "(" = dkLParen = 70;  ")";  "<>" "!=" = dkNotEqual; }
}
r = "select" IDENT "from" IDENT [ "where" "(" ( "t" | "ts" ) ")" ] ;
)G";

// One expected row: the symbol as the grammar writes it, quotes included for texts, its number,
// and which reader of the scanner recognises it.
struct TqvSpelledKind {
    std::string Spelling;
    int Number;
    TqvTextReading Reading;
};

TEST(GrammarTokenKinds, NumbersEachKindFromTheOneBefore) {
    const TqvGrammar grammar = AnalyzedGrammar(kNumbered);
    ASSERT_TRUE(grammar.TokenEnum.has_value());
    EXPECT_EQ(grammar.TokenEnum->Name, "TqvDemoTokenKind");
    EXPECT_EQ(grammar.TokenEnum->Lookup, "dkKeyword");
    // A kind without a number takes the one before plus one: dkBlank is 2, so IDENT is 3 and
    // "end-exec" 4. Texts listed together share one number, so "t" and "ts" are both 7 and "where"
    // is 8. The 70 given to "(" restarts the count, so ")" is 71. Kinds with a C++ name alone,
    // such as dkEof and dkComment, use up numbers but are not in Tokens.
    const std::vector<TqvSpelledKind> expected{
        {"IDENT", 3, TqvTextReading::Scanner},      {"\"end-exec\"", 4, TqvTextReading::Scanner},
        {"\"select\"", 5, TqvTextReading::Keyword}, {"\"from\"", 6, TqvTextReading::Keyword},
        {"\"t\"", 7, TqvTextReading::Keyword},      {"\"ts\"", 7, TqvTextReading::Keyword},
        {"\"where\"", 8, TqvTextReading::Keyword},  {"\"(\"", 70, TqvTextReading::Symbol},
        {"\")\"", 71, TqvTextReading::Symbol},      {"\"<>\"", 72, TqvTextReading::Symbol},
        {"\"!=\"", 72, TqvTextReading::Symbol}};
    // The loop indexes both lists together, so a difference in length has to stop the test here.
    ASSERT_EQ(grammar.Tokens.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].Spelling);
        const TqvGrammarToken& token = grammar.Tokens[i];
        EXPECT_EQ(token.Symbol.Spelling(), expected[i].Spelling);
        EXPECT_EQ(token.Number, expected[i].Number);
        EXPECT_EQ(token.Reading, expected[i].Reading);
        // Symbol.Kind is an index into the grammar's own lists of kinds, not the number from the
        // block; KindNumbers leads from one to the other.
        EXPECT_EQ(grammar.KindNumbers.at(std::size_t(token.Symbol.Kind)), token.Number);
    }
    // texts of one kind are one kind of the parser; a kind without an enumerator is
    // named by its number, and the end of input is kind 0
    EXPECT_EQ(grammar.Tokens[4].Symbol.Kind, grammar.Tokens[5].Symbol.Kind);
    EXPECT_EQ(grammar.Kinds.at(std::size_t(grammar.Tokens[3].Symbol.Kind)), "6");
    EXPECT_EQ(grammar.KindNumbers.at(std::size_t(grammar.EofKind)), 0);
}

TEST(GrammarTokenKinds, RefusesWhatTheBlockCannotMean) {
    const std::string start = "parser P;\ntokens TqvDemoTokenKind keyword dkKeyword {\n"
                              "    dkEof = 0;  dkNewLine;  dkBlank;\n";
    // a kind the rule takes, numbered apart from the kinds of each case
    const char* const kEnd = "    \"y\" = dkY = 100;\n}\nr = \"y\" ;\n";
    struct Case {
        std::string Block;
        std::string Message;
    };
    // In the first case A takes 3 as the kind after dkBlank, so the explicit 3 of B clashes with
    // it; B stands in column 15. The case with number 1 breaks two rules at once, and its message
    // joins both diagnostics with a line break. The limit case shows that 1023 is the highest
    // number a kind may have.
    const std::vector<Case> cases = {
        {"    A = dkA;  B = dkB = 3;\n",
         "t.grammar:4:15: error: kind 3 given twice (first at t.grammar:4:5)"},
        {"    A = dkA;  B = dkA;\n",
         "t.grammar:4:15: error: kind name dkA given twice (first at t.grammar:4:5)"},
        {"    keywords { \"x\";  \"x\"; }\n",
         "t.grammar:4:22: error: token \"x\" declared twice (first at t.grammar:4:16)"},
        {"    \"x\" = dkX = 1;\n", "t.grammar:4:5: error: kind 1 given twice (first at "
                                   "t.grammar:3:17)\nt.grammar:4:5: error: \"x\" has kind 1, "
                                   "which the lookahead steps over as layout"},
        {"    keywords { \"Select\"; }\n",
         "t.grammar:4:16: error: the scanner compares \"Select\" with lower-cased text: write "
         "it in ASCII lower case, without blanks"},
        {"    symbols { A = dkA; }\n",
         "t.grammar:4:15: error: token name A in a section of texts: the scanner reads "
         "names alone"},
        {"    A = dkA = 1024;\n", "t.grammar:4:15: error: a kind number is below 1024"},
        {"    A = 3 = 4;\n", "t.grammar:4:13: error: a kind has one number"},
        {"    A = 3 = dkA;\n",
         "t.grammar:4:13: error: a kind is written \"names = CppName = number;\""},
        {"    = 3;\n", "t.grammar:4:5: error: a kind without a name"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Block);
        // The closing part follows each block, so the fault under test is the only one in the text
        // and the message must match as a whole.
        EXPECT_EQ(GrammarErrorOf(start + test.Block + kEnd), test.Message);
    }
    EXPECT_EQ(GrammarErrorOf(start + "    keywords { \"x\";\n"),
              "t.grammar:5:1: error: '}' expected to close the keywords section");
    // the kinds every scanner produces
    EXPECT_EQ(GrammarErrorOf("parser P;\ntokens TqvDemoTokenKind keyword dkKeyword {\n"
                             "    dkEof = 0;  dkBlank = 2;  \"x\";\n}\nr = \"x\" ;\n"),
              "t.grammar:2:8: error: the tokens block lacks kind 1 (a line break), which "
              "every scanner produces");
    // one way of naming kinds per grammar
    EXPECT_EQ(GrammarErrorOf("parser P;\ntokens { \"y\" = kY; }\n" + start.substr(10) +
                             "}\nr = \"y\" ;\n"),
              "t.grammar:3:8: error: a numbered tokens block after one of C++ kinds at "
              "t.grammar:2:10");
    EXPECT_EQ(GrammarErrorOf(start + "}\ntokens { \"y\" = kY; }\nr = \"y\" ;\n"),
              "t.grammar:5:8: error: a tokens block of C++ kinds after the numbered one at "
              "t.grammar:2:8");
    // A second numbered block is refused even when it is empty; its name, in column 8, is where
    // the error points.
    EXPECT_EQ(GrammarErrorOf(start + "}\ntokens TqvOther keyword okKeyword { }\nr = \"y\" ;\n"),
              "t.grammar:5:8: error: the token kinds are already numbered at t.grammar:2:8");
}

TEST(GrammarTokenKinds, WritesTheEnumerationOfTheNamedKindsByNumber) {
    const TqvGrammar grammar = AnalyzedGrammar(kNumbered);
    // Only kinds with a C++ name become enumerators, so 6 ("from") and 71 (")") are missing. Each
    // value is written out, which keeps dkTime at 7 after the gap. dkComment appears although no
    // token stands for it.
    EXPECT_EQ(qvTokensHeaderText(grammar), R"(#pragma once

// The token kinds of t.grammar,
// written by qvgrammar from its tokens block: edit the block, not this file.

enum TqvDemoTokenKind : int {
    dkEof = 0,
    dkNewLine = 1,
    dkBlank = 2,
    dkIdentifier = 3,
    dkEndExec = 4,
    dkFirstKeyword = 5,
    dkTime = 7,
    dkLastKeyword = 8,
    dkComment = 9,
    dkLParen = 70,
    dkNotEqual = 72,
};
)");
}

TEST(GrammarTokenKinds, WritesTheKeywordTableSymbolRowsAndLookup) {
    const TqvGrammar grammar = AnalyzedGrammar(kNumbered);
    // The keyword table takes the keywords section alone: "end-exec" is read by the scanner itself
    // and stays out, which leaves five rows. Texts of one kind get a row each, as "t" and "ts" do.
    // Keyword rows hold plain numbers, while symbol rows use the enumerator where there is one and
    // 71 for ")", which has none. The lookup function carries the name given after keyword in the
    // block.
    EXPECT_EQ(qvTokenTablesText(grammar, "demo/t_tokens.h"), R"T(#pragma once

// The keyword table and the symbol rows of t.grammar,
// written by qvgrammar from its tokens block: edit the block, not this file.

#include "core/sql/engine/keyword_spelling.h"
#include "core/sql/engine/scanner_shapes.h"
#include "demo/t_tokens.h"

#include <array>
#include <string_view>

// The keywords the scanner looks up, lower case, with their kinds.
inline constexpr std::array<TqvKeywordSpelling, 5> kqvDemoKeywords{{
    {"select", 5},
    {"from", 6},
    {"t", 7},
    {"ts", 7},
    {"where", 8},
}};

// The symbols the shaped scanner reads, each by its text.
inline constexpr std::array<TqvShape, 4> kqvDemoSymbolRows{{
    qvSymbolShape("(", dkLParen),
    qvSymbolShape(")", 71),
    qvSymbolShape("<>", dkNotEqual),
    qvSymbolShape("!=", dkNotEqual),
}};

// The kind of a keyword of the dialect; a word that is no keyword does not compile.
consteval int dkKeyword(std::string_view AWord) {
    return qvKeywordKindOf(kqvDemoKeywords, AWord);
}
)T");
}

// The parser tests numbered kinds by number: its sets are bit words, its terminals numbers
// or enumerators, and it looks no keyword up.
TEST(GrammarTokenKinds, TheParserWritesSetsAsBitWords) {
    TqvGrammarEmitOptions options;
    options.HeaderInclude = "demo/t_parser.h";
    const TqvGrammarOutput output = CompileGrammarText(kNumbered, "t.grammar", options);
    // "t" and "ts" (7) are one kind; ")" (71) is in the second word
    EXPECT_NE(output.Source.find("TqvKindSet::FromWords({0x80ull})"), std::string::npos)
        << output.Source;
    // A word holds 64 kinds. Kind 7 is bit 7 of the first word, 0x80; kind 71 is 64 + 7, so the
    // first word is zero and the second is 0x80.
    EXPECT_NE(output.Source.find("TqvKindSet::FromWords({0x0ull, 0x80ull})"), std::string::npos);
    // "(" has an enumerator, ")" none
    EXPECT_NE(output.Source.find("Take(dkLParen);"), std::string::npos);
    EXPECT_NE(output.Source.find("Take(71);"), std::string::npos);
    // A call of the lookup would show up as its name with an opening parenthesis. The numbers are
    // known when the parser is written, so none is needed.
    EXPECT_EQ(output.Source.find("dkKeyword("), std::string::npos);
    EXPECT_EQ(output.Source.find("qvHoldNoLayoutKinds"), std::string::npos);
}

TEST(GrammarTokenKinds, TheToolWritesTheTokenFilesBesideTheParser) {
    TqvGrammarToolRun tool(kNumbered);
    // The files are read back below, so a failed run ends the test here and prints the tool's
    // messages.
    ASSERT_EQ(tool.Run({"--tokens-header", tool.Path("g_tokens.h"), "--token-tables",
                        tool.Path("g_token_tables.h")}),
              0)
        << tool.Err();
    // The expected header is built from the tool's own grammar file, because the header's opening
    // comment names the grammar it came from. Analyze has to run on it first, as ReadFile only
    // reads the text.
    TqvGrammar grammar = TqvGrammarReader::ReadFile(tool.GrammarFile());
    TqvGrammarAnalysis::Analyze(grammar);
    EXPECT_EQ(tool.Read("g_tokens.h"), qvTokensHeaderText(grammar));
    // the tables include the enumeration beside the parser's header
    EXPECT_NE(tool.Read("g_token_tables.h").find("#include \"g_tokens.h\"\n"), std::string::npos);

    // A block of C++ kinds gives the tool no numbers to write an enumeration from. Asking for one
    // ends the run with exit code 1.
    TqvGrammarToolRun unnumbered("parser P;\ntokens { \"x\" = kX; }\nr = \"x\" ;\n");
    EXPECT_EQ(unnumbered.Run({"--tokens-header", unnumbered.Path("g_tokens.h")}), 1);
    EXPECT_NE(unnumbered.Err().find("the tokens block numbers no kinds"), std::string::npos)
        << unnumbered.Err();
    // The refusal covers the whole run: the parser, which a plain run would write, is not written
    // either.
    EXPECT_FALSE(unnumbered.Wrote());
}

} // namespace
