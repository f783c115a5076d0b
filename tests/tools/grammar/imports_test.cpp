// A grammar put together from imported files: overrides, hooks and the rules left out.

#include "grammar_test_helpers.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

namespace {

// Grammar files written into a temporary folder; the first is the main file.
class GrammarImportsTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a folder to write to.
    void SetUp() override { ASSERT_TRUE(fDir.isValid()); }

    std::string Write(const std::string& name, const std::string& text) {
        const QString path = fDir.filePath(QString::fromStdString(name));
        // The name may contain folders, as "core/core.grammar" does, and opening an output stream
        // creates none, so the parent path has to exist first.
        QDir().mkpath(QFileInfo(path).path());
        // Writing a name again replaces the earlier text. The temporary stream closes at the end
        // of the statement, so the file is complete before a grammar is read from it.
        std::ofstream(path.toStdString()) << text;
        return path.toStdString();
    }

    // The grammar read from main and analysed.
    static TqvGrammar Analyzed(const std::string& main) {
        TqvGrammar grammar = TqvGrammarReader::ReadFile(main);
        TqvGrammarAnalysis::Analyze(grammar);
        return grammar;
    }

    // Covers errors from reading as well as from the analysis; "" means that both passed.
    static std::string ErrorOf(const std::string& main) {
        return GrammarErrorRaisedBy([&] { Analyzed(main); });
    }

    // Each rule's name with the name of the file that defined it.
    static std::map<std::string, std::string> RuleFiles(const TqvGrammar& grammar) {
        // Keyed and sorted by rule name, so comparisons don't depend on the order of the rules in
        // the grammar.
        std::map<std::string, std::string> files;
        for (const TqvGrammarRule& rule : grammar.Rules)
            files[rule.Name] =
                QFileInfo(QString::fromStdString(rule.Pos.File)).fileName().toStdString();
        return files;
    }

    QTemporaryDir fDir;
};

// A core to import: it has no parser line, middle is an empty hook, and last leads to deeper,
// which uses the undeclared token "missing". The tests that import it therefore replace last,
// which cuts the only way to deeper.
const char* const kCore = R"G(
tokens { "a" = kA; "b" = kB; "c" = kC; }
entry ParseTop = top -> int;
top<int& n> = first<n> middle<n> last<n> ;
first<int& n> = "a" (. n = 1; .) ;
middle<int& n> = ;
last<int& n> = ( "b" | deeper<n> ) ;
deeper<int& n> = "c" "missing" ;
)G";

// The import path is resolved from the folder of the importing file: "../core" is reached from
// "dialect".
TEST_F(GrammarImportsTest, TheImportingFileReplacesRulesAndEntriesOfTheCore) {
    Write("core/core.grammar", kCore);
    const std::string main = Write("dialect/dialect.grammar", R"G(
parser P;
import "../core/core.grammar";
entry ParseTop = top -> long;
last<int& n> = "b" ;
)G");
    const TqvGrammar grammar = Analyzed(main);
    const std::map<std::string, std::string> files = RuleFiles(grammar);
    // last is the dialect's; deeper, reached only from the core's last, is left out with
    // the token it names that no file declares.
    EXPECT_EQ(files, (std::map<std::string, std::string>{{"first", "core.grammar"},
                                                         {"last", "dialect.grammar"},
                                                         {"top", "core.grammar"}}));
    // Both files declare ParseTop; one entry remains, with the dialect's result type long in place
    // of int and the dialect's position.
    ASSERT_EQ(grammar.Entries.size(), 1u);
    EXPECT_EQ(grammar.Entries[0].ResultType, "long");
    EXPECT_EQ(grammar.Entries[0].Pos.File, main);
}

