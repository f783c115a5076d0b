#include "grammar_lookahead_emitter.h"

#include "code_text.h"
#include "grammar_paths.h"

#include <algorithm>
#include <map>

namespace {

TqvKindIndexSet SetOf(const std::vector<TqvGrammarSymbol>& symbols) {
    TqvKindIndexSet set;
    for (const TqvGrammarSymbol& symbol : symbols)
        set.insert(symbol.Kind);
    return set;
}

// What a single-way form does when the reading goes on with several ways or none.
const char* const kBackToOne = "return ways.Count() == 1;";

// A group's form that follows every path runs only while several readings stay open, a
// few times in a text at most: compiled for size and away from the hot code, it costs
// the optimiser less, and the branches that lead to it are laid out as unlikely.
const char* const kRarelyRun = "Q_DECL_COLD_FUNCTION ";

} // namespace

// --- rules -----------------------------------------------------------------------------------

std::string TqvLookaheadEmitter::GroupName(const TqvGrammarRule& rule, const TqvGrammarItem& group,
                                           const char* form) {
    return rule.Name + "WayCalc" + form + "_G" + std::to_string(group.GroupNumber);
}

std::string TqvLookaheadEmitter::PathsName(const TqvGrammarRule& rule,
                                           const TqvGrammarItem& group) {
    return rule.Name + "Paths_G" + std::to_string(group.GroupNumber);
}

std::string TqvLookaheadEmitter::PathsBeyondName(const TqvGrammarRule& rule,
                                                 const TqvGrammarItem& group) {
    return rule.Name + "PathsBeyond_G" + std::to_string(group.GroupNumber);
}

std::string TqvLookaheadEmitter::DecideName(const TqvGrammarRule& rule,
                                            const TqvGrammarItem& group) {
    return rule.Name + "Decide_G" + std::to_string(group.GroupNumber);
}

void TqvLookaheadEmitter::DeclarePrivate(const TqvGrammarRule& rule, TqvCodeWriter& header) {
    const std::string lookahead = std::string(kLookahead) + " ";
    header.Line(lookahead + "bool " + rule.Name + "WayCalcOne(TqvWayPointsList& ways);");
    header.Line(lookahead + "bool " + rule.Name + "WayCalcOneBody(TqvWayPointsList& ways);");
    const auto declareGroups = [&](const TqvGrammarSequence& sequence,
                                   const auto& recurse) -> void {
        for (const TqvGrammarItem& item : sequence.Items) {
            if (!item.IsGroup())
                continue;
            header.Line(lookahead + kRarelyRun + "void " + GroupName(rule, item, "All") +
                        "(TqvWayPointsList& ways);");
            header.Line(lookahead + "bool " + GroupName(rule, item, "One") +
                        "(TqvWayPointsList& ways);");
            if (item.Bodies.size() <= kMaxGroupPaths)
                header.Line(lookahead + "std::uint64_t " + PathsName(rule, item) +
                            "(const TqvWayPoint* way);");
            if (SplitsPaths(item))
                header.Line(lookahead + "std::uint64_t " + PathsBeyondName(rule, item) +
                            "(const TqvWayPoint* way, int kind, std::uint64_t paths);");
            header.Line(lookahead + "int " + DecideName(rule, item) + "();");
            for (const TqvGrammarSequence& body : item.Bodies)
                recurse(body, recurse);
        }
    };
    declareGroups(rule.Body, declareGroups);
}

void TqvLookaheadEmitter::WriteRule(std::size_t ruleIndex) {
    if (WritesOthers()) {
        WriteRuleAll(ruleIndex);
        WriteRuleOne(ruleIndex);
    }
    const TqvGrammarRule& rule = fGrammar.Rules[ruleIndex];
    WriteGroups(rule, rule.Body);
}

void TqvLookaheadEmitter::WriteRuleAll(std::size_t ruleIndex) {
    const TqvGrammarRule& rule = fGrammar.Rules[ruleIndex];
    const std::string number = std::to_string(ruleIndex);
    fSource.Line();
    fSource.Line("void " + fGrammar.ParserName + "::" + rule.Name +
                 "WayCalc(TqvWayPointsList& ways) {");
    fSource.Indent();
    fSource.Line("if (ways.Count() == 0)");
    fSource.Line("    return;");
    fSource.Line("if (ways.Count() == 1 && SingleWayLookahead()) {");
    fSource.Line("    " + rule.Name + "WayCalcOne(ways);");
    fSource.Line("    return;");
    fSource.Line("}");
    if (rule.GuardsNesting)
        fSource.Line("const TqvRuleNesting nesting(*this, ways.Front()->TokenNum);");
    fSource.Line("const TqvRuleStart start = BeginRule(ways, " + number + ");");
    fSource.Line("if (start.Skipped)");
    fSource.Line("    return;");
    SequenceAll(rule, rule.Body);
    fSource.Line("EndRule(ways, " + number + ", start);");
    Close();
}

