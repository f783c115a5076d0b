#include "grammar_prediction.h"

#include "grammar_kind_bits.h"
#include "grammar_open_ends.h"
#include "grammar_paths.h"
#include "grammar_sequence_merge.h"
#include "grammar_walk.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

namespace {

// Token strings as sequences of kind sets, position by position: a sequence shorter
// than the depth stands for strings of exactly that length, one of the depth for
// strings of the depth or longer. Sequences that differ in one position are merged,
// and a language of more than kMaxSequences is merged further, the closest pairs in its
// merge order first (see TqvMergeOrder and Run), so a language admits more strings than
// the grammar does, never fewer; but a call and a column name keep apart what they allow
// after their second token. The strings ahead of a group's path, which its tables hold,
// keep up to kPathSequences: the languages they are made of are merged already, and
// merging once more where a path has many shapes (a constant's) would mix those of one
// name ("a.b.next", "a.next" then a comma) into a string that another path holds alone
// ("a.b" then a comma).
class TqvAhead {
public:
    using TqvSequence = TqvKindSequence;

    static constexpr std::size_t kMaxSequences = 12;
    static constexpr std::size_t kPathSequences = 20;

    // A language merges in the order given; those made from it merge alike.
    TqvAhead(int depth, std::size_t kinds, TqvMergeOrder order)
        : fDepth(depth)
        , fKinds(kinds)
        , fOrder(order) {}

    static TqvAhead Empty(int depth, std::size_t kinds, TqvMergeOrder order) {
        return TqvAhead(depth, kinds, order);
    }
    static TqvAhead Nothing(int depth, std::size_t kinds, TqvMergeOrder order) {
        TqvAhead ahead(depth, kinds, order);
        ahead.fSequences.push_back({});
        return ahead;
    }
    static TqvAhead Token(int depth, std::size_t kinds, TqvMergeOrder order, int kind) {
        TqvAhead ahead(depth, kinds, order);
        TqvKindBits bits(kinds);
        bits.Add(kind);
        ahead.fSequences.push_back({bits});
        return ahead;
    }

    bool IsEmpty() const { return fSequences.empty(); }

    // Adds the other language's strings.
    void Unite(const TqvAhead& other) {
        fSequences.insert(fSequences.end(), other.fSequences.begin(), other.fSequences.end());
        Normalize();
    }

    // The strings of this language followed by those of next.
    TqvAhead Then(const TqvAhead& next, std::size_t limit = kMaxSequences) const {
        TqvAhead result(fDepth, fKinds, fOrder);
        for (const TqvSequence& head : fSequences) {
            if (int(head.size()) == fDepth) {
                if (!next.IsEmpty())
                    result.fSequences.push_back(head);
                continue;
            }
            for (const TqvSequence& tail : next.fSequences) {
                TqvSequence joined = head;
                for (std::size_t i = 0; i < tail.size() && int(joined.size()) < fDepth; ++i)
                    joined.push_back(tail[i]);
                result.fSequences.push_back(std::move(joined));
            }
        }
        result.Normalize(limit);
        return result;
    }

    // Whether every string of other is one of this language's as well (as far as a
    // single sequence of this language takes each sequence of other in).
    bool Covers(const TqvAhead& other) const {
        for (const TqvSequence& sequence : other.fSequences)
            if (std::none_of(fSequences.begin(), fSequences.end(),
                             [&](const TqvSequence& own) { return Covers(own, sequence); }))
                return false;
        return true;
    }

    // The sequences of the strings as long as the depth or longer.
    TqvStringsAhead Sequences() const { return SequencesOf(true); }
    // Every sequence, the shorter ones included.
    TqvStringsAhead AllSequences() const { return SequencesOf(false); }

private:
    TqvStringsAhead SequencesOf(bool fullLengthOnly) const {
        TqvStringsAhead sequences;
        for (const TqvSequence& sequence : fSequences) {
            if (fullLengthOnly && int(sequence.size()) != fDepth)
                continue;
            std::vector<TqvKindIndexSet> sets;
            for (const TqvKindBits& position : sequence)
                sets.push_back(position.Indexes());
            sequences.push_back(std::move(sets));
        }
        return sequences;
    }

