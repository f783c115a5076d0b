/*
 * Reads small grammars from literals and from files, and checks either the TqvGrammar that comes
 * back or the EqvGrammarError thrown in its place. Tests on literals pass the name t.grammar to
 * ReadText, and that name is the file part of the positions in the expected messages. The import
 * test writes real files, because ReadFile resolves an import from the path of the file that holds
 * it. Reading does not resolve names: undefined rules and tokens come to light in
 * TqvGrammarAnalysis::Analyze, so these texts may use names that nothing defines.
 */
#include "grammar_test_helpers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Gives the message of the grammar error, or an empty string when the text reads without one, so a
// malformed case that is wrongly accepted shows up as an empty result against its expected
// message. Exceptions of other types pass through and fail the test.
std::string ReadError(const std::string& text) {
    try {
        TqvGrammarReader::ReadText(text, "t.grammar");
    } catch (const EqvGrammarError& e) {
        return e.what();
    }
    return {};
}

TEST(GrammarReader, ReadsDeclarationsRulesAndCppText) {
    const TqvGrammar grammar = TqvGrammarReader::ReadText(R"G(
// a comment
parser TqvDemoParser;   /* another */
header "demo/tokens.h"; twopass;
source "demo/nodes.h"; base TqvDemoBase "demo/demo_base.h";
tokens { ID = Demo::kId; "<>" = kNotEqual; "\"" = kQuote; }
members (. int fDepth = 0; .)
entry ParseDemo = demo -> std::unique_ptr<TNode>;
demo<out TNode*& node, std::map<int, int>& seen> =
    (. node = new TNode; .)
    item<node->Items, (a > b)> "<>" ;
)G",
                                                          "t.grammar");
    EXPECT_EQ(grammar.ParserName, "TqvDemoParser");
    EXPECT_EQ(grammar.Headers, std::vector<std::string>{"demo/tokens.h"});
    EXPECT_EQ(grammar.Sources, std::vector<std::string>{"demo/nodes.h"});
    EXPECT_TRUE(grammar.TwoPass);
    EXPECT_EQ(grammar.Base.ClassName, "TqvDemoBase");
    EXPECT_EQ(grammar.Base.Header, "demo/demo_base.h");
    // An assertion rather than an expectation, because the lines below index into the list and
    // must not run on a shorter one.
    ASSERT_EQ(grammar.Tokens.size(), 3u);
    EXPECT_EQ(grammar.Tokens[0].CppKind, "Demo::kId");
    // The raw literal holds a backslash before the inner quote; the reader drops the backslash and
    // keeps the single quote character as the name.
    EXPECT_EQ(grammar.Tokens[2].Symbol.Name, "\"");
    // The text between (. and .) is kept exactly, blanks at both ends included.
    EXPECT_EQ(grammar.Members.at(0).Text, " int fDepth = 0; ");
    ASSERT_EQ(grammar.Entries.size(), 1u);
    EXPECT_EQ(grammar.Entries[0].ResultType, "std::unique_ptr<TNode>");
    const TqvGrammarRule& rule = grammar.Rules.at(0);
    // The word out is taken off the parameter text, and neither the comma nor the > inside
    // std::map<int, int> ends a parameter or the list.
    EXPECT_EQ(rule.Params, "TNode*& node, std::map<int, int>& seen");
    // Only the parameter marked out counts; seen is a reference too but carries no mark.
    ASSERT_EQ(rule.OutParams.size(), 1u);
    EXPECT_EQ(rule.OutParams[0].Name, "node");
    EXPECT_TRUE(rule.OutParams[0].PlainPointer);
    EXPECT_EQ(rule.Pos.Line, 9);
    ASSERT_EQ(rule.Body.Items.size(), 3u);
    EXPECT_EQ(rule.Body.Items[0].Code.Pos.Line, 10);
    // The > of -> does not close the argument list, nor does the one in (a > b), which stands
    // inside its own parentheses.
    EXPECT_EQ(rule.Body.Items[1].Args, "node->Items, (a > b)");
    EXPECT_EQ(rule.Body.Items[2].Symbol.Name, "<>");
    EXPECT_EQ(rule.Body.Items[2].Pos.Line, 11);
}

