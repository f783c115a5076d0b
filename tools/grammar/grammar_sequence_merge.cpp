#include "grammar_sequence_merge.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
constexpr std::uint8_t kApart = std::numeric_limits<std::uint8_t>::max();

// The merge works on slots: a merged-away sequence only dies, so that the order of the
// living ones is that of their slots. The sets are packed into one buffer, a sequence's
// positions side by side. Once the simple merges are done and the language is still too
// large, the distances of all pairs are kept, with each slot's closest later one, and
// only those involving a changed sequence are computed again.
class TqvSequenceMerger {
public:
    explicit TqvSequenceMerger(std::vector<TqvKindSequence>& sequences)
        : fSequences(sequences)
        , fSlots(sequences.size())
        , fLength(fSlots)
        , fAlive(fSlots, true)
        , fLiving(fSlots) {
        for (std::size_t s = 0; s < fSlots; ++s) {
            fLength[s] = sequences[s].size();
            fDepth = std::max(fDepth, fLength[s]);
            if (!sequences[s].empty())
                fWords = sequences[s].front().WordCount();
        }
        fStride = fDepth * fWords;
        fBits.assign(fSlots * fStride, 0);
        for (std::size_t s = 0; s < fSlots; ++s)
            for (std::size_t p = 0; p < fLength[s]; ++p)
                for (std::size_t w = 0; w < fWords; ++w)
                    fBits[s * fStride + p * fWords + w] = sequences[s][p].Word(w);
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
        const std::uint64_t* x = fBits.data() + a * fStride;
        const std::uint64_t* y = fBits.data() + b * fStride;
        int differences = 0;
        bool covers = true;
        for (std::size_t p = 0; p < fLength[a]; ++p) {
            bool differs = false;
            for (std::size_t w = 0; w < fWords; ++w) {
                const std::uint64_t u = x[p * fWords + w];
                const std::uint64_t v = y[p * fWords + w];
                differs |= u != v;
                covers &= (v & ~u) == 0;
            }
            differences += differs;
            if (differences > 1 && !covers)
                return false;
        }
        return true;
    }

    std::uint8_t Distance(std::size_t a, std::size_t b) const {
        if (fLength[a] != fLength[b])
            return kApart;
        const std::uint64_t* x = fBits.data() + a * fStride;
        const std::uint64_t* y = fBits.data() + b * fStride;
        std::uint8_t differences = 0;
        for (std::size_t p = 0; p < fLength[a]; ++p) {
            bool differs = false;
            for (std::size_t w = 0; w < fWords; ++w)
                differs |= x[p * fWords + w] != y[p * fWords + w];
            differences += differs;
        }
        return differences;
    }

    // The first mergeable pair in order. Slots before verified other than dirty are known
    // to merge with none but dirty (the one changed last); all others are searched fully.
    bool FindMergeable(std::size_t verified, std::size_t dirty, std::size_t& into,
                       std::size_t& from) const {
        for (std::size_t a = 0; a < fSlots; ++a) {
            if (!fAlive[a])
                continue;
            if (a < verified && a != dirty) {
                if (dirty != kNone && Mergeable(a, dirty)) {
                    into = a;
                    from = dirty;
                    return true;
                }
                continue;
            }
            for (std::size_t b = 0; b < fSlots; ++b) {
                if (b != a && fAlive[b] && Mergeable(a, b)) {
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
        for (std::size_t a = 0; a < fSlots; ++a)
            if (fAlive[a] && fClosest[a] != kNone &&
                (bestRow == kNone || fClosestDistance[a] < fClosestDistance[bestRow]))
                bestRow = a;
        if (bestRow == kNone) {
            // No two sequences share a length: the first one goes.
            for (std::size_t a = 0; a < fSlots; ++a)
                if (fAlive[a]) {
                    Kill(a);
                    return kNone;
                }
        }
        Absorb(bestRow, fClosest[bestRow]);
        return bestRow;
    }

    void Absorb(std::size_t into, std::size_t from) {
        std::uint64_t* x = fBits.data() + into * fStride;
        const std::uint64_t* y = fBits.data() + from * fStride;
        for (std::size_t i = 0; i < fLength[into] * fWords; ++i)
            x[i] |= y[i];
        Kill(from);
        if (!fDistances.empty())
            UpdateDistances(into);
    }

    void Kill(std::size_t slot) {
        fAlive[slot] = false;
        --fLiving;
        if (fDistances.empty())
            return;
        for (std::size_t a = 0; a < slot; ++a)
            if (fAlive[a] && fClosest[a] == slot)
                FindClosest(a);
    }

    void ComputeDistances() {
        fDistances.assign(fSlots * fSlots, kApart);
        fClosest.assign(fSlots, kNone);
        fClosestDistance.assign(fSlots, kApart);
        for (std::size_t a = 0; a < fSlots; ++a)
            if (fAlive[a])
                for (std::size_t b = a + 1; b < fSlots; ++b)
                    if (fAlive[b])
                        fDistances[a * fSlots + b] = Distance(a, b);
        for (std::size_t a = 0; a < fSlots; ++a)
            if (fAlive[a])
                FindClosest(a);
    }

    // The first living later slot of the fewest differences from a.
    void FindClosest(std::size_t a) {
        fClosest[a] = kNone;
        fClosestDistance[a] = kApart;
        const std::uint8_t* row = fDistances.data() + a * fSlots;
        for (std::size_t b = a + 1; b < fSlots; ++b)
            if (fAlive[b] && row[b] < fClosestDistance[a]) {
                fClosestDistance[a] = row[b];
                fClosest[a] = b;
            }
    }

    void UpdateDistances(std::size_t changed) {
        for (std::size_t a = 0; a < changed; ++a) {
            if (!fAlive[a])
                continue;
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
        for (std::size_t b = changed + 1; b < fSlots; ++b)
            if (fAlive[b])
                fDistances[changed * fSlots + b] = Distance(changed, b);
        FindClosest(changed);
    }

    void WriteBack() {
        std::vector<TqvKindSequence> living;
        living.reserve(fLiving);
        for (std::size_t s = 0; s < fSlots; ++s) {
            if (!fAlive[s])
                continue;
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
    std::vector<bool> fAlive;
    std::size_t fLiving;
    std::size_t fDepth = 0;
    std::size_t fWords = 0;
    std::size_t fStride = 0;
    std::vector<std::uint64_t> fBits;
    std::vector<std::uint8_t> fDistances;
    std::vector<std::size_t> fClosest;
    std::vector<std::uint8_t> fClosestDistance;
};

} // namespace

void qvMergeSequences(std::vector<TqvKindSequence>& sequences, std::size_t maxSequences) {
    TqvSequenceMerger(sequences).Run(maxSequences);
}
