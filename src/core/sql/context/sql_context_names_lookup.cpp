#include "core/sql/context/sql_context_names_lookup.h"

#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/sql_context.h"
#include "platform/runtime/exceptions.h"

namespace {

// The key of a name whose own name is a token of plain ASCII text and which has no
// database link: FNV-1a over the text in lower case.
std::optional<std::size_t> KeyOf(const TSQLQualifiedName* AName) {
    if (AName->Count() == 0 || AName->DBLink() != nullptr)
        return std::nullopt;
    // Untyped: a part that is no token raises in FindByName's own test, not here.
    const auto* token =
        qvAstCast<TastToken>(static_cast<const TastNodeWithList*>(AName)->GetItems(0));
    if (token == nullptr)
        return std::nullopt;
    std::size_t hash = 14695981039346656037ULL;
    for (const QChar ch : token->Token()) {
        char16_t unit = ch.unicode();
        if (unit >= 0x80)
            return std::nullopt;
        if (unit >= u'A' && unit <= u'Z')
            unit += u'a' - u'A';
        hash = (hash ^ unit) * 1099511628211ULL;
    }
    return hash;
}

} // namespace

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

int TqvNamesLookup::FindByName(const TSQLQualifiedName* AName) const {
    QV_ASSERT(AName != nullptr);
    const std::optional<std::size_t> key = KeyOf(AName);
    if (!key) // any name may be equal
        return fNames->FindByName(AName);
    QV_ASSERT(fNames->SQLContext()->SyntaxProvider() != nullptr);
    const TastTokenIdentifier* namePart = TSQLQualifiedNamesList::IdentifierPart(AName);
    static const std::vector<int> kNone;
    const auto keyed = fIndexesByKey.find(*key);
    const std::vector<int>& sameKey = keyed == fIndexesByKey.end() ? kNone : keyed->second;
    // the names of the key and the names without one, merged in list order
    auto nextKeyed = sameKey.begin();
    auto nextUnkeyed = fUnkeyedIndexes.begin();
    while (nextKeyed != sameKey.end() || nextUnkeyed != fUnkeyedIndexes.end()) {
        const bool takeKeyed = nextUnkeyed == fUnkeyedIndexes.end() ||
                               (nextKeyed != sameKey.end() && *nextKeyed < *nextUnkeyed);
        const int i = takeKeyed ? *nextKeyed++ : *nextUnkeyed++;
        if (fNames->IsNameAt(i, AName, namePart))
            return i;
    }
    return -1;
}