    static bool Covers(const TqvSequence& wide, const TqvSequence& narrow) {
        if (wide.size() != narrow.size())
            return false;
        for (std::size_t i = 0; i < wide.size(); ++i)
            if (!wide[i].Covers(narrow[i]))
                return false;
        return true;
    }

    // Drops sequences another one covers and merges those of one length that differ in
    // one position, then merges the closest pairs while there are too many.
    void Normalize(std::size_t limit = kMaxSequences) {
        qvMergeSequences(fSequences, limit, fOrder);
        std::sort(fSequences.begin(), fSequences.end());
    }

    int fDepth;
    std::size_t fKinds;
    TqvMergeOrder fOrder;
    std::vector<TqvSequence> fSequences;
};

class TqvPredictor : public TqvItemLanguages<TqvPredictor, TqvAhead> {
public:
    TqvPredictor(TqvGrammar& grammar, int depth)
        : fGrammar(grammar)
        , fDepth(depth)
        , fKinds(grammar.Kinds.size()) {}

    // The strings ahead of the groups' paths come from languages merged closest pairs first,
    // and where the languages merged first-alike-first leave fewer strings open between a
    // group's paths, from those: merging cannot keep apart every string some group tells
    // apart, and which strings one order mixes differs from group to group (a method's
    // dot, name and bracket after a column in one grammar, a column and a call's owner in
    // another). Either order admits every string the grammar does. The tables that count
    // none of some calls (qvMakeClosedTables) come from the closest-first languages.
    void Run() {
        fGrammar.PredictionDepth = fDepth;
        TqvPathsByGroup firstsApart = PathsInOrder(TqvMergeOrder::FirstsApart);
        const TqvAhead end = ComputeLanguages(TqvMergeOrder::Closest);
        StorePaths();
        TakePathsLeavingLessOpen(std::move(firstsApart));
        MarkPredictionsInContext();
        TqvGrammarOpenEnds::Mark(fGrammar);
        qvMakeClosedTables(
            *this, fGrammar, end, &TqvGrammarItem::ClosingCounters,
            [this](const TqvGrammarItem& group, const TqvAhead& after) {
                return PathsOf(group, after, &TqvAhead::Sequences);
            },
            [](const std::vector<TqvStringsAhead>& closed, const TqvGrammarItem& group) {
                return SeparatesMore(closed, group.PathsAhead);
            },
            [](TqvGrammarItem& group, std::vector<TqvStringsAhead> closed) {
                group.ClosedPathsAhead = std::move(closed);
            });
    }

    // The pieces of the languages the walk composes.
    TqvAhead Nothing() const { return TqvAhead::Nothing(fDepth, fKinds, fOrder); }
    TqvAhead None() const { return TqvAhead::Empty(fDepth, fKinds, fOrder); }
    TqvAhead Token(int kind) const { return TqvAhead::Token(fDepth, fKinds, fOrder, kind); }
    const TqvAhead& First(int rule) const { return fFirsts[std::size_t(rule)]; }

private:
    // A group's strings ahead of its paths, with what follows the rule and without.
    struct TqvGroupPaths {
        std::vector<TqvStringsAhead> Ahead;
        std::vector<TqvStringsAhead> Local;
    };
    using TqvPathsByGroup = std::map<TqvGrammarItem*, TqvGroupPaths>;

    // The groups whose paths are compared pair by pair for the choice of their strings:
    // the comparison grows with the square of the paths and of their strings, and the
    // groups of more paths are mostly choices of a keyword, which the next token tells.
    static constexpr std::size_t kMaxPathsCompared = 8;

