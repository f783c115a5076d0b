/*
 * Holds keywords in an open-addressed hash table and swaps a matching token's kind and text for
 * the stored ones. Add lower-cases a keyword, hashes it and puts it in the first free slot of its
 * probe run. Find and Apply fold their text the same way and walk the same run, so both sides must
 * hash identically.
 */
#include "core/sql/engine/keyword_table.h"

#include "core/sql/engine/token_texts.h"
#include "core/sql/engine/tokens.h"
#include "platform/runtime/exceptions.h"

namespace {

// FNV-1a over UTF-16 code units.
std::size_t HashUnits(QStringView text) {
    std::size_t h = 1469598103934665603ull;
    for (QChar c : text) {
        h ^= c.unicode();
        h *= 1099511628211ull;
    }
    return h;
}

constexpr int kShortKey = 64;

} // namespace

TqvKeywordTable::TqvKeywordTable(std::initializer_list<std::pair<const char*, int>> keywords) {
    for (const auto& [keyword, kind] : keywords)
        Add(QString::fromUtf8(keyword), kind);
}

void TqvKeywordTable::AddAll(std::span<const TqvKeywordSpelling> keywords) {
    for (const TqvKeywordSpelling& keyword : keywords)
        Add(QString::fromLatin1(keyword.word.data(), qsizetype(keyword.word.size())), keyword.kind);
}

void TqvKeywordTable::Add(const QString& keyword, int kind) {
    QV_ASSERT(kind >= 0);
    const QString lowered = keyword.toLower();
    const std::size_t hash = HashUnits(lowered);
    // A keyword already present keeps its first kind, and the free-slot search below can then skip
    // comparing keys.
    if (FindLowered(lowered, hash))
        return;
    const QString upper = lowered.toUpper();
    // At most half the slots fill, so each probe meets a free one: 64 slots take 32 keywords, and
    // the 33rd doubles them.
    if (std::size_t(fCount + 1) * 2 > fSlots.size())
        Grow();
    const std::size_t mask = fSlots.size() - 1;
    std::size_t i = hash & mask;
    while (fSlots[i].kind >= 0)
        i = (i + 1) & mask;
    const QString constant = qvConstantText(lowered);
    // The upper form is kept only if it lower-cases back to the key: "ß" becomes "SS", then "ss",
    // so it would get none.
    fSlots[i] =
        Entry{constant.isNull() ? lowered : constant,
              upper != lowered && upper.toLower() == lowered ? qvConstantText(upper) : QString(),
              kind, hash};
    ++fCount;
}

void TqvKeywordTable::Grow() {
    std::vector<Entry> old = std::move(fSlots);
    // Sizes stay powers of two, which hash & mask relies on.
    fSlots.assign(old.empty() ? 64 : old.size() * 2, Entry{});
    const std::size_t mask = fSlots.size() - 1;
    for (Entry& e : old) {
        if (e.kind < 0)
            continue;
        // The mask has changed, so each entry is placed anew from its stored hash.
        std::size_t i = e.hash & mask;
        while (fSlots[i].kind >= 0)
            i = (i + 1) & mask;
        fSlots[i] = std::move(e);
    }
}

const TqvKeywordTable::Entry* TqvKeywordTable::FindLowered(QStringView lowered,
                                                           std::size_t hash) const {
    if (fSlots.empty())
        return nullptr;
    const std::size_t mask = fSlots.size() - 1;
    // Comparing hashes first spares most string comparisons; a negative kind marks a free slot and
    // ends the run.
    for (std::size_t i = hash & mask; fSlots[i].kind >= 0; i = (i + 1) & mask)
        if (fSlots[i].hash == hash && fSlots[i].key == lowered)
            return &fSlots[i];
    return nullptr;
}

int TqvKeywordTable::Find(QStringView text) const {
    const Entry* entry = FindEntry(text);
    return entry ? entry->kind : -1;
}

const TqvKeywordTable::Entry* TqvKeywordTable::FindEntry(QStringView text) const {
    // Short ASCII texts (nearly every identifier) are folded on the stack; anything
    // else takes the full Unicode lower-casing.
    if (text.size() <= kShortKey) {
        char16_t folded[kShortKey];
        bool ascii = true;
        for (qsizetype i = 0; i < text.size() && ascii; ++i) {
            const char16_t c = text[i].unicode();
            ascii = c < 128;
            folded[i] = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
        }
        // A non-ASCII unit leaves the folding unfinished, so the full lower-casing must decide:
        // the Kelvin sign, for one, lower-cases to a plain k.
        if (ascii) {
            const QStringView lowered(folded, text.size());
            return FindLowered(lowered, HashUnits(lowered));
        }
    }
    const QString lowered = text.toString().toLower();
    return FindLowered(lowered, HashUnits(lowered));
}

bool TqvKeywordTable::Apply(TqvToken& token) const {
    const Entry* entry = FindEntry(token.val);
    if (!entry)
        return false;
    token.kind = entry->kind;
    // The texts are equal, so only the storage changes; a mixed-case spelling such as "Select"
    // keeps its own text.
    if (token.val == entry->key)
        token.val = entry->key;
    else if (token.val == entry->upper)
        token.val = entry->upper;
    return true;
}