void TqvLookaheadEmitter::WriteRuleOne(std::size_t ruleIndex) {
    const TqvGrammarRule& rule = fGrammar.Rules[ruleIndex];
    const std::string number = std::to_string(ruleIndex);
    Open("bool " + fGrammar.ParserName + "::" + rule.Name + "WayCalcOne(TqvWayPointsList& ways)");
    // While one reading runs the memo has nothing to do: the body is a tail call then.
    fSource.Line("if (!RuleMemoActive())");
    fSource.Line("    return " + rule.Name + "WayCalcOneBody(ways);");
    fSource.Line("TqvRuleMemo memo(*this, ways, " + number + ");");
    fSource.Line("if (memo.Replayed())");
    fSource.Line("    return ways.Count() == 1;");
    fSource.Line("return memo.Remember(" + rule.Name + "WayCalcOneBody(ways));");
    Close();
    Open("bool " + fGrammar.ParserName + "::" + rule.Name +
         "WayCalcOneBody(TqvWayPointsList& ways)");
    fSource.Line("const int start = ways.Front()->TokenNum;");
    if (rule.GuardsNesting)
        fSource.Line("const TqvRuleNesting nesting(*this, start);");
    fSource.Line("if (IsKnownFailedRule(start, " + number + ")) {");
    fSource.Line("    ways.Clear();");
    fSource.Line("    return false;");
    fSource.Line("}");
    SequenceOne(rule, rule.Body,
                {"return RuleFailed(start, " + number + ");",
                 "return true;",
                 {"if (ways.Empty())", "    return RuleFailed(start, " + number + ");", kBackToOne},
                 "m"});
    Close();
}

void TqvLookaheadEmitter::WriteGroups(const TqvGrammarRule& rule,
                                      const TqvGrammarSequence& sequence) {
    for (const TqvGrammarItem& item : sequence.Items) {
        if (!item.IsGroup())
            continue;
        if (WritesOthers())
            WriteGroupAll(rule, item);
        if (item.Bodies.size() <= kMaxGroupPaths)
            WritePaths(rule, item);
        if (WritesOthers()) {
            WriteDecide(rule, item);
            WriteGroupOne(rule, item);
        }
        for (const TqvGrammarSequence& body : item.Bodies)
            WriteGroups(rule, body);
    }
}

void TqvLookaheadEmitter::WriteGroupAll(const TqvGrammarRule& rule, const TqvGrammarItem& group) {
    Open("void " + fGrammar.ParserName + "::" + GroupName(rule, group, "All") +
         "(TqvWayPointsList& ways)");
    if (FollowsChosenPaths(group))
        fSource.Line("const std::uint64_t follow = TakePathsToFollow();");
    fSource.Line("if (ways.Count() == 0)");
    fSource.Line("    return;");
    fSource.Line("const TqvSeveralReadings severalReadings(*this);");
    if (group.Kind == TqvGrammarItemKind::Alternatives)
        AlternativesAll(rule, group);
    else if (group.Kind == TqvGrammarItemKind::Option)
        OptionAll(rule, group);
    else
        RepetitionAll(rule, group);
    fSource.Line("DropEquivalentWays(ways);");
    Close();
}

void TqvLookaheadEmitter::WriteGroupOne(const TqvGrammarRule& rule, const TqvGrammarItem& group) {
    Open("bool " + fGrammar.ParserName + "::" + GroupName(rule, group, "One") +
         "(TqvWayPointsList& ways)");
    if (group.Kind == TqvGrammarItemKind::Alternatives)
        AlternativesOne(rule, group);
    else if (group.Kind == TqvGrammarItemKind::Option)
        OptionOne(rule, group);
    else
        RepetitionOne(rule, group);
    Close();
}

// --- the general form ------------------------------------------------------------------------

void TqvLookaheadEmitter::SequenceAll(const TqvGrammarRule& rule,
                                      const TqvGrammarSequence& sequence, std::size_t from) {
    for (std::size_t i = from; i < sequence.Items.size(); ++i)
        ItemAll(rule, sequence.Items[i]);
}

void TqvLookaheadEmitter::ItemAll(const TqvGrammarRule& rule, const TqvGrammarItem& item) {
    switch (item.Kind) {
    case TqvGrammarItemKind::Terminal:
        fSource.Line("Expect(ways, " + fGrammar.Kinds[std::size_t(item.Symbol.Kind)] + ");");
        break;
    case TqvGrammarItemKind::Call:
        fSource.Line(item.RuleName + "WayCalc(ways);");
        break;
    case TqvGrammarItemKind::Action:
        break;
    default:
        fSource.Line("if (ways.Count() == 1 && SingleWayLookahead())");
        fSource.Line("    " + GroupName(rule, item, "One") + "(ways);");
        fSource.Line("else");
        fSource.Line("    " + GroupName(rule, item, "All") + "(ways);");
        break;
    }
}

