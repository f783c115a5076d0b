#include "grammar_compiler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>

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

// The text from the line that starts with start to the line that starts with end, both
// included.
std::string Lines(const std::string& source, const std::string& start, const std::string& end) {
    const std::size_t from = source.find(start);
    if (from == std::string::npos)
        return "missing: " + start;
    const std::size_t to = source.find("\n" + end, from);
    if (to == std::string::npos)
        return "missing: " + end;
    return source.substr(from, source.find('\n', to + 1) + 1 - from);
}

// The lookahead is data: every rule's items, and every group (numbered rule by rule, an
// enclosed group after the one that holds it) with its bodies, their entry kinds,
// predicates and resolvers, its skip kinds and its paths. The runner of the base parser
// walks them; predicates are members the runner asks by number.
TEST(GrammarEmitter, TheLookaheadIsWrittenAsTables) {
    const TqvGrammarOutput output = Compile(kGrammar);
    EXPECT_EQ(Lines(output.Source, "constexpr TqvLookaheadItem", "const TqvLookaheadProgram"),
              R"G(constexpr TqvLookaheadItem kLookaheadItems[] = {
    {TqvLookaheadItemKind::Alternatives, 0}, {TqvLookaheadItemKind::Terminal, kC},
    {TqvLookaheadItemKind::Alternatives, 1}, {TqvLookaheadItemKind::Alternatives, 2},
    {TqvLookaheadItemKind::Option, 3}, {TqvLookaheadItemKind::Repetition, 4},
    {TqvLookaheadItemKind::Terminal, kC}, {TqvLookaheadItemKind::Terminal, kA},
    {TqvLookaheadItemKind::Terminal, kB}, {TqvLookaheadItemKind::Terminal, kC},
    {TqvLookaheadItemKind::Terminal, kA}, {TqvLookaheadItemKind::Terminal, kB},
    {TqvLookaheadItemKind::Terminal, kA}, {TqvLookaheadItemKind::Terminal, kC},
    {TqvLookaheadItemKind::Terminal, kA}, {TqvLookaheadItemKind::Terminal, kA},
    {TqvLookaheadItemKind::Terminal, kB},
};
constexpr TqvLookaheadResolver kLookaheadResolvers[] = {
    {TqvLookaheadResolverKind::SecondKinds, {-1, &kSet0}},
    {TqvLookaheadResolverKind::Texts, {}, &kTexts0},
};
constexpr TqvLookaheadBody kLookaheadBodies[] = {
    {{7, 1}, {kA, nullptr}, 0, 0, 2}, {{8, 2}, {kB, nullptr}, -1, 2, 0},
    {{10, 0}, {kC, nullptr}, -1, 2, 0}, {{10, 1}, {kA, nullptr}, -1, 2, 0},
    {{11, 1}, {kB, nullptr}, -1, 2, 0}, {{12, 1}, {kA, nullptr}, -1, 2, 0},
    {{13, 1}, {kC, nullptr}, -1, 2, 0}, {{14, 1}, {kA, nullptr}, -1, 2, 0},
    {{15, 2}, {kA, nullptr}, 1, 2, 0},
};
constexpr TqvLookaheadRule kLookaheadRules[] = {
    {{0, 2}, false}, {{2, 2}, false}, {{4, 3}, false},
};
} // namespace

const TqvLookaheadGroup TqvShapesParser::kLookaheadGroups[] = {
    {TqvLookaheadGroupKind::Alternatives, true, 0, 3, {}, static_cast<TqvLookaheadPaths>(&TqvShapesParser::altsPaths_G1), nullptr},
    {TqvLookaheadGroupKind::Alternatives, true, 3, 2, {}, static_cast<TqvLookaheadPaths>(&TqvShapesParser::multiPaths_G1), nullptr},
    {TqvLookaheadGroupKind::Alternatives, true, 5, 2, {}, static_cast<TqvLookaheadPaths>(&TqvShapesParser::multiPaths_G2), nullptr},
    {TqvLookaheadGroupKind::Option, false, 7, 1, {kC, nullptr}, static_cast<TqvLookaheadPaths>(&TqvShapesParser::repPaths_G1), nullptr},
    {TqvLookaheadGroupKind::Repetition, false, 8, 1, {kC, nullptr}, static_cast<TqvLookaheadPaths>(&TqvShapesParser::repPaths_G2), nullptr},
};

const TqvLookaheadProgram TqvShapesParser::kLookaheadProgram{kLookaheadRules, kLookaheadGroups, kLookaheadBodies, kLookaheadItems, kLookaheadResolvers, {}, -1, -1, kLookaheadEntries};
)G");
    // the rules the entries start with (alts and rep), which no call of the grammar ends
    EXPECT_EQ(Lines(output.Source, "constexpr int kLookaheadEntries", "};"),
              "constexpr int kLookaheadEntries[] = {\n    0, 2,\n};\n");
    EXPECT_EQ(Function(output.Source, "bool TqvShapesParser::TestLookaheadPredicate("),
              R"G(bool TqvShapesParser::TestLookaheadPredicate(int predicate) {
    switch (predicate) {
    case 0:
        return (ServerVersion > 10);
    case 1:
        return (fCount > 0);
    }
    return false;
}
)G");
    EXPECT_EQ(Function(output.Source, "void TqvShapesParser::ParseSelectWayCalc("),
              R"G(void TqvShapesParser::ParseSelectWayCalc(TqvWayPointsList& ways) {
    BeginLookahead();
    RunLookaheadRule(kLookaheadProgram, 0, ways);
}
)G");
    // no resolver here keeps ways by a member of the parser
    EXPECT_EQ(output.Source.find("KeepsWayByMember"), std::string::npos);
    EXPECT_NE(output.Header.find("    static const TqvLookaheadProgram kLookaheadProgram;\n"),
              std::string::npos);
    EXPECT_NE(output.Header.find("QV_LOOKAHEAD_OPERATION bool TestLookaheadPredicate(int "
                                 "predicate) override;\n"),
              std::string::npos);
}

// A resolver that keeps ways by a member of the parser calls it through a member the runner
// asks by number; a member named twice is one number.
TEST(GrammarEmitter, ResolversCallingAMemberGoThroughOneMemberByNumber) {
    const std::string grammar = R"G(parser TqvKeepParser;
tokens { A = kA; B = kB; }
entry ParseSelect = s -> int;
s = ( KeepWaysIf(IsNear) A | B ) [ KeepWaysIf(IsFar) A ] { KeepWaysIf(IsNear) B } ;
)G";
    const TqvGrammarOutput output = Compile(grammar);
    EXPECT_EQ(Function(output.Source, "bool TqvKeepParser::KeepsWayByMember("),
              R"G(bool TqvKeepParser::KeepsWayByMember(int member, const TqvWayPoint* way) {
    switch (member) {
    case 0:
        return IsNear(way);
    case 1:
        return IsFar(way);
    }
    return true;
}
)G");
    EXPECT_NE(Lines(output.Source, "constexpr TqvLookaheadResolver", "};")
                  .find("{TqvLookaheadResolverKind::Member, {}, nullptr, 0},\n"
                        "    {TqvLookaheadResolverKind::Member, {}, nullptr, 1},\n"
                        "    {TqvLookaheadResolverKind::Member, {}, nullptr, 0},\n"),
              std::string::npos);
}

