#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class TSQLQualifiedName;
class TSQLQualifiedNamesList;

// A list of the dialect's names that the SQL context searches for every function call a
// parse meets or a writer writes (aggregate and built-in function names). The list does
// not change once filled, so each name's key is computed once: a hash of its own name
// (part 0) with the bit that tells ASCII upper from lower case set in every unit, when
// that name is plain ASCII text and the name has no database link. A search skips the
// names whose key differs from the searched name's: FindByName cannot find those equal,
// for two ASCII texts equal ignoring case are the same text with that bit set. The names
// are indexed by key, so that a keyed search tests only the names of its key and the
// names without one, still in list order.
class TqvNamesLookup {
public:
    // A searched name with its key, worked out once for searches of several lists.
    class TProbe {
    public:
        explicit TProbe(const TSQLQualifiedName* AName);

    private:
        friend class TqvNamesLookup;
        const TSQLQualifiedName* fName;
        std::optional<std::size_t> fKey;
    };

    explicit TqvNamesLookup(std::unique_ptr<TSQLQualifiedNamesList> ANames);
    ~TqvNamesLookup();
    TqvNamesLookup(const TqvNamesLookup&) = delete;
    TqvNamesLookup& operator=(const TqvNamesLookup&) = delete;

    TSQLQualifiedNamesList* Names() const { return fNames.get(); }
    // The answer of the list's FindByName (AName).
    int FindByName(const TSQLQualifiedName* AName) const { return FindByName(TProbe(AName)); }
    int FindByName(const TProbe& AProbe) const;

private:
    std::unique_ptr<TSQLQualifiedNamesList> fNames;
    std::unordered_map<std::size_t, std::vector<int>> fIndexesByKey; // ascending
    std::vector<int> fUnkeyedIndexes;                                // ascending
};
