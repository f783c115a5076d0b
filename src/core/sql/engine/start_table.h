#pragma once

#include <QtGlobal>

#include <array>
#include <vector>

// Maps the first character of a token to the first state of a dialect's scanner
// automaton. Characters without an entry answer DefaultState (the dialect's
// identifier state). Keys are 16-bit code units, compared as such; dialect scanners
// key their tables by lower-case characters.
class TqvStartTable {
public:
    TqvStartTable();
    virtual ~TqvStartTable() = default;

    qint16 DefaultState() const { return fDefaultState; }
    void SetDefaultState(qint16 value) { fDefaultState = value; }

    // The state of the entry for c, or DefaultState when there is none.
    qint16 GetItems(int c) const {
        const int index = IndexOfChar(c);
        return index < 0 ? fDefaultState : fTokens[std::size_t(index)];
    }
    // Overwrites the state of an existing entry, otherwise appends one.
    void SetItems(int c, qint16 state);

    // Index of the first entry for the low 16 bits of c, in insertion order; -1 if none.
    int IndexOfChar(int c) const {
        const char16_t key = char16_t(c & 0xFFFF);
        return key < kDirect ? fDirect[key] : IndexOfWideChar(key);
    }
    // Appends an entry (growing both arrays by 32 when full) and returns its index.
    int AddEntry(int c, qint16 state);

    int EntriesCount() const { return fEntriesCount; }
    int Capacity() const { return int(fChars.size()); }
    // Empties the table; the default state stays.
    void Clear();

private:
    int IndexOfWideChar(char16_t key) const;

    static constexpr int kGrowBy = 32;
    static constexpr int kDirect = 128;

    qint16 fDefaultState = 0;
    int fEntriesCount = 0;
    std::vector<char16_t> fChars;
    std::vector<qint16> fTokens;
    // The first entry of each ASCII key, -1 when none: the answer the linear search
    // would give, kept so that the common case needs no search.
    std::array<int, kDirect> fDirect;
};