    // Every rule's firsts and follows in the order given, which the pieces take on; answers
    // what ends the input.
    TqvAhead ComputeLanguages(TqvMergeOrder order) {
        fOrder = order;
        qvComputeRuleFirsts(*this, fGrammar, fFirsts, None());
        TqvAhead end = Nothing();
        for (int i = 0; i < fDepth; ++i)
            end = end.Then(Token(fGrammar.EofKind));
        qvComputeRuleFollows(*this, fGrammar, fFollows, end);
        return end;
    }

    // Gives each group the strings ahead of its paths, with what follows the rule and
    // without, and each group and call what follows it in its rule.
    void StorePaths() {
        for (std::size_t r = 0; r < fGrammar.Rules.size(); ++r) {
            Walk(fGrammar.Rules[r].Body, fFollows[r],
                 [this](TqvGrammarItem& item, const TqvAhead& after) {
                     if (item.IsGroup())
                         item.PathsAhead = PathsOf(item, after, &TqvAhead::Sequences);
                 });
            Walk(fGrammar.Rules[r].Body, Nothing(),
                 [this](TqvGrammarItem& item, const TqvAhead& after) {
                     if (item.IsGroup())
                         item.LocalPathsAhead = PathsOf(item, after, &TqvAhead::AllSequences);
                     if (item.IsGroup() || item.Kind == TqvGrammarItemKind::Call)
                         item.LocalAfter = after.AllSequences();
                 });
        }
    }

    // The strings ahead of the paths of every group compared, from languages in the order.
    TqvPathsByGroup PathsInOrder(TqvMergeOrder order) {
        ComputeLanguages(order);
        StorePaths();
        TqvPathsByGroup paths;
        for (TqvGrammarRule& rule : fGrammar.Rules)
            qvForEachItem(rule.Body, [&](TqvGrammarItem& item) {
                if (IsCompared(item))
                    paths[&item] = {std::move(item.PathsAhead), std::move(item.LocalPathsAhead)};
            });
        return paths;
    }

    static bool IsCompared(const TqvGrammarItem& item) {
        return item.IsGroup() && item.Bodies.size() <= kMaxPathsCompared;
    }

    // Takes a group's other strings where every string two of its paths share there, they
    // share in its own, and not the other way round.
    static void TakePathsLeavingLessOpen(TqvPathsByGroup others) {
        for (auto& [group, paths] : others) {
            if (qvLeavesOpenWithin(paths.Ahead, group->PathsAhead) &&
                !qvLeavesOpenWithin(group->PathsAhead, paths.Ahead)) {
                group->PathsAhead = std::move(paths.Ahead);
                group->LocalPathsAhead = std::move(paths.Local);
            }
        }
    }

    // Visits every item of the sequence, nested ones included, with what can follow
    // it, up to and beyond the end of the rule (after).
    template <class Visit>
    void Walk(TqvGrammarSequence& sequence, const TqvAhead& after, Visit&& visit) {
        qvWalkWithFollow(*this, sequence, after, visit);
    }

    // The strings ahead of each path of the group, as the given form of sequences.
    std::vector<TqvStringsAhead> PathsOf(const TqvGrammarItem& group, const TqvAhead& after,
                                         TqvStringsAhead (TqvAhead::*form)() const) const {
        std::vector<TqvStringsAhead> paths;
        if (group.Kind == TqvGrammarItemKind::Alternatives) {
            for (const TqvGrammarSequence& body : group.Bodies)
                paths.push_back((Of(body).Then(after, TqvAhead::kPathSequences).*form)());
            return paths;
        }
        const TqvAhead body = Of(group.Bodies.front());
        const TqvAhead goOn =
            group.Kind == TqvGrammarItemKind::Repetition ? Loop(body, after) : after;
        paths.push_back((body.Then(goOn, TqvAhead::kPathSequences).*form)());
        paths.push_back((after.*form)());
        return paths;
    }

