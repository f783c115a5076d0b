#include "grammar_sequence_merge.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
constexpr std::uint8_t kApart = std::numeric_limits<std::uint8_t>::max();
constexpr std::uint64_t kHashFactor = 0x9E3779B97F4A7C15;
constexpr int kHashShift = 29;

// The merge works on slots: a merged-away sequence only leaves the list of living ones, so that the
// order of the living ones is that of their slots. The sets are packed into one buffer, a
// sequence's positions side by side. Once the simple merges are done and the language is still too
// large, the costs of all pairs (their distances, weighed by the order) are kept, with each slot's
// closest later one, and only those involving a changed sequence are computed again.
class TqvSequenceMerger {
public:
    TqvSequenceMerger(std::vector<TqvKindSequence>& sequences, TqvMergeOrder order)
        : fSequences(sequences)
        , fOrder(order)
        , fSlots(sequences.size())
        , fLength(fSlots)
        , fNext(fSlots)
        , fPrevious(fSlots)
        , fLiving(fSlots) {
        fFirst = fSlots > 0 ? 0 : kNone;
        for (std::size_t s = 0; s < fSlots; ++s) {
            fNext[s] = s + 1 < fSlots ? s + 1 : kNone;
            fPrevious[s] = s > 0 ? s - 1 : kNone;
            fLength[s] = sequences[s].size();
            fDepth = std::max(fDepth, fLength[s]);
            if (!sequences[s].empty())
                fWords = sequences[s].front().WordCount();
        }
        fStride = fDepth * fWords;
        fBits.assign(fSlots * fStride, 0);
        fHash.assign(fSlots * fDepth, 0);
        fFold.assign(fSlots * fDepth, 0);
        for (std::size_t s = 0; s < fSlots; ++s) {
            for (std::size_t p = 0; p < fLength[s]; ++p)
                for (std::size_t w = 0; w < fWords; ++w)
                    fBits[s * fStride + p * fWords + w] = sequences[s][p].Word(w);
            Summarize(s);
        }
    }

    void Run(std::size_t maxSequences) {
        Simplify(0, kNone);
        if (fLiving > maxSequences) {
            ComputeCosts();
            while (fLiving > maxSequences) {
                const std::size_t kept = MergeClosestPair();
                Simplify(fSlots, kept);
            }
        }
        WriteBack();
    }

private:
    // Whether the simple merge takes b into a: one covers the other or they differ in at
    // most one position.
    bool Mergeable(std::size_t a, std::size_t b) const {
        if (fLength[a] != fLength[b])
            return false;
        const std::uint8_t distance =
            fCosts.empty() ? Distance(a, b)
                           : DistanceOfCost(fCosts[std::min(a, b) * fSlots + std::max(a, b)]);
        return distance <= 1 || Covers(a, b);
    }

    // Whether every set of b is within a's at its position (of sequences of one length).
    bool Covers(std::size_t a, std::size_t b) const {
        const std::uint64_t* foldA = fFold.data() + a * fDepth;
        const std::uint64_t* foldB = fFold.data() + b * fDepth;
        for (std::size_t p = 0; p < fLength[a]; ++p)
            if ((foldB[p] & ~foldA[p]) != 0)
                return false;
        const std::uint64_t* x = fBits.data() + a * fStride;
        const std::uint64_t* y = fBits.data() + b * fStride;
        for (std::size_t i = 0; i < fLength[a] * fWords; ++i)
            if ((y[i] & ~x[i]) != 0)
                return false;
        return true;
    }

    // The positions at which sequences of one length differ; kApart for two lengths.
    std::uint8_t Distance(std::size_t a, std::size_t b) const {
        if (fLength[a] != fLength[b])
            return kApart;
        const std::uint64_t* hashA = fHash.data() + a * fDepth;
        const std::uint64_t* hashB = fHash.data() + b * fDepth;
        std::uint8_t differences = 0;
        for (std::size_t p = 0; p < fLength[a]; ++p)
            differences += hashA[p] != hashB[p] || !SamePosition(a, b, p);
        return differences;
    }

