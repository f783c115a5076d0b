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
// large, the distances of all pairs are kept, with each slot's closest later one, and
// only those involving a changed sequence are computed again.
class TqvSequenceMerger {
public:
    explicit TqvSequenceMerger(std::vector<TqvKindSequence>& sequences)
        : fSequences(sequences)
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
            ComputeDistances();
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
        const std::uint8_t distance = fDistances.empty()
                                          ? Distance(a, b)
                                          : fDistances[std::min(a, b) * fSlots + std::max(a, b)];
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
                (bestRow == kNone || fClosestDistance[a] < fClosestDistance[bestRow]))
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
        if (!fDistances.empty())
            UpdateDistances(into);
    }

    void Kill(std::size_t slot) {
        if (fPrevious[slot] == kNone)
            fFirst = fNext[slot];
        else
            fNext[fPrevious[slot]] = fNext[slot];
        if (fNext[slot] != kNone)
            fPrevious[fNext[slot]] = fPrevious[slot];
        --fLiving;
        if (fDistances.empty())
            return;
        for (std::size_t a = fFirst; a != kNone && a < slot; a = fNext[a])
            if (fClosest[a] == slot)
                FindClosest(a);
    }

    void ComputeDistances() {
        fDistances.assign(fSlots * fSlots, kApart);
        fClosest.assign(fSlots, kNone);
        fClosestDistance.assign(fSlots, kApart);
        for (std::size_t a = fFirst; a != kNone; a = fNext[a])
            for (std::size_t b = fNext[a]; b != kNone; b = fNext[b])
                fDistances[a * fSlots + b] = Distance(a, b);
        for (std::size_t a = fFirst; a != kNone; a = fNext[a])
            FindClosest(a);
    }

    // The first living later slot of the fewest differences from a.
    void FindClosest(std::size_t a) {
        fClosest[a] = kNone;
        fClosestDistance[a] = kApart;
        const std::uint8_t* row = fDistances.data() + a * fSlots;
        for (std::size_t b = fNext[a]; b != kNone; b = fNext[b])
            if (row[b] < fClosestDistance[a]) {
                fClosestDistance[a] = row[b];
                fClosest[a] = b;
            }
    }

    void UpdateDistances(std::size_t changed) {
        for (std::size_t a = fFirst; a != changed; a = fNext[a]) {
            const std::uint8_t distance = Distance(a, changed);
            fDistances[a * fSlots + changed] = distance;
            if (fClosest[a] == changed) {
                if (distance > fClosestDistance[a])
                    FindClosest(a);
                else
                    fClosestDistance[a] = distance;
            } else if (distance < fClosestDistance[a] ||
                       (distance == fClosestDistance[a] && distance != kApart &&
                        changed < fClosest[a])) {
                fClosestDistance[a] = distance;
                fClosest[a] = changed;
            }
        }
        for (std::size_t b = fNext[changed]; b != kNone; b = fNext[b])
            fDistances[changed * fSlots + b] = Distance(changed, b);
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
    std::vector<std::uint8_t> fDistances;
    std::vector<std::size_t> fClosest;
    std::vector<std::uint8_t> fClosestDistance;
};

} // namespace

void qvMergeSequences(std::vector<TqvKindSequence>& sequences, std::size_t maxSequences) {
    TqvSequenceMerger(sequences).Run(maxSequences);
}