// The alternatives in order; each copies the incoming ways, and the ways that took it
// are appended to the merged list, so earlier alternatives come first. An alternative
// tested only by its entry set copies just the ways that pass, each with its decision
// recorded. Only the paths in follow are taken (TakePathsToFollow).
void TqvLookaheadEmitter::AlternativesAll(const TqvGrammarRule& rule, const TqvGrammarItem& group) {
    fSource.Line("TqvScopedWayList source(fWayLists);");
    fSource.Line("TqvScopedWayList merged(fWayLists);");
    fSource.Line("source->MoveFrom(ways);");
    for (std::size_t k = 0; k < group.Bodies.size(); ++k) {
        const TqvGrammarSequence& body = group.Bodies[k];
        const std::string decision = std::to_string(k);
        std::vector<std::string> tests;
        if (FollowsChosenPaths(group))
            tests.push_back("(follow & qvPath(" + decision + ")) != 0");
        if (!body.Annotations.Predicates.empty())
            tests.push_back(PredicateTests(body.Annotations));
        fSource.Line("// " + decision);
        const bool guarded = !tests.empty();
        if (guarded)
            OpenIf(body.Annotations, Join(tests, " && "));
        if (!body.Annotations.Resolvers.empty()) {
            const bool last = k + 1 == group.Bodies.size();
            fSource.Line(last ? "ways.MoveFrom(*source);" : "ways.CopyFrom(*source);");
            fSource.Line("if (" + ListTests(body.Annotations, qvEntrySet(group, k), "ways") +
                         ") {");
            fSource.Indent();
            fSource.Line("AdvanceWays(ways, " + decision + ");");
        } else {
            fSource.Line("if (" +
                         KindCall("CopyAdvancedWays", "ways, *source", qvEntrySet(group, k),
                                  ", " + decision) +
                         ") {");
            fSource.Indent();
        }
        SequenceAll(rule, body);
        fSource.Line("merged->AppendMoved(ways);");
        Close();
        if (guarded)
            Close();
    }
    fSource.Line("ways.MoveFrom(*merged);");
}

// An alternatives group that its one-pass decision tells apart by paths (DecidePath) lets
// DecideInGroup follow some of its paths alone.
bool TqvLookaheadEmitter::FollowsChosenPaths(const TqvGrammarItem& group) {
    return group.Kind == TqvGrammarItemKind::Alternatives && group.Bodies.size() <= kMaxGroupPaths;
}

// Taken ways first, then the ways that skipped.
void TqvLookaheadEmitter::OptionAll(const TqvGrammarRule& rule, const TqvGrammarItem& group) {
    const TqvGrammarSequence& body = group.Bodies.front();
    fSource.Line("TqvScopedWayList skipped(fWayLists);");
    fSource.Line(KindCall("CopyAdvancedWays", "*skipped, ways", qvSkipSet(group), ", 0") + ";");
    std::string condition = ListTests(body.Annotations, qvEntrySet(group, 0), "ways");
    if (!body.Annotations.Predicates.empty())
        condition = PredicateTests(body.Annotations) + " && " + condition;
    OpenIf(body.Annotations, condition);
    fSource.Line("AdvanceWays(ways, 1);");
    SequenceAll(rule, body);
    fSource.Dedent();
    if (!body.Annotations.Predicates.empty()) {
        fSource.Line("} else {");
        fSource.Line("    ways.Clear();");
    }
    fSource.Line("}");
    fSource.Line("ways.AppendMoved(*skipped);");
}

// Ways that made fewer passes first; after each pass the ways that can leave are copied
// to the exits, and the others go on.
void TqvLookaheadEmitter::RepetitionAll(const TqvGrammarRule& rule, const TqvGrammarItem& group) {
    const TqvGrammarSequence& body = group.Bodies.front();
    fSource.Line("TqvScopedWayList exits(fWayLists);");
    fSource.Line(KindCall("CopyAdvancedWays", "*exits, ways", qvSkipSet(group), ", 0") + ";");
    fSource.Line("while (ways.Count() > 0) {");
    fSource.Indent();
    const bool guarded = !body.Annotations.Predicates.empty();
    if (guarded)
        OpenIf(body.Annotations, PredicateTests(body.Annotations));
    fSource.Line("if (!(" + ListTests(body.Annotations, qvEntrySet(group, 0), "ways") + "))");
    fSource.Line("    break;");
    fSource.Line("AdvanceWays(ways, 1);");
    SequenceAll(rule, body);
    fSource.Line(KindCall("AddAdvancedWays", "*exits, ways", qvSkipSet(group), ", 0") + ";");
    if (guarded) {
        fSource.Dedent();
        fSource.Line("} else {");
        fSource.Line("    break;");
        fSource.Line("}");
    }
    Close();
    fSource.Line("ways.MoveFrom(*exits);");
}