    // The distance, and for FirstsApart the depth more where the first sets differ: no
    // distance reaches the depth plus one, nor a cost kApart.
    std::uint8_t Cost(std::size_t a, std::size_t b) const {
        const std::uint8_t distance = Distance(a, b);
        if (fOrder == TqvMergeOrder::Closest || distance == kApart || fLength[a] == 0 ||
            SamePosition(a, b, 0))
            return distance;
        return std::uint8_t(distance + fDepth);
    }

    std::uint8_t DistanceOfCost(std::uint8_t cost) const {
        return fOrder == TqvMergeOrder::FirstsApart && cost != kApart && cost > fDepth
                   ? std::uint8_t(cost - fDepth)
                   : cost;
    }

    bool SamePosition(std::size_t a, std::size_t b, std::size_t p) const {
        const std::uint64_t* x = fBits.data() + a * fStride + p * fWords;
        const std::uint64_t* y = fBits.data() + b * fStride + p * fWords;
        for (std::size_t w = 0; w < fWords; ++w)
            if (x[w] != y[w])
                return false;
        return true;
    }

    // The summaries of a sequence's sets that let most comparisons skip the sets: a hash
    // (equal sets hash alike) and the words folded by or (a subset folds into a subset).
    void Summarize(std::size_t slot) {
        for (std::size_t p = 0; p < fLength[slot]; ++p) {
            const std::uint64_t* set = fBits.data() + slot * fStride + p * fWords;
            std::uint64_t hash = 0;
            std::uint64_t fold = 0;
            for (std::size_t w = 0; w < fWords; ++w) {
                hash = (hash ^ set[w]) * kHashFactor;
                hash ^= hash >> kHashShift;
                fold |= set[w];
            }
            fHash[slot * fDepth + p] = hash;
            fFold[slot * fDepth + p] = fold;
        }
    }

    // The first mergeable pair in order. Slots before verified other than dirty are known
    // to merge with none but dirty (the one changed last); all others are searched fully.
    bool FindMergeable(std::size_t verified, std::size_t dirty, std::size_t& into,
                       std::size_t& from) const {
        for (std::size_t a = fFirst; a != kNone; a = fNext[a]) {
            if (a < verified && a != dirty) {
                if (dirty != kNone && Mergeable(a, dirty)) {
                    into = a;
                    from = dirty;
                    return true;
                }
                continue;
            }
            for (std::size_t b = fFirst; b != kNone; b = fNext[b]) {
                if (b != a && Mergeable(a, b)) {
                    into = a;
                    from = b;
                    return true;
                }
            }
        }
        return false;
    }

    // Merges mergeable pairs, the first in order each time, until none is left. Every
    // merge leaves one changed sequence (dirty) and slots known to be settled but for it.
    void Simplify(std::size_t verified, std::size_t dirty) {
        std::size_t into = 0;
        std::size_t from = 0;
        while (FindMergeable(verified, dirty, into, from)) {
            Absorb(into, from);
            if (into >= verified)
                verified = into;
            dirty = into;
        }
    }

    // Merges the first of the closest pairs and returns the slot that holds the result.
    std::size_t MergeClosestPair() {
        std::size_t bestRow = kNone;
        for (std::size_t a = fFirst; a != kNone; a = fNext[a])
            if (fClosest[a] != kNone &&
                (bestRow == kNone || fClosestCost[a] < fClosestCost[bestRow]))
                bestRow = a;
        if (bestRow == kNone) {
            // No two sequences share a length: the first one goes.
            Kill(fFirst);
            return kNone;
        }
        Absorb(bestRow, fClosest[bestRow]);
        return bestRow;
    }

    void Absorb(std::size_t into, std::size_t from) {
        std::uint64_t* x = fBits.data() + into * fStride;
        const std::uint64_t* y = fBits.data() + from * fStride;
        for (std::size_t i = 0; i < fLength[into] * fWords; ++i)
            x[i] |= y[i];
        Summarize(into);
        Kill(from);
        if (!fCosts.empty())
            UpdateCosts(into);
    }

