/*
 * Turns a grammar model into one the emitter can use, writing all results back into that model.
 * Names become indices first: tokens get a kind, calls get a rule, and a call that turns out to
 * name a token becomes a terminal. Start sets are then grown to a fixed point, and the checks for
 * empty bodies and left recursion read them. Follow sets come next, from a walk over each rule
 * body, and they give each group its entry and skip tests. Problems gather in one list that is
 * thrown at two checkpoints, because later steps index by the numbers that earlier ones resolved.
 */
#include "grammar_analysis.h"

#include "grammar_brackets.h"
#include "grammar_hand_over.h"
#include "grammar_imports.h"
#include "grammar_open_ends.h"
#include "grammar_pairs.h"
#include "grammar_paths.h"
#include "grammar_prediction.h"
#include "grammar_recursion.h"
#include "grammar_token_kinds.h"
#include "grammar_walk.h"

#include <algorithm>
#include <functional>
#include <map>

namespace {

// The kind constant of the end of input, the same in every dialect.
const char* const kEofKind = "qvTokenEof";
constexpr int kEofNumber = 0;

// What a sequence or item can match first, and whether it can match nothing.
struct TqvStartInfo {
    // The defaults describe an empty sequence: it matches nothing and starts with no kind.
    // SequenceInfo begins from them, and an action returns them unchanged.
    bool Nullable = true;
    TqvKindIndexSet First;
};

// What can follow a place within its rule; ReachesEnd when the end of the rule can.
struct TqvFollow {
    // A default TqvFollow is the end of the rule itself: no kinds, end reachable. The walks over
    // whole rule bodies start from it.
    TqvKindIndexSet Set;
    bool ReachesEnd = true;
};

class TqvAnalyzer {
public:
    explicit TqvAnalyzer(TqvGrammar& grammar)
        : fGrammar(grammar) {}

    // The order matters: each step reads what earlier ones stored in the grammar.
    void Run() {
        qvComposeImports(fGrammar);
        ResolveNames();
        // Must stop here when a name is unresolved: a failed call keeps a negative Rule, and
        // ItemInfo would use it as an index into Rules.
        ThrowIfFailed();
        ComputeStartSets();
        // Both checks ask whether items can match nothing, so they need the finished start sets.
        CheckEmptyBodies();
        CheckLeftRecursion();
        ThrowIfFailed();
        // These problems are kept in the grammar and not added to fDiagnostics, so they do not
        // stop the analysis. Clearing first drops any notes left from before.
        fGrammar.HandOverProblems.clear();
        qvCheckNodeHandOver(fGrammar, fGrammar.HandOverProblems);
        // Has to finish for all rules before the loop below, since a group at the end of its rule
        // takes the rule's Follow into its viable kinds.
        ComputeRuleFollows();
        for (TqvGrammarRule& rule : fGrammar.Rules) {
            const TqvKindIndexSet& ruleFollow = rule.Follow;
            WalkSequence(rule.Body, TqvFollow{},
                         [&](TqvGrammarItem& item, const TqvFollow& follow) {
                             if (item.IsGroup())
                                 SetGroupTests(item, follow, ruleFollow);
                         });
        }
        TqvGrammarPrediction::Compute(fGrammar);
        TqvGrammarPairs::Compute(fGrammar);
        TqvGrammarOpenEnds::DropUnread(fGrammar);
        // Reads the resolved kinds and each rule's First and Nullable, so it cannot move ahead of
        // the steps that fill them.
        TqvGrammarBrackets::Compute(fGrammar);
        TqvGrammarRecursion::Compute(fGrammar);
    }

