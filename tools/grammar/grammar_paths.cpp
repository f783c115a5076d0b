#include "grammar_paths.h"

#include <algorithm>
#include <iterator>

namespace {

TqvKindIndexSet Narrowed(const TqvKindIndexSet& viable, const TqvKindTest& test) {
    if (!test)
        return viable;
    TqvKindIndexSet both;
    std::set_intersection(viable.begin(), viable.end(), test->begin(), test->end(),
                          std::inserter(both, both.end()));
    return both;
}

} // namespace

TqvKindIndexSet qvEntrySet(const TqvGrammarItem& group, std::size_t body) {
    return Narrowed(group.ViableEntries[body], group.EntryTests[body]);
}

TqvKindIndexSet qvSkipSet(const TqvGrammarItem& group) {
    return Narrowed(group.ViableSkip, group.SkipTest);
}

std::vector<TqvKindIndexSet> qvPathEntries(const TqvGrammarItem& group) {
    if (group.Kind != TqvGrammarItemKind::Alternatives)
        return {qvEntrySet(group, 0), qvSkipSet(group)};
    std::vector<TqvKindIndexSet> entries;
    for (std::size_t k = 0; k < group.Bodies.size(); ++k)
        entries.push_back(qvEntrySet(group, k));
    return entries;
}

bool qvPredictsAhead(const TqvGrammarItem& group) {
    for (const auto& path : group.PathsAhead)
        if (path.empty() || path.front().size() < 2)
            return false;
    if (group.PathsAhead.empty())
        return false;
    TqvKindIndexSet seen;
    for (const TqvKindIndexSet& entry : qvPathEntries(group)) {
        for (int kind : entry)
            if (!seen.insert(kind).second)
                return true;
    }
    return false;
}
