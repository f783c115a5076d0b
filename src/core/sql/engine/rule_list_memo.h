#pragma once

#include "core/sql/engine/way_points.h"

#include <cstdint>
#include <span>
#include <vector>

// What the general form of a rule left from a list of ways, remembered for one lookahead
// pass. A rule's outcome from a token depends on nothing but the tokens, and the order
// of the ways it leaves on nothing but the order of the ways it started from: a second
// call of the rule on ways standing at the same tokens, in the same order, leaves the
// same ways, each the first run's decisions after its origin spliced onto the way at
// hand. Without this, a run of joins whose ON clauses each may close one of several
// joins before them (MySQL's ON is optional after a plain or inner join) reads the rest
// of the text again for every way of pairing them, doubling the work with every join.
//
// The single-way forms keep a memo of their own by rule and token; this one serves the
// general form, whose lists mix ways from several tokens: a rule run on them orders its
// results by its own decisions before the ways they came from, so the results of each
// way alone could not be put back in that order.
class TqvRuleListMemo {
public:
    TqvRuleListMemo() = default;
    TqvRuleListMemo(const TqvRuleListMemo&) = delete;
    TqvRuleListMemo& operator=(const TqvRuleListMemo&) = delete;
    ~TqvRuleListMemo() { Forget(); }

    // Replaces the ways by what a finished run of the rule left from ways at the same
    // tokens in the same order; answers whether one was found.
    bool Replay(int rule, TqvWayPointsList& ways);
    // Starts recording a run of the rule from the ways; the handle goes to Finish.
    int Start(int rule, const TqvWayPointsList& ways);
    // Records the ways the run left. A run whose end Finish never sees (an exception
    // passed) is kept unfinished, never replayed, and let go by Forget.
    void Finish(int run, const TqvWayPointsList& ways);
    // Lets every run go, with the points they hold.
    void Forget();

private:
    struct TqvRun {
        std::uint64_t Hash;
        int Rule;
        std::uint32_t First; // origins and their tokens, [First, First + Count)
        std::uint32_t Count;
        std::uint32_t ResultsFirst = 0; // [ResultsFirst, ResultsEnd) of fResults
        std::uint32_t ResultsEnd = 0;
        // Whether each result knows its origin: found at the first replay, since most
        // runs are never replayed and the walk goes over every point a result made.
        bool Attributed = false;
        bool Broken = false; // a result whose origin was not found: never replayed
    };
    // A way the run left: the index of the origin it came from among the run's (once
    // attributed), its last point (retained) and the token it stood at.
    struct TqvResult {
        std::uint32_t Origin;
        TqvWayPoint* Last;
        int Token;
    };
    // Finds the origin of each of the run's results; answers false when one has none.
    bool Attribute(TqvRun& run);
    static constexpr std::uint32_t kEmptySlot = 0;

    static std::uint64_t HashOf(int rule, const TqvWayPointsList& ways);
    bool Matches(const TqvRun& run, std::uint64_t hash, int rule,
                 const TqvWayPointsList& ways) const;
    // The index of the origin the point descends from (or is), walking its parents;
    // -1 when none is met.
    static int OriginOf(const TqvWayPoint* point, std::span<TqvWayPoint* const> origins);
    void Insert(std::uint32_t run);
    // Puts the entry (run index + 1) into the first free slot from its hash's.
    void Place(std::uint32_t entry);
    void GrowSlots();

    std::vector<TqvRun> fRuns;
    std::vector<TqvWayPoint*> fOrigins; // retained
    std::vector<int> fTokens;           // the token each origin stood at
    std::vector<TqvResult> fResults;
    // Finished runs by hash, open addressing: run index + 1, kEmptySlot when free; and
    // the slots in use, so that forgetting touches only those.
    std::vector<std::uint32_t> fSlots;
    std::vector<std::uint32_t> fUsedSlots;
    std::vector<TqvWayPoint*> fStarts; // Replay's ways at hand, reused
};