    // Whether the strings ahead of some two paths share none in closed where they share
    // one in every: only then do the tables tell more.
    static bool SeparatesMore(const std::vector<TqvStringsAhead>& closed,
                              const std::vector<TqvStringsAhead>& every) {
        for (std::size_t a = 0; a < every.size(); ++a)
            for (std::size_t b = a + 1; b < every.size(); ++b)
                if (qvShareAString(every[a], every[b]) && !qvShareAString(closed[a], closed[b]))
                    return true;
        return StartsFewerPaths(closed, every);
    }

    // Whether a kind that the next token of several paths may have starts fewer of them
    // in the closed strings: the next token alone then tells more (KeepClosedPathsAhead).
    static bool StartsFewerPaths(const std::vector<TqvStringsAhead>& closed,
                                 const std::vector<TqvStringsAhead>& every) {
        const auto pathsByKind = [](const std::vector<TqvStringsAhead>& paths) {
            std::map<int, int> byKind;
            for (const TqvStringsAhead& path : paths)
                for (int kind : qvFirstKinds(path))
                    ++byKind[kind];
            return byKind;
        };
        const std::map<int, int> before = pathsByKind(every);
        const std::map<int, int> after = pathsByKind(closed);
        return std::any_of(before.begin(), before.end(), [&](const auto& kind) {
            const auto closedKind = after.find(kind.first);
            return kind.second > 1 &&
                   (closedKind == after.end() ? 0 : closedKind->second) < kind.second;
        });
    }

    // A group whose paths the strings ahead may leave open, where a path can reach the end
    // of the rule within the depth, is told apart in a single pass by what follows the
    // calls that led to it. Where its paths still stay open, the ways its own lookahead
    // leaves are told apart by what follows the group, and past the rule's end by what
    // follows those calls. The calls into rules that lead to such a group note what
    // follows them.
    void MarkPredictionsInContext() {
        std::vector<bool> leadsToGroup(fGrammar.Rules.size(), false);
        for (std::size_t r = 0; r < fGrammar.Rules.size(); ++r)
            qvForEachItem(fGrammar.Rules[r].Body, [&](TqvGrammarItem& item) {
                if (!item.IsGroup())
                    return;
                const bool mayStayOpen = item.Bodies.size() > kMaxGroupPaths
                                             ? qvPathsShareKinds(item)
                                             : qvPathsMayStayOpen(item);
                item.PredictsInContext =
                    item.Bodies.size() <= kMaxGroupPaths && ReachesRuleEnd(item) && mayStayOpen;
                item.ChecksWhatFollows = mayStayOpen;
                if (mayStayOpen && item.Kind == TqvGrammarItemKind::Alternatives &&
                    item.Bodies.size() <= kMaxGroupPaths)
                    item.FollowFirst = PathsEndingWhereOthersGoOn(item);
                if (item.PredictsInContext || (mayStayOpen && EndsRule(item.LocalAfter)))
                    leadsToGroup[r] = true;
            });
        for (bool changed = true; changed;) {
            changed = false;
            for (std::size_t r = 0; r < fGrammar.Rules.size(); ++r)
                qvForEachItem(fGrammar.Rules[r].Body, [&](TqvGrammarItem& item) {
                    if (item.Kind == TqvGrammarItemKind::Call && !leadsToGroup[r] &&
                        leadsToGroup[std::size_t(item.Rule)]) {
                        leadsToGroup[r] = true;
                        changed = true;
                    }
                });
        }
        for (TqvGrammarRule& rule : fGrammar.Rules)
            qvForEachItem(rule.Body, [&](TqvGrammarItem& item) {
                item.NotesContext = item.Kind == TqvGrammarItemKind::Call &&
                                    leadsToGroup[std::size_t(item.Rule)] &&
                                    !EndsRuleAtOnce(item.LocalAfter);
            });
    }