// --- the single-way form ---------------------------------------------------------------------

void TqvLookaheadEmitter::SequenceOne(const TqvGrammarRule& rule,
                                      const TqvGrammarSequence& sequence,
                                      const TqvSequenceEnd& end) {
    const auto label = [&](std::size_t item) { return end.Labels + std::to_string(item); };
    std::vector<bool> breaks(sequence.Items.size(), false);
    for (std::size_t i = 0; i < sequence.Items.size(); ++i) {
        const TqvGrammarItem& item = sequence.Items[i];
        switch (item.Kind) {
        case TqvGrammarItemKind::Terminal:
            fSource.Line("if (!ExpectSingle(ways, " +
                         fGrammar.Kinds[std::size_t(item.Symbol.Kind)] + "))");
            fSource.Line("    " + end.Fail);
            break;
        case TqvGrammarItemKind::Action:
            break;
        default:
            fSource.Line("if (!" +
                         (item.Kind == TqvGrammarItemKind::Call ? item.RuleName + "WayCalcOne"
                                                                : GroupName(rule, item, "One")) +
                         "(ways))");
            fSource.Line("    goto " + label(i) + ";");
            breaks[i] = true;
            break;
        }
    }
    fSource.Line(end.Done);
    bool general = false;
    for (std::size_t i = 0; i < sequence.Items.size(); ++i) {
        if (general)
            ItemAll(rule, sequence.Items[i]);
        if (breaks[i]) {
            fSource.Directive(label(i) + ":");
            general = true;
        }
    }
    if (general)
        for (const std::string& line : end.Others)
            fSource.Line(line);
}

// The alternative the way's next token allows, through the group's table. Where the
// kind allows several, the tokens after it can narrow them down, and predicates or
// resolvers are tested on those left. A way that several alternatives can still take
// goes to the general form.
void TqvLookaheadEmitter::AlternativesOne(const TqvGrammarRule& rule, const TqvGrammarItem& group) {
    if (group.Bodies.size() > kMaxGroupPaths) { // more than a path mask holds
        WideAlternativesOne(rule, group);
        return;
    }
    fSource.Line("const std::uint64_t paths = " + PathsName(rule, group) + "(ways.Front());");
    fSource.Line("switch (qvChoiceOf(paths)) {");
    AlternativeCases(rule, group);
    fSource.Line("case qvNoWay:");
    fSource.Line("    ways.Clear();");
    fSource.Line("    return false;");
    fSource.Line("default:");
    fSource.Line("    " + GroupName(rule, group, "All") + "(ways);");
    fSource.Line("    " + std::string(kBackToOne));
    fSource.Line("}");
}

// One case per alternative, each going on with that alternative's items.
void TqvLookaheadEmitter::AlternativeCases(const TqvGrammarRule& rule,
                                           const TqvGrammarItem& group) {
    for (std::size_t k = 0; k < group.Bodies.size(); ++k) {
        const std::string decision = std::to_string(k);
        fSource.Line("case " + decision + ":");
        fSource.Indent();
        fSource.Line("AdvanceSingle(ways, " + decision + ");");
        SequenceOne(rule, group.Bodies[k],
                    {"return false;",
                     "return true;",
                     {"DropEquivalentWays(ways);", kBackToOne},
                     "m" + decision + "_"});
        fSource.Dedent();
    }
}

// A group of more alternatives than a path mask holds: where the next token settles it
// (a long list of words, each its own alternative), its table of decisions answers the
// one alternative, or none; otherwise the way goes to the general form.
void TqvLookaheadEmitter::WideAlternativesOne(const TqvGrammarRule& rule,
                                              const TqvGrammarItem& group) {
    const std::string choice = ChoiceFunction(rule, group);
    if (choice.empty() || qvPathsShareKinds(group)) {
        fSource.Line(GroupName(rule, group, "All") + "(ways);");
        fSource.Line("return ways.Count() == 1;");
        return;
    }
    fSource.Line("switch (" + choice + "(NextKind(ways.Front()))) {");
    AlternativeCases(rule, group);
    fSource.Line("default:");
    fSource.Line("    ways.Clear();");
    fSource.Line("    return false;");
    fSource.Line("}");
}

