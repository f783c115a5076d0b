#pragma once

#include "grammar_model.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// What a single way's decision at a group rests on, as the generated lookahead tests it.
// A group's paths are its alternatives, or for an option or repetition its body (0) and
// the way out (1). The lookahead emitter writes its tests from these, and the fallback
// report reads them, so that what it reports is what the parser does.

// The paths a mask of qvPath bits holds; a group with more alternatives runs its ways in
// the general form only.
constexpr std::size_t kMaxGroupPaths = 64;

// The kinds of the symbols.
TqvKindIndexSet qvKindsOf(const std::vector<TqvGrammarSymbol>& symbols);
// The kinds both sets hold.
TqvKindIndexSet qvKindsInBoth(const TqvKindIndexSet& a, const TqvKindIndexSet& b);
// Whether the sets hold a kind in common.
bool qvShareAKind(const TqvKindIndexSet& a, const TqvKindIndexSet& b);
// Whether a sequence of a and one of b, of the same length, share a kind at every position.
bool qvShareAString(const TqvStringsAhead& a, const TqvStringsAhead& b);
// Whether every string that a sequence of one path and one of another share (a kind at
// every position), some sequence of the same two paths of others holds as well: paths
// leaves no string open between its paths that others tells apart.
bool qvLeavesOpenWithin(const std::vector<TqvStringsAhead>& paths,
                        const std::vector<TqvStringsAhead>& others);
// An alternatives group's alternatives that read nothing (actions alone, unguarded) after
// an earlier one that may read nothing through no guard (Shadower): wherever one of them
// could be taken, the earlier one can be too, both then stand at the same token, and the
// earlier alternative's way is the one kept. A decision drops them while the earlier one
// is open. None (Shadowed 0, Shadower -1) for any other group.
struct TqvShadowedPaths {
    int Shadower = -1;
    std::uint64_t Shadowed = 0;
};
TqvShadowedPaths qvShadowedEmptyPaths(const TqvGrammarItem& group);
// The kinds the strings' first tokens may have.
TqvKindIndexSet qvFirstKinds(const TqvStringsAhead& strings);
// Whether the rule may end where the strings are what follows: the empty one is among them.
bool qvMayEndRule(const TqvStringsAhead& after);
// The kinds that let a way take the body: its entry test narrowed by what can go on.
TqvKindIndexSet qvEntrySet(const TqvGrammarItem& group, std::size_t body);
// The kinds that let a way skip an option or leave a repetition.
TqvKindIndexSet qvSkipSet(const TqvGrammarItem& group);
// Whether a resolver of a body's guards only tests the next token's kind before anything
// that may act (a member test): the same as leaving its kinds out of the body's entry,
// which the next token's table then answers alone.
bool qvFoldsIntoEntry(const TqvGrammarAnnotations& annotations, std::size_t resolver);
// The kinds each path can be taken on, path by path, less those that its guards' kind
// tests exclude (qvFoldsIntoEntry).
std::vector<TqvKindIndexSet> qvPathEntries(const TqvGrammarItem& group);
// Whether some kind lets a way take more than one of the group's paths.
bool qvPathsShareKinds(const TqvGrammarItem& group);
// Whether some kind lets a way take more than one of the group's paths, where the
// tokens after it are compared with the strings each path can go on with (deep
// prediction).
bool qvPredictsAhead(const TqvGrammarItem& group);
// A string, as one kind per position, that fits a sequence of both paths' strings and
// starts with one of the shared kinds; none when the strings tell the paths apart.
std::optional<std::vector<int>> qvSharedString(const TqvStringsAhead& a, const TqvStringsAhead& b,
                                               const TqvKindIndexSet& shared);
// Whether the strings ahead may leave several paths open: a string that the next tokens
// can form fits two of them.
bool qvPathsMayStayOpen(const TqvGrammarItem& group);
