/*
 * Collects the database objects and columns a query uses, as lists in which the "if not exists"
 * methods keep each one to a single entry. An entry holds pointers to its metadata and its own
 * copies of the names. Lookups prefer identity of the metadata and fall back to comparing names
 * through the SQL context. The merging methods look up first and append only on a miss, while
 * AddObject and AddColumn append without looking.
 */
#include "core/sql/ast/statements/query_stats.h"

#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/context/sql_context.h"
#include "platform/runtime/exceptions.h"

namespace {

std::unique_ptr<TSQLQualifiedName> CopyName(TqvBaseSQLContext* AContext,
                                            const TSQLQualifiedName* AName) {
    // A name is required even when metadata is known, since every entry stores its own clone.
    // Being a clone, it does not depend on the node it was taken from.
    QV_ASSERT(AName != nullptr);
    return AName->Clone(AContext);
}

} // namespace

// ---- TqvStatsObject ----

TqvStatsObject::TqvStatsObject(TqvBaseSQLContext* ASQLContext, TqvMetadataObject* AMetadataObject,
                               const TSQLQualifiedName* AName)
    : fSQLContext(ASQLContext)
    , fMetadataObject(AMetadataObject)
    , fName(CopyName(ASQLContext, AName))
    , fAliases(TastIdentifiersList::Create(ASQLContext)) {}

TqvStatsObject::~TqvStatsObject() = default;

void TqvStatsObject::Assign(const TqvPersistent* ASource) {
    // The cast gives null both for a null source and for one of another class; either case is left
    // to the base class.
    const auto* source = dynamic_cast<const TqvStatsObject*>(ASource);
    if (!source) {
        TqvPersistent::Assign(ASource);
        return;
    }
    // The entry keeps its own SQL context; only the metadata pointer, the name and the aliases are
    // taken over. The name and alias list are filled in place, so pointers to them stay valid.
    fMetadataObject = source->fMetadataObject;
    fName->Assign(source->fName.get());
    fAliases->Assign(source->fAliases.get());
}

// ---- TqvStatsColumn ----

TqvStatsColumn::TqvStatsColumn(TqvBaseSQLContext* ASQLContext, TqvMetadataObject* AMetadataObject,
                               const TSQLQualifiedName* AObjectName,
                               TqvMetadataField* AMetadataField, const TSQLQualifiedName* AName)
    : fSQLContext(ASQLContext)
    , fMetadataField(AMetadataField)
    , fMetadataObject(AMetadataObject)
    , fObjectName(CopyName(ASQLContext, AObjectName))
    , fName(CopyName(ASQLContext, AName)) {}

TqvStatsColumn::~TqvStatsColumn() = default;

void TqvStatsColumn::Assign(const TqvPersistent* ASource) {
    const auto* source = dynamic_cast<const TqvStatsColumn*>(ASource);
    if (!source) {
        TqvPersistent::Assign(ASource);
        return;
    }
    // As for objects, the context is not taken over and both names are overwritten in place.
    fMetadataField = source->fMetadataField;
    fMetadataObject = source->fMetadataObject;
    fObjectName->Assign(source->fObjectName.get());
    fName->Assign(source->fName.get());
}

// ---- TqvStatsObjects ----

TqvStatsObjects::TqvStatsObjects(TqvBaseSQLContext* ASQLContext)
    : fSQLContext(ASQLContext) {}

TqvStatsObjects::~TqvStatsObjects() = default;

TqvStatsObject* TqvStatsObjects::GetItems(int AIndex) const {
    // The check runs while the index is still signed; after the cast to size_t a negative index
    // would become a huge one.
    qvAstCheckListIndex(AIndex, Count());
    return fItems[size_t(AIndex)].get();
}

TqvStatsObject* TqvStatsObjects::AddObject(TqvMetadataObject* AMetadataObject,
                                           const TSQLQualifiedName* AName) {
    // Entries are held by pointer, so one returned here stays valid while the list grows, until
    // Clear or Assign destroys it.
    fItems.push_back(std::make_unique<TqvStatsObject>(fSQLContext, AMetadataObject, AName));
    return fItems.back().get();
}