    // What follows a place within its rule, as the walk sees languages: a language is
    // its first kinds and whether it can match nothing.
    TqvFollow Of(const TqvGrammarItem& item) const {
        const TqvStartInfo info = ItemInfo(item);
        return {info.First, info.Nullable};
    }
    TqvFollow Of(const TqvGrammarSequence& sequence) const {
        const TqvStartInfo info = SequenceInfo(sequence);
        return {info.First, info.Nullable};
    }
    // Joins two languages in sequence. The second shows through only if the first can match
    // nothing: {a} with its end reachable, then {b} without, gives {a, b} without; had {a} not
    // reached its end, the result would be {a} alone.
    static TqvFollow Then(const TqvFollow& first, const TqvFollow& next) {
        if (!first.ReachesEnd)
            return first;
        TqvFollow both = next;
        both.Set.insert(first.Set.begin(), first.Set.end());
        return both;
    }
    // What follows the body of a repetition: another pass or whatever comes after. The body is
    // treated as able to end at once so that the kinds after it are always included: body {","}
    // before {")"} gives {",", ")"}.
    static TqvFollow Loop(const TqvFollow& body, const TqvFollow& after) {
        return Then({body.Set, true}, after);
    }

private:
    // Only records the problem, so that one run can report several; ThrowIfFailed raises them
    // together.
    void Error(const TqvGrammarPos& pos, const std::string& message) {
        fDiagnostics.push_back({pos, message});
    }

    void ThrowIfFailed() {
        if (!fDiagnostics.empty())
            throw EqvGrammarError(fDiagnostics);
    }

    // --- names ---------------------------------------------------------------------------

    void ResolveNames() {
        if (fGrammar.ParserName.empty())
            Error({fGrammar.MainFile, 1}, "missing declaration 'parser <ClassName>;'");
        // Tokens come first because DeclareRules compares rule names with fTokens, and the
        // resolving loop looks symbols up there.
        DeclareTokens();
        DeclareRules();
        for (TqvGrammarRule& rule : fGrammar.Rules)
            ResolveSequence(rule.Body);
        ResolveEntries();
    }

    // The leading quote keeps a quoted token apart from a named one with the same text: "IF" in
    // quotes has the key "IF with one quote in front, the name IF has just IF. Lookups by bare
    // rule name therefore find only unquoted tokens.
    static std::string TokenKey(const TqvGrammarSymbol& symbol) {
        return (symbol.Quoted ? "\"" : "") + symbol.Name;
    }

    void DeclareTokens() {
        std::vector<std::size_t> declared;
        for (std::size_t i = 0; i < fGrammar.Tokens.size(); ++i) {
            const TqvGrammarToken& token = fGrammar.Tokens[i];
            // A repeated declaration leaves the first entry in place, so the message can point to
            // it, and the repeat gets no kind.
            auto [known, inserted] = fTokens.emplace(TokenKey(token.Symbol), int(i));
            if (inserted)
                declared.push_back(i);
            else
                Error(token.Symbol.Pos, "token " + token.Symbol.Spelling() +
                                            " declared twice (first at " +
                                            fGrammar.Tokens[known->second].Symbol.Pos.Text() + ")");
        }
        // The analysis merges token strings by the kinds' places among Kinds, so how far
        // it predicts depends on their order: numbered kinds go token names first, then
        // symbols, then keywords, as the grammars listed them before they were numbered.
        std::stable_sort(declared.begin(), declared.end(), [&](std::size_t a, std::size_t b) {
            return fGrammar.Tokens[a].Reading < fGrammar.Tokens[b].Reading;
        });
        std::map<std::string, int> kindIndex;
        for (std::size_t i : declared) {
            TqvGrammarToken& token = fGrammar.Tokens[i];
            // Tokens that share a CppKind share one kind, with the number of the first in sorted
            // order. Kinds A, B, A give the indices 0, 1, 0.
            auto [kind, added] = kindIndex.emplace(token.CppKind, int(fGrammar.Kinds.size()));
            if (added)
                AddKind(token.CppKind, token.Number);
            token.Symbol.Kind = kind->second;
        }
        // If a declared token already uses the end kind, its index is reused. Otherwise the new
        // index equals the size of Kinds, which is how the next line knows that the kind still has
        // to be added.
        fGrammar.EofKind = kindIndex.emplace(kEofKind, int(fGrammar.Kinds.size())).first->second;
        if (fGrammar.EofKind == int(fGrammar.Kinds.size()))
            AddKind(kEofKind, kEofNumber);
        for (const TqvGrammarDiagnostic& problem : qvCheckTokenKinds(fGrammar))
            Error(problem.Pos, problem.Message);
    }