TEST_F(GrammarImportsTest, AHookLeftEmptyIsNoCallAndAFilledOneIsCalled) {
    Write("core.grammar", kCore);
    const std::string empty = Write("empty.grammar", "parser P;\nimport \"core.grammar\";\n"
                                                     "last<int& n> = \"b\" ;");
    const TqvGrammar plain = Analyzed(empty);
    // The empty middle is gone as a rule, and so is its call: top keeps two items, first and last,
    // which puts last at index 1.
    EXPECT_EQ(plain.FindRule("middle"), -1);
    const TqvGrammarRule& top = plain.Rules[std::size_t(plain.FindRule("top"))];
    ASSERT_EQ(top.Body.Items.size(), 2u);
    EXPECT_EQ(top.Body.Items[1].RuleName, "last");

    const std::string filled =
        Write("filled.grammar", "parser P;\nimport \"core.grammar\";\n"
                                "last<int& n> = \"b\" ;\nmiddle<int& n> = [ \"c\" ] ;");
    const TqvGrammar hooked = Analyzed(filled);
    const TqvGrammarRule& topHooked = hooked.Rules[std::size_t(hooked.FindRule("top"))];
    // Once middle has a body, top has its three calls again, with middle back at index 1 between
    // first and last.
    ASSERT_EQ(topHooked.Body.Items.size(), 3u);
    EXPECT_EQ(topHooked.Body.Items[1].RuleName, "middle");
}

// Overriding needs an import between the two files. Here one.grammar and two.grammar are merely
// imported side by side, and s is defined twice within main itself.
TEST_F(GrammarImportsTest, DefinitionsNeitherOfWhichImportsTheOtherStayDuplicates) {
    Write("one.grammar", "tokens { \"a\" = kA; }\nr = \"a\" ;");
    Write("two.grammar", "r = \"a\" ;");
    const std::string main =
        Write("main.grammar", "parser P;\nimport \"one.grammar\";\nimport \"two.grammar\";\n"
                              "s = r \"a\" ;\ns = r \"a\" ;");
    const std::string error = ErrorOf(main);
    EXPECT_NE(error.find("two.grammar:1:1: error: rule r defined twice"), std::string::npos)
        << error;
    EXPECT_NE(error.find("main.grammar:5:1: error: rule s defined twice"), std::string::npos)
        << error;
}

// r is defined at all three levels of the import chain and the outermost definition wins, while t,
// defined only in base, is kept from there.
TEST_F(GrammarImportsTest, AFileOverridesWhatItImportsThroughAnotherFile) {
    Write("base.grammar", "tokens { \"a\" = kA; \"b\" = kB; }\nr = \"a\" ;\nt = r \"a\" ;");
    Write("middle.grammar", "import \"base.grammar\";\nr = \"b\" ;");
    const std::string main = Write("main.grammar", "parser P;\nimport \"middle.grammar\";\n"
                                                   "r = \"a\" \"b\" ;\ns = t \"b\" ;");
    const TqvGrammar grammar = Analyzed(main);
    EXPECT_EQ(RuleFiles(grammar),
              (std::map<std::string, std::string>{
                  {"r", "main.grammar"}, {"s", "main.grammar"}, {"t", "base.grammar"}}));
}

// The first text has an alias to an unknown name and must fail; the second drops that line and
// shows what a working alias does.
TEST_F(GrammarImportsTest, AnAliasSendsCallsAndEntriesToItsRuleAndReplacesTheCoresRule) {
    Write("core.grammar", kCore);
    const std::string main = Write("main.grammar", R"G(parser P;
import "core.grammar";
entry ParseLast = last -> int;
alias last = first;
alias missing = nowhere;
use<int& n> = last<n> ;
)G");
    EXPECT_NE(ErrorOf(main).find("main.grammar:5:17: error: undefined rule or token nowhere"),
              std::string::npos)
        << ErrorOf(main);
    // Same file name as before, so this text takes the place of the failing one.
    const std::string fixed = Write("main.grammar", R"G(parser P;
import "core.grammar";
entry ParseLast = last -> int;
alias last = first;
use<int& n> = last<n> ;
)G");
    const TqvGrammar grammar = Analyzed(fixed);
    // The alias leaves no rule called last, and with the core's last replaced, deeper and its
    // undeclared token are no longer reached.
    EXPECT_EQ(grammar.FindRule("last"), -1);
    const TqvGrammarRule& use = grammar.Rules[std::size_t(grammar.FindRule("use"))];
    // Only the target of the call changes, from last to first; its argument n is kept.
    EXPECT_EQ(use.Body.Items.at(0).RuleName, "first");
    EXPECT_EQ(use.Body.Items.at(0).Args, "n");
    // Looked up by name because the core contributes its own entry, ParseTop, as well.
    const auto entry = std::find_if(grammar.Entries.begin(), grammar.Entries.end(),
                                    [](const TqvGrammarEntry& e) { return e.Name == "ParseLast"; });
    ASSERT_NE(entry, grammar.Entries.end());
    EXPECT_EQ(entry->RuleName, "first");
}

} // namespace