// The build operations branch on each group's decision; a switch tests no value that is
// none of its alternatives.
TEST(GrammarEmitter, BuildOperationsBranchOnTheGroupsDecisions) {
    const std::string source = Compile(kGrammar).Source;
    EXPECT_EQ(Function(source, "void TqvShapesParser::alts("),
              R"G(void TqvShapesParser::alts(int& n) {
    switch (altsDecide_G1()) {
    case 0: {
        Take(kA);
        n = 0;
        break;
    }
    case 1: {
        Take(kB);
        Take(kC);
        break;
    }
    case 2: {
        break;
    }
    default:
        NoSuchAlternative();
    }
    Take(kC);
}
)G");
    EXPECT_EQ(Function(source, "void TqvShapesParser::rep("), R"G(void TqvShapesParser::rep() {
    if (repDecide_G1() == 1) {
        Take(kA);
    }
    if (repDecide_G2() == 1) [&]() Q_NEVER_INLINE {
        do {
            Take(kA);
            Take(kB);
        } while (repDecide_G2() == 1);
    }();
    Take(kC);
}
)G");
}

// A repetition runs out of line once taken, unless an action of its body could leave the
// loop or the rule; a name that only holds such a word does not count.
TEST(GrammarEmitter, RepetitionsRunOutOfLineUnlessAnActionMayJumpOut) {
    const std::string source = Compile(R"G(parser TqvLoopsParser;
tokens { A = kA; B = kB; }
entry ParseSelect = loops -> int;
loops<out int& n> =
    { A (. n = breaks(n); .) }
    { B (. if (n > 2) return; .) } ;
)G")
                                   .Source;
    EXPECT_EQ(Function(source, "void TqvLoopsParser::loops("),
              R"G(void TqvLoopsParser::loops(int& n) {
    if (loopsDecide_G1() == 1) [&]() Q_NEVER_INLINE {
        do {
            Take(kA);
            n = breaks(n);
        } while (loopsDecide_G1() == 1);
    }();
    while (loopsDecide_G2() == 1) {
        Take(kB);
        if (n > 2) return;
    }
}
)G");
}

// A rule that starts with a small rule takes that rule's copy in line where it has one
// itself, or where a rule starts with it without taking it so (here the large statement):
// the levels of a run are one function, and a call elsewhere (the right operand) calls the
// rule.
TEST(GrammarEmitter, SmallRulesARuleStartsWithAreTakenInLine) {
    const TqvGrammarOutput output = Compile(R"G(parser P;
tokens { ID = kId; "+" = kPlus; "*" = kStar; ";" = kSemi; }
entry ParseSelect = statement -> int;
statement = sum ";" ID ";" ID ";" ID ";" ID ";" ID ";" ID ";" ID ";" ID ";" ;
sum = product { "+" product } ;
product = ID { "*" ID } ;
)G");
    EXPECT_EQ(Function(output.Source, "void P::sum("), R"G(void P::sum() {
    productInline();
    if (sumDecide_G1() == 1) [&]() Q_NEVER_INLINE {
        do {
            Take(kPlus);
            product();
        } while (sumDecide_G1() == 1);
    }();
}
)G");
    EXPECT_NE(output.Source.find("\nQ_ALWAYS_INLINE void P::productInline() {\n    Take(kId);\n"),
              std::string::npos);
    EXPECT_NE(output.Header.find("    inline void productInline();\n"), std::string::npos);
    // the statement is too large for a copy: it calls the run's first rule, which has none
    EXPECT_NE(Function(output.Source, "void P::statement(").find("    sum();\n"),
              std::string::npos);
    EXPECT_EQ(output.Source.find("sumInline"), std::string::npos);
}

// A rule's own operation, wherever it is called (an entry, a list's next item, an
// operator's right operand), takes the copies of the rules it starts with in line: each
// level of an expression that a list reads again goes through one call, not one a level.
TEST(GrammarEmitter, OperationsCalledApartHoldTheirRuns) {
    const std::string source = Compile(R"G(parser P;
tokens { ID = kId; "+" = kPlus; "*" = kStar; "," = kComma; }
entry ParseSelect = list -> int;
list = sum { "," sum } ;
sum = product { "+" product } ;
product = ID { "*" ID } ;
)G")
                                   .Source;
    const std::string list = Function(source, "void P::list(");
    EXPECT_NE(list.find("    sumInline();\n"), std::string::npos) << list;
    EXPECT_NE(list.find("            sum();\n"), std::string::npos) << list;
    const std::string sum = Function(source, "void P::sum(");
    EXPECT_NE(sum.find("    productInline();\n"), std::string::npos) << sum;
    EXPECT_NE(sum.find("            product();\n"), std::string::npos) << sum;
}

// A group with many ways that are each one terminal alone takes them through a table of
// their kinds by way; its other ways keep their cases. Fewer such ways keep the switch.
TEST(GrammarEmitter, ManyWaysOfOneTerminalAreTakenThroughATable) {
    const std::string source = Compile(R"G(parser TqvWordsParser;
header "words/tokens.h";
tokens { A = kA; B = kB; C = kC; D = kD; E = kE; F = kF; }
entry ParseSelect = words -> int;
words<out int& n> = ( A | B | C | D ) mixed<n> few ;
mixed<out int& n> = ( A | B C | C | D | E (. n = 1; .) | named | F ) ;
few = ( A | B | C | D E ) ;
named = E E ;
)G")
                                   .Source;
    EXPECT_EQ(Function(source, "void TqvWordsParser::words("),
              R"G(void TqvWordsParser::words(int& n) {
    static constexpr int kTerminalsOfWays_G1[] = {kA, kB, kC, kD};
    TakeTerminalOfWay(kTerminalsOfWays_G1, wordsDecide_G1());
    mixed(n);
    few();
}
)G");
    EXPECT_EQ(Function(source, "void TqvWordsParser::mixed("),
              R"G(void TqvWordsParser::mixed(int& n) {
    static constexpr int kTerminalsOfWays_G1[] = {kA, kNoTerminalOfWay, kC, kD, kNoTerminalOfWay, kNoTerminalOfWay, kF};
    switch (const int way = mixedDecide_G1(); way) {
    case 1: {
        Take(kB);
        Take(kC);
        break;
    }
    case 4: {
        Take(kE);
        n = 1;
        break;
    }
    case 5: {
        namedInline();
        break;
    }
    default:
        TakeTerminalOfWay(kTerminalsOfWays_G1, way);
    }
}
)G");
    EXPECT_NE(Function(source, "void TqvWordsParser::few(").find("switch (fewDecide_G1()) {"),
              std::string::npos);
}

