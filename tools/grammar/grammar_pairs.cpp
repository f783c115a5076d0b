/*
 * Finds, for groups of at most kMaxGroupPaths bodies, the second token kinds that tell apart paths
 * sharing a first kind. Languages cut to two tokens are composed in order: what each rule starts
 * with, then what follows it, and from both the strings of each path. A walk over the rules stores
 * the telling pairs in PairsAhead. The closed tables come last, since a group closes on a counter
 * only where the closed pairs tell more than the PairsAhead already stored. All results stay in
 * the grammar's items.
 */
#include "grammar_pairs.h"

#include "grammar_kind_bits.h"
#include "grammar_open_ends.h"
#include "grammar_paths.h"
#include "grammar_walk.h"

#include <algorithm>
#include <map>

namespace {

// A language cut to its first two tokens: whether it holds the empty string, the kinds
// of its one-token strings, and for each first kind of its longer strings the kinds
// that can come second.
class TqvPairs {
public:
    // The language of no strings at all, not even the empty one; Nothing, by contrast, holds
    // exactly the empty string.
    explicit TqvPairs(std::size_t kinds)
        : fKinds(kinds)
        , fOnes(kinds) {}

    static TqvPairs Nothing(std::size_t kinds) {
        TqvPairs pairs(kinds);
        pairs.fHoldsEmpty = true;
        return pairs;
    }
    static TqvPairs Token(std::size_t kinds, int kind) {
        TqvPairs pairs(kinds);
        pairs.fOnes.Add(kind);
        return pairs;
    }

    const std::map<int, TqvKindBits>& Twos() const { return fTwos; }
    bool HoldsOne(int kind) const { return fOnes.Contains(kind); }

    // Adds the strings of other. The two languages must be made for the same number of kinds.
    void Unite(const TqvPairs& other) {
        fHoldsEmpty = fHoldsEmpty || other.fHoldsEmpty;
        fOnes.Unite(other.fOnes);
        for (const auto& [first, seconds] : other.fTwos)
            SecondsOf(first).Unite(seconds);
    }

    // Every string of this language followed by every string of next, cut again to two tokens.
    // With the one-token string a here, and b and c d in next, the result has a followed by b or
    // c; the d is cut off.
    TqvPairs Then(const TqvPairs& next) const {
        TqvPairs result(fKinds);
        result.fHoldsEmpty = fHoldsEmpty && next.fHoldsEmpty;
        // A one-token string stays one token long only where next can add nothing to it.
        if (next.fHoldsEmpty)
            result.fOnes.Unite(fOnes);
        // These strings already fill both positions, so next cannot change them.
        result.fTwos = fTwos;
        const TqvKindBits nextFirsts = next.Firsts();
        for (int first : fOnes.Indexes())
            result.SecondsOf(first).Unite(nextFirsts);
        // Where this language may be empty, the strings of next can stand at the front as they
        // are.
        if (fHoldsEmpty) {
            result.fOnes.Unite(next.fOnes);
            for (const auto& [first, seconds] : next.fTwos)
                result.SecondsOf(first).Unite(seconds);
        }
        return result;
    }

    // Whether no string of other is missing here. A first kind that other lists must be listed
    // here too, even if it has no seconds there.
    bool Covers(const TqvPairs& other) const {
        if (other.fHoldsEmpty && !fHoldsEmpty)
            return false;
        if (!fOnes.Covers(other.fOnes))
            return false;
        for (const auto& [first, seconds] : other.fTwos) {
            const auto own = fTwos.find(first);
            if (own == fTwos.end() || !own->second.Covers(seconds))
                return false;
        }
        return true;
    }

private:
    TqvKindBits Firsts() const {
        TqvKindBits firsts = fOnes;
        for (const auto& [first, seconds] : fTwos)
            firsts.Add(first);
        return firsts;
    }
    // Makes an empty set on first use, so that callers can unite into it without testing for the
    // entry.
    TqvKindBits& SecondsOf(int first) {
        return fTwos.try_emplace(first, TqvKindBits(fKinds)).first->second;
    }

    std::size_t fKinds;
    bool fHoldsEmpty = false;
    TqvKindBits fOnes;
    // A kind can be a key here and stand in fOnes as well, when it may end the string or go on.
    std::map<int, TqvKindBits> fTwos;
};

// Supplies the base with the pieces of the languages (Nothing, None, Token, First) and uses the
// compositions Of and Loop on them.
class TqvPairPredictor : public TqvItemLanguages<TqvPairPredictor, TqvPairs> {
public:
    explicit TqvPairPredictor(TqvGrammar& grammar)
        : fGrammar(grammar)
        , fKinds(grammar.Kinds.size()) {}