    // With a token enum, KindNumbers grows in step with Kinds, so one index serves both.
    void AddKind(const std::string& cppKind, int number) {
        fGrammar.Kinds.push_back(cppKind);
        if (fGrammar.TokenEnum)
            fGrammar.KindNumbers.push_back(number);
    }

    void DeclareRules() {
        std::map<std::string, int> first;
        for (std::size_t i = 0; i < fGrammar.Rules.size(); ++i) {
            const TqvGrammarRule& rule = fGrammar.Rules[i];
            auto [known, inserted] = first.emplace(rule.Name, int(i));
            if (!inserted)
                Error(rule.Pos, "rule " + rule.Name + " defined twice (first at " +
                                    fGrammar.Rules[known->second].Pos.Text() + ")");
            auto token = fTokens.find(rule.Name);
            if (token != fTokens.end())
                Error(rule.Pos, "rule " + rule.Name + " has the name of a token declared at " +
                                    fGrammar.Tokens[token->second].Symbol.Pos.Text());
        }
    }

    void ResolveSymbol(TqvGrammarSymbol& symbol) {
        auto token = fTokens.find(TokenKey(symbol));
        if (token == fTokens.end()) {
            Error(symbol.Pos, "undefined token " + symbol.Spelling());
            // The symbol is left without a resolved kind; ThrowIfFailed ends the run before any
            // set is built from it.
            return;
        }
        symbol.Kind = fGrammar.Tokens[token->second].Symbol.Kind;
    }

    void ResolveSymbols(std::vector<TqvGrammarSymbol>& symbols) {
        for (TqvGrammarSymbol& symbol : symbols)
            ResolveSymbol(symbol);
    }

    void ResolveAnnotations(TqvGrammarAnnotations& annotations) {
        for (TqvGrammarResolver& resolver : annotations.Resolvers)
            ResolveSymbols(resolver.Symbols);
        if (annotations.Entry)
            ResolveSymbols(*annotations.Entry);
        if (annotations.Skip)
            ResolveSymbols(*annotations.Skip);
    }

    void ResolveSequence(TqvGrammarSequence& sequence) {
        ResolveAnnotations(sequence.Annotations);
        for (TqvGrammarItem& item : sequence.Items) {
            if (item.Kind == TqvGrammarItemKind::Terminal)
                ResolveSymbol(item.Symbol);
            else if (item.Kind == TqvGrammarItemKind::Call)
                ResolveCall(item);
            for (TqvGrammarSequence& body : item.Bodies)
                ResolveSequence(body);
        }
    }

    // A bare name in a rule body may be a rule or a token, which only the complete declarations
    // can tell. Rules are tried first; a name that is both has already been reported by
    // DeclareRules.
    void ResolveCall(TqvGrammarItem& item) {
        item.Rule = fGrammar.FindRule(item.RuleName);
        if (item.Rule >= 0)
            return;
        if (fTokens.count(item.RuleName) == 0) {
            Error(item.Pos, "undefined rule or token " + item.RuleName);
            return;
        }
        if (!item.Args.empty())
            Error(item.Pos, "token " + item.RuleName + " takes no arguments");
        // From here on the item is an ordinary terminal, so later steps need no case for calls to
        // tokens. The kind of -1 is a placeholder that ResolveSymbol replaces.
        item.Kind = TqvGrammarItemKind::Terminal;
        item.Symbol = {item.RuleName, false, item.Pos, -1};
        ResolveSymbol(item.Symbol);
    }

