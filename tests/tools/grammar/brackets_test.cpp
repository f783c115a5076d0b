#include "grammar_compiler.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A grammar whose first rule chooses between a bracketed value and another path written
// below, which opens with a bracket too.
std::string Grammar(const std::string& other) {
    return R"G(parser TqvBracketsParser;
header "brackets/tokens.h";
tokens { A = kA; "(" = kOpen; ")" = kClose; "," = kComma; "overlaps" = kOverlaps; "x" = kX; "y" = kY; }
entry ParseSelect = logical -> int;
logical = ( value | other ) ;
value = ( A | "(" value ")" ) ;
half = "(" A ;
pairs = ( "x" | "y" ) ;
)G" + other;
}

// The parser source of the grammar with the other rule.
std::string CompiledSource(const std::string& other) {
    TqvGrammarEmitOptions options;
    options.HeaderInclude = "brackets/brackets_parser.h";
    return CompileGrammarText(Grammar(other), "brackets.grammar", options).Source;
}

// The line of the group's paths that lists the paths told apart past their bracket, or
// empty without one.
std::string PastBracketLine(const std::string& other) {
    const std::string source = CompiledSource(other);
    const std::size_t paths = source.find("TqvBracketsParser::logicalPaths_G1(");
    if (paths == std::string::npos)
        return "no paths function";
    const std::size_t end = source.find("\n}\n", paths);
    const std::size_t line = source.find("kPastBracket[] = ", paths);
    if (line == std::string::npos || line > end)
        return {};
    const std::size_t test =
        source.find("KeepPathsPastBracket(way, paths, kOpen, kClose, kPastBracket)", line);
    if (test == std::string::npos || test > end)
        return "no test";
    return source.substr(line, source.find('\n', line) - line);
}

TEST(GrammarBrackets, PathsToldApartPastTheirBracketAreDescribedOnlyWhenTheInsideStaysBalanced) {
    struct Case {
        const char* Other;
        bool Described;
    };
    const Case cases[] = {
        // the row pair: balanced inside, a keyword past the close
        {R"G(other = "(" value "," value ")" "overlaps" "(" value ")" ;)G", true},
        // a rule called first opens the bracket and its caller closes it
        {R"G(other = open value ")" "overlaps" ; open = "(" ;)G", true},
        // past the close comes a call: its first kinds
        {R"G(other = "(" value ")" pairs ;)G", true},
        // a rule inside that opens more than it closes
        {R"G(other = "(" half ")" ")" "x" ;)G", false},
        // a group inside that may close the bracket early
        {R"G(other = "(" A [ ")" ] ")" "x" ;)G", false},
        // the path ends at the close: what follows is the group's
        {R"G(other = "(" value "," value ")" ;)G", false},
        // past the close an option: not a few kinds the path must take
        {R"G(other = "(" value "," value ")" [ "x" ] "y" ;)G", false},
        // the path does not open with a bracket
        {R"G(other = "x" "(" value ")" "y" ;)G", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Other);
        const std::string line = PastBracketLine(c.Other);
        if (c.Described)
            EXPECT_EQ(line.rfind("kPastBracket[] = {{1, &kSet", 0), 0u) << line;
        else
            EXPECT_EQ(line, "");
    }
}

// The closes the lookahead tables know for each open bracket (TqvLookaheadClose), as the
// items from each bracket to its close, in the order of the items: the rules' bodies,
// then the groups', so the grammar's own "(" value ")" comes last.
std::string ItemsToCloses(const std::string& other) {
    const std::string source = CompiledSource(other);
    const std::size_t table = source.find("kLookaheadCloses[] = {");
    if (table == std::string::npos)
        return {};
    std::string closes;
    const std::size_t end = source.find("};", table);
    for (std::size_t row = source.find('{', source.find('{', table) + 1); row < end;
         row = source.find('{', row + 1)) {
        const std::size_t comma = source.find(", ", row);
        closes += (closes.empty() ? "" : " ") +
                  source.substr(comma + 2, source.find('}', row) - comma - 2);
    }
    return closes;
}

TEST(GrammarBrackets,
     BracketsWhoseCloseFollowsInTheirSequenceAreKnownOnlyWhenTheInsideStaysBalanced) {
    struct Case {
        const char* Other;
        const char* Closes;
    };
    const Case cases[] = {
        // items between, actions not counted
        {R"G(other = "(" value (. int n = 0; (void)n; .) "," value ")" "overlaps" ;)G", "4 2"},
        // brackets within brackets, and a balanced option inside
        {R"G(other = "(" "(" A ")" [ "," A { "," A } ] ")" ;)G", "5 2 2"},
        // a group whose every alternative closes the bracket among its own items
        {R"G(other = "(" ( value ")" "x" | A "," A ")" ) ;)G", "1 2"},
        // one alternative that does not
        {R"G(other = "(" ( value ")" | A ) ")" ;)G", "2"},
        // a rule called inside that opens more than it closes
        {R"G(other = "(" half ")" ")" "x" ;)G", "2"},
        // a group inside that may close the bracket early
        {R"G(other = "(" A [ ")" ] ")" "x" ;)G", "2"},
        // the close is another rule's
        {R"G(other = open A ")" ; open = "(" ;)G", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Other);
        EXPECT_EQ(ItemsToCloses(c.Other), c.Closes);
    }
}

// The masks of the group of "value" and the given path that its lookahead table ends
// with: the paths read briefly first, then the paths that are one bracket ("0" without
// them).
std::string PathsReadFirst(const std::string& path) {
    const std::string grammar = R"G(parser TqvBracketsParser;
header "brackets/tokens.h";
tokens { A = kA; "(" = kOpen; ")" = kClose; "," = kComma; "overlaps" = kOverlaps; "x" = kX; "y" = kY; }
entry ParseSelect = logical -> int;
logical = ( value | )G" + path + R"G( ) ;
value = ( A | "(" value ")" ) ;
query = ( "x" A | "(" query ")" ) ;
wide = ( A | "x" | "y" | "," | "overlaps" ) ;
maybe = [ "x" ] ;
)G";
    TqvGrammarEmitOptions options;
    options.HeaderInclude = "brackets/brackets_parser.h";
    const std::string source = CompileGrammarText(grammar, "brackets.grammar", options).Source;
    const std::size_t paths = source.find("&TqvBracketsParser::logicalPaths_G1), nullptr");
    if (paths == std::string::npos)
        return "no group";
    const std::size_t end = source.find('}', paths);
    const std::size_t mask = source.find(", ", source.find("nullptr", paths));
    if (mask == std::string::npos || mask > end)
        return "0";
    return source.substr(mask + 2, end - mask - 2);
}

TEST(GrammarBrackets, PathsThatAreOneBracketOrOpenOneAroundANarrowRuleAreReadFirst) {
    struct Case {
        const char* Path;
        const char* Masks;
    };
    const Case cases[] = {
        // one bracket around a rule that starts with few kinds, as a sub-query does
        {R"G("(" query ")")G", "2u, 2u"},
        // one name before the bracket: a call with a sub-query for its argument
        {R"G(A "(" query ")")G", "2u, 0u"},
        // two items before it
        {R"G(A A "(" query ")")G", "0"},
        // the rule inside starts with many kinds, or may match nothing, or a group is inside
        {R"G("(" wide ")")G", "0u, 2u"},
        {R"G("(" maybe ")")G", "0u, 2u"},
        {R"G("(" ( "x" | "y" ) ")")G", "0u, 2u"},
        // the path goes on past the close
        {R"G("(" wide ")" "x")G", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        EXPECT_EQ(PathsReadFirst(c.Path), c.Masks);
    }
}

} // namespace
