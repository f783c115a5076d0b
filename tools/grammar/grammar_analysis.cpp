#include "grammar_analysis.h"

#include <functional>
#include <map>

namespace {

std::string Where(const TqvGrammarPos& pos) {
    return pos.File + ":" + std::to_string(pos.Line);
}

// What a sequence or item can match first, and whether it can match nothing.
struct TqvStartInfo {
    bool Nullable = true;
    TqvKindIndexSet First;
};

// What can follow a place within its rule; ReachesEnd when the end of the rule can.
struct TqvFollow {
    TqvKindIndexSet Set;
    bool ReachesEnd = true;
};

class TqvAnalyzer {
public:
    explicit TqvAnalyzer(TqvGrammar& grammar)
        : fGrammar(grammar) {}

    void Run() {
        ResolveNames();
        ThrowIfFailed();
        ComputeStartSets();
        CheckEmptyBodies();
        CheckLeftRecursion();
        ThrowIfFailed();
        for (TqvGrammarRule& rule : fGrammar.Rules)
            WalkSequence(rule.Body, TqvFollow{});
    }

private:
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
        DeclareTokens();
        DeclareRules();
        for (TqvGrammarRule& rule : fGrammar.Rules)
            ResolveSequence(rule.Body);
        ResolveEntries();
    }

    static std::string TokenKey(const TqvGrammarSymbol& symbol) {
        return (symbol.Quoted ? "\"" : "") + symbol.Name;
    }

    void DeclareTokens() {
        std::map<std::string, int> kindIndex;
        for (std::size_t i = 0; i < fGrammar.Tokens.size(); ++i) {
            TqvGrammarToken& token = fGrammar.Tokens[i];
            auto [known, inserted] = fTokens.emplace(TokenKey(token.Symbol), int(i));
            if (!inserted) {
                Error(token.Symbol.Pos, "token " + token.Symbol.Spelling() +
                                            " declared twice (first at " +
                                            Where(fGrammar.Tokens[known->second].Symbol.Pos) + ")");
                continue;
            }
            auto [kind, added] = kindIndex.emplace(token.CppKind, int(fGrammar.Kinds.size()));
            if (added)
                fGrammar.Kinds.push_back(token.CppKind);
            token.Symbol.Kind = kind->second;
        }
    }

    void DeclareRules() {
        std::map<std::string, int> first;
        for (std::size_t i = 0; i < fGrammar.Rules.size(); ++i) {
            const TqvGrammarRule& rule = fGrammar.Rules[i];
            auto [known, inserted] = first.emplace(rule.Name, int(i));
            if (!inserted)
                Error(rule.Pos, "rule " + rule.Name + " defined twice (first at " +
                                    Where(fGrammar.Rules[known->second].Pos) + ")");
            auto token = fTokens.find(rule.Name);
            if (token != fTokens.end())
                Error(rule.Pos, "rule " + rule.Name + " has the name of a token declared at " +
                                    Where(fGrammar.Tokens[token->second].Symbol.Pos));
        }
    }

    void ResolveSymbol(TqvGrammarSymbol& symbol) {
        auto token = fTokens.find(TokenKey(symbol));
        if (token == fTokens.end()) {
            Error(symbol.Pos, "undefined token " + symbol.Spelling());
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
                                     Where(known->second) + ")");
            entry.Rule = fGrammar.FindRule(entry.RuleName);
            if (entry.Rule < 0)
                Error(entry.Pos, "entry " + entry.Name + " names undefined rule " + entry.RuleName);
        }
    }

    // --- FIRST sets and empty matches ------------------------------------------------------

    TqvStartInfo ItemInfo(const TqvGrammarItem& item) const {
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
        TqvStartInfo info;
        for (std::size_t i = from; i < sequence.Items.size() && info.Nullable; ++i) {
            const TqvStartInfo itemInfo = ItemInfo(sequence.Items[i]);
            info.First.insert(itemInfo.First.begin(), itemInfo.First.end());
            info.Nullable = itemInfo.Nullable;
        }
        return info;
    }

    void ComputeStartSets() {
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

    void ForEachItem(TqvGrammarSequence& sequence,
                     const std::function<void(TqvGrammarItem&)>& visit) {
        for (TqvGrammarItem& item : sequence.Items) {
            visit(item);
            for (TqvGrammarSequence& body : item.Bodies)
                ForEachItem(body, visit);
        }
    }

    void CheckEmptyBodies() {
        for (TqvGrammarRule& rule : fGrammar.Rules)
            ForEachItem(rule.Body, [this](TqvGrammarItem& item) {
                if (item.Kind == TqvGrammarItemKind::Option ||
                    item.Kind == TqvGrammarItemKind::Repetition) {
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
        for (int rule : path) {
            inCycle = inCycle || rule == start;
            if (inCycle)
                cycle += fGrammar.Rules[std::size_t(rule)].Name + " -> ";
        }
        const TqvGrammarRule& rule = fGrammar.Rules[std::size_t(start)];
        Error(rule.Pos, "left recursion: " + cycle + rule.Name);
    }

    // --- follow sets and tests ---------------------------------------------------------------

    static TqvKindIndexSet SetOf(const std::vector<TqvGrammarSymbol>& symbols) {
        TqvKindIndexSet set;
        for (const TqvGrammarSymbol& symbol : symbols)
            set.insert(symbol.Kind);
        return set;
    }

    void WalkSequence(TqvGrammarSequence& sequence, const TqvFollow& after) {
        TqvFollow follow = after;
        for (std::size_t i = sequence.Items.size(); i-- > 0;) {
            TqvGrammarItem& item = sequence.Items[i];
            if (item.IsGroup())
                WalkGroup(item, follow);
            const TqvStartInfo info = ItemInfo(item);
            if (!info.Nullable)
                follow = {info.First, false};
            else
                follow.Set.insert(info.First.begin(), info.First.end());
        }
    }

    void WalkGroup(TqvGrammarItem& group, const TqvFollow& follow) {
        group.EntryTests.clear();
        for (TqvGrammarSequence& body : group.Bodies) {
            const TqvStartInfo info = SequenceInfo(body);
            if (body.Annotations.Entry) {
                group.EntryTests.push_back(SetOf(*body.Annotations.Entry));
            } else if (!info.Nullable) {
                group.EntryTests.push_back(info.First);
            } else if (follow.ReachesEnd) {
                group.EntryTests.push_back(std::nullopt);
            } else {
                TqvKindIndexSet set = info.First;
                set.insert(follow.Set.begin(), follow.Set.end());
                group.EntryTests.push_back(set);
            }
            if (group.Kind == TqvGrammarItemKind::Repetition) {
                TqvFollow bodyFollow = follow;
                bodyFollow.Set.insert(info.First.begin(), info.First.end());
                WalkSequence(body, bodyFollow);
            } else {
                WalkSequence(body, follow);
            }
        }
        if (group.Kind == TqvGrammarItemKind::Alternatives)
            return;
        const TqvGrammarAnnotations& annotations = group.Bodies.front().Annotations;
        if (annotations.NoSkip)
            group.SkipTest.reset();
        else if (annotations.Skip)
            group.SkipTest = SetOf(*annotations.Skip);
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

void TqvGrammarAnalysis::Analyze(TqvGrammar& grammar) {
    TqvAnalyzer(grammar).Run();
}