    void ResolveEntries() {
        std::map<std::string, TqvGrammarPos> seen;
        for (TqvGrammarEntry& entry : fGrammar.Entries) {
            auto [known, inserted] = seen.emplace(entry.Name, entry.Pos);
            if (!inserted)
                Error(entry.Pos, "entry " + entry.Name + " declared twice (first at " +
                                     known->second.Text() + ")");
            entry.Rule = fGrammar.FindRule(entry.RuleName);
            if (entry.Rule < 0)
                Error(entry.Pos, "entry " + entry.Name + " names undefined rule " + entry.RuleName);
        }
    }

    // --- FIRST sets and empty matches ------------------------------------------------------

    TqvStartInfo ItemInfo(const TqvGrammarItem& item) const {
        // A call is answered from the sets stored so far for its rule, without entering the rule's
        // body. That keeps this finite for recursive rules and is why ComputeStartSets has to
        // repeat.
        switch (item.Kind) {
        case TqvGrammarItemKind::Terminal:
            return {false, {item.Symbol.Kind}};
        case TqvGrammarItemKind::Call: {
            const TqvGrammarRule& rule = fGrammar.Rules[std::size_t(item.Rule)];
            return {rule.Nullable, rule.First};
        }
        case TqvGrammarItemKind::Action:
            return {};
        case TqvGrammarItemKind::Alternatives: {
            // Starts as not nullable, unlike the default, because one nullable body is enough to
            // make the whole group nullable.
            TqvStartInfo info{false, {}};
            for (const TqvGrammarSequence& body : item.Bodies) {
                const TqvStartInfo bodyInfo = SequenceInfo(body);
                info.Nullable = info.Nullable || bodyInfo.Nullable;
                info.First.insert(bodyInfo.First.begin(), bodyInfo.First.end());
            }
            return info;
        }
        case TqvGrammarItemKind::Option:
        case TqvGrammarItemKind::Repetition:
            return {true, SequenceInfo(item.Bodies.front()).First};
        }
        return {};
    }

    TqvStartInfo SequenceInfo(const TqvGrammarSequence& sequence) const {
        return SequenceInfo(sequence, 0);
    }

    // Of the items from index `from` on.
    TqvStartInfo SequenceInfo(const TqvGrammarSequence& sequence, std::size_t from) const {
        // Items add their first kinds up to and including the first one that must match a token.
        // For [a] b c the result is {a, b} and not nullable; c is never looked at.
        TqvStartInfo info;
        for (std::size_t i = from; i < sequence.Items.size() && info.Nullable; ++i) {
            const TqvStartInfo itemInfo = ItemInfo(sequence.Items[i]);
            info.First.insert(itemInfo.First.begin(), itemInfo.First.end());
            info.Nullable = itemInfo.Nullable;
        }
        return info;
    }

    void ComputeStartSets() {
        // A rule may call one that comes later in the list, so passes repeat until one changes
        // nothing. With A: B "x" and B: "y", both starting empty and not nullable, the first pass
        // gives B {y}, the second gives A {y}, and the third confirms it.
        for (bool changed = true; changed;) {
            changed = false;
            for (TqvGrammarRule& rule : fGrammar.Rules) {
                const TqvStartInfo info = SequenceInfo(rule.Body);
                if (info.Nullable != rule.Nullable || info.First != rule.First) {
                    rule.Nullable = info.Nullable;
                    rule.First = info.First;
                    changed = true;
                }
            }
        }
    }

    // --- checks ------------------------------------------------------------------------------