// Whether a single way can take an option's or repetition's body (take) and whether it
// can leave (out), from the group's paths.
void TqvLookaheadEmitter::TakeOrLeave(const TqvGrammarRule& rule, const TqvGrammarItem& group,
                                      const std::string& take, const std::string& out) {
    fSource.Line("const std::uint64_t paths = " + PathsName(rule, group) + "(ways.Front());");
    fSource.Line("const bool " + take + " = (paths & qvPath(0)) != 0;");
    fSource.Line("const bool " + out + " = (paths & qvPath(1)) != 0;");
}

// Taken when the next tokens allow only that, skipped when they allow only that; a way
// that may do both goes to the general form.
void TqvLookaheadEmitter::OptionOne(const TqvGrammarRule& rule, const TqvGrammarItem& group) {
    TakeOrLeave(rule, group, "take", "skip");
    fSource.Line("if (take) {");
    fSource.Indent();
    fSource.Line("if (skip) {");
    fSource.Line("    " + GroupName(rule, group, "All") + "(ways);");
    fSource.Line("    " + std::string(kBackToOne));
    fSource.Line("}");
    fSource.Line("AdvanceSingle(ways, 1);");
    SequenceOne(rule, group.Bodies.front(),
                {"return false;", "return true;", {"DropEquivalentWays(ways);", kBackToOne}, "m"});
    Close();
    fSource.Line("if (!skip) {");
    fSource.Line("    ways.Clear();");
    fSource.Line("    return false;");
    fSource.Line("}");
    fSource.Line("AdvanceSingle(ways, 0);");
    fSource.Line("return true;");
}

// Passes while the next tokens allow only another pass; a way that may leave as well
// goes to the general form, which goes on from the pass it stands at.
void TqvLookaheadEmitter::RepetitionOne(const TqvGrammarRule& rule, const TqvGrammarItem& group) {
    const std::string all = GroupName(rule, group, "All");
    fSource.Line("for (;;) {");
    fSource.Indent();
    TakeOrLeave(rule, group, "pass", "exit");
    fSource.Line("if (!pass) {");
    fSource.Line("    if (!exit) {");
    fSource.Line("        ways.Clear();");
    fSource.Line("        return false;");
    fSource.Line("    }");
    fSource.Line("    AdvanceSingle(ways, 0);");
    fSource.Line("    return true;");
    fSource.Line("}");
    fSource.Line("if (exit) {");
    fSource.Line("    " + all + "(ways);");
    fSource.Line("    " + std::string(kBackToOne));
    fSource.Line("}");
    fSource.Line("AdvanceSingle(ways, 1);");
    SequenceOne(rule, group.Bodies.front(),
                {"return false;", "continue;", {all + "(ways);", kBackToOne}, "m"});
    Close();
}

// --- predictions ---------------------------------------------------------------------------