TEST(GrammarReader, DirectiveWordsCanStillNameRules) {
    // The same words open directives in the first test, where a quoted text or a name follows
    // them. Here = or < follows, which makes them rule names. IF has no such freedom: a malformed
    // case below expects it to be refused as a rule name.
    const TqvGrammar grammar = TqvGrammarReader::ReadText(
        R"G(parser P; source = "x" ; entry<int n> = "y" ;)G", "t.grammar");
    ASSERT_EQ(grammar.Rules.size(), 2u);
    EXPECT_EQ(grammar.Rules[0].Name, "source");
    EXPECT_EQ(grammar.Rules[1].Name, "entry");
}

TEST(GrammarReader, ReadsAnnotations) {
    const TqvGrammar grammar = TqvGrammarReader::ReadText(R"G(parser P;
r = ( IF(ServerVersion > 10) IF(!fStrict) ExcludeWaysBySecondKinds{"like", "in"}
      ExcludeWaysByTexts{"a" "b"} ENTRY{ID} ID
    | ) [ SKIP{";"} "x" ] { NOSKIP "y" } ;)G",
                                                          "t.grammar");
    // With no base directive in the text the reader fills in a default class name.
    EXPECT_EQ(grammar.Base.ClassName, "TqvBaseParser");
    EXPECT_FALSE(grammar.TwoPass);
    // The rule has three items: the group in ( ), the option in [ ] and the repetition in { }.
    // Each alternative of the group is one entry of Bodies, while the option and the repetition
    // are read here through Bodies[0].
    const TqvGrammarItem& alternatives = grammar.Rules[0].Body.Items[0];
    const TqvGrammarAnnotations& first = alternatives.Bodies[0].Annotations;
    ASSERT_EQ(first.Predicates.size(), 2u);
    EXPECT_EQ(first.Predicates[0].Text, "ServerVersion > 10");
    EXPECT_EQ(first.Predicates[1].Text, "!fStrict");
    ASSERT_EQ(first.Resolvers.size(), 2u);
    EXPECT_EQ(first.Resolvers[0].Kind, TqvResolverKind::SecondKinds);
    // Symbols in the braces may be separated by a comma, as here, or by blanks alone, as in the
    // texts "a" "b" below.
    EXPECT_EQ(first.Resolvers[0].Symbols.size(), 2u);
    EXPECT_EQ(first.Resolvers[1].Texts, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(first.Entry->at(0).Name, "ID");
    // Nothing stands between the | and the closing parenthesis, yet the empty alternative is kept
    // as a body without items.
    EXPECT_TRUE(alternatives.Bodies[1].Items.empty());
    EXPECT_EQ(grammar.Rules[0].Body.Items[1].Bodies[0].Annotations.Skip->at(0).Name, ";");
    EXPECT_TRUE(grammar.Rules[0].Body.Items[2].Bodies[0].Annotations.NoSkip);
}

