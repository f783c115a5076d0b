#pragma once

#include <QString>
#include <QStringView>

#include "core/sql/engine/keyword_spelling.h"

#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

class TqvToken;

// A dialect's keyword list, hashed once: the lookup that a dialect scanner's
// LookupKeyword performs. Keywords are stored lower-cased and a token's text is
// lower-cased before it is compared, exactly as a linear comparison of the
// lower-cased text with every keyword would, only without the scan.
// Build one per dialect (a function-local static) and share it read-only.
//
// Each keyword's text, in lower case and in upper case, is kept as a constant string
// for the whole process (qvConstantText): a token written so gets that string as its
// text, which costs no allocation and no reference counting when it is copied.
class TqvKeywordTable {
public:
    TqvKeywordTable() = default;
    TqvKeywordTable(std::initializer_list<std::pair<const char*, int>> keywords);

    // Adds a keyword; a keyword added twice keeps its first kind, as a linear
    // search over the list in order would find it.
    void Add(const QString& keyword, int kind);
    // Adds the keywords of a table in its order.
    void AddAll(std::span<const TqvKeywordSpelling> keywords);

    // The kind of the keyword equal to the lower-cased text, or -1.
    int Find(QStringView text) const;
    // Stores the keyword's kind in the token when its text is a keyword; a text in
    // the keyword's lower or upper case is replaced by the equal constant string.
    bool Apply(TqvToken& token) const;

    int Count() const { return fCount; }

private:
    struct Entry {
        QString key;   // lower case, constant when there was room for it
        QString upper; // upper case, constant; null when it is not a form of the key
        int kind = -1;
        std::size_t hash = 0;
    };

    const Entry* FindEntry(QStringView text) const;
    const Entry* FindLowered(QStringView lowered, std::size_t hash) const;
    void Grow();

    std::vector<Entry> fSlots; // open addressing, size a power of two
    int fCount = 0;
};