    void CheckEmptyBodies() {
        for (TqvGrammarRule& rule : fGrammar.Rules)
            qvForEachItem(rule.Body, [this](TqvGrammarItem& item) {
                if (item.Kind == TqvGrammarItemKind::Option ||
                    item.Kind == TqvGrammarItemKind::Repetition) {
                    // A repetition whose body matched nothing could go round without consuming a
                    // token. SetGroupTests also benefits: past this check, an option or repetition
                    // body has a non-empty match.
                    if (SequenceInfo(item.Bodies.front()).Nullable)
                        Error(item.Pos,
                              std::string("the body of this ") +
                                  (item.Kind == TqvGrammarItemKind::Option ? "option"
                                                                           : "repetition") +
                                  " can match nothing");
                }
            });
    }

    // Rules called before any token can have been matched.
    void CollectLeftCalls(const TqvGrammarSequence& sequence, std::vector<int>& calls) const {
        // Each nested body is searched with its own stopping point, then the search goes on past
        // the item only if the item can match nothing. In [A] B C with B not nullable, A and B are
        // collected and C is not.
        for (const TqvGrammarItem& item : sequence.Items) {
            if (item.Kind == TqvGrammarItemKind::Call)
                calls.push_back(item.Rule);
            for (const TqvGrammarSequence& body : item.Bodies)
                CollectLeftCalls(body, calls);
            if (!ItemInfo(item).Nullable)
                return;
        }
    }

    void CheckLeftRecursion() {
        const std::size_t count = fGrammar.Rules.size();
        std::vector<std::vector<int>> leftCalls(count);
        for (std::size_t i = 0; i < count; ++i)
            CollectLeftCalls(fGrammar.Rules[i].Body, leftCalls[i]);
        // Depth-first search over the left calls. A callee still on the path closes a cycle; a
        // finished one is not entered again, so each rule is visited once and the search ends.
        enum { kNew, kOnPath, kDone };
        std::vector<int> state(count, kNew);
        std::vector<int> path;
        std::function<void(int)> visit = [&](int rule) {
            state[std::size_t(rule)] = kOnPath;
            path.push_back(rule);
            for (int callee : leftCalls[std::size_t(rule)]) {
                if (state[std::size_t(callee)] == kOnPath)
                    ReportCycle(path, callee);
                else if (state[std::size_t(callee)] == kNew)
                    visit(callee);
            }
            path.pop_back();
            state[std::size_t(rule)] = kDone;
        };
        for (std::size_t i = 0; i < count; ++i)
            if (state[i] == kNew)
                visit(int(i));
    }

    void ReportCycle(const std::vector<int>& path, int start) {
        std::string cycle;
        bool inCycle = false;
        // The path may begin with rules that merely lead to the cycle, so names are taken only
        // from start on. Path S, A, B with a call back to A reads "A -> B -> A".
        for (int rule : path) {
            inCycle = inCycle || rule == start;
            if (inCycle)
                cycle += fGrammar.Rules[std::size_t(rule)].Name + " -> ";
        }
        const TqvGrammarRule& rule = fGrammar.Rules[std::size_t(start)];
        Error(rule.Pos, "left recursion: " + cycle + rule.Name);
    }

    // --- follow sets and tests ---------------------------------------------------------------

    // Visits every item of the sequence, nested ones included, with what can follow it
    // within its rule.
    template <class Visit>
    void WalkSequence(TqvGrammarSequence& sequence, const TqvFollow& after, Visit&& visit) {
        // The analyzer passes itself because the walk works with its Of, Then and Loop, which is
        // why those are public.
        qvWalkWithFollow(*this, sequence, after, visit);
    }