// The paths a single way standing at way can take, as qvPath bits: the alternatives, or
// for an option or repetition the body (0) and the way out (1). The next token's kind
// allows some; predicates and resolvers are tested on those, and where several are left,
// the tokens after the next one can narrow them down. The single-way lookahead and the
// single pass both decide from this.
void TqvLookaheadEmitter::WritePaths(const TqvGrammarRule& rule, const TqvGrammarItem& group) {
    const bool overlap = qvPredictsAhead(group);
    // Paths that the next token settles alone are cheap enough to inline; inline, they go
    // with the decisions that call them, and otherwise they are a prediction.
    const bool settledByNextToken = !overlap && !HasGuards(group);
    if (!SplitsPaths(group) && (settledByNextToken ? !WritesOthers() : !WritesPredictions()))
        return;
    // The guarded bodies: each alternative, or the body of an option or repetition.
    const std::size_t guardedCount =
        group.Kind == TqvGrammarItemKind::Alternatives ? group.Bodies.size() : 1;
    std::vector<std::string> guards;
    for (std::size_t k = 0; k < guardedCount; ++k)
        guards.push_back(GuardTests(group.Bodies[k].Annotations));
    if (SplitsPaths(group)) {
        // the next token's table, then the tests beyond it in a call of their own, which a
        // single pass makes only where the table leaves several paths (WriteDecideByPaths)
        if (WritesOthers()) {
            Open("inline std::uint64_t " + fGrammar.ParserName + "::" + PathsName(rule, group) +
                 "(const TqvWayPoint* way)");
            fSource.Line("const int kind = NextKind(way);");
            fSource.Line("return " + PathsBeyondName(rule, group) + "(way, kind, " +
                         NextTokenPaths(rule, group, "kind") + ");");
            Close();
        }
        if (!WritesPredictions())
            return;
        Open("std::uint64_t " + fGrammar.ParserName + "::" + PathsBeyondName(rule, group) +
             "(const TqvWayPoint* way, int kind, std::uint64_t paths)");
    } else {
        Open(std::string(settledByNextToken ? "inline " : "") + "std::uint64_t " +
             fGrammar.ParserName + "::" + PathsName(rule, group) + "(const TqvWayPoint* way)");
        fSource.Line("const int kind = NextKind(way);");
        fSource.Line("std::uint64_t paths = " + NextTokenPaths(rule, group, "kind") + ";");
    }
    // predicates and resolvers first: what they drop, the tokens ahead need not rule out
    for (std::size_t k = 0; k < guardedCount; ++k) {
        if (guards[k].empty())
            continue;
        const std::string path = "qvPath(" + std::to_string(k) + ")";
        OpenIf(group.Bodies[k].Annotations, "(paths & " + path + ") != 0 && !(" + guards[k] + ")");
        fSource.Line("paths &= ~" + path + ";");
        Close();
    }
    if (overlap) {
        fSource.Line("if (qvSeveral(paths) && PredictsDeeply())");
        fSource.Line("    paths = KeepPathsAhead(way, kind, paths, " + AheadTable(rule, group) +
                     ");");
    }
    // the pairs of next tokens are exact where the strings ahead blur them
    if (overlap && !group.PairsAhead.empty()) {
        const std::string pairs = fConstants.PairsName(
            rule.Name + "_G" + std::to_string(group.GroupNumber), group.PairsAhead);
        fSource.Line("if (qvSeveral(paths) && PredictsDeeply())");
        fSource.Line("    paths = KeepPathsByPairs(way, kind, paths, " + pairs + ");");
    }
    if (group.PredictsInContext) {
        const std::string inContext = fConstants.InContextName(
            rule.Name + "_G" + std::to_string(group.GroupNumber), group.LocalPathsAhead);
        fSource.Line("if (qvSeveral(paths) && InOnePass())");
        fSource.Line("    paths = KeepPathsInContext(way, kind, paths, " + inContext + ", " +
                     std::to_string(fGrammar.PredictionDepth) + ");");
    }
    WritePastBracket(group);
    fSource.Line("return paths;");
    Close();
}

// Where paths open with a bracket that only what follows its close tells apart, a single
// pass looks past the close (see KeepPathsPastBracket) before the group's lookahead would
// read the inside.
void TqvLookaheadEmitter::WritePastBracket(const TqvGrammarItem& group) {
    if (!LooksPastBracket(group))
        return;
    std::vector<std::string> described;
    for (std::size_t k = 0; k < group.PastBracket.size(); ++k)
        if (!group.PastBracket[k].empty())
            described.push_back("{" + std::to_string(k) + ", &" +
                                fConstants.SetName(group.PastBracket[k]) + "}");
    fSource.Line("static constexpr TqvPathPastBracket kPastBracket[] = {" + Join(described, ", ") +
                 "};");
    fSource.Line("if (qvSeveral(paths) && InOnePass())");
    fSource.Line("    paths = KeepPathsPastBracket(way, paths, " +
                 fGrammar.Kinds[std::size_t(fGrammar.OpenBracketKind)] + ", " +
                 fGrammar.Kinds[std::size_t(fGrammar.CloseBracketKind)] + ", kPastBracket);");
}

// The group's next decision for the build operations: the winning way's, or in a single
// pass the one its paths leave.
void TqvLookaheadEmitter::WriteDecide(const TqvGrammarRule& rule, const TqvGrammarItem& group) {
    Open("inline int " + fGrammar.ParserName + "::" + DecideName(rule, group) + "()");
    fSource.Line("if (!InOnePass()) [[unlikely]]");
    fSource.Line("    return NextDecision();");
    std::string all = "static_cast<TqvGroupWayCalc>(&" + fGrammar.ParserName +
                      "::" + GroupName(rule, group, "All") + ")";
    const std::string choice = ChoiceFunction(rule, group);
    // where the paths may stay open, what follows the group tells its ways apart
    if (group.ChecksWhatFollows && choice.empty())
        all += ", &" + fConstants.StringsName(group.LocalAfter) + ", " +
               std::to_string(fGrammar.PredictionDepth) +
               (group.FollowFirst != 0 ? ", " + std::to_string(group.FollowFirst) + "u" : "");
    // the group's description is a constant: a decision the paths settle stores nothing
    fSource.Line("static constexpr TqvGroupLookahead kGroup{" + all + "};");
    if (!choice.empty())
        fSource.Line("return DecideChoice(" + choice + "(NextKindInPass()), kGroup);");
    else if (group.Bodies.size() > kMaxGroupPaths)
        fSource.Line("return DecideByLookahead(kGroup);");
    else
        WriteDecideByPaths(rule, group);
    Close();
}