// Each group's paths for a way come from one function, which the single-way lookahead
// and the build operations' decisions share: the next token's kind through the group's
// table or sets, then predicates and resolvers on that way. In a single pass a decision
// is the one path left for a way standing where the build stands; the guards are tested
// only where the table leaves a guarded path (or several).
TEST(GrammarEmitter, GroupsDecideFromOnePathsFunction) {
    const std::string source = Compile(kGrammar).Source;
    EXPECT_EQ(Function(source, "std::uint64_t TqvShapesParser::altsPaths_G1"),
              R"G(std::uint64_t TqvShapesParser::altsPaths_G1(const TqvWayPoint* way) {
    const int kind = NextKind(way);
    return altsPathsBeyond_G1(way, kind, PathsOf_alts_G1(kind));
}
)G");
    EXPECT_EQ(
        Function(source, "std::uint64_t TqvShapesParser::altsPathsBeyond_G1"),
        R"G(std::uint64_t TqvShapesParser::altsPathsBeyond_G1([[maybe_unused]] const TqvWayPoint* way, [[maybe_unused]] int kind, std::uint64_t paths) {
    if ((paths & qvPath(0)) != 0 && !((ServerVersion > 10) && !IsExcludedBySecondKinds(way, kSet0) && !IsExcludedByTexts(way, kTexts0))) {
        paths &= ~qvPath(0);
    }
    return paths;
}
)G");
    EXPECT_EQ(Function(source, "int TqvShapesParser::altsDecide_G1"),
              R"G(int TqvShapesParser::altsDecide_G1() {
    static constexpr TqvGroupLookahead kGroup{kLookaheadProgram, 0};
    if (const int choice = kChoiceOf_alts_G1ByClass[ClassToDecideBy()]; choice >= 0) [[likely]]
        return choice;
    const int kind = KindToDecideBy();
    if (kind < 0) [[unlikely]]
        return DecideSlowly(&TqvShapesParser::altsDecide_G1);
    const std::uint64_t paths = kPathsOf_alts_G1ByClass[ClassToDecideBy()];
    if (qvSeveral(paths))
        return DecidePath(altsPathsBeyond_G1(OnePassPoint(), kind, paths), kGroup);
    [[maybe_unused]] const TqvWayPoint* way = OnePassPoint();
    if (paths == qvPath(0) && !((ServerVersion > 10) && !IsExcludedBySecondKinds(way, kSet0) && !IsExcludedByTexts(way, kTexts0)))
        return DecidePath(0, kGroup);
    return DecidePath(paths, kGroup);
}
)G");
    EXPECT_EQ(
        Function(source, "std::uint64_t TqvShapesParser::repPathsBeyond_G2"),
        R"G(std::uint64_t TqvShapesParser::repPathsBeyond_G2([[maybe_unused]] const TqvWayPoint* way, [[maybe_unused]] int kind, std::uint64_t paths) {
    if ((paths & qvPath(0)) != 0 && !((fCount > 0))) {
        paths &= ~qvPath(0);
    }
    return paths;
}
)G");
    EXPECT_EQ(Function(source, "int TqvShapesParser::repDecide_G2"),
              R"G(int TqvShapesParser::repDecide_G2() {
    const int kind = KindToDecideBy();
    if (kind < 0) [[unlikely]]
        return DecideSlowly(&TqvShapesParser::repDecide_G2);
    static constexpr TqvGroupLookahead kGroup{kLookaheadProgram, 4};
    const std::uint64_t paths = (kind == kA ? qvPath(0) : 0) | (kind == kC ? qvPath(1) : 0);
    if (qvSeveral(paths))
        return DecideTakeOrLeave(repPathsBeyond_G2(OnePassPoint(), kind, paths), kGroup);
    [[maybe_unused]] const TqvWayPoint* way = OnePassPoint();
    if (paths == qvPath(0) && !((fCount > 0)))
        return DecideTakeOrLeave(0, kGroup);
    return DecideTakeOrLeave(paths, kGroup);
}
)G");
}

// A decision is inline in the build operations, and so are the paths of a group that the
// next token settles alone, or mostly and for the rest tests guards; the tests of
// predicates, resolvers and deep prediction are not.
TEST(GrammarEmitter, DecisionsAndPathsSettledByTheNextTokenAreInline) {
    const std::string guarded = Compile(kGrammar).Source;
    EXPECT_NE(guarded.find("\ninline int TqvShapesParser::altsDecide_G1() {"), std::string::npos);
    EXPECT_NE(guarded.find("\ninline std::uint64_t TqvShapesParser::altsPaths_G1("),
              std::string::npos);
    EXPECT_NE(guarded.find("\nstd::uint64_t TqvShapesParser::altsPathsBeyond_G1("),
              std::string::npos);
    const std::string source = Compile(R"G(parser P;
tokens { ID = kId; "." = kDot; "(" = kLP; ")" = kRP; }
pick = ( ID | "(" ")" ) ;
term = ( [ ID "." ] ID | ID "(" ")" ) ;
)G")
                                   .Source;
    EXPECT_NE(source.find("\ninline std::uint64_t P::pickPaths_G1("), std::string::npos);
    EXPECT_NE(source.find("\nstd::uint64_t P::termPaths_G1("), std::string::npos);
}

// Where the tokens after the next one tell a group's paths apart but few of the kinds that
// start them start more than one, a single pass reads the next token's table in the
// decision and calls the tests beyond it only where the table leaves several paths; a group
// whose paths share most of their first kinds keeps a single paths function.
TEST(GrammarEmitter, MostlySettledGroupsCallTheTestsBeyondTheNextTokenOnlyWhenNeeded) {
    const std::string source = Compile(R"G(parser P;
tokens { ID = kId; "." = kDot; "(" = kLP; ")" = kRP; "," = kComma; "+" = kPlus; }
pick = ( ID "." ID | ID "(" ")" | "(" ")" | "," | "+" ) ;
term = ( [ ID "." ] ID | ID "(" ")" ) ;
)G")
                                   .Source;
    EXPECT_EQ(Function(source, "inline std::uint64_t P::pickPaths_G1"),
              R"G(inline std::uint64_t P::pickPaths_G1(const TqvWayPoint* way) {
    const int kind = NextKind(way);
    return pickPathsBeyond_G1(way, kind, PathsOf_pick_G1(kind));
}
)G");
    EXPECT_NE(source.find("\nstd::uint64_t P::pickPathsBeyond_G1(const TqvWayPoint* way, int "
                          "kind, std::uint64_t paths) {\n    if (qvSeveral(paths) && "
                          "PredictsDeeply())"),
              std::string::npos);
    // the next token's choice where it settles the group; its paths, and the tests beyond
    // them, where it does not
    EXPECT_NE(
        source.find("};\n    if (const int choice = kChoiceOf_pick_G1ByClass[ClassToDecideBy()]; "
                    "choice >= 0) [[likely]]\n        return choice;\n"),
        std::string::npos);
    EXPECT_NE(source.find("return DecideSlowly(&P::pickDecide_G1);\n"
                          "    const std::uint64_t paths = kPathsOf_pick_G1ByClass["
                          "ClassToDecideBy()];\n    return DecidePath(qvSeveral(paths) ? "
                          "pickPathsBeyond_G1(OnePassPoint(), kind, paths) : paths, kGroup);\n"),
              std::string::npos);
    // classes: none of the sets, ID, "(", ",", "+" ("." and ")" start nothing), no kind noted
    EXPECT_NE(source.find("kChoiceOf_pick_G1ByClass[] = {-1, -1, 2, 3, 4, -1};"),
              std::string::npos);
    EXPECT_EQ(source.find("termPathsBeyond_G1"), std::string::npos);
    EXPECT_NE(source.find("return DecidePath(termPaths_G1(OnePassPoint()), kGroup);"),
              std::string::npos);
}

