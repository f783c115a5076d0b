#include "core/sql/ast/fixup/from_source_scope.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/name_tokens.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/sql_context.h"
#include "platform/runtime/exceptions.h"

#include <algorithm>
#include <optional>

namespace {

using TTokens = TqvNameTokens;
using TKeys = std::vector<QString>;

// The key of a text: its ASCII letters in lower case and its digits but zero, in order.
// Names are compared by the locale's collation, which may ignore punctuation, read
// digits as numbers (leading zeros dropped) and tell case apart only at its last level:
// texts it finds equal have equal keys. None for a text with a character outside ASCII,
// whose collation the key cannot follow.
std::optional<QString> KeyOfText(const QString& AText) {
    QString key;
    key.reserve(AText.size());
    for (const QChar c : AText) {
        const char16_t code = c.unicode();
        if (code > 0x7F)
            return std::nullopt;
        if (code >= u'A' && code <= u'Z')
            key.append(QChar(code - u'A' + u'a'));
        else if ((code >= u'a' && code <= u'z') || (code >= u'1' && code <= u'9'))
            key.append(c);
    }
    return key;
}

// Adds the keys a token is compared by: an identifier's folded form and, as the
// comparison of tokens of other kinds uses it, its text. False when a key cannot be made.
bool AddKeysOf(const TastToken* AToken, TKeys& AKeys) {
    std::optional<QString> text = KeyOfText(AToken->Token());
    if (!text)
        return false;
    AKeys.push_back(*text);
    if (const auto* identifier = qvAstCast<TastTokenIdentifier>(AToken)) {
        std::optional<QString> folded = KeyOfText(identifier->GetIdString());
        if (!folded)
            return false;
        AKeys.push_back(*folded);
    }
    return true;
}

// True when the object's name lies within the container's default database and
// schema: the object then owns qualified columns whatever their first part.
bool IsCoveredByDefaults(TqvBaseSQLContext* AContext, const TTokens& AObject) {
    if (AObject.empty())
        return true;
    const TqvMetadataContainer* container = AContext->MetadataContainer();
    if (!container)
        return false;
    const TTokens database = qvNameTokens(container->DefaultDatabaseName());
    if (qvNameTokensLead(AContext, AObject, database))
        return true;
    const TSQLIdentifiersCollection* schemas = container->DefaultSchemaNames();
    for (int i = 0; schemas && i < schemas->Count(); ++i) {
        TTokens withSchema = database;
        withSchema.push_back(schemas->GetItems(i));
        if (qvNameTokensLead(AContext, AObject, withSchema))
            return true;
    }
    return false;
}

// A field whose name has several parts may be named by a qualified column itself.
bool HasQualifiedField(const TSQLFromSource* ASource) {
    const TqvMetadataFieldsList* fields = ASource->ReadFieldsList();
    for (int i = 0; i < fields->Count(); ++i)
        if (const TSQLQualifiedName* name = fields->GetItems(i)->Name(); name && name->Count() > 1)
            return true;
    return false;
}

// Every name a qualified column may bind the source by: the alias, the alternative name
// of its schema object, and each part of a FROM object's name (which the container's
// defaults may shift). None when the source is to be offered to every column.
std::optional<TKeys> KeysOfSource(const TSQLFromSource* ASource) {
    TKeys keys;
    if (HasQualifiedField(ASource))
        return std::nullopt;
    if (const TastTokenIdentifier* alias = ASource->AliasToken(); alias && !AddKeysOf(alias, keys))
        return std::nullopt;
    if (const TqvMetadataObject* object = ASource->MetadataObject();
        object && !object->AltName().isEmpty() && !AddKeysOf(object->AltNameId(), keys))
        return std::nullopt;
    if (const auto* object = qvAstCast<TSQLFromObject>(ASource)) {
        const TTokens tokens = qvNameTokens(object->FromObj());
        if (!object->FromObj() || IsCoveredByDefaults(ASource->SQLContext(), tokens))
            return std::nullopt;
        for (const TastToken* token : tokens)
            if (!AddKeysOf(token, keys))
                return std::nullopt;
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

// The keys of the column's first part, the one its binding compares; none when the
// column is not qualified by an identifier alone (a link, a bound column) or the key
// cannot stand for it.
std::optional<TKeys> KeysOfColumn(const TSQLObjectColumn* AColumn) {
    if (AColumn->Count() < 2 || AColumn->DBLink() || AColumn->Datasource())
        return std::nullopt;
    const auto* prefix = qvAstCast<TastTokenIdentifier>(AColumn->GetItems(AColumn->Count() - 1));
    TKeys keys;
    if (!prefix || !AddKeysOf(prefix, keys))
        return std::nullopt;
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

} // namespace

void TqvFromSourceScope::Add(TSQLFromSource* ASource) {
    const std::size_t position = fSources.size();
    fSources.push_back(ASource);
    std::optional<TKeys> keys = KeysOfSource(ASource);
    if (!keys) {
        fUnkeyed.push_back(position);
        fKeysAt.emplace_back();
        return;
    }
    for (const QString& key : *keys)
        fByKey[key].push_back(position);
    fKeysAt.push_back(std::move(*keys));
}

void TqvFromSourceScope::AddAll(const TSQLFromSourcesList& ASources) {
    for (TSQLFromSource* source : ASources)
        Add(source);
}

void TqvFromSourceScope::Truncate(std::size_t ACount) {
    while (fSources.size() > ACount) {
        const std::size_t position = fSources.size() - 1;
        if (!fUnkeyed.empty() && fUnkeyed.back() == position)
            fUnkeyed.pop_back();
        for (const QString& key : fKeysAt.back()) {
            const auto found = fByKey.find(key);
            QV_ASSERT(found != fByKey.end() && found->second.back() == position);
            found->second.pop_back();
            if (found->second.empty())
                fByKey.erase(found);
        }
        fKeysAt.pop_back();
        fSources.pop_back();
    }
}

TSQLFromSource*
TqvFromSourceScope::FindLast(const TSQLObjectColumn* AColumn,
                             const std::function<bool(TSQLFromSource*)>& AMatch) const {
    const std::optional<TKeys> keys = KeysOfColumn(AColumn);
    if (!keys)
        return ScanAll(AMatch);
    std::vector<const TPositions*> lists{&fUnkeyed};
    for (const QString& key : *keys)
        if (const auto found = fByKey.find(key); found != fByKey.end())
            lists.push_back(&found->second);
    return ScanMerged(lists, AMatch);
}

TSQLFromSource*
TqvFromSourceScope::ScanAll(const std::function<bool(TSQLFromSource*)>& AMatch) const {
    const auto found = std::find_if(fSources.rbegin(), fSources.rend(), AMatch);
    return found != fSources.rend() ? *found : nullptr;
}

TSQLFromSource*
TqvFromSourceScope::ScanMerged(const std::vector<const TPositions*>& ALists,
                               const std::function<bool(TSQLFromSource*)>& AMatch) const {
    // How many positions of each list are left to try, from its end.
    std::vector<std::size_t> left;
    for (const TPositions* list : ALists)
        left.push_back(list->size());
    for (;;) {
        std::optional<std::size_t> latest;
        for (std::size_t i = 0; i < ALists.size(); ++i)
            if (left[i] > 0 && (!latest || (*ALists[i])[left[i] - 1] > *latest))
                latest = (*ALists[i])[left[i] - 1];
        if (!latest)
            return nullptr;
        for (std::size_t i = 0; i < ALists.size(); ++i)
            if (left[i] > 0 && (*ALists[i])[left[i] - 1] == *latest)
                --left[i];
        if (AMatch(fSources[*latest]))
            return fSources[*latest];
    }
}
