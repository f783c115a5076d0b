#pragma once

#include "core/sql/ast/node_base.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

class TSQLFromSource;
class TSQLObjectColumn;

// The FROM sources visible to the fix-up, in the order they became visible, with an
// index that finds the sources a qualified column may belong to without comparing it
// with every one of them (a long JOIN chain would cost time quadratic in its length).
//
// The index is a filter only: its keys are coarser than the name comparison, so two
// names the comparison finds equal always share a key, and every source it offers is
// still matched by the caller. A source whose names the key cannot stand for (a name
// outside ASCII, a name the container's defaults may complete, a field with a
// qualified name) is offered to every column; a column whose qualifier the key cannot
// stand for is offered every source.
class TqvFromSourceScope {
public:
    const TSQLFromSourcesList& Sources() const { return fSources; }
    void Add(TSQLFromSource* ASource);
    void AddAll(const TSQLFromSourcesList& ASources);
    // Keeps the first ACount sources.
    void Truncate(std::size_t ACount);

    // The latest source, among those that may bind AColumn, for which AMatch answers
    // true; null when there is none. The sources are tried latest first, as a scan of
    // the whole list from its end would try them.
    TSQLFromSource* FindLast(const TSQLObjectColumn* AColumn,
                             const std::function<bool(TSQLFromSource*)>& AMatch) const;

private:
    using TPositions = std::vector<std::size_t>;

    TSQLFromSource* ScanAll(const std::function<bool(TSQLFromSource*)>& AMatch) const;
    // The positions of all lists merged, each tried once, latest first.
    TSQLFromSource* ScanMerged(const std::vector<const TPositions*>& ALists,
                               const std::function<bool(TSQLFromSource*)>& AMatch) const;

    TSQLFromSourcesList fSources;
    // The keys of each source, by position; none for a source offered to every column.
    std::vector<std::vector<QString>> fKeysAt;
    // The positions of the sources of each key, and of the sources offered to every
    // column, in ascending order.
    std::unordered_map<QString, TPositions> fByKey;
    TPositions fUnkeyed;
};