// A decision from the group's paths: where they are split (SplitsPaths), the next token's
// table is read here, and the tests beyond it are called only where it leaves several paths.
void TqvLookaheadEmitter::WriteDecideByPaths(const TqvGrammarRule& rule,
                                             const TqvGrammarItem& group) {
    const std::string decide =
        group.Kind == TqvGrammarItemKind::Alternatives ? "DecidePath" : "DecideTakeOrLeave";
    if (!SplitsPaths(group)) {
        fSource.Line("return " + decide + "(" + PathsName(rule, group) +
                     "(OnePassPoint()), kGroup);");
        return;
    }
    fSource.Line("const int kind = NextKindInPass();");
    fSource.Line("const std::uint64_t paths = " + NextTokenPaths(rule, group, "kind") + ";");
    fSource.Line("return " + decide + "(qvSeveral(paths) ? " + PathsBeyondName(rule, group) +
                 "(OnePassPoint(), kind, paths) : paths, kGroup);");
}

bool TqvLookaheadEmitter::SplitsPaths(const TqvGrammarItem& group) {
    return group.Bodies.size() <= kMaxGroupPaths && qvPredictsAhead(group) && !HasGuards(group) &&
           MostlySettledByNextToken(group);
}

bool TqvLookaheadEmitter::MostlySettledByNextToken(const TqvGrammarItem& group) {
    std::map<int, int> pathsOfKind;
    for (const TqvKindIndexSet& entry : qvPathEntries(group))
        for (const int kind : entry)
            ++pathsOfKind[kind];
    const auto shared = std::count_if(pathsOfKind.begin(), pathsOfKind.end(),
                                      [](const auto& kind) { return kind.second > 1; });
    return std::size_t(shared) * kSettledShare <= pathsOfKind.size();
}

std::string TqvLookaheadEmitter::NextTokenPaths(const TqvGrammarRule& rule,
                                                const TqvGrammarItem& group,
                                                const std::string& kind) {
    const std::vector<TqvKindIndexSet> entries = qvPathEntries(group);
    if (PathsByCompares(group, entries))
        return "(" + Contains(entries[0], kind) + " ? qvPath(0) : 0) | (" +
               Contains(entries[1], kind) + " ? qvPath(1) : 0)";
    return fConstants.PathsFunction(rule.Name + "_G" + std::to_string(group.GroupNumber), entries) +
           "(" + kind + ")";
}

bool TqvLookaheadEmitter::HasGuards(const TqvGrammarItem& group) {
    const std::size_t guardedCount =
        group.Kind == TqvGrammarItemKind::Alternatives ? group.Bodies.size() : 1;
    for (std::size_t k = 0; k < guardedCount; ++k) {
        const TqvGrammarAnnotations& annotations = group.Bodies[k].Annotations;
        if (!annotations.Predicates.empty() || !annotations.Resolvers.empty())
            return true; // what GuardTests tests
    }
    return false;
}

bool TqvLookaheadEmitter::LooksPastBracket(const TqvGrammarItem& group) {
    return qvPathsShareKinds(group) &&
           std::any_of(group.PastBracket.begin(), group.PastBracket.end(),
                       [](const auto& after) { return !after.empty(); });
}

// An option's or repetition's paths are two compares where each is at most one kind, else
// a table as for alternatives.
bool TqvLookaheadEmitter::PathsByCompares(const TqvGrammarItem& group,
                                          const std::vector<TqvKindIndexSet>& entries) {
    return group.Kind != TqvGrammarItemKind::Alternatives && entries[0].size() <= 1 &&
           entries[1].size() <= 1;
}

// A group whose paths the next token's class settles alone, with no test after it, decides
// a single pass from a table of its decisions by class, without going through its paths;
// empty for any other group.
std::string TqvLookaheadEmitter::ChoiceFunction(const TqvGrammarRule& rule,
                                                const TqvGrammarItem& group) {
    if (qvPredictsAhead(group))
        return {};
    const std::size_t guardedCount =
        group.Kind == TqvGrammarItemKind::Alternatives ? group.Bodies.size() : 1;
    for (std::size_t k = 0; k < guardedCount; ++k) {
        const TqvGrammarAnnotations& annotations = group.Bodies[k].Annotations;
        if (!annotations.Predicates.empty() || !annotations.Resolvers.empty())
            return {};
    }
    const std::vector<TqvKindIndexSet> entries = qvPathEntries(group);
    if (PathsByCompares(group, entries))
        return {};
    return fConstants.ChoiceFunction(rule.Name + "_G" + std::to_string(group.GroupNumber), entries,
                                     group.Kind != TqvGrammarItemKind::Alternatives);
}

// --- tests -----------------------------------------------------------------------------------

