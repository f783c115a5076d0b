#include "grammar_compiler.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

const char* const kGrammar = R"G(parser TqvShapesParser;
header "shapes/tokens.h";
source "shapes/nodes.h";
tokens { A = kA; B = kB; C = kC; "not" = kNot; "like" = kLike; }
members (. int fCount = 0; .)
entry ParseSelect = alts -> TSQLSelectStatement*;
entry ParseOther = rep -> int;
alts<out int& n> =
    ( IF(ServerVersion > 10) ExcludeWaysBySecondKinds{"like"} ExcludeWaysByTexts{"x\"y"} A
                                       (. n = 0; .)
    | B C
    | ) C ;
multi = ( ENTRY{A B} A | B ) ( ENTRY{B A} A | C ) ;
rep = [ SKIP{C} A ] { IF(fCount > 0) A B } C ;
)G";

TqvGrammarOutput Compile(const std::string& text, bool lines = false) {
    TqvGrammarEmitOptions options;
    options.HeaderInclude = "shapes/shapes_parser.h";
    if (lines) {
        options.HeaderFile = "gen/shapes_parser.h";
        options.SourceFile = "gen/shapes_parser.cpp";
    }
    return CompileGrammarText(text, "shapes.grammar", options);
}

// The text of the function whose definition starts with the given line.
std::string Function(const std::string& source, const std::string& start) {
    const std::size_t from = source.find(start);
    if (from == std::string::npos)
        return "missing: " + start;
    return source.substr(from, source.find("\n}\n", from) + 3 - from);
}

TEST(GrammarEmitter, AlternativesTryEachBodyOnACopyAndMergeInOrder) {
    const std::string source = Compile(kGrammar).Source;
    EXPECT_EQ(Function(source, "void TqvShapesParser::altsWayCalc_G1"),
              R"G(void TqvShapesParser::altsWayCalc_G1(TqvWayPointsList& ways) {
    if (ways.Count() == 0)
        return;
    TqvScopedWayList source(fWayLists);
    TqvScopedWayList merged(fWayLists);
    source->MoveFrom(ways);
    // 0
    if ((ServerVersion > 10)) {
        ways.CopyFrom(*source);
        if (ExcludeWaysBySecondKinds(ways, kSet0) && ExcludeWaysByTexts(ways, kTexts0) && FilterWaysByKind(ways, kA)) {
            AdvanceWays(ways, 0);
            Expect(ways, kA);
            merged->AppendMoved(ways);
        }
    }
    // 1
    if (CopyAdvancedWays(ways, *source, kB, 1)) {
        Expect(ways, kB);
        Expect(ways, kC);
        merged->AppendMoved(ways);
    }
    // 2
    if (CopyAdvancedWays(ways, *source, kC, 2)) {
        merged->AppendMoved(ways);
    }
    ways.MoveFrom(*merged);
    DropEquivalentWays(ways);
}
)G");
    EXPECT_EQ(Function(source, "void TqvShapesParser::alts("),
              R"G(void TqvShapesParser::alts(int& n) {
    switch (GetWayNode()->Data) {
    case 0: {
        AdvanceToken();
        n = 0;
        break;
    }
    case 1: {
        AdvanceToken();
        AdvanceToken();
        break;
    }
    case 2: {
        break;
    }
    }
    AdvanceToken();
}
)G");
}

TEST(GrammarEmitter, OptionsAndRepetitionsRecordTheirSkipBeforeTheirPasses) {
    const std::string source = Compile(kGrammar).Source;
    EXPECT_EQ(Function(source, "void TqvShapesParser::repWayCalc_G1"),
              R"G(void TqvShapesParser::repWayCalc_G1(TqvWayPointsList& ways) {
    if (ways.Count() == 0)
        return;
    TqvScopedWayList skipped(fWayLists);
    CopyAdvancedWays(*skipped, ways, kC, 0);
    if (FilterWaysByKind(ways, kA)) {
        AdvanceWays(ways, 1);
        Expect(ways, kA);
    }
    ways.AppendMoved(*skipped);
    DropEquivalentWays(ways);
}
)G");
    EXPECT_EQ(Function(source, "void TqvShapesParser::repWayCalc_G2"),
              R"G(void TqvShapesParser::repWayCalc_G2(TqvWayPointsList& ways) {
    if (ways.Count() == 0)
        return;
    TqvScopedWayList exits(fWayLists);
    CopyAdvancedWays(*exits, ways, kC, 0);
    while (ways.Count() > 0) {
        if ((fCount > 0)) {
            if (!(FilterWaysByKind(ways, kA)))
                break;
            AdvanceWays(ways, 1);
            Expect(ways, kA);
            Expect(ways, kB);
            AddAdvancedWays(*exits, ways, 0);
        } else {
            break;
        }
    }
    ways.MoveFrom(*exits);
    DropEquivalentWays(ways);
}
)G");
    EXPECT_EQ(Function(source, "void TqvShapesParser::rep("), R"G(void TqvShapesParser::rep() {
    if (GetWayNode()->Data == 1) {
        AdvanceToken();
    }
    while (GetWayNode()->Data == 1) {
        AdvanceToken();
        AdvanceToken();
    }
    AdvanceToken();
}
)G");
}