TEST(GrammarReader, ReportsMalformedSyntaxWithFileLineAndColumn) {
    // An unterminated action, text or comment is reported where it opens, but a missing ';' or ')'
    // where the reader finds something else. In the first case r is column 1, "x" fills columns 5
    // to 7 and the | is column 9. In the case with the accented letter the '!' is column 17, where
    // a count of bytes would give 18.
    const struct {
        const char* Text;
        const char* Message;
    } cases[] = {
        {"parser P;\nr = \"x\" | \"y\" ;",
         "t.grammar:2:9: error: alternatives at the top of a rule must "
         "be written in ( )"},
        {"parser P;\nr = [ \"x\" | \"y\" ] ;",
         "t.grammar:2:11: error: alternatives inside [ ] must be written in their own ( )"},
        {"parser P;\nr = \"x\" IF(true) \"y\" ;", "t.grammar:2:9: error: annotation IF must stand "
                                                  "at the start of an alternative, an option or a "
                                                  "repetition"},
        {"parser P;\nr = ( SKIP{\"x\"} \"x\" | \"y\" ) ;",
         "t.grammar:2:7: error: SKIP and NOSKIP belong to options and repetitions"},
        {"parser P;\nr = IF(a) \"x\" ;",
         "t.grammar:2:5: error: annotations belong at the start of an "
         "alternative, an option or a repetition, not of a rule"},
        {"parser P;\nr = (. x = 1;\n\n",
         "t.grammar:2:5: error: unterminated action: '.)' expected"},
        {"parser P;\nr = \"x ;", "t.grammar:2:5: error: unterminated quoted text"},
        {"parser P;\nr = \"x\"",
         "t.grammar:2:8: error: ';' expected at the end of rule r, found the end "
         "of the file"},
        {"parser P;\nr = ( \"x\" \n ;",
         "t.grammar:3:2: error: ')' expected to close the group opened at "
         "line 2, found ';'"},
        {"parser P;\nr = \"x\" ! ;", "t.grammar:2:9: error: unexpected '!' in a rule"},
        // columns count characters, not the bytes of UTF-8
        {"parser P;\n/* \u00e9 */ r = \"x\" ! ;",
         "t.grammar:2:17: error: unexpected '!' in a rule"},
        {"parser P;\nr = [ ENTRY{} \"x\" ] ;",
         "t.grammar:2:7: error: ENTRY needs at least one token"},
        {"parser P;\nIF = \"x\" ;",
         "t.grammar:2:1: error: 'IF' is reserved and cannot name a rule"},
        {"parser P;\nparser Q;",
         "t.grammar:2:1: error: parser class already named at t.grammar:1:1"},
        {"parser P;\nbase A \"a.h\"; base B \"b.h\";",
         "t.grammar:2:15: error: base class already named at t.grammar:2:1"},
        {"parser P;\n/* open", "t.grammar:2:1: error: unterminated comment"},
        {"parser P;\ntokens { \"x\" = ; }",
         "t.grammar:2:16: error: the C++ kind of \"x\" expected before ';'"},
    };
    for (const auto& test : cases) {
        // Every case fails on the same source line, so the trace shows which text was being read.
        SCOPED_TRACE(test.Text);
        EXPECT_EQ(ReadError(test.Text), test.Message);
    }
}

// The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
// before anything reads it. A file that exists is replaced, which the end of the import test
// relies on.
void WriteFile(const QString& path, const std::string& text) {
    std::ofstream(path.toStdString()) << text;
}

TEST(GrammarReader, ImportsFilesRelativeToTheImporter) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The directory has to come first, since std::ofstream creates files but no directories.
    QDir(dir.path()).mkdir("common");
    WriteFile(dir.filePath("main.grammar"),
              "parser P;\nimport \"common/tokens.grammar\";\nr = \"x\" s ;");
    // The nested import names more.grammar without common/, so it is found only if the path starts
    // from this file's directory and not from that of main.grammar.
    WriteFile(dir.filePath("common/tokens.grammar"),
              "import \"more.grammar\";\ntokens { \"x\" = kX; }");
    WriteFile(dir.filePath("common/more.grammar"), "\n\ns = \"y\" ;");
    const std::string main = dir.filePath("main.grammar").toStdString();

    const TqvGrammar grammar = TqvGrammarReader::ReadFile(main);
    // Three files are main, tokens and more; the single token is "x", and the two rules are r and
    // s, gathered into one grammar.
    EXPECT_EQ(grammar.Files.size(), 3u);
    EXPECT_EQ(grammar.Tokens.size(), 1u);
    EXPECT_EQ(grammar.Rules.size(), 2u);

    // a fault in an imported file is reported in that file
    try {
        // ReadFile succeeds although "y" is undefined; Analyze is what throws. It works on the
        // grammar passed in, hence the second, non-const one.
        TqvGrammar copy = TqvGrammarReader::ReadFile(main);
        TqvGrammarAnalysis::Analyze(copy);
        FAIL() << "the undefined token \"y\" was not reported";
    } catch (const EqvGrammarError& e) {
        EXPECT_EQ(e.Diagnostics().at(0).Pos.File,
                  dir.filePath("common/more.grammar").toStdString());
        EXPECT_EQ(e.Diagnostics().at(0).Pos.Line, 3);
    }

    // Now tokens.grammar and more.grammar import each other, and the read must end in a grammar
    // error instead of following the circle.
    WriteFile(dir.filePath("common/more.grammar"), "import \"tokens.grammar\";");
    EXPECT_THROW(TqvGrammarReader::ReadFile(main), EqvGrammarError);
    // A file that cannot be found raises the same exception type as a fault in the grammar, so
    // callers need one handler.
    EXPECT_THROW(TqvGrammarReader::ReadFile(dir.filePath("missing.grammar").toStdString()),
                 EqvGrammarError);
}

} // namespace