TqvStatsObject* TqvStatsObjects::FindObject(TqvMetadataObject* AMetadataObject,
                                            const TSQLQualifiedName* AName) const {
    // Known metadata decides alone: the name is not compared, and a miss does not fall through to
    // the name search.
    if (AMetadataObject) {
        for (const auto& item : fItems)
            if (item->MetadataObject() == AMetadataObject)
                return item.get();
        return nullptr;
    }
    // Only the search by name needs the syntax provider, so a lookup by metadata works without
    // this condition.
    QV_ASSERT(fSQLContext->SyntaxProvider() != nullptr);
    // Entries with metadata are passed over. If Orders is listed with its metadata object, a
    // lookup for the name Orders without one finds nothing, and the two are kept as separate
    // entries.
    for (const auto& item : fItems)
        if (!item->MetadataObject() && fSQLContext->IsQualifiedNamesEqual(item->Name(), AName))
            return item.get();
    return nullptr;
}

void TqvStatsObjects::AddMissingAliases(TqvStatsObject* AEntry,
                                        const TastIdentifiersList* AAliases) {
    for (int i = 0; i < AAliases->Count(); ++i) {
        const TastTokenIdentifier* alias = AAliases->GetItems(i);
        // A negative index means the alias is not there yet. The alias is cloned because the
        // entry's list keeps its own copy. When both lists are the same, every alias is found and
        // the list does not grow under the loop.
        if (AEntry->Aliases()->FindByIdToken(alias) < 0)
            AEntry->Aliases()->Add(alias->Clone(fSQLContext));
    }
}

bool TqvStatsObjects::AddObjectIfNotExists(TqvMetadataObject* AMetadataObject,
                                           const TSQLQualifiedName* AName,
                                           const TSQLAliasObjectAlias* AAlias) {
    // The name must not be empty, even when the metadata object alone would identify the entry.
    QV_ASSERT(!qvIsQualifiedNameEmpty(AName));
    TqvStatsObject* entry = FindObject(AMetadataObject, AName);
    const bool appended = entry == nullptr;
    if (appended)
        entry = AddObject(AMetadataObject, AName);
    const TastTokenIdentifier* alias = AAlias ? AAlias->Alias() : nullptr;
    // An alias is added to old and new entries alike. Adding Orders with alias a and then with
    // alias b leaves one entry with both aliases; the first call returns true and the second
    // false.
    if (alias && !alias->IsEmpty() && entry->Aliases()->FindByIdToken(alias) < 0)
        entry->Aliases()->Add(alias->Clone(fSQLContext));
    return appended;
}

int TqvStatsObjects::AddObjects(const TqvStatsObjects* AStatsObjects) {
    if (!AStatsObjects)
        return 0;
    int appended = 0;
    // By index: the other list may be this very list.
    for (int i = 0; i < AStatsObjects->Count(); ++i) {
        const TqvStatsObject* other = AStatsObjects->GetItems(i);
        // When a list is merged into itself, each lookup succeeds, so nothing is appended and the
        // result is 0.
        TqvStatsObject* entry = FindObject(other->MetadataObject(), other->Name());
        if (!entry) {
            entry = AddObject(other->MetadataObject(), other->Name());
            // Only new objects are counted; aliases gained by an entry that already existed do not
            // change the result.
            ++appended;
        }
        AddMissingAliases(entry, other->Aliases());
    }
    return appended;
}

void TqvStatsObjects::Clear() {
    fItems.clear();
}

void TqvStatsObjects::Assign(const TqvPersistent* ASource) {
    const auto* source = dynamic_cast<const TqvStatsObjects*>(ASource);
    if (!source) {
        TqvPersistent::Assign(ASource);
        return;
    }
    // Must come before Clear, which would otherwise empty the source as well.
    if (source == this)
        return;
    Clear();
    for (const auto& item : source->fItems)
        AddObject(item->MetadataObject(), item->Name());
}

// ---- TqvStatsColumns ----

