#include "grammar_sequence_merge.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kKinds = 8;

using TqvSetsList = std::vector<std::vector<int>>;

TqvKindSequence SequenceOf(const TqvSetsList& sets) {
    TqvKindSequence sequence;
    for (const std::vector<int>& kinds : sets) {
        TqvKindBits bits(kKinds);
        for (const int kind : kinds)
            bits.Add(kind);
        sequence.push_back(bits);
    }
    return sequence;
}

std::string TextOf(const std::vector<TqvKindSequence>& sequences) {
    std::string text;
    for (const TqvKindSequence& sequence : sequences) {
        for (const TqvKindBits& bits : sequence) {
            text += '{';
            for (int kind = 0; kind < int(kKinds); ++kind)
                if (bits.Contains(kind))
                    text += std::to_string(kind);
            text += '}';
        }
        text += ' ';
    }
    return text;
}

struct TqvMergeCase {
    const char* Name;
    TqvMergeOrder Order;
    std::size_t MaxSequences;
    std::vector<TqvSetsList> Sequences;
    const char* Expected;
};

// Each pair of {0}{1}{2}, {3}{4}{2} and {0}{5}{6} differs in two positions, so only the
// closest-pair merges take them, and one pair must go.
const std::vector<TqvSetsList> kThreeApart = {{{0}, {1}, {2}}, {{3}, {4}, {2}}, {{0}, {5}, {6}}};

TEST(SequenceMerge, TheOrderChoosesWhichOfTheClosestPairsMerges) {
    const TqvMergeCase cases[] = {
        // the first pair in order of the fewest differences
        {"closest", TqvMergeOrder::Closest, 2, kThreeApart, "{03}{14}{2} {0}{5}{6} "},
        // a pair whose first sets agree, though another pair is as close
        {"firsts apart", TqvMergeOrder::FirstsApart, 2, kThreeApart, "{0}{15}{26} {3}{4}{2} "},
        // where every pair's first sets differ, the closest of them
        {"firsts apart, none alike",
         TqvMergeOrder::FirstsApart,
         1,
         {{{0}, {1}, {2}}, {{3}, {4}, {2}}},
         "{03}{14}{2} "},
        // a merge leaves {0}{15}{26} and {3}{15}{26}, one position apart: merged as simply
        // as before the closest pairs were weighed, not by their weighed distance
        {"simple merge after a weighed one",
         TqvMergeOrder::FirstsApart,
         2,
         {{{0}, {1}, {2}}, {{3}, {4}, {2}}, {{0}, {5}, {6}}, {{3}, {1, 5}, {2, 6}}},
         "{03}{15}{26} {3}{4}{2} "},
        // within the limit only the simple merges run, in either order
        {"within the limit",
         TqvMergeOrder::FirstsApart,
         4,
         {{{0}, {1}}, {{2}, {1}}, {{3}, {4}}},
         "{02}{1} {3}{4} "},
    };
    for (const TqvMergeCase& test : cases) {
        SCOPED_TRACE(test.Name);
        std::vector<TqvKindSequence> sequences;
        for (const TqvSetsList& sets : test.Sequences)
            sequences.push_back(SequenceOf(sets));
        qvMergeSequences(sequences, test.MaxSequences, test.Order);
        EXPECT_EQ(TextOf(sequences), test.Expected);
    }
}

} // namespace
