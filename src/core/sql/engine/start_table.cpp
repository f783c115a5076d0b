/*
 * Stores the entries in two parallel arrays, a key and its state under the same index in insertion
 * order, with a side table that gives the index of an ASCII key without a search.
 */
#include "core/sql/engine/start_table.h"

#include "platform/runtime/exceptions.h"

TqvStartTable::TqvStartTable() {
    fDirect.fill(-1);
}

void TqvStartTable::SetItems(int c, qint16 state) {
    const int index = IndexOfChar(c);
    if (index >= 0)
        fTokens[std::size_t(index)] = state;
    else
        AddEntry(c, state);
}

int TqvStartTable::IndexOfWideChar(char16_t key) const {
    for (int i = 0; i < fEntriesCount; ++i)
        if (fChars[std::size_t(i)] == key)
            return i;
    return -1;
}

int TqvStartTable::AddEntry(int c, qint16 state) {
    if (fEntriesCount == int(fChars.size())) {
        fChars.resize(fChars.size() + kGrowBy);
        fTokens.resize(fTokens.size() + kGrowBy);
    }
    QV_ASSERT(fEntriesCount < int(fChars.size()));
    QV_ASSERT(fChars.size() == fTokens.size());
    const int index = fEntriesCount++;
    const char16_t key = char16_t(c & 0xFFFF);
    fChars[std::size_t(index)] = key;
    fTokens[std::size_t(index)] = state;
    // Only the first entry of a key is recorded: adding 'a' as entries 3 and 7 leaves 3 here, as
    // the search from the front would find.
    if (key < kDirect && fDirect[key] < 0)
        fDirect[key] = index;
    return index;
}

void TqvStartTable::Clear() {
    fChars.clear();
    fTokens.clear();
    fEntriesCount = 0;
    fDirect.fill(-1);
}