TqvStatsColumns::TqvStatsColumns(TqvBaseSQLContext* ASQLContext)
    : fSQLContext(ASQLContext) {}

TqvStatsColumns::~TqvStatsColumns() = default;

TqvStatsColumn* TqvStatsColumns::GetItems(int AIndex) const {
    qvAstCheckListIndex(AIndex, Count());
    return fItems[size_t(AIndex)].get();
}

TqvStatsColumn* TqvStatsColumns::AddColumn(TqvMetadataObject* AMetadataObject,
                                           const TSQLQualifiedName* AObjectName,
                                           TqvMetadataField* AMetadataField,
                                           const TSQLQualifiedName* AName) {
    fItems.push_back(std::make_unique<TqvStatsColumn>(fSQLContext, AMetadataObject, AObjectName,
                                                      AMetadataField, AName));
    return fItems.back().get();
}

TqvStatsColumn* TqvStatsColumns::FindColumn(TqvMetadataObject* AMetadataObject,
                                            const TSQLQualifiedName* AObjectName,
                                            TqvMetadataField* AMetadataField,
                                            const TSQLQualifiedName* AName) const {
    // Object and field are each matched by metadata pointer when the caller has one and by name
    // when not. With a known object but no field metadata, for instance, the object is compared by
    // pointer and the column by name. Unlike in FindObject, a comparison by name also accepts
    // entries that carry metadata. The first match in list order wins.
    for (const auto& item : fItems) {
        bool match;
        if (AMetadataObject && AMetadataField)
            match = item->MetadataObject() == AMetadataObject &&
                    item->MetadataField() == AMetadataField;
        else if (AMetadataObject)
            match = item->MetadataObject() == AMetadataObject &&
                    fSQLContext->IsQualifiedNamesEqual(item->Name(), AName);
        else if (AMetadataField)
            match = fSQLContext->IsQualifiedNamesEqual(item->ObjectName(), AObjectName) &&
                    item->MetadataField() == AMetadataField;
        else
            match = fSQLContext->IsQualifiedNamesEqual(item->ObjectName(), AObjectName) &&
                    fSQLContext->IsQualifiedNamesEqual(item->Name(), AName);
        if (match)
            return item.get();
    }
    return nullptr;
}

int TqvStatsColumns::AddColumnIfNotExists(TqvMetadataObject* AMetadataObject,
                                          const TSQLQualifiedName* AObjectName,
                                          TqvMetadataField* AMetadataField,
                                          const TSQLQualifiedName* AName) {
    // The result is a count, 0 or 1, and not a Boolean, so that AddColumns can sum it.
    if (FindColumn(AMetadataObject, AObjectName, AMetadataField, AName))
        return 0;
    AddColumn(AMetadataObject, AObjectName, AMetadataField, AName);
    return 1;
}

int TqvStatsColumns::AddColumns(const TqvStatsColumns* AStatsColumns) {
    if (!AStatsColumns)
        return 0;
    int appended = 0;
    // By index: the other list may be this very list.
    for (int i = 0; i < AStatsColumns->Count(); ++i) {
        const TqvStatsColumn* item = AStatsColumns->GetItems(i);
        // Each column is checked against the list as it stands, including those just appended, so
        // duplicates within the other list are added once.
        appended += AddColumnIfNotExists(item->MetadataObject(), item->ObjectName(),
                                         item->MetadataField(), item->Name());
    }
    return appended;
}

void TqvStatsColumns::Clear() {
    fItems.clear();
}

void TqvStatsColumns::Assign(const TqvPersistent* ASource) {
    const auto* source = dynamic_cast<const TqvStatsColumns*>(ASource);
    if (!source) {
        TqvPersistent::Assign(ASource);
        return;
    }
    // Clearing first would destroy the very entries about to be copied.
    if (source == this)
        return;
    Clear();
    // Appends without a lookup, which keeps the order and number of the source's entries; the new
    // ones are created in this list's context.
    for (const auto& item : source->fItems)
        AddColumn(item->MetadataObject(), item->ObjectName(), item->MetadataField(), item->Name());
}