std::string TqvLookaheadEmitter::ListTests(const TqvGrammarAnnotations& annotations,
                                           const TqvKindIndexSet& entry, const std::string& list) {
    std::vector<std::string> tests;
    for (const TqvGrammarResolver& resolver : annotations.Resolvers) {
        switch (resolver.Kind) {
        case TqvResolverKind::SecondKinds:
            tests.push_back("ExcludeWaysBySecondKinds(" + list + ", " +
                            fConstants.SetName(SetOf(resolver.Symbols)) + ")");
            break;
        case TqvResolverKind::Kinds:
            tests.push_back(KindCall("ExcludeWaysByKind", list, SetOf(resolver.Symbols)));
            break;
        case TqvResolverKind::Texts:
            tests.push_back("ExcludeWaysByTexts(" + list + ", " +
                            fConstants.TextsName(resolver.Texts) + ")");
            break;
        case TqvResolverKind::Member:
            tests.push_back("(" + list + ").DeleteWhere([this](const TqvWayPoint* way) { " +
                            "return !" + resolver.Member + "(way); })");
            break;
        }
    }
    tests.push_back(KindCall("FilterWaysByKind", list, entry));
    return Join(tests, " && ");
}

std::string TqvLookaheadEmitter::PredicateTests(const TqvGrammarAnnotations& annotations) {
    std::vector<std::string> tests;
    for (const TqvGrammarCode& predicate : annotations.Predicates)
        tests.push_back("(" + predicate.Text + ")");
    return Join(tests, " && ");
}

std::string TqvLookaheadEmitter::GuardTests(const TqvGrammarAnnotations& annotations) {
    std::vector<std::string> tests;
    if (!annotations.Predicates.empty())
        tests.push_back(PredicateTests(annotations));
    for (const TqvGrammarResolver& resolver : annotations.Resolvers) {
        const TqvKindIndexSet kinds = SetOf(resolver.Symbols);
        switch (resolver.Kind) {
        case TqvResolverKind::SecondKinds:
            tests.push_back("!IsExcludedBySecondKinds(way, " + fConstants.SetName(kinds) + ")");
            break;
        case TqvResolverKind::Kinds:
            tests.push_back(kinds.size() == 1
                                ? "!IsExcludedByKind(way, " +
                                      fGrammar.Kinds[std::size_t(*kinds.begin())] + ")"
                                : "!IsExcludedByKinds(way, " + fConstants.SetName(kinds) + ")");
            break;
        case TqvResolverKind::Texts:
            tests.push_back("!IsExcludedByTexts(way, " + fConstants.TextsName(resolver.Texts) +
                            ")");
            break;
        case TqvResolverKind::Member:
            tests.push_back(resolver.Member + "(way)");
            break;
        }
    }
    return Join(tests, " && ");
}

// One call of the single-kind form for a set of one kind, else of the set form (whose
// name ends in "s" for the filters); more arguments may follow.
std::string TqvLookaheadEmitter::KindCall(const std::string& function, const std::string& list,
                                          const TqvKindIndexSet& set, const std::string& more) {
    if (set.size() == 1)
        return function + "(" + list + ", " + fGrammar.Kinds[std::size_t(*set.begin())] + more +
               ")";
    const std::string plural = function.ends_with("Kind") ? "s" : "";
    return function + plural + "(" + list + ", " + fConstants.SetName(set) + more + ")";
}

std::string TqvLookaheadEmitter::AheadTable(const TqvGrammarRule& rule,
                                            const TqvGrammarItem& group) {
    return fConstants.AheadName(rule.Name + "_G" + std::to_string(group.GroupNumber),
                                group.PathsAhead);
}

std::string TqvLookaheadEmitter::Contains(const TqvKindIndexSet& set, const std::string& kind) {
    if (set.empty())
        return "false";
    if (set.size() == 1)
        return kind + " == " + fGrammar.Kinds[std::size_t(*set.begin())];
    return fConstants.SetName(set) + ".Contains(" + kind + ")";
}

// --- layout ----------------------------------------------------------------------------------

void TqvLookaheadEmitter::Open(const std::string& signature) {
    fSource.Line();
    fSource.Line(signature + " {");
    fSource.Indent();
}

// "if (condition) {" on a line that names the first predicate's place when there is one.
void TqvLookaheadEmitter::OpenIf(const TqvGrammarAnnotations& annotations,
                                 const std::string& condition) {
    const std::string line = "if (" + condition + ") {";
    if (annotations.Predicates.empty())
        fSource.Line(line);
    else
        fSource.UserLine(annotations.Predicates.front().Pos, line);
    fSource.Indent();
}

void TqvLookaheadEmitter::Close() {
    fSource.Dedent();
    fSource.Line("}");
}
