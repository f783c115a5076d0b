#pragma once

#include <bitset>

// A flat set of UTF-16 code units. Any integer may be passed: only its low 16 bits
// count, so 65,536 + 32 and 32 name the same member.
class TqvCharSet {
public:
    bool GetItems(int c) const { return fSet.test(Index(c)); }
    void SetItems(int c, bool value) { fSet.set(Index(c), value); }

private:
    static std::size_t Index(int c) { return static_cast<std::size_t>(c) & 0xFFFFu; }

    std::bitset<65536> fSet;
};