    void Kill(std::size_t slot) {
        if (fPrevious[slot] == kNone)
            fFirst = fNext[slot];
        else
            fNext[fPrevious[slot]] = fNext[slot];
        if (fNext[slot] != kNone)
            fPrevious[fNext[slot]] = fPrevious[slot];
        --fLiving;
        if (fCosts.empty())
            return;
        for (std::size_t a = fFirst; a != kNone && a < slot; a = fNext[a])
            if (fClosest[a] == slot)
                FindClosest(a);
    }

    void ComputeCosts() {
        fCosts.assign(fSlots * fSlots, kApart);
        fClosest.assign(fSlots, kNone);
        fClosestCost.assign(fSlots, kApart);
        for (std::size_t a = fFirst; a != kNone; a = fNext[a])
            for (std::size_t b = fNext[a]; b != kNone; b = fNext[b])
                fCosts[a * fSlots + b] = Cost(a, b);
        for (std::size_t a = fFirst; a != kNone; a = fNext[a])
            FindClosest(a);
    }

    // The first living later slot of the least cost from a.
    void FindClosest(std::size_t a) {
        fClosest[a] = kNone;
        fClosestCost[a] = kApart;
        const std::uint8_t* row = fCosts.data() + a * fSlots;
        for (std::size_t b = fNext[a]; b != kNone; b = fNext[b])
            if (row[b] < fClosestCost[a]) {
                fClosestCost[a] = row[b];
                fClosest[a] = b;
            }
    }

    void UpdateCosts(std::size_t changed) {
        for (std::size_t a = fFirst; a != changed; a = fNext[a]) {
            const std::uint8_t cost = Cost(a, changed);
            fCosts[a * fSlots + changed] = cost;
            if (fClosest[a] == changed) {
                if (cost > fClosestCost[a])
                    FindClosest(a);
                else
                    fClosestCost[a] = cost;
            } else if (cost < fClosestCost[a] ||
                       (cost == fClosestCost[a] && cost != kApart && changed < fClosest[a])) {
                fClosestCost[a] = cost;
                fClosest[a] = changed;
            }
        }
        for (std::size_t b = fNext[changed]; b != kNone; b = fNext[b])
            fCosts[changed * fSlots + b] = Cost(changed, b);
        FindClosest(changed);
    }

    void WriteBack() {
        std::vector<TqvKindSequence> living;
        living.reserve(fLiving);
        for (std::size_t s = fFirst; s != kNone; s = fNext[s]) {
            TqvKindSequence& sequence = fSequences[s];
            for (std::size_t p = 0; p < fLength[s]; ++p)
                for (std::size_t w = 0; w < fWords; ++w)
                    sequence[p].SetWord(w, fBits[s * fStride + p * fWords + w]);
            living.push_back(std::move(sequence));
        }
        fSequences = std::move(living);
    }

    std::vector<TqvKindSequence>& fSequences;
    TqvMergeOrder fOrder;
    std::size_t fSlots;
    std::vector<std::size_t> fLength;
    // The living slots in order, linked both ways.
    std::size_t fFirst = 0;
    std::vector<std::size_t> fNext;
    std::vector<std::size_t> fPrevious;
    std::size_t fLiving;
    std::size_t fDepth = 0;
    std::size_t fWords = 0;
    std::size_t fStride = 0;
    std::vector<std::uint64_t> fBits;
    std::vector<std::uint64_t> fHash;
    std::vector<std::uint64_t> fFold;
    std::vector<std::uint8_t> fCosts;
    std::vector<std::size_t> fClosest;
    std::vector<std::uint8_t> fClosestCost;
};

} // namespace

void qvMergeSequences(std::vector<TqvKindSequence>& sequences, std::size_t maxSequences,
                      TqvMergeOrder order) {
    TqvSequenceMerger(sequences, order).Run(maxSequences);
}
