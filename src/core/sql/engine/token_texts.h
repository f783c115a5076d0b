#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

// The texts of the tokens read on one thread, each kept once. A token whose text was
// read before gets the same QString, so handing it out counts a reference and
// allocates nothing: names that statements repeat (t03, row_id) are allocated once,
// also by scanners made for a single parse. A text read kConstantAfter times becomes
// a constant string (qvConstantText), as long as there is room for constants, and
// copying it counts no references either. Next to each text one scanner at a time
// may keep a number that depends on the text alone (an identifier's keyword kind),
// marked with the scanner's keywords key.
//
// The table is a cache of texts of at most kMaxLength code units: each text has two
// places it may be kept in. A new text takes the first place when it is free and the
// second otherwise, pushing out what was there; a text found again in the second place
// moves to the first. So texts that come back (names) stay, while a stream of texts
// read once (literals) only ever takes the second places. It grows up to kMaxSlots
// places, so a thread holds a bounded amount of memory. The QStrings it hands out are
// ordinary implicitly shared strings and may travel to other threads; the table itself
// is only used by its own thread.
class TqvTokenTexts {
public:
    static constexpr qsizetype kMaxLength = 32;
    static constexpr std::size_t kMaxSlots = 2048;
    static constexpr std::uint64_t kNoOwner = 0;
    static constexpr std::uint32_t kConstantAfter = 4;

    // The code units a text's hash is made of: four at its start and four at its end,
    // overlapping (two and two below four units, one and none for one). Below
    // kKeyLength + 1 units they and the length are the text, so that a text that short is
    // compared by its key alone, without a look at a kept text's characters.
    static constexpr qsizetype kKeyLength = 8;
    struct Key {
        std::uint64_t head;
        std::uint64_t tail;
    };

    // A place's entry; one cache line.
    struct alignas(64) Entry {
        QString text;
        std::uint32_t hash = 0;
        int tag = 0;
        std::uint64_t tagOwner = kNoOwner; // whose tag it is (a scanner's keywords key)
        std::uint32_t uses = 0;
        Key key{}; // the text's key; kept for a text of at most kKeyLength units
    };

    // The table of the calling thread; null once the thread has begun to end. Asked
    // for every word a scanner reads, so the common case is a single thread-local read.
    static TqvTokenTexts* OfThisThread() {
        if (TqvTokenTexts* texts = tThisThread)
            return texts;
        return OfThisThreadSlow();
    }

    // The entry of the ALength code units at AText (1 to kMaxLength of them), added
    // with no tag owner when the text is new. Nearly every text read is found in its
    // first place: that test is made where the text is read, anything else in a call.
    Q_ALWAYS_INLINE Entry& Find(const char16_t* AText, qsizetype ALength) {
        const Key key = KeyOf(AText, ALength);
        const std::uint32_t hash = HashOf(key, ALength);
        Entry& first = fSlots[PairOf(hash)];
        if (IsEntryOf(first, key, hash, AText, ALength)) [[likely]]
            return Use(first);
        return FindBeyondFirst(AText, ALength, key, hash);
    }

    // The number of texts kept.
    int Count() const { return fCount; }
    std::size_t Slots() const { return fSlots.size(); }

    // The hash of a text, and whether a kept text equals one, of 1 to kMaxLength code
    // units (the kept text may be of any length). Token texts are short:
    // they are read four code units at a time, the last four overlapping the others,
    // with no loop below nine units.
    static std::uint32_t Hash(const char16_t* AText, qsizetype ALength) {
        return HashOf(KeyOf(AText, ALength), ALength);
    }
    // The key of a text; beyond kKeyLength units its head mixes in every four units
    // between its first and its last four.
    Q_ALWAYS_INLINE static Key KeyOf(const char16_t* AText, qsizetype ALength) {
        if (ALength >= 4) {
            std::uint64_t head = Load4(AText);
            for (qsizetype i = 4; i < ALength - 4; i += 4)
                head = (head ^ Load4(AText + i)) * 0x9E3779B97F4A7C15ull;
            return Key{head, Load4(AText + ALength - 4)};
        }
        if (ALength >= 2)
            return Key{Load2(AText), Load2(AText + ALength - 2)};
        return Key{AText[0], 0};
    }
    Q_ALWAYS_INLINE static std::uint32_t HashOf(const Key& AKey, qsizetype ALength) {
        const std::uint64_t h = (AKey.head * 0xFF51AFD7ED558CCDull) ^
                                (AKey.tail * 0xC4CEB9FE1A85EC53ull) ^ std::uint64_t(ALength);
        return std::uint32_t(h ^ (h >> 32));
    }
    Q_ALWAYS_INLINE static bool Same(const QString& AText, const char16_t* AUnits,
                                     qsizetype ALength) {
        if (AText.size() != ALength)
            return false;
        // Not empty, so its data needs no test for a null string's.
        const char16_t* units = AText.data_ptr().data();
        if (ALength >= 4) {
            for (qsizetype i = 0; i < ALength - 4; i += 4)
                if (Load4(units + i) != Load4(AUnits + i))
                    return false;
            return Load4(units + ALength - 4) == Load4(AUnits + ALength - 4);
        }
        if (ALength >= 2)
            return Load2(units) == Load2(AUnits) &&
                   Load2(units + ALength - 2) == Load2(AUnits + ALength - 2);
        return units[0] == AUnits[0];
    }

private:
    static constexpr std::size_t kFirstSlots = 64;
    // The room a new text's buffer has at least, so that a later text may reuse it.
    static constexpr qsizetype kFirstCapacity = 16;