    void Run() {
        qvComputeRuleFirsts(*this, fGrammar, fFirsts, TqvPairs(fKinds));
        // The end of input is doubled so that a path has a second token even at the end of the
        // text: one that reads only x there gives x then EofKind, and one that reads nothing gives
        // EofKind twice.
        const TqvPairs eof = TqvPairs::Token(fKinds, fGrammar.EofKind);
        qvComputeRuleFollows(*this, fGrammar, fFollows, eof.Then(eof));
        for (std::size_t r = 0; r < fGrammar.Rules.size(); ++r)
            qvWalkWithFollow(*this, fGrammar.Rules[r].Body, fFollows[r],
                             [this](TqvGrammarItem& item, const TqvPairs& after) {
                                 if (item.IsGroup() && item.Bodies.size() <= kMaxGroupPaths)
                                     item.PairsAhead = PairsOf(PathsOf(item, after));
                             });
        // For the pairs, a cut's counter is tried only where ClosingCounters already holds it, so
        // the strings ahead must have closed their tables before this runs.
        qvMakeClosedTables(
            *this, fGrammar, eof.Then(eof), &TqvGrammarItem::PairsClosingCounters,
            [this](const TqvGrammarItem& group, const TqvPairs& after) {
                // A group with too many paths gives no pairs, so TellsMore is false for it and it
                // closes on no counter.
                return group.Bodies.size() <= kMaxGroupPaths ? PairsOf(PathsOf(group, after))
                                                             : std::vector<TqvPathPair>();
            },
            [](const std::vector<TqvPathPair>& closed, const TqvGrammarItem& group) {
                return TellsMore(closed, group.PairsAhead);
            },
            [](TqvGrammarItem& group, std::vector<TqvPathPair> closed) {
                group.ClosedPairsAhead = std::move(closed);
            });
    }

    // The pieces of the languages the walk composes.
    TqvPairs Nothing() const { return TqvPairs::Nothing(fKinds); }
    TqvPairs None() const { return TqvPairs(fKinds); }
    TqvPairs Token(int kind) const { return TqvPairs::Token(fKinds, kind); }
    const TqvPairs& First(int rule) const { return fFirsts[std::size_t(rule)]; }

private:
    // Whether some path's first kind takes fewer kinds second in closed than in every:
    // only then do the pairs tell more.
    static bool TellsMore(const std::vector<TqvPathPair>& closed,
                          const std::vector<TqvPathPair>& every) {
        // A pair absent from every belongs to a path that ruled out nothing there, so having it is
        // a gain. Otherwise the seconds must be a proper subset: {3, 8} against {3, 5, 8} tells
        // more, equal sets do not. std::includes needs both lists in ascending order.
        return std::any_of(closed.begin(), closed.end(), [&](const TqvPathPair& pair) {
            const auto same = std::find_if(every.begin(), every.end(), [&](const TqvPathPair& own) {
                return own.First == pair.First && own.Path == pair.Path;
            });
            return same == every.end() || (same->Seconds != pair.Seconds &&
                                           std::includes(same->Seconds.begin(), same->Seconds.end(),
                                                         pair.Seconds.begin(), pair.Seconds.end()));
        });
    }

    // The pairs of each path: the alternatives in order, or a body and the way out.
    std::vector<TqvPairs> PathsOf(const TqvGrammarItem& group, const TqvPairs& after) const {
        std::vector<TqvPairs> paths;
        if (group.Kind == TqvGrammarItemKind::Alternatives) {
            for (const TqvGrammarSequence& body : group.Bodies)
                paths.push_back(Of(body).Then(after));
            return paths;
        }
        const TqvPairs body = Of(group.Bodies.front());
        // After one round a repetition may start another or leave, while an option goes straight
        // on to what follows.
        paths.push_back(
            body.Then(group.Kind == TqvGrammarItemKind::Repetition ? Loop(body, after) : after));
        paths.push_back(after);
        return paths;
    }

    // For each first kind that several paths share, the seconds of each path that can
    // leave out a second kind another of those paths takes: only those tell paths apart.
    std::vector<TqvPathPair> PairsOf(const std::vector<TqvPairs>& paths) const {
        std::map<int, std::vector<int>> pathsOfFirst;
        for (std::size_t p = 0; p < paths.size(); ++p)
            for (const auto& [first, seconds] : paths[p].Twos())
                pathsOfFirst[first].push_back(int(p));
        std::vector<TqvPathPair> pairs;
        for (const auto& [first, sharing] : pathsOfFirst) {
            // A path that may end after the first kind has no second token to test, so the whole
            // kind is left out.
            if (sharing.size() < 2 || std::any_of(sharing.begin(), sharing.end(), [&](int p) {
                    return paths[std::size_t(p)].HoldsOne(first);
                }))
                continue;
            TqvKindBits all(fKinds);
            for (int p : sharing)
                all.Unite(paths[std::size_t(p)].Twos().at(first));
            for (int p : sharing) {
                const TqvKindBits& seconds = paths[std::size_t(p)].Twos().at(first);
                // A path that takes all the seconds can never be ruled out by one. With seconds
                // {2, 6} for path 0 and {6} for path 1, only path 1 gets a pair: a 2 excludes it,
                // and a 6 leaves both open.
                if (!seconds.Covers(all))
                    pairs.push_back({first, p, seconds.Indexes()});
            }
        }
        return pairs;
    }

    TqvGrammar& fGrammar;
    std::size_t fKinds;
    std::vector<TqvPairs> fFirsts;
    std::vector<TqvPairs> fFollows;
};

} // namespace

void TqvGrammarPairs::Compute(TqvGrammar& grammar) {
    TqvPairPredictor(grammar).Run();
}
