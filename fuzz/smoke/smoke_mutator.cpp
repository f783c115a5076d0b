#include "smoke_mutator.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Longer inputs are cut back: the smoke runs look for faults, not for slow texts.
constexpr std::size_t kMaxInputBytes = 4096;
constexpr std::size_t kMaxEdits = 4;
constexpr std::size_t kMaxInsertBytes = 8;
constexpr std::size_t kMaxDeleteBytes = 16;
constexpr std::size_t kMaxRepeats = 8;
constexpr int kBitsPerByte = 8;
constexpr std::size_t kByteValues = 256;
// One time in this many the next input starts from a seed instead of the input before.
constexpr std::size_t kSeedRestart = 4;

// Bytes that mean something to the readers: brackets, quotes, operators, separators,
// the ends of XML tags and INI lines, a letter, a digit, a zero byte and a byte no UTF-8
// text starts with.
constexpr char kTokenByteText[] = "()[]{}'\"`<>=!&|+-*/%,;.:?@#$\\ \t\r\nAz0\0\xff";
constexpr std::string_view kTokenBytes(kTokenByteText, sizeof kTokenByteText - 1);

} // namespace

TqvSmokeMutator::TqvSmokeMutator(const std::vector<std::string>* ASeeds, std::uint64_t ARandomSeed)
    : fSeeds(ASeeds)
    , fRandom(ARandomSeed) {}

std::string TqvSmokeMutator::Next() {
    if (fLast.empty() || Below(kSeedRestart) == 0)
        fLast = (*fSeeds)[Below(fSeeds->size())];
    const std::size_t edits = 1 + Below(kMaxEdits);
    for (std::size_t i = 0; i < edits; ++i)
        Edit(fLast);
    if (fLast.size() > kMaxInputBytes)
        fLast.resize(kMaxInputBytes);
    return fLast;
}

std::size_t TqvSmokeMutator::Below(std::size_t ABound) {
    return ABound == 0 ? 0 : std::size_t(fRandom() % ABound);
}

char TqvSmokeMutator::SomeByte() {
    if (Below(2) == 0)
        return kTokenBytes[Below(kTokenBytes.size())];
    return char(Below(kByteValues));
}

void TqvSmokeMutator::Edit(std::string& AInput) {
    using TEdit = void (TqvSmokeMutator::*)(std::string&);
    static constexpr std::array<TEdit, 6> kEdits = {
        &TqvSmokeMutator::FlipBit,     &TqvSmokeMutator::ReplaceByte, &TqvSmokeMutator::InsertBytes,
        &TqvSmokeMutator::DeleteBytes, &TqvSmokeMutator::RepeatPiece, &TqvSmokeMutator::Splice};
    (this->*kEdits[Below(kEdits.size())])(AInput);
}

void TqvSmokeMutator::FlipBit(std::string& AInput) {
    if (AInput.empty())
        return InsertBytes(AInput);
    AInput[Below(AInput.size())] ^= char(1 << Below(kBitsPerByte));
}

void TqvSmokeMutator::ReplaceByte(std::string& AInput) {
    if (AInput.empty())
        return InsertBytes(AInput);
    AInput[Below(AInput.size())] = SomeByte();
}

void TqvSmokeMutator::InsertBytes(std::string& AInput) {
    const std::size_t at = Below(AInput.size() + 1);
    const std::size_t count = 1 + Below(kMaxInsertBytes);
    std::string inserted;
    for (std::size_t i = 0; i < count; ++i)
        inserted += SomeByte();
    AInput.insert(at, inserted);
}

void TqvSmokeMutator::DeleteBytes(std::string& AInput) {
    if (AInput.empty())
        return;
    const std::size_t at = Below(AInput.size());
    AInput.erase(at, 1 + Below(std::min(kMaxDeleteBytes, AInput.size() - at)));
}

// A piece of the input written again several times after itself: long lists, chains and
// deep nesting grow out of a seed this way.
void TqvSmokeMutator::RepeatPiece(std::string& AInput) {
    if (AInput.empty())
        return InsertBytes(AInput);
    const std::size_t at = Below(AInput.size());
    const std::string piece = AInput.substr(at, 1 + Below(AInput.size() - at));
    const std::size_t repeats = 1 + Below(kMaxRepeats);
    std::string repeated;
    for (std::size_t i = 0; i < repeats; ++i)
        repeated += piece;
    AInput.insert(at, repeated);
}

// The start of the input, then the end of another seed.
void TqvSmokeMutator::Splice(std::string& AInput) {
    const std::string& other = (*fSeeds)[Below(fSeeds->size())];
    AInput = AInput.substr(0, Below(AInput.size() + 1)) + other.substr(Below(other.size() + 1));
}
