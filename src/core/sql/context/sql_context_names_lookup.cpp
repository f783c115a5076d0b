#include "core/sql/context/sql_context_names_lookup.h"

#include "core/foundation/hash_mix.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/sql_context.h"
#include "platform/runtime/exceptions.h"

#include <cstdint>
#include <cstring>

namespace {

// Set in every UTF-16 unit of a text before it is hashed: it turns ASCII upper-case
// letters into lower-case ones (and a few other ASCII characters into others, which
// only makes more names share a key).
constexpr std::uint64_t kFoldCase = 0x0020002000200020ULL;
// Units of a word that are not ASCII.
constexpr std::uint64_t kNotAscii = 0xFF80FF80FF80FF80ULL;

// The key of a name whose own name is a token of plain ASCII text and which has no
// database link: a hash of the text's length and of its units, four a step, case folded.
std::optional<std::size_t> KeyOf(const TSQLQualifiedName* AName) {
    if (AName->Count() == 0 || AName->DBLink() != nullptr)
        return std::nullopt;
    // Untyped: a part that is no token raises in FindByName's own test, not here.
    const auto* token =
        qvAstCast<TastToken>(static_cast<const TastNodeWithList*>(AName)->GetItems(0));
    if (token == nullptr)
        return std::nullopt;
    const QString& text = token->Token();
    const auto* units = reinterpret_cast<const char16_t*>(text.constData());
    auto left = std::size_t(text.size());
    std::uint64_t hash = qvHashMix(0, left);
    for (; left >= 4; left -= 4, units += 4) {
        std::uint64_t word;
        std::memcpy(&word, units, sizeof(word));
        if (word & kNotAscii)
            return std::nullopt;
        hash = qvHashMix(hash, word | kFoldCase);
    }
    std::uint64_t tail = 0;
    for (std::size_t i = 0; i < left; ++i)
        tail |= std::uint64_t(units[i]) << (16 * i);
    if (tail & kNotAscii)
        return std::nullopt;
    return std::size_t(qvHashMix(hash, tail | kFoldCase));
}

} // namespace

TqvNamesLookup::TProbe::TProbe(const TSQLQualifiedName* AName)
    : fName(AName) {
    QV_ASSERT(AName != nullptr);
    fKey = KeyOf(AName);
}

TqvNamesLookup::TqvNamesLookup(std::unique_ptr<TSQLQualifiedNamesList> ANames)
    : fNames(std::move(ANames)) {
    QV_ASSERT(fNames != nullptr);
    for (int i = 0; i < fNames->Count(); ++i) {
        if (const std::optional<std::size_t> key = KeyOf(fNames->GetItems(i)))
            fIndexesByKey[*key].push_back(i);
        else
            fUnkeyedIndexes.push_back(i);
    }
}

TqvNamesLookup::~TqvNamesLookup() = default;

int TqvNamesLookup::FindByName(const TProbe& AProbe) const {
    const TSQLQualifiedName* name = AProbe.fName;
    if (!AProbe.fKey) // any name may be equal
        return fNames->FindByName(name);
    QV_ASSERT(fNames->SQLContext()->SyntaxProvider() != nullptr);
    static const std::vector<int> kNone;
    const auto keyed = fIndexesByKey.find(*AProbe.fKey);
    const std::vector<int>& sameKey = keyed == fIndexesByKey.end() ? kNone : keyed->second;
    if (sameKey.empty() && fUnkeyedIndexes.empty()) // most names are no function of the list
        return -1;
    const TastTokenIdentifier* namePart = TSQLQualifiedNamesList::IdentifierPart(name);
    // the names of the key and the names without one, merged in list order
    auto nextKeyed = sameKey.begin();
    auto nextUnkeyed = fUnkeyedIndexes.begin();
    while (nextKeyed != sameKey.end() || nextUnkeyed != fUnkeyedIndexes.end()) {
        const bool takeKeyed = nextUnkeyed == fUnkeyedIndexes.end() ||
                               (nextKeyed != sameKey.end() && *nextKeyed < *nextUnkeyed);
        const int i = takeKeyed ? *nextKeyed++ : *nextUnkeyed++;
        if (fNames->IsNameAt(i, name, namePart))
            return i;
    }
    return -1;
}