TEST(GrammarEmitter, DeclaresTheClassWithEntriesRulesGroupsAndConstants) {
    const TqvGrammarOutput output = Compile(kGrammar);
    const std::string& header = output.Header;
    for (const char* line : {
             "#include \"core/sql/engine/base_parser.h\"",
             "#include \"shapes/tokens.h\"",
             "class TqvShapesParser : public TqvBaseParser {",
             "    void ParseSelectWayCalc(TqvWayPointsList& ways) override;",
             "    TSQLSelectStatement* ParseSelect() override;",
             "    void ParseOtherWayCalc(TqvWayPointsList& ways);",
             "    int ParseOther();",
             "    void altsWayCalc(TqvWayPointsList& ways);",
             "    void alts(int& n);",
             "    void multiWayCalc_G2(TqvWayPointsList& ways);",
             "    static constexpr TqvKindSet kSet0{kLike};",
             // one constant for a set used twice
             "    static constexpr TqvKindSet kSet1{kA, kB};",
             "    static inline const QStringList kTexts0{QStringLiteral(\"x\\\"y\")};",
             "    int fCount = 0;",
         })
        EXPECT_NE(header.find(std::string(line) + "\n"), std::string::npos) << line;
    EXPECT_EQ(header.find("kSet2"), std::string::npos);
    EXPECT_NE(
        output.Source.find("#include \"shapes/shapes_parser.h\"\n#include \"shapes/nodes.h\"\n"),
        std::string::npos);
    EXPECT_NE(output.Source.find(R"G(TSQLSelectStatement* TqvShapesParser::ParseSelect() {
    TSQLSelectStatement* result{};
    alts(result);
#ifndef NDEBUG
    CheckAllDecisionsConsumed();
#endif
    return result;
}
)G"),
              std::string::npos);
}

TEST(GrammarEmitter, EveryGroupMethodDropsEquivalentWaysOnce) {
    std::istringstream lines(Compile(kGrammar).Source);
    std::string line;
    int groups = 0, drops = 0;
    while (std::getline(lines, line)) {
        groups += line.rfind("void TqvShapesParser::", 0) == 0 &&
                  line.find("WayCalc_G") != std::string::npos;
        drops += line == "    DropEquivalentWays(ways);";
    }
    EXPECT_EQ(groups, 5); // one in alts, two in rep, two in multi
    EXPECT_EQ(drops, groups);
}

// After user code a #line directive must name the generated line that follows it.
TEST(GrammarEmitter, LineDirectivesPointIntoTheGrammarAndBack) {
    const TqvGrammarOutput output = Compile(kGrammar, true);
    for (const auto& [text, file] :
         {std::pair{output.Source, std::string("gen/shapes_parser.cpp")},
          std::pair{output.Header, std::string("gen/shapes_parser.h")}}) {
        std::istringstream lines(text);
        std::string line;
        int number = 0, back = 0;
        while (std::getline(lines, line)) {
            ++number;
            const std::string tail = " \"" + file + "\"";
            if (line.rfind("#line ", 0) == 0 && line.size() > tail.size() &&
                line.compare(line.size() - tail.size(), tail.size(), tail) == 0) {
                EXPECT_EQ(std::stoi(line.substr(6)), number + 1) << file << ":" << number;
                ++back;
            }
        }
        EXPECT_GT(back, 0) << file;
    }
    // the action "n = 0;" was written on line 10 of the grammar
    EXPECT_NE(output.Source.find("#line 10 \"shapes.grammar\"\n        n = 0;\n"),
              std::string::npos);
}

} // namespace