    // Every rule's Follow: the end of input, and what can come after each of its calls,
    // including what follows the calling rule where the call can end it.
    void ComputeRuleFollows() {
        struct TqvCallSite {
            int Callee;
            int Caller;
            TqvFollow After;
        };
        // What follows a call inside its rule does not change, so the sites are gathered once and
        // only the rules' Follow sets are iterated below.
        std::vector<TqvCallSite> sites;
        for (std::size_t r = 0; r < fGrammar.Rules.size(); ++r) {
            fGrammar.Rules[r].Follow = {fGrammar.EofKind};
            WalkSequence(fGrammar.Rules[r].Body, TqvFollow{},
                         [&](TqvGrammarItem& item, const TqvFollow& follow) {
                             if (item.Kind == TqvGrammarItemKind::Call)
                                 sites.push_back({item.Rule, int(r), follow});
                         });
        }
        // Kinds are only ever added, so comparing sizes detects a change, and the finite number of
        // kinds bounds the passes. With s: e ";" and e: t, e gets ";" from its site, and t then
        // gets it from e because the call ends that rule.
        for (bool changed = true; changed;) {
            changed = false;
            for (const TqvCallSite& site : sites) {
                TqvKindIndexSet& follow = fGrammar.Rules[std::size_t(site.Callee)].Follow;
                const std::size_t before = follow.size();
                follow.insert(site.After.Set.begin(), site.After.Set.end());
                if (site.After.ReachesEnd) {
                    const TqvKindIndexSet& outer = fGrammar.Rules[std::size_t(site.Caller)].Follow;
                    follow.insert(outer.begin(), outer.end());
                }
                changed = changed || follow.size() != before;
            }
        }
    }

    void SetGroupTests(TqvGrammarItem& group, const TqvFollow& follow,
                       const TqvKindIndexSet& ruleFollow) {
        // The context may cross the end of the rule, while the tests below may not. It feeds only
        // the viable kinds, which describe what can come next whether or not a test is made.
        TqvKindIndexSet context = follow.Set;
        if (follow.ReachesEnd)
            context.insert(ruleFollow.begin(), ruleFollow.end());
        group.EntryTests.clear();
        group.ViableEntries.clear();
        for (TqvGrammarSequence& body : group.Bodies) {
            const TqvStartInfo info = SequenceInfo(body);
            // An ENTRY annotation replaces the test alone; the viable kinds below are still
            // computed from the body.
            if (body.Annotations.Entry) {
                group.EntryTests.push_back(qvKindsOf(*body.Annotations.Entry));
            } else if (!info.Nullable) {
                group.EntryTests.push_back(info.First);
            } else if (follow.ReachesEnd) {
                // The empty entry means no test, and keeps EntryTests lined up with Bodies by
                // index.
                group.EntryTests.push_back(std::nullopt);
            } else {
                // A body that can match nothing is also right when the next token belongs to what
                // follows: with first kinds {a} before "b", the test is {a, b}.
                TqvKindIndexSet set = info.First;
                set.insert(follow.Set.begin(), follow.Set.end());
                group.EntryTests.push_back(set);
            }
            TqvKindIndexSet viable = info.First;
            if (info.Nullable)
                viable.insert(context.begin(), context.end());
            group.ViableEntries.push_back(std::move(viable));
        }
        // One of the alternatives has to be taken, so there is no skip path to describe.
        if (group.Kind == TqvGrammarItemKind::Alternatives)
            return;
        group.ViableSkip = context;
        const TqvGrammarAnnotations& annotations = group.Bodies.front().Annotations;
        // NOSKIP is looked at before SKIP and so wins over it. An empty SkipTest means that
        // skipping is not tested.
        if (annotations.NoSkip)
            group.SkipTest.reset();
        else if (annotations.Skip)
            group.SkipTest = qvKindsOf(*annotations.Skip);
        else if (follow.ReachesEnd)
            group.SkipTest.reset();
        else
            group.SkipTest = follow.Set;
    }

    TqvGrammar& fGrammar;
    std::map<std::string, int> fTokens; // TokenKey -> index into Tokens
    std::vector<TqvGrammarDiagnostic> fDiagnostics;
};

} // namespace

// Expects a grammar that has not been analysed yet, since DeclareTokens appends to Kinds without
// clearing it. When an error is raised, the grammar keeps what the steps before it wrote.
void TqvGrammarAnalysis::Analyze(TqvGrammar& grammar) {
    TqvAnalyzer(grammar).Run();
}