// A resolver that excludes kinds of the next token, before any member test, leaves them
// out of its path's entry: the next token's table answers it alone, without a guard to test
// beyond it. After a member test, which may act, it stays a guard tested after the member.
TEST(GrammarEmitter, ResolversOfTheNextKindNarrowTheirPathsEntry) {
    const std::string source = Compile(R"G(parser P;
tokens { ID = kId; "=" = kEq; "<" = kLess; "(" = kLP; ")" = kRP; }
compare = ( IF(fLoose) "=" ID | ExcludeWaysByKinds{"=", "<"} operand ) ;
operand = ( "=" ID | "<" ID | ID | "(" ")" ) ;
after = ( KeepWaysIf(IsNear) ExcludeWaysByKinds{"("} operand | ")" ) ;
)G")
                                   .Source;
    // classes: none of the sets, ID, "=", "<", "(", ")", no kind noted; "=" starts only the
    // guarded path of compare now, "<" neither
    EXPECT_NE(source.find("kChoiceOf_compare_G1ByClass[] = {-1, 1, -1, -1, 1, -1, -1};"),
              std::string::npos);
    // a path left alone has its guard tested where the decision is made
    const std::string decide = Function(source, "int P::compareDecide_G1(");
    EXPECT_NE(decide.find("if (paths == qvPath(0) && !((fLoose)))\n"
                          "        return DecidePath(0, kGroup);\n"
                          "    return DecidePath(paths, kGroup);\n"),
              std::string::npos)
        << decide;
    EXPECT_EQ(decide.find("qvPath(1)"), std::string::npos);
    const std::string beyond = Function(source, "std::uint64_t P::comparePathsBeyond_G1(");
    EXPECT_NE(beyond.find("!((fLoose))"), std::string::npos);
    EXPECT_EQ(beyond.find("Contains(kind)"), std::string::npos);
    EXPECT_EQ(beyond.find("qvPath(1)"), std::string::npos);
    // after the member, the kinds are tested after it
    EXPECT_NE(Function(source, "std::uint64_t P::afterPathsBeyond_G1(")
                  .find("!(IsNear(way) && !(kind == kLP))"),
              std::string::npos);
}

// An option or repetition whose body or way out starts with one of several kinds finds
// its paths in a table by the kind's class, as alternatives do; one kind each, by compares.
TEST(GrammarEmitter, OptionPathsOfSeveralKindsComeFromATable) {
    const std::string source = Compile(R"G(parser P;
tokens { ID = kId; "." = kDot; "(" = kLP; ")" = kRP; }
list = ID { ( "." | "(" ) ID } ")" ;
)G")
                                   .Source;
    EXPECT_EQ(Function(source, "inline std::uint64_t P::listPaths_G1"),
              R"G(inline std::uint64_t P::listPaths_G1(const TqvWayPoint* way) {
    const int kind = NextKind(way);
    std::uint64_t paths = PathsOf_list_G1(kind);
    return paths;
}
)G");
    EXPECT_NE(source.find("std::uint64_t PathsOf_list_G1(int kind) {\n"), std::string::npos);
}

// A group that the next token settles alone, with no test after it, decides a single pass
// from a table of decisions by the kind's class: the alternative's number, or for an option
// or repetition 1 to take the body and 0 to leave; -1 hands over to the lookahead.
TEST(GrammarEmitter, SettledGroupsDecideASinglePassFromATableOfDecisions) {
    const std::string source = Compile(R"G(parser P;
tokens { ID = kId; "." = kDot; "(" = kLP; ")" = kRP; }
list = ID { ( "." | "(" ) ID } ")" ;
pick = ( ID | "(" ")" | "." ) ;
)G")
                                   .Source;
    // the groups are numbered list_G1, list_G2, pick_G1; a repetition's table tells the
    // way out, its common answer, with a single test
    const std::string leaveFirst =
        "const int choice = kChoiceOf_list_G1ByClass[ClassToDecideBy()];\n"
        "    if (choice == 0) [[likely]]\n"
        "        return 0;\n"
        "    if (choice > 0) [[likely]]\n";
    const std::string alternatives =
        "if (const int choice = kChoiceOf_pick_G1ByClass[ClassToDecideBy()]; choice >= 0) "
        "[[likely]]\n";
    for (const auto& [group, number, test] :
         {std::tuple{"list_G1", "0", leaveFirst}, std::tuple{"pick_G1", "2", alternatives}}) {
        const std::string name = group;
        const std::string decide = "int P::" + name.substr(0, 4) + "Decide_G1";
        // the table first: it answers none for the class noted where no kind is
        EXPECT_EQ(Function(source, decide),
                  decide +
                      "() {\n"
                      "    static constexpr TqvGroupLookahead kGroup{kLookaheadProgram, " +
                      number + "};\n    " + test +
                      "        return choice;\n"
                      "    const int kind = KindToDecideBy();\n"
                      "    if (kind < 0) [[unlikely]]\n"
                      "        return DecideSlowly(&" +
                      decide.substr(4) +
                      ");\n"
                      "    return DecideByLookahead(kGroup);\n}\n")
            << group;
    }
    // classes: none of the sets, ID, ".", "(", ")", and the class of no kind noted
    EXPECT_NE(
        source.find("constexpr std::int8_t kChoiceOf_list_G1ByClass[] = {-1, -1, 1, 1, 0, -1};\n"
                    "[[maybe_unused]] int ChoiceOf_list_G1(int kind) {\n"
                    "    return kChoiceOf_list_G1ByClass[FirstClassOf(kind)];\n}\n"),
        std::string::npos);
    EXPECT_NE(
        source.find("constexpr std::int8_t kChoiceOf_list_G2ByClass[] = {-1, -1, 0, 1, -1, -1};\n"),
        std::string::npos);
    EXPECT_NE(
        source.find("constexpr std::int8_t kChoiceOf_pick_G1ByClass[] = {-1, 0, 2, 1, -1, -1};\n"),
        std::string::npos);
    // the pass notes a kind's class by the same table, and the class past them for none
    EXPECT_NE(source.find("std::span<const TqvKindClass> P::DecisionClassOfKind() const {\n"
                          "    return kFirstClassOfKind;\n}\n\n"
                          "int P::UnreadDecisionClass() const {\n"
                          "    return 5;\n}\n"),
              std::string::npos);
}