    // The calling thread's table while it lives: null before its first use and once
    // the thread has begun to end.
    static thread_local constinit TqvTokenTexts* tThisThread;
    // Makes the table on first use; null once the thread has begun to end.
    static TqvTokenTexts* OfThisThreadSlow();

    static std::uint64_t Load4(const char16_t* AText) {
        std::uint64_t units;
        std::memcpy(&units, AText, sizeof units);
        return units;
    }
    static std::uint32_t Load2(const char16_t* AText) {
        std::uint32_t units;
        std::memcpy(&units, AText, sizeof units);
        return units;
    }

    // Counts a use up to kConstantAfter only: a text in steady use is only read.
    Q_ALWAYS_INLINE static Entry& Use(Entry& AEntry) {
        if (AEntry.uses < kConstantAfter && ++AEntry.uses == kConstantAfter)
            MakeConstant(AEntry);
        return AEntry;
    }
    static void MakeConstant(Entry& AEntry);
    // Whether the entry holds the text of the key and hash.
    Q_ALWAYS_INLINE static bool IsEntryOf(const Entry& AEntry, const Key& AKey, std::uint32_t AHash,
                                          const char16_t* AText, qsizetype ALength) {
        if (ALength <= kKeyLength)
            return AEntry.text.size() == ALength && AEntry.key.head == AKey.head &&
                   AEntry.key.tail == AKey.tail;
        return AEntry.hash == AHash && Same(AEntry.text, AText, ALength);
    }
    // Find for a text not in the first of its places: found in the second, it moves to
    // the first; otherwise it is added.
    Entry& FindBeyondFirst(const char16_t* AText, qsizetype ALength, const Key& AKey,
                           std::uint32_t AHash);
    Entry& Add(const char16_t* AText, qsizetype ALength, const Key& AKey, std::uint32_t AHash);
    // Makes APlace, a place's text, the ALength code units at AText.
    static void StoreText(QString& APlace, const char16_t* AText, qsizetype ALength);
    // Doubles the places; of two texts that then want the same two places, the one
    // that comes first in the old table stays.
    void Grow();
    // The first of the two places of a hash.
    std::size_t PairOf(std::uint32_t AHash) const { return AHash & fPairMask; }

    // Pairs of places, a power of two of them; a free place's text is empty.
    std::vector<Entry> fSlots = std::vector<Entry>(kFirstSlots);
    std::size_t fPairMask = kFirstSlots - 2;
    int fCount = 0;
};

inline constexpr std::array<char16_t, 128> kqvAsciiUnits = [] {
    std::array<char16_t, 128> units{};
    for (std::size_t c = 0; c < units.size(); ++c)
        units[c] = char16_t(c);
    return units;
}();

// A copy of the text that lives as long as the process, the same one for equal texts:
// copying it counts no references. The copies are never freed, so that they stay
// valid wherever they travel; there is room for kqvMaxConstantTexts of them, after
// which the answer is a null string.
inline constexpr int kqvMaxConstantTexts = 4096;
QString qvConstantText(QStringView AText);

// A string of the one ASCII character c (below 128) that allocates nothing: it
// refers to constant data, so copying it counts no references either.
inline QString qvAsciiCharString(char16_t c) {
    return QString(QString::DataPointer::fromRawData(&kqvAsciiUnits[c & 127], 1));
}
