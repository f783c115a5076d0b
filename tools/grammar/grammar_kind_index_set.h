#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

// A set of token kinds, as indexes into TqvGrammar::Kinds: a sorted vector with the
// operations of std::set<int> the compiler uses, iterated and ordered as that set is. The
// prediction keeps hundreds of thousands of these sets, most of them of hundreds of kinds,
// and one allocation a set instead of one a kind is what keeps the compiler small and fast.
class TqvKindIndexSet {
public:
    using value_type = int;
    using const_iterator = std::vector<int>::const_iterator;
    using iterator = const_iterator;

    TqvKindIndexSet() = default;
    TqvKindIndexSet(std::initializer_list<int> kinds) {
        for (const int kind : kinds)
            insert(kind);
    }
    template <class Iterator>
    TqvKindIndexSet(Iterator first, Iterator last) {
        insert(first, last);
    }

    const_iterator begin() const { return fKinds.begin(); }
    const_iterator end() const { return fKinds.end(); }
    std::size_t size() const { return fKinds.size(); }
    bool empty() const { return fKinds.empty(); }
    void clear() { fKinds.clear(); }

    std::pair<const_iterator, bool> insert(int kind) {
        // kinds mostly come in ascending order: the end is the place to look first
        if (fKinds.empty() || fKinds.back() < kind) {
            fKinds.push_back(kind);
            return {std::prev(fKinds.end()), true};
        }
        const auto place = std::lower_bound(fKinds.begin(), fKinds.end(), kind);
        if (*place == kind)
            return {place, false};
        return {fKinds.insert(place, kind), true};
    }
    // The form std::inserter uses; the place is found again.
    const_iterator insert(const_iterator, int kind) { return insert(kind).first; }
    template <class Iterator>
    void insert(Iterator first, Iterator last) {
        for (; first != last; ++first)
            insert(*first);
    }
    // Adds every kind of the other set in one merge.
    void insert(const_iterator first, const_iterator last) {
        if (first == last)
            return;
        std::vector<int> merged;
        merged.reserve(fKinds.size() + std::size_t(last - first));
        std::set_union(fKinds.begin(), fKinds.end(), first, last, std::back_inserter(merged));
        fKinds = std::move(merged);
    }
    std::size_t erase(int kind) {
        const auto place = std::lower_bound(fKinds.begin(), fKinds.end(), kind);
        if (place == fKinds.end() || *place != kind)
            return 0;
        fKinds.erase(place);
        return 1;
    }

    const_iterator find(int kind) const {
        const auto place = std::lower_bound(fKinds.begin(), fKinds.end(), kind);
        return place != fKinds.end() && *place == kind ? place : fKinds.end();
    }
    bool contains(int kind) const { return std::binary_search(fKinds.begin(), fKinds.end(), kind); }
    std::size_t count(int kind) const { return contains(kind) ? 1 : 0; }

    bool operator==(const TqvKindIndexSet& other) const = default;
    std::strong_ordering operator<=>(const TqvKindIndexSet& other) const {
        return std::lexicographical_compare_three_way(fKinds.begin(), fKinds.end(),
                                                      other.fKinds.begin(), other.fKinds.end());
    }

private:
    std::vector<int> fKinds; // ascending, no repeats
};