// Where the next token leaves several paths open, the tokens after it are compared with
// the strings each path can go on with.
TEST(GrammarEmitter, PathsOpenAfterTheNextTokenAreNarrowedByTheTokensAhead) {
    const std::string source = Compile(R"G(parser P;
tokens { ID = kId; "." = kDot; "(" = kLP; ")" = kRP; }
term = ( [ ID "." ] ID | ID "(" ")" ) ;
)G")
                                   .Source;
    for (const char* group : {"G1", "G2"})
        EXPECT_NE(source.find(std::string("    if (qvSeveral(paths) && PredictsDeeply())\n"
                                          "        paths = KeepPathsAhead(way, kind, paths, "
                                          "kAheadOf_term_") +
                              group + ");\n"),
                  std::string::npos)
            << group;
    // the strings of the two paths one after the other, tested through the group's classes
    EXPECT_NE(source.find("constexpr auto kAheadOf_term_G1ClassOfKind = "
                          "qvGroupClassTable(kAheadClassOfKind, kAheadOf_term_G1Classes);"),
              std::string::npos);
    EXPECT_NE(source.find("constexpr TqvPathsAhead<4, 1> "
                          "kAheadOf_term_G1{kAheadOf_term_G1ClassOfKind.data(), "
                          "int(kAheadOf_term_G1ClassOfKind.size()), kAheadOf_term_G1Classes[0], "),
              std::string::npos);
    // the paths by position from the second token on, the first token's row before them
    const std::size_t paths = source.find("kAheadOf_term_G1Paths + ");
    ASSERT_NE(paths, std::string::npos);
    EXPECT_EQ(
        source.find(", kAheadOf_term_G1Strings, kAheadOf_term_G1StringsOf};", paths),
        source.find_first_not_of("0123456789", paths + std::strlen("kAheadOf_term_G1Paths + ")));
    // the kinds ahead in classes: here each kind is a class of its own
    EXPECT_NE(source.find("constexpr int kAheadKinds[] = {kId, kDot, kLP, kRP"), std::string::npos);
    EXPECT_NE(source.find("constexpr TqvKindClass kAheadKindClasses[] = {1, 2, 3, 4"),
              std::string::npos);
}

// An alternative that reads nothing, after one that may read nothing the same way, would
// stand where that one's way stands and lose to it: its path is dropped while the earlier
// one is open. An alternative that reads a token is not, nor is any where a guard may stop
// the earlier alternative.
TEST(GrammarEmitter, AnAlternativeReadingNothingLosesToAnEarlierOneThatMay) {
    const std::string source = Compile(R"G(parser P;
tokens { ID = kId; "x" = kX; "y" = kY; "z" = kZ; }
kept = ( ( | "x" ) [ "y" ] | (. int n = 0; .) | "y" ) "z" ;
guarded = ( IF(fOn) [ "y" ] | ) "z" ;
)G")
                                   .Source;
    EXPECT_NE(Function(source, "std::uint64_t P::keptPaths_G1(")
                  .find("    if ((paths & qvPath(0)) != 0)\n"
                        "        paths &= ~2ull;\n"
                        "    return paths;\n"),
              std::string::npos);
    EXPECT_EQ(Function(source, "std::uint64_t P::guardedPaths_G1(").find("ull;"),
              std::string::npos);
}

// A path mask holds 64 alternatives: a group with more is decided from its table of
// decisions where the next token settles it (a long list of words), by a single way and by
// a single pass; where it does not, its single way goes through the general form and a
// single pass asks the lookahead. No path of it is ever named.
TEST(GrammarEmitter, GroupsOfMoreAlternativesThanAPathMaskHoldDecideByTheirTableOrTheGeneralForm) {
    std::string tokens;
    std::string bodies;
    for (int k = 0; k < 130; ++k) {
        const std::string name = "T" + std::to_string(k);
        tokens += name + " = k" + name + "; ";
        bodies += (k == 0 ? "" : " | ") + name;
    }
    const std::string settled =
        Compile("parser P;\ntokens { " + tokens + "}\nwide = ( " + bodies + " ) ;\n").Source;
    // a single way decides by the table of decisions, with no paths
    EXPECT_NE(settled.find("{TqvLookaheadGroupKind::Alternatives, false, 0, 130, {}, nullptr, "
                           "&ChoiceOf_wide_G1},\n"),
              std::string::npos);
    // more choices than a byte holds
    EXPECT_NE(settled.find("constexpr std::int16_t kChoiceOf_wide_G1ByClass[] = {-1, 0, 1, 2"),
              std::string::npos);
    EXPECT_NE(
        settled.find("    static constexpr TqvGroupLookahead kGroup{kLookaheadProgram, 0};\n"
                     "    if (const int choice = kChoiceOf_wide_G1ByClass[ClassToDecideBy()]; "
                     "choice >= 0) [[likely]]\n"),
        std::string::npos);
    EXPECT_EQ(settled.find("qvPath(64)"), std::string::npos);

    // T0 opens two alternatives: the next token does not settle the group
    const std::string open =
        Compile("parser P;\ntokens { " + tokens + "}\nwide = ( T0 T1 | " + bodies + " ) ;\n")
            .Source;
    // neither paths nor decisions: a single way goes through the general form
    EXPECT_NE(open.find("{TqvLookaheadGroupKind::Alternatives, false, 0, 131, {}, nullptr, "
                        "nullptr},\n"),
              std::string::npos);
    EXPECT_EQ(open.find("qvPath(64)"), std::string::npos);
    EXPECT_NE(open.find("    static constexpr TqvGroupLookahead kGroup{kLookaheadProgram, 0, "
                        "&kStrings"),
              std::string::npos);
}

// Where a group's paths may stay open past the tokens ahead, its decision in a single pass
// gets what can follow the group up to its rule's end, and the calls into its rule note
// what follows them: the ways of the group's own lookahead that fit neither cannot reach
// the end. Here a join's names may stop before an "on" that only the longer path takes.
TEST(GrammarEmitter, GroupsWhosePathsMayStayOpenDecideWithWhatFollowsThem) {
    const std::string source = Compile(R"G(parser P;
tokens { ID = kId; "j" = kJ; "on" = kOn; }
joins = ID { join } ;
join = "j" ( { ID } | ID ID ID ID "on" ) ;
)G")
                                   .Source;
    EXPECT_EQ(
        Function(source, "int P::joinDecide_G1"),
        "int P::joinDecide_G1() {\n"
        "    const int kind = KindToDecideBy();\n"
        "    if (kind < 0) [[unlikely]]\n"
        "        return DecideSlowly(&P::joinDecide_G1);\n"
        "    static constexpr TqvGroupLookahead kGroup{kLookaheadProgram, 1, &kStrings3, 4};\n"
        "    return DecidePath(joinPaths_G1(OnePassPoint()), kGroup);\n"
        "}\n");
    // the group ends the rule: nothing follows it there, and every token passes it over
    EXPECT_NE(source.find("constexpr TqvStringAhead kStrings3List[] = {{0, false, {}}};"),
              std::string::npos);
    EXPECT_NE(source.find("constexpr TqvKindSet kSet5{};\n"), std::string::npos);
    EXPECT_NE(source.find("kStrings3{kStrings3List, int(std::size(kStrings3List)), &kSet5};"),
              std::string::npos);
    // a call that may end its rule at once is passed over by a token starting no string of
    // what follows it; where every string takes tokens, none is, and such a token fits none
    EXPECT_NE(source.find("constexpr TqvKindSet kSet2{kJ};\n"), std::string::npos);
    EXPECT_NE(source.find("kStrings0{kStrings0List, int(std::size(kStrings0List)), &kSet2};"),
              std::string::npos);
    EXPECT_NE(source.find("constexpr TqvKindSet kSet4{kId};\n"), std::string::npos);
    EXPECT_NE(
        source.find("kStrings2{kStrings2List, int(std::size(kStrings2List)), nullptr, &kSet4};"),
        std::string::npos);
    EXPECT_NE(source.find("    if (joinsDecide_G1() == 1) [&]() Q_NEVER_INLINE {\n"
                          "        do {\n"
                          "            EnterCall(kStrings0);\n"
                          "            join();\n"
                          "            LeaveCall();\n"),
              std::string::npos);
    // a group the next tokens settle gets none
    EXPECT_NE(source.find("    static constexpr TqvGroupLookahead kGroup{kLookaheadProgram, 0};\n"
                          "    return DecideTakeOrLeave(joinsPaths_G1(OnePassPoint()), kGroup);\n"),
              std::string::npos);
}

