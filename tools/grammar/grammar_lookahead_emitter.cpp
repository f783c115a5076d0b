#include "grammar_lookahead_emitter.h"

#include "code_text.h"
#include "grammar_lookahead_tables.h"
#include "grammar_paths.h"

#include <algorithm>
#include <bit>
#include <map>

// --- names and groups ------------------------------------------------------------------------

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
    const auto declareGroups = [&](const TqvGrammarSequence& sequence,
                                   const auto& recurse) -> void {
        for (const TqvGrammarItem& item : sequence.Items) {
            if (!item.IsGroup())
                continue;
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
    const TqvGrammarRule& rule = fGrammar.Rules[ruleIndex];
    WriteGroups(rule, rule.Body);
}

void TqvLookaheadEmitter::WriteGroups(const TqvGrammarRule& rule,
                                      const TqvGrammarSequence& sequence) {
    for (const TqvGrammarItem& item : sequence.Items) {
        if (!item.IsGroup())
            continue;
        if (item.Bodies.size() <= kMaxGroupPaths)
            WritePaths(rule, item);
        if (WritesOthers())
            WriteDecide(rule, item);
        for (const TqvGrammarSequence& body : item.Bodies)
            WriteGroups(rule, body);
    }
}

// An alternatives group that its one-pass decision tells apart by paths (DecidePath) lets
// DecideInGroup follow some of its paths alone.
bool TqvLookaheadEmitter::FollowsChosenPaths(const TqvGrammarItem& group) {
    return group.Kind == TqvGrammarItemKind::Alternatives && group.Bodies.size() <= kMaxGroupPaths;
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
    const std::size_t guardedCount = GuardedBodyCount(group);
    std::vector<std::string> guards;
    for (std::size_t k = 0; k < guardedCount; ++k)
        guards.push_back(GuardTests(group.Bodies[k].Annotations));
    if (SplitsPaths(group)) {
        // the next token's table, then the tests beyond it in a call of their own, which a
        // single pass makes only where the table leaves several paths (WriteDecideByPaths)
        if (WritesOthers()) {
            Open(std::string(fInlinePaths ? "inline " : "") + "std::uint64_t " +
                 fGrammar.ParserName + "::" + PathsName(rule, group) + "(const TqvWayPoint* way)");
            fSource.Line("const int kind = NextKind(way);");
            fSource.Line("return " + PathsBeyondName(rule, group) + "(way, kind, " +
                         NextTokenPaths(rule, group, "kind") + ");");
            Close();
        }
        if (!WritesPredictions())
            return;
        // guards alone may test neither where the way stands nor the next token
        const std::string unused = overlap ? "" : "[[maybe_unused]] ";
        Open("std::uint64_t " + fGrammar.ParserName + "::" + PathsBeyondName(rule, group) + "(" +
             unused + "const TqvWayPoint* way, " + unused + "int kind, std::uint64_t paths)");
    } else {
        Open(std::string(settledByNextToken && fInlinePaths ? "inline " : "") + "std::uint64_t " +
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
    const std::string name = rule.Name + "_G" + std::to_string(group.GroupNumber);
    if (overlap) {
        std::optional<std::string> closed;
        if (group.ClosedPathsAhead)
            closed = fConstants.AheadName(name + kClosedSuffix, *group.ClosedPathsAhead);
        // the next token's own table counts every call: where a closed table starts some
        // path with fewer kinds, the next token alone may drop it
        WriteDeepTest("KeepPathsAhead", AheadTable(rule, group), closed, group.ClosingCounters,
                      ClosingNarrowsFirstKinds(group) ? "KeepClosedPathsAhead" : "KeepPathsAhead");
    }
    // the pairs of next tokens are exact where the strings ahead blur them
    if (overlap) {
        const auto pairsName = [&](const std::string& suffix,
                                   const std::vector<TqvPathPair>& pairs) {
            return pairs.empty() ? std::string() : fConstants.PairsName(name + suffix, pairs);
        };
        std::optional<std::string> closed;
        if (group.ClosedPairsAhead)
            closed = pairsName(kClosedSuffix, *group.ClosedPairsAhead);
        WriteDeepTest("KeepPathsByPairs", pairsName("", group.PairsAhead), closed,
                      group.PairsClosingCounters, "KeepPathsByPairs");
    }
    if (group.PredictsInContext) {
        const std::string inContext = fConstants.InContextName(
            rule.Name + "_G" + std::to_string(group.GroupNumber), group.LocalPathsAhead);
        fSource.Line("if (qvSeveral(paths) && InOnePass())");
        fSource.Line("    paths = KeepPathsInContext(way, kind, paths, " + inContext + ", " +
                     std::to_string(fGrammar.PredictionDepth) + ");");
    }
    WritePastBracket(group);
    WriteShadowedPaths(group);
    fSource.Line("return paths;");
    Close();
}

// An alternative that reads nothing, after an open one that may read nothing too, would
// stand where that one's way stands and lose to it: it is dropped at once rather than
// left for the group's lookahead to find so (see qvShadowedEmptyPaths).
void TqvLookaheadEmitter::WriteShadowedPaths(const TqvGrammarItem& group) {
    const TqvShadowedPaths shadowed = qvShadowedEmptyPaths(group);
    if (shadowed.Shadowed == 0)
        return;
    fSource.Line("if ((paths & qvPath(" + std::to_string(shadowed.Shadower) + ")) != 0)");
    fSource.Line("    paths &= ~" + std::to_string(shadowed.Shadowed) + "ull;");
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
// pass the one its paths leave. Inline is only a single pass that records nothing and has
// the next kind noted (see TqvBaseParser::DecideSlowly).
void TqvLookaheadEmitter::WriteDecide(const TqvGrammarRule& rule, const TqvGrammarItem& group) {
    const std::string name = DecideName(rule, group);
    Open("inline int " + fGrammar.ParserName + "::" + name + "()");
    std::string all = std::string(TqvLookaheadTables::kProgram) + ", " +
                      std::to_string(fTables.GroupIndex(group));
    const std::string choice = ChoiceFunction(fConstants, rule, group);
    // where the paths may stay open, what follows the group tells its ways apart
    if (group.ChecksWhatFollows && choice.empty())
        all += ", &" + fConstants.StringsName(group.LocalAfter) + ", " +
               std::to_string(fGrammar.PredictionDepth) +
               (group.FollowFirst != 0 ? ", " + std::to_string(group.FollowFirst) + "u" : "");
    // the group's description is a constant: a decision the paths settle stores nothing
    const std::string groupLine = "static constexpr TqvGroupLookahead kGroup{" + all + "};";
    // a table of choices answers none for the class noted without a kind (UnreadClass), so
    // that it is asked first and the kind only where it answers none
    const std::string settled = !choice.empty()      ? choice
                                : SplitsPaths(group) ? SettledChoice(rule, group)
                                                     : "";
    if (!settled.empty()) {
        fSource.Line(groupLine);
        const std::string table = TqvGrammarConstants::ByClass(settled) + "[ClassToDecideBy()]";
        if (group.Kind == TqvGrammarItemKind::Alternatives) {
            fSource.Line("if (const int choice = " + table + "; choice >= 0) [[likely]]");
        } else {
            // an option or repetition is mostly left where it is asked: that answer tests
            // once
            fSource.Line("const int choice = " + table + ";");
            fSource.Line("if (choice == 0) [[likely]]");
            fSource.Line("    return 0;");
            fSource.Line("if (choice > 0) [[likely]]");
        }
        fSource.Line("    return choice;");
    }
    fSource.Line("const int kind = KindToDecideBy();");
    fSource.Line("if (kind < 0) [[unlikely]]");
    fSource.Line("    return DecideSlowly(&" + fGrammar.ParserName + "::" + name + ");");
    if (settled.empty())
        fSource.Line(groupLine);
    if (!choice.empty() || group.Bodies.size() > kMaxGroupPaths)
        fSource.Line("return DecideByLookahead(kGroup);");
    else
        WriteDecideByPaths(rule, group);
    Close();
}

// A decision from the group's paths: where they are split (SplitsPaths), the next token's
// table is read here, and the tests beyond it are called only where it leaves several paths;
// a guarded path it leaves alone has its guard tested here.
void TqvLookaheadEmitter::WriteDecideByPaths(const TqvGrammarRule& rule,
                                             const TqvGrammarItem& group) {
    const std::string decide =
        group.Kind == TqvGrammarItemKind::Alternatives ? "DecidePath" : "DecideTakeOrLeave";
    if (!SplitsPaths(group)) {
        fSource.Line("return " + decide + "(" + PathsName(rule, group) +
                     "(OnePassPoint()), kGroup);");
        return;
    }
    fSource.Line("const std::uint64_t paths = " + NextTokenPaths(rule, group, "kind", true) + ";");
    const std::uint64_t guarded = GuardedPathBits(group);
    if (guarded == 0) {
        fSource.Line("return " + decide + "(qvSeveral(paths) ? " + PathsBeyondName(rule, group) +
                     "(OnePassPoint(), kind, paths) : paths, kGroup);");
        return;
    }
    // A guarded path the table leaves alone is tested here: past its guard, the tests
    // beyond the next token leave a single path as it is.
    fSource.Line("if (qvSeveral(paths))");
    fSource.Line("    return " + decide + "(" + PathsBeyondName(rule, group) +
                 "(OnePassPoint(), kind, paths), kGroup);");
    fSource.Line("[[maybe_unused]] const TqvWayPoint* way = OnePassPoint();");
    for (std::uint64_t bits = guarded; bits != 0; bits &= bits - 1) {
        const int path = std::countr_zero(bits);
        const std::string guards = GuardTests(group.Bodies[std::size_t(path)].Annotations);
        fSource.Line("if (paths == qvPath(" + std::to_string(path) + ") && !(" + guards + "))");
        fSource.Line("    return " + decide + "(0, kGroup);");
    }
    fSource.Line("return " + decide + "(paths, kGroup);");
}

// Where the next token's class leaves one path that no guard tests, the paths would be that
// one whatever the tests beyond the next token: a table of the choices by class answers the
// decision at once, and the paths are read, and tested further, only where it answers none.
// Only for split paths, which the next token mostly settles: where the paths share most of
// their first kinds, the table mostly answers none, and asking it first costs more. Empty
// where two compares decide, which read no table.
std::string TqvLookaheadEmitter::SettledChoice(const TqvGrammarRule& rule,
                                               const TqvGrammarItem& group) {
    const std::vector<TqvKindIndexSet> entries = qvPathEntries(group);
    if (PathsByCompares(group, entries))
        return {};
    return fConstants.ChoiceFunction(rule.Name + "_G" + std::to_string(group.GroupNumber), entries,
                                     group.Kind != TqvGrammarItemKind::Alternatives,
                                     GuardedPathBits(group));
}

// A group's paths are split where the next token mostly settles them and tests beyond its
// table remain: the tokens after it, or guards on paths that the table mostly leaves out
// (an incomplete form that starts with a word of its own).
bool TqvLookaheadEmitter::SplitsPaths(const TqvGrammarItem& group) {
    return group.Bodies.size() <= kMaxGroupPaths && (qvPredictsAhead(group) || HasGuards(group)) &&
           MostlySettledByNextToken(group);
}

std::size_t TqvLookaheadEmitter::GuardedBodyCount(const TqvGrammarItem& group) {
    return group.Kind == TqvGrammarItemKind::Alternatives ? group.Bodies.size() : 1;
}

std::uint64_t TqvLookaheadEmitter::GuardedPathBits(const TqvGrammarItem& group) {
    std::uint64_t paths = 0;
    for (std::size_t k = 0; k < GuardedBodyCount(group); ++k) {
        if (IsGuarded(group.Bodies[k].Annotations))
            paths |= std::uint64_t(1) << k;
    }
    return paths;
}

// What GuardTests tests: a predicate or a resolver its entry does not answer.
bool TqvLookaheadEmitter::IsGuarded(const TqvGrammarAnnotations& annotations) {
    if (!annotations.Predicates.empty())
        return true;
    for (std::size_t k = 0; k < annotations.Resolvers.size(); ++k)
        if (!qvFoldsIntoEntry(annotations, k))
            return true;
    return false;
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
                                                const std::string& kind, bool noted) {
    const std::vector<TqvKindIndexSet> entries = qvPathEntries(group);
    if (PathsByCompares(group, entries))
        return "(" + Contains(entries[0], kind) + " ? qvPath(0) : 0) | (" +
               Contains(entries[1], kind) + " ? qvPath(1) : 0)";
    const std::string function =
        fConstants.PathsFunction(rule.Name + "_G" + std::to_string(group.GroupNumber), entries);
    if (noted) // the class the pass noted with the kind
        return TqvGrammarConstants::ByClass(function) + "[ClassToDecideBy()]";
    return function + "(" + kind + ")";
}

// Body by body, not by the path bits: a group may have more alternatives than those hold.
bool TqvLookaheadEmitter::HasGuards(const TqvGrammarItem& group) {
    for (std::size_t k = 0; k < GuardedBodyCount(group); ++k)
        if (IsGuarded(group.Bodies[k].Annotations))
            return true;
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
std::string TqvLookaheadEmitter::ChoiceFunction(TqvGrammarConstants& constants,
                                                const TqvGrammarRule& rule,
                                                const TqvGrammarItem& group) {
    if (qvPredictsAhead(group) || HasGuards(group))
        return {};
    const std::vector<TqvKindIndexSet> entries = qvPathEntries(group);
    if (PathsByCompares(group, entries))
        return {};
    return constants.ChoiceFunction(rule.Name + "_G" + std::to_string(group.GroupNumber), entries,
                                    group.Kind != TqvGrammarItemKind::Alternatives);
}

// --- tests -----------------------------------------------------------------------------------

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
    for (std::size_t k = 0; k < annotations.Resolvers.size(); ++k) {
        if (qvFoldsIntoEntry(annotations, k))
            continue; // the entry left its kinds out
        const TqvGrammarResolver& resolver = annotations.Resolvers[k];
        const TqvKindIndexSet kinds = qvKindsOf(resolver.Symbols);
        switch (resolver.Kind) {
        case TqvResolverKind::SecondKinds:
            tests.push_back("!IsExcludedBySecondKinds(way, " + fConstants.SetName(kinds) + ")");
            break;
        case TqvResolverKind::Kinds:
            // the next significant token's kind, which every test here has at hand (the
            // kinds a grammar names are never those of layout or comments, which the
            // lookahead's own test would look at first)
            tests.push_back("!(" + Contains(kinds, "kind") + ")");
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

std::string TqvLookaheadEmitter::AheadTable(const TqvGrammarRule& rule,
                                            const TqvGrammarItem& group) {
    return fConstants.AheadName(rule.Name + "_G" + std::to_string(group.GroupNumber),
                                group.PathsAhead);
}

// A deep test (test names the base parser's) with the table counting every call, and
// where the group has one, with the table counting none of the calls of the counters it
// closes on, in a single pass that has none of those under way. An empty name is a table
// that keeps every path: no test.
void TqvLookaheadEmitter::WriteDeepTest(const std::string& test, const std::string& every,
                                        const std::optional<std::string>& closed,
                                        const std::vector<int>& closing,
                                        const std::string& closedTest) {
    const auto call = [&](const std::string& table, const std::string& named) {
        return table.empty() ? std::string("paths") : named + "(way, kind, paths, " + table + ")";
    };
    if (every.empty() && (!closed || closed->empty()))
        return;
    fSource.Line("if (qvSeveral(paths) && PredictsDeeply())");
    if (!closed)
        fSource.Line("    paths = " + call(every, test) + ";");
    else
        fSource.Line("    paths = OutsideOpenEndedCalls(" + CountersMask(closing) + ") ? " +
                     call(*closed, closedTest) + " : " + call(every, test) + ";");
}

bool TqvLookaheadEmitter::ClosingNarrowsFirstKinds(const TqvGrammarItem& group) {
    if (!group.ClosedPathsAhead)
        return false;
    for (std::size_t path = 0; path < group.PathsAhead.size(); ++path)
        if (qvFirstKinds((*group.ClosedPathsAhead)[path]) != qvFirstKinds(group.PathsAhead[path]))
            return true;
    return false;
}

std::string TqvLookaheadEmitter::CountersMask(const std::vector<int>& counters) {
    std::uint32_t mask = 0;
    for (int counter : counters)
        mask |= std::uint32_t(1) << counter;
    return std::to_string(mask) + "u";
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
