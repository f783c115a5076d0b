#pragma once

#include "grammar_kind_bits.h"

#include <cstddef>
#include <vector>

// A sequence of kind sets, position by position.
using TqvKindSequence = std::vector<TqvKindBits>;

// Which pairs of sequences count as closest once a language is still too large.
enum class TqvMergeOrder {
    // The fewest differing positions.
    Closest,
    // The same among sequences whose first sets agree; a pair whose first sets differ
    // counts as farther than any of those, so that sequences that start alike merge first.
    FirstsApart,
};

// Merges the sequences of a language until it is small: first, again and again, the
// first pair in order (first index, then second) of sequences of one length where one
// covers the other or they differ in at most one position, the second into the first;
// then, while more than maxSequences remain, the first of the closest pairs of one length
// (by the order), the later into the earlier, simplifying again after each.
// The sequences left keep their order.
void qvMergeSequences(std::vector<TqvKindSequence>& sequences, std::size_t maxSequences,
                      TqvMergeOrder order = TqvMergeOrder::Closest);