// A path that ends its rule with a call another path goes on after, with strings the other
// path may go on with, is followed first by a single pass's group lookahead: where what
// follows rules it out, it dies right after that call and the other path is left untried.
// A path ending on a token gets no such order.
TEST(GrammarEmitter, PathsEndingWhereAnotherGoesOnAreFollowedFirst) {
    const std::string source = Compile(R"G(parser P;
tokens { ID = kId; "j" = kJ; "on" = kOn; "(" = kOpen; ")" = kClose; }
joins = ID { ( join | pick ) } ;
join = "j" ( table | table "on" ID ) ;
table = ID [ ID ID ID ] ;
pick = "(" ( ID ID ID ID ")" | ID ID ID ID ")" "on" ) ;
)G")
                                   .Source;
    EXPECT_NE(
        Function(source, "int P::joinDecide_G1").find("kGroup{kLookaheadProgram, 2, &kStrings"),
        std::string::npos);
    EXPECT_NE(Function(source, "int P::joinDecide_G1").find(", 4, 1u};\n"), std::string::npos);
    EXPECT_NE(Function(source, "int P::pickDecide_G1").find(", 4};\n"), std::string::npos);
}

// A call that ends its rule passes every token over to the calls below it: it notes
// nothing, while the call that more may follow still does.
TEST(GrammarEmitter, CallsEndingTheirRuleNoteNoContext) {
    const std::string source = Compile(R"G(parser P;
tokens { ID = kId; "j" = kJ; "on" = kOn; "x" = kX; }
top = "x" joins ;
joins = ID { join } ;
join = "j" ( { ID } | ID ID ID ID "on" ) ;
)G")
                                   .Source;
    EXPECT_EQ(Function(source, "void P::top()"), "void P::top() {\n"
                                                 "    Take(kX);\n"
                                                 "    joins();\n"
                                                 "}\n");
    EXPECT_NE(source.find("            EnterCall(kStrings0);\n"
                          "            join();\n"
                          "            LeaveCall();\n"),
              std::string::npos);
}

// Sixteen alternatives "Tk Tk" of a term, their tokens declared in tokens: more strings
// than the strings ahead tell apart once merged.
namespace {
std::string TwoTokenTerms(std::string& tokens) {
    std::string terms;
    for (int k = 0; k < 16; ++k) {
        const std::string name = "T" + std::to_string(k);
        tokens += name + " = k" + name + "; ";
        terms += (k == 0 ? "" : " | ") + name + " " + name;
    }
    return terms;
}
} // namespace

// Two paths that start with one kind and differ in what they take second: the strings
// ahead, merged position by position, cannot tell "N X" from "N Y" apart once more than a
// few strings share the group; the exact pairs can.
TEST(GrammarEmitter, PathsSharingTheirFirstKindAreToldApartByExactPairs) {
    std::string tokens = "N = kN; X = kX; Y = kY; ";
    const std::string terms = TwoTokenTerms(tokens);
    const std::string source =
        Compile("parser P;\ntokens { " + tokens + "}\nnegation = ( N term | N X ) ;\nterm = ( " +
                terms + " | X ) ;\n")
            .Source;
    const std::string paths = Function(source, "std::uint64_t P::negationPaths_G1");
    EXPECT_NE(
        paths.find("    if (qvSeveral(paths) && PredictsDeeply())\n"
                   "        paths = KeepPathsByPairs(way, kind, paths, kPairsOf_negation_G1);\n"),
        std::string::npos)
        << paths;
    // "N X" is both paths' (a term can be X), so only the first path's seconds tell apart
    EXPECT_NE(source.find("constexpr auto kPairsOf_negation_G1List = "
                          "qvSortedPathPairs(std::to_array<TqvPathPair>({{kN, 1, &kSet"),
              std::string::npos);
    EXPECT_NE(source.find("constexpr auto kPairsOf_negation_G1Starts = "
                          "qvPathPairsStarts<qvPathPairsStartsCount(kPairsOf_negation_G1List)>("
                          "kPairsOf_negation_G1List);"),
              std::string::npos);
    EXPECT_NE(source.find("constexpr TqvPathPairsList kPairsOf_negation_G1{"), std::string::npos);
}

// For numbered kinds qvgrammar lays the tables out itself: the path pairs in the order of
// their kinds' numbers and the classes of kinds by number, where the compiler would sort
// and fill them in constant evaluation, which cost a parser's source seconds. M is
// declared and met after N but numbered before it.
TEST(GrammarEmitter, TablesOfNumberedKindsAreWrittenLaidOut) {
    std::string tokens =
        "kEof = 0; kNewLine; kBlank; kWord; N = kN = 40; M = kM = 30; X = kX = 4; Y = kY; ";
    const std::string terms = TwoTokenTerms(tokens);
    const std::string source =
        Compile("parser P;\ntokens TqvKinds keyword kWord { " + tokens +
                "}\nnegation = ( N term | N X | M term | M X ) ;\nterm = ( " + terms + " | X ) ;\n")
            .Source;
    for (const char* evaluated : {"qvSortedPathPairs", "qvKindClassTable", "qvGroupClassTable"})
        EXPECT_EQ(source.find(evaluated), std::string::npos) << evaluated;
    // the kinds up to N's 40, N in the first class and M in the second
    const std::size_t classes = source.find("constexpr std::array<TqvKindClass, 41> "
                                            "kFirstClassOfKind{{0, 0, 0, 0, ");
    ASSERT_NE(classes, std::string::npos) << source;
    EXPECT_EQ(source.substr(source.find("}};", classes) - 6, 6), ", 0, 1") << source;
    EXPECT_NE(
        source.find("constexpr std::array<TqvKindClass, 41> kAheadOf_negation_G1ClassOfKind{{"),
        std::string::npos);
    const std::size_t list = source.find("constexpr TqvPathPair kPairsOf_negation_G1List[] = {");
    ASSERT_NE(list, std::string::npos) << source;
    const std::string pairs = source.substr(list, source.find(";\n", list) - list);
    const std::size_t m = pairs.find("{kM, ");
    const std::size_t n = pairs.find("{kN, ");
    ASSERT_NE(m, std::string::npos) << pairs;
    ASSERT_NE(n, std::string::npos) << pairs;
    EXPECT_LT(m, n) << pairs;
    // where each kind's pairs start, from M's 30 on: M's, none for 31 to 39, N's, the end
    EXPECT_NE(source.find("constexpr std::uint16_t kPairsOf_negation_G1Starts[] = {0, 1, 1, 1, 1, "
                          "1, 1, 1, 1, 1, 1, 2};"),
              std::string::npos)
        << pairs;
    EXPECT_NE(
        source.find("constexpr TqvPathPairsList kPairsOf_negation_G1{kPairsOf_negation_G1List, "
                    "int(std::size(kPairsOf_negation_G1List)), 30, kPairsOf_negation_G1Starts, "
                    "int(std::size(kPairsOf_negation_G1Starts))};"),
        std::string::npos);
}

