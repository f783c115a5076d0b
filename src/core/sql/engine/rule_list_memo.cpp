/*
 * Stores recorded runs as index ranges into shared arrays and finds the finished ones through a
 * hash table keyed by rule and starting tokens. Start copies the ways a run begins from, Finish
 * adds its results and makes it findable, and Replay rebuilds a list from a match, tracing results
 * to their origins on first use. The points held stay retained until Forget releases them and
 * empties the arrays together.
 */
#include "core/sql/engine/rule_list_memo.h"

#include "core/foundation/hash_mix.h"
#include "core/sql/engine/way_splices.h"

#include <algorithm>

namespace {

// A power of two, kept so by doubling, because probing wraps with size - 1 as a bit mask.
constexpr std::size_t kFirstSlots = 64;

} // namespace

std::uint64_t TqvRuleListMemo::HashOf(int rule, const TqvWayPointsList& ways) {
    std::uint64_t hash = qvHashMix(0, std::uint32_t(rule));
    for (const TqvWayPoint* way : ways)
        hash = qvHashMix(hash, std::uint32_t(way->TokenNum));
    return hash;
}

bool TqvRuleListMemo::Matches(const TqvRun& run, std::uint64_t hash, int rule,
                              const TqvWayPointsList& ways) const {
    // Equal counts also keep the token walk below inside this run's own range.
    if (run.Hash != hash || run.Rule != rule || run.Count != std::uint32_t(ways.Count()))
        return false;
    const int* token = fTokens.data() + run.First;
    for (const TqvWayPoint* way : ways)
        if (*token++ != way->TokenNum)
            return false;
    return true;
}

bool TqvRuleListMemo::Replay(int rule, TqvWayPointsList& ways) {
    // Before the first insertion fSlots has no elements, so the mask below would wrap and the
    // probe would read outside it.
    if (fUsedSlots.empty())
        return false;
    const std::uint64_t hash = HashOf(rule, ways);
    const std::size_t mask = fSlots.size() - 1;
    TqvRun* found = nullptr;
    // Ends at a free slot, which exists because Insert keeps the table at most half full.
    for (std::size_t i = hash & mask; fSlots[i] != kEmptySlot; i = (i + 1) & mask) {
        TqvRun& run = fRuns[fSlots[i] - 1];
        if (!run.Broken && Matches(run, hash, rule, ways)) {
            found = &run;
            break;
        }
    }
    // Attribution comes before the list is touched, so a false answer leaves the caller's ways as
    // they were.
    if (found == nullptr || !Attribute(*found))
        return false;
    // the ways at hand are held while the list is rebuilt from them
    fStarts.assign(ways.begin(), ways.end());
    for (TqvWayPoint* start : fStarts)
        RetainWayPoint(start);
    ways.Clear();
    for (std::uint32_t i = found->ResultsFirst; i < found->ResultsEnd; ++i) {
        const TqvResult& result = fResults[i];
        // Matching ways stand in the same order as the run's origins, so one index picks both the
        // old origin and its counterpart at hand.
        TqvWayPoint* const origin = fOrigins[found->First + result.Origin];
        TqvWayPoint* const start = fStarts[result.Origin];
        TqvWayPoint* way =
            result.Last == origin ? start : qvWaySplices::New(start, result.Last, origin);
        way->TokenNum = result.Token;
        ways.Add(way);
    }
    for (TqvWayPoint* start : fStarts)
        ReleaseWayPoint(start);
    fStarts.clear();
    return true;
}

int TqvRuleListMemo::Start(int rule, const TqvWayPointsList& ways) {
    // First is taken before the origins are appended, so it is the index of this run's first one.
    TqvRun run{HashOf(rule, ways), rule, std::uint32_t(fOrigins.size()),
               std::uint32_t(ways.Count())};
    for (TqvWayPoint* way : ways) {
        RetainWayPoint(way);
        fOrigins.push_back(way);
        fTokens.push_back(way->TokenNum);
    }
    fRuns.push_back(run);
    return int(fRuns.size()) - 1;
}

int TqvRuleListMemo::OriginOf(const TqvWayPoint* point, std::span<TqvWayPoint* const> origins) {
    // The point itself is tested first, so a result that is an origin maps to itself, and
    // otherwise the nearest ancestor wins.
    for (; point != nullptr; point = point->Parent) {
        const auto found = std::find(origins.begin(), origins.end(), point);
        if (found != origins.end())
            return int(found - origins.begin());
    }
    return -1;
}

void TqvRuleListMemo::Finish(int index, const TqvWayPointsList& ways) {
    TqvRun& run = fRuns[std::size_t(index)];
    run.ResultsFirst = std::uint32_t(fResults.size());
    for (TqvWayPoint* way : ways) {
        RetainWayPoint(way);
        // The origin 0 is only a placeholder until Attribute runs.
        fResults.push_back({0, way, way->TokenNum});
    }
    run.ResultsEnd = std::uint32_t(fResults.size());
    Insert(std::uint32_t(index));
}

bool TqvRuleListMemo::Attribute(TqvRun& run) {
    if (run.Attributed)
        return true;
    const std::span<TqvWayPoint* const> origins(fOrigins.data() + run.First, run.Count);
    for (std::uint32_t i = run.ResultsFirst; i < run.ResultsEnd; ++i) {
        const int origin = OriginOf(fResults[i].Last, origins);
        if (origin < 0) { // not a way the run made
            run.Broken = true;
            return false;
        }
        fResults[i].Origin = std::uint32_t(origin);
    }
    run.Attributed = true;
    return true;
}

void TqvRuleListMemo::Insert(std::uint32_t index) {
    // With 64 slots, 32 entries fit; the 33rd gives 33 * 2 = 66 > 64 and doubles the table first.
    if ((fUsedSlots.size() + 1) * 2 > fSlots.size())
        GrowSlots();
    Place(index + 1);
}

void TqvRuleListMemo::Place(std::uint32_t entry) {
    const std::size_t mask = fSlots.size() - 1;
    std::size_t i = fRuns[entry - 1].Hash & mask;
    while (fSlots[i] != kEmptySlot)
        i = (i + 1) & mask;
    fSlots[i] = entry;
    fUsedSlots.push_back(std::uint32_t(i));
}

void TqvRuleListMemo::GrowSlots() {
    std::vector<std::uint32_t> old(std::max(kFirstSlots, fSlots.size() * 2), kEmptySlot);
    old.swap(fSlots);
    std::vector<std::uint32_t> used;
    // Place records the new positions in fUsedSlots, so the old ones are moved out before
    // refilling.
    used.swap(fUsedSlots);
    for (const std::uint32_t slot : used)
        Place(old[slot]);
}

void TqvRuleListMemo::Forget() {
    if (fRuns.empty())
        return;
    for (const TqvResult& result : fResults)
        ReleaseWayPoint(result.Last);
    for (TqvWayPoint* origin : fOrigins)
        ReleaseWayPoint(origin);
    fResults.clear();
    fOrigins.clear();
    fTokens.clear();
    fRuns.clear();
    for (const std::uint32_t slot : fUsedSlots)
        fSlots[slot] = kEmptySlot;
    fUsedSlots.clear();
}