    // The paths that end the rule with a call another path makes and goes on after, and
    // whose every string another path may go on with: such a path cannot be told apart
    // from the others before it ends, and where what follows rules it out, it dies right
    // after that call (one bit a path).
    std::uint64_t PathsEndingWhereOthersGoOn(const TqvGrammarItem& group) const {
        const std::vector<TqvStringsAhead>& paths = group.LocalPathsAhead;
        std::uint64_t found = 0;
        for (std::size_t a = 0; a < paths.size(); ++a) {
            const int last = LastCall(group.Bodies[a]);
            const bool sharesCall =
                last >= 0 && std::any_of(group.Bodies.begin(), group.Bodies.end(),
                                         [&](const TqvGrammarSequence& body) {
                                             return &body != &group.Bodies[a] &&
                                                    CallsAndGoesOn(body, last);
                                         });
            if (sharesCall && EndsRule(paths[a]) &&
                std::all_of(paths[a].begin(), paths[a].end(),
                            [&](const auto& string) { return GoesOnInAnother(paths, a, string); }))
                found |= std::uint64_t(1) << a;
        }
        return found;
    }

    // The rule a body calls last, actions aside; -1 where it ends otherwise.
    static int LastCall(const TqvGrammarSequence& body) {
        for (auto item = body.Items.rbegin(); item != body.Items.rend(); ++item)
            if (item->Kind != TqvGrammarItemKind::Action)
                return item->Kind == TqvGrammarItemKind::Call ? item->Rule : -1;
        return -1;
    }

    // Whether the body calls the rule and has more than actions after the call.
    static bool CallsAndGoesOn(const TqvGrammarSequence& body, int rule) {
        bool called = false;
        for (const TqvGrammarItem& item : body.Items) {
            if (called && item.Kind != TqvGrammarItemKind::Action)
                return true;
            called = called || (item.Kind == TqvGrammarItemKind::Call && item.Rule == rule);
        }
        return false;
    }

    // Whether a path other than the one at skip has a string that the given one begins
    // (longer where the given one ends the rule): sets that share a kind at every position.
    bool GoesOnInAnother(const std::vector<TqvStringsAhead>& paths, std::size_t skip,
                         const std::vector<TqvKindIndexSet>& given) const {
        const std::size_t least = int(given.size()) < fDepth ? given.size() + 1 : given.size();
        for (std::size_t b = 0; b < paths.size(); ++b) {
            if (b == skip)
                continue;
            for (const auto& string : paths[b])
                if (string.size() >= least &&
                    std::equal(given.begin(), given.end(), string.begin(), qvShareAKind))
                    return true;
        }
        return false;
    }

    // Whether nothing but the rule's end follows: a call there passes every token over to
    // the calls below it, so that noting it would change no test.
    bool EndsRuleAtOnce(const TqvStringsAhead& strings) const {
        return !strings.empty() && fGrammar.PredictionDepth > 0 &&
               std::all_of(
                   strings.begin(), strings.end(),
                   [](const std::vector<TqvKindIndexSet>& string) { return string.empty(); });
    }

    bool ReachesRuleEnd(const TqvGrammarItem& group) const {
        return std::any_of(group.LocalPathsAhead.begin(), group.LocalPathsAhead.end(),
                           [this](const TqvStringsAhead& path) { return EndsRule(path); });
    }

    // Whether a string is shorter than the depth: the rule ends after it.
    bool EndsRule(const TqvStringsAhead& strings) const {
        return std::any_of(strings.begin(), strings.end(),
                           [this](const auto& sequence) { return int(sequence.size()) < fDepth; });
    }

    TqvGrammar& fGrammar;
    int fDepth;
    std::size_t fKinds;
    TqvMergeOrder fOrder = TqvMergeOrder::Closest;
    std::vector<TqvAhead> fFirsts;
    std::vector<TqvAhead> fFollows;
};

} // namespace

void TqvGrammarPrediction::Compute(TqvGrammar& grammar, int depth) {
    TqvPredictor(grammar, depth).Run();
}