// A dialect with hundreds of keywords that its groups tell apart needs more than 256
// classes of kinds: the tables number them with TqvKindClass, which holds them all.
TEST(GrammarEmitter, MoreThan256ClassesOfKindsFitTheTables) {
    constexpr int kRules = 6;
    constexpr int kWordsPerRule = 50;
    std::string tokens;
    std::string rules;
    std::string top;
    for (int r = 0; r < kRules; ++r) {
        std::string bodies;
        for (int k = 0; k < kWordsPerRule; ++k) {
            const std::string name = "T" + std::to_string(r * kWordsPerRule + k);
            tokens += name + " = k" + name + "; ";
            bodies += (k == 0 ? "" : " | ") + name;
        }
        const std::string rule = "r" + std::to_string(r);
        rules += rule + " = ( " + bodies + " ) ;\n";
        top += (r == 0 ? "" : " | ") + rule;
    }
    const std::string source =
        Compile("parser P;\ntokens { " + tokens + "}\ntop = ( " + top + " ) ;\n" + rules).Source;
    EXPECT_NE(source.find("constexpr TqvKindClass kFirstKindClasses[] = {"), std::string::npos);
    EXPECT_NE(source.find(", 300};"), std::string::npos);
}

TEST(GrammarEmitter, DeclaresTheClassAndDefinesTheConstantsInTheSource) {
    const TqvGrammarOutput output = Compile(kGrammar);
    const std::string& header = output.Header;
    for (const char* line : {
             "#include \"core/sql/engine/base_parser.h\"",
             "#include \"shapes/tokens.h\"",
             "class TqvShapesParser : public TqvBaseParser {",
             "    void ParseSelectWayCalc(TqvWayPointsList& ways) override;",
             "    std::unique_ptr<TSQLSelectStatement> ParseSelect() override;",
             "    void ParseOtherWayCalc(TqvWayPointsList& ways);",
             "    int ParseOther();",
             "    void alts(int& n);",
             "    std::span<const TqvKindClass> DecisionClassOfKind() const override;",
             "    int UnreadDecisionClass() const override;",
             "    static const TqvLookaheadGroup kLookaheadGroups[];",
             "    QV_LOOKAHEAD_OPERATION std::uint64_t multiPaths_G2(const TqvWayPoint* way);",
             "    QV_LOOKAHEAD_OPERATION int multiDecide_G2();",
             "    int fCount = 0;",
         })
        EXPECT_NE(header.find(std::string(line) + "\n"), std::string::npos) << line;
    EXPECT_EQ(header.find("kSet"), std::string::npos);
    // the lookahead runs from the tables: no rule or group has an operation of its own
    EXPECT_EQ(header.find("WayCalcOne"), std::string::npos);
    EXPECT_EQ(header.find("altsWayCalc"), std::string::npos);
    const std::string& source = output.Source;
    for (const char* line : {
             "constexpr TqvKindSet kSet0{kLike};",
             "const QStringList kTexts0{QStringLiteral(\"x\\\"y\")};",
             "[[maybe_unused]] int FirstClassOf(int kind) {",
             "[[maybe_unused]] std::uint64_t PathsOf_multi_G2(int kind) {",
             "    return kPathsOf_multi_G2ByClass[FirstClassOf(kind)];",
             "std::span<const TqvKindClass> TqvShapesParser::DecisionClassOfKind() const {",
         })
        EXPECT_NE(source.find(std::string(line) + "\n"), std::string::npos) << line;
    EXPECT_EQ(source.find("kSet1"), std::string::npos);
    EXPECT_NE(source.find("#include \"shapes/shapes_parser.h\"\n#include \"shapes/nodes.h\"\n"),
              std::string::npos);
    // an entry whose rule hands out a plain pointer returns the node owned
    EXPECT_NE(
        output.Source.find(R"G(std::unique_ptr<TSQLSelectStatement> TqvShapesParser::ParseSelect() {
    TSQLSelectStatement* node{};
    alts(node);
    std::unique_ptr<TSQLSelectStatement> result(node);
#ifndef NDEBUG
    CheckAllDecisionsConsumed();
#endif
    return result;
}
)G"),
        std::string::npos);
}

TEST(GrammarEmitter, DerivesFromTheDeclaredBase) {
    const std::string header =
        Compile("parser P;\nbase TqvNodeBase \"nodes/node_base.h\";\ntokens { A = kA; }\nr = A ;\n")
            .Header;
    for (const char* line : {"#include \"nodes/node_base.h\"", "class P : public TqvNodeBase {",
                             "    using TqvNodeBase::TqvNodeBase;"})
        EXPECT_NE(header.find(std::string(line) + "\n"), std::string::npos) << line;
    EXPECT_EQ(header.find("base_parser.h"), std::string::npos);
}

// The operations defined in a generated source, by their qualified names.
std::multiset<std::string> Definitions(const std::string& source) {
    static const std::regex definition(R"(\n(?:inline )?[\w:<>*]+ (TqvShapesParser::\w+)\()");
    std::multiset<std::string> names;
    for (std::sregex_iterator it(source.begin(), source.end(), definition), end; it != end; ++it)
        names.insert((*it)[1]);
    return names;
}

// Checks a source of a parser split over several: it includes the headers, defines some
// operations, and defines every constant its operations name above them, itself. Answers
// the operations it defines.
std::multiset<std::string> CheckSourcePart(const std::string& part) {
    EXPECT_EQ(part.find("#include \"shapes/shapes_parser.h\"\n#include \"shapes/nodes.h\"\n"),
              part.find('\n') + 1);
    const std::multiset<std::string> own = Definitions(part);
    EXPECT_FALSE(own.empty()) << part;
    static const std::regex constant(R"(\b(kSet\d+|kTexts\d+|(?:PathsOf|ChoiceOf)_\w+)\b)");
    const std::size_t operations = part.find("} // namespace");
    for (std::sregex_iterator it(part.begin(), part.end(), constant), end; it != end; ++it)
        EXPECT_LT(part.find(it->str()), operations) << it->str();
    return own;
}

// Spread over three sources, every operation is defined in exactly one of them, the
// entries in the first, and each source defines the constants its own operations use.
TEST(GrammarEmitter, SplitSourcesShareTheRulesAndDefineTheirOwnConstants) {
    TqvGrammarEmitOptions options;
    options.HeaderInclude = "shapes/shapes_parser.h";
    options.MoreSourceFiles = {"shapes_parser_2.cpp", "shapes_parser_3.cpp"};
    const TqvGrammarOutput split = CompileGrammarText(kGrammar, "shapes.grammar", options);
    ASSERT_EQ(split.MoreSources.size(), 2u);
    EXPECT_TRUE(split.PredictionSource.empty());
    const std::vector<std::string> parts{split.Source, split.MoreSources[0], split.MoreSources[1]};
    std::multiset<std::string> defined;
    for (const std::string& part : parts) {
        const std::multiset<std::string> own = CheckSourcePart(part);
        defined.insert(own.begin(), own.end());
    }
    EXPECT_EQ(defined, Definitions(Compile(kGrammar).Source));
    EXPECT_NE(parts[0].find("TqvShapesParser::ParseSelect()"), std::string::npos);
    EXPECT_EQ(parts[1].find("::Parse"), std::string::npos);
    EXPECT_EQ(parts[2].find("::Parse"), std::string::npos);
    // the first source holds the tables, which name the paths of every group: so none of
    // them is inline in the source of its rule
    EXPECT_NE(parts[0].find("const TqvLookaheadProgram TqvShapesParser::kLookaheadProgram{"),
              std::string::npos);
    EXPECT_NE(parts[0].find("&TqvShapesParser::repPaths_G2"), std::string::npos);
    for (std::size_t k = 0; k < parts.size(); ++k) {
        EXPECT_EQ(parts[k].find("inline std::uint64_t"), std::string::npos) << k;
        EXPECT_EQ(parts[k].find("kLookaheadItems") != std::string::npos, k == 0) << k;
    }
    // a single pass notes one class of the next token for the decisions of every source:
    // each source that classes kinds does so by the grammar's classes
    const auto classes = [](const std::string& part) {
        std::string lines;
        std::istringstream in(part);
        for (std::string line; std::getline(in, line);)
            if (line.starts_with("constexpr") && line.find(" kFirst") != std::string::npos)
                lines += line + "\n";
        return lines;
    };
    EXPECT_FALSE(classes(parts[0]).empty());
    for (std::size_t k = 1; k < parts.size(); ++k) {
        if (!classes(parts[k]).empty()) {
            EXPECT_EQ(classes(parts[k]), classes(parts[0])) << k;
        }
    }
}

// With the predictions apart, their source holds the paths functions that are not inline
// (those that look past the next token or test a guard) and nothing else; every other
// operation, the inline paths functions with it, stays in the rules' sources.
TEST(GrammarEmitter, PredictionsApartHoldEveryPathsFunctionThatIsNotInline) {
    std::string grammar = std::string(kGrammar) + R"G(
term = ( [ ID "." ] ID | ID "(" ")" ) ;
pick = ( ID "." ID | ID "(" ")" | "(" ")" | "," | "+" ) ;
)G";
    const std::string tokensEnd = "\"like\" = kLike; }";
    grammar.replace(grammar.find(tokensEnd), tokensEnd.size(),
                    "\"like\" = kLike; ID = kId; \".\" = kDot; \"(\" = kLP; \")\" = kRP; "
                    "\",\" = kComma; \"+\" = kPlus; }");
    TqvGrammarEmitOptions options;
    options.HeaderInclude = "shapes/shapes_parser.h";
    options.MoreSourceFiles = {"shapes_parser_2.cpp"};
    options.PredictionsApart = true;
    const TqvGrammarOutput split = CompileGrammarText(grammar, "shapes.grammar", options);
    ASSERT_EQ(split.MoreSources.size(), 1u);
    const std::string all = Compile(grammar).Source;
    std::multiset<std::string> predictions;
    static const std::regex outOfLinePaths(R"(\nstd::uint64_t (TqvShapesParser::\w+)\()");
    for (std::sregex_iterator it(all.begin(), all.end(), outOfLinePaths), end; it != end; ++it)
        predictions.insert((*it)[1]);
    ASSERT_GE(predictions.size(), 3u); // guarded groups', term's and pick's tests beyond
    EXPECT_NE(all.find("std::uint64_t TqvShapesParser::pickPathsBeyond_G1("), std::string::npos);
    EXPECT_NE(all.find("inline std::uint64_t TqvShapesParser::pickPaths_G1("), std::string::npos);

    EXPECT_EQ(CheckSourcePart(split.PredictionSource), predictions);
    std::multiset<std::string> defined = predictions;
    for (const std::string& part : {split.Source, split.MoreSources[0]}) {
        const std::multiset<std::string> own = CheckSourcePart(part);
        for (const std::string& name : own)
            EXPECT_EQ(predictions.count(name), 0u) << name;
        defined.insert(own.begin(), own.end());
    }
    EXPECT_EQ(defined, Definitions(all));
    EXPECT_EQ(split.PredictionSource.find("::Parse"), std::string::npos);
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

// The owning pointers a rule declares first, nothing set, are declared where they are
// used: at a loop's entry (a value may pass between its turns), in each alternative that
// uses them. A name used at the rule's level, a declaration of another type and a first
// action with a comment stay as written.
TEST(GrammarEmitter, RulesDeclareTheirOwningPointersWhereTheyAreUsed) {
    const std::string source = Compile(R"G(parser P;
tokens { ID = kId; "+" = kPlus; "(" = kLP; ")" = kRP; "," = kComma; }
sum<int& n> =
    (. std::unique_ptr<int> operand; std::unique_ptr<int> left;
       std::unique_ptr<int> kept; bool taken = false; .)
    ID                                      (. kept.reset(); .)
    { "+" ID                                (. operand = std::make_unique<int>(n); n += *operand; .)
    }
    ( "(" ")"                               (. left = std::make_unique<int>(1); .)
    | "," ID                                (. left.reset(); taken = true; .)
    | ID
    ) ;
commented<int& n> =
    (. std::unique_ptr<int> operand; // a comment
    .)
    ID { "+" ID                             (. operand = std::make_unique<int>(n); .)
    } ;
)G")
                                   .Source;
    const std::string sum = Function(source, "void P::sum(");
    EXPECT_NE(sum.find("void P::sum(int& n) {\n\n       std::unique_ptr<int> kept; bool taken = "
                       "false; \n    Take(kId);\n"),
              std::string::npos)
        << sum;
    EXPECT_NE(
        sum.find("[&]() Q_NEVER_INLINE {\n        std::unique_ptr<int> operand;\n        do {"),
        std::string::npos);
    EXPECT_NE(sum.find("case 0: {\n        std::unique_ptr<int> left;\n        Take(kLP);"),
              std::string::npos);
    EXPECT_NE(sum.find("case 1: {\n        std::unique_ptr<int> left;\n        Take(kComma);"),
              std::string::npos);
    EXPECT_NE(sum.find("case 2: {\n        Take(kId);"), std::string::npos);
    const std::string commented = Function(source, "void P::commented(");
    EXPECT_NE(commented.find("std::unique_ptr<int> operand; // a comment"), std::string::npos);
    EXPECT_NE(commented.find("Q_NEVER_INLINE {\n        do {"), std::string::npos);
}
