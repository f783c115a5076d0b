/*
 * Keeps the schema objects of one SQL context in a list and, in step with it, a name hash, a set
 * of held addresses and a held flag on each object. The Add overloads lead to one AddObject that
 * builds an object from its name parts and hands it through Add to Insert. Insert lists an object
 * first and reports it afterwards; Extract, Delete and Clear report it while it is still listed
 * and take it out afterwards. The reporting hooks also maintain the hash, so an object must not
 * enter or leave the list without its hook.
 */
#include "core/metadata/metadata_container.h"

#include "core/metadata/metadata_filter.h"
#include "core/metadata/metadata_hash.h"
#include "core/metadata/metadata_helpers.h"
#include "core/metadata/metadata_names_list.h"
#include "core/metadata/metadata_relation.h"
#include "core/sql/ast/ast_messages.h"
#include "core/sql/ast/node_base.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/builder/update_helpers.h"
#include "core/sql/context/context_messages.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "platform/runtime/exceptions.h"

#include <QMutexLocker>
#include <QRecursiveMutex>

#include <algorithm>

namespace {

// The container's hash size: lookups scan one bucket of objects whose names hash alike.
constexpr uint32_t kNamesHashBuckets = 1024;

// The context's syntax provider, or the localised "Syntax provider is not specified".
TqvBaseSyntaxProvider* RequireSyntaxProvider(TqvBaseSQLContext* AContext) {
    TqvBaseSyntaxProvider* provider = AContext->SyntaxProvider();
    // Checked here so that callers raise a readable message before they start work that needs the
    // dialect.
    if (!provider)
        throw EqvException(qvNoSyntaxProviderMessage());
    return provider;
}

} // namespace

// ---- construction ----

TqvMetadataContainer::TqvMetadataContainer(TqvBaseSQLContext* ASQLContext)
    : TqvMetadataBase(nullptr, ASQLContext)
    , fLock(std::make_unique<QRecursiveMutex>())
    , fNamesHash(std::make_unique<TqvMetadataObjectHash>(kNamesHashBuckets)) {
    fDefaultDatabaseName = TSQLQualifiedName::Create(ASQLContext);
    fDefaultSchemaNames = TSQLIdentifiersCollection::Create(ASQLContext);
    fCustomAggregateFunctions = TqvMetadataQualifiedNamesList::Create(this, ASQLContext);
}

// Every object is reported as removing before it is freed, while the container is
// still whole. A container being destroyed sends no update notifications.
TqvMetadataContainer::~TqvMetadataContainer() {
    NotifyDestroying();
    // Must come before Clear, which ends with NotifyUpdated. The removing handlers are called
    // directly by ObjectRemoving, so they still run for each object.
    SetDoNotNotify(true);
    Clear();
    // The list was created with this container as its parent, so it is freed here in the
    // destructor body, before the members and the base go away.
    fCustomAggregateFunctions.reset();
}

std::unique_ptr<TqvMetadataBase>
TqvMetadataContainer::NewInstance(TqvMetadataBase* AParent, TqvBaseSQLContext* ASQLContext) const {
    QV_ASSERT(AParent == nullptr);
    return std::make_unique<TqvMetadataContainer>(ASQLContext);
}

// ---- defaults and custom aggregates ----

void TqvMetadataContainer::SetDefaultDatabaseName(const TSQLQualifiedName* AValue) {
    qvMetadataAssignOrClear(fDefaultDatabaseName.get(), AValue);
}

QString TqvMetadataContainer::DefaultDatabaseNameStr() const {
    return fDefaultDatabaseName->QualifiedName();
}

void TqvMetadataContainer::SetDefaultDatabaseNameStr(const QString& AValue) {
    fDefaultDatabaseName->SetQualifiedName(AValue);
}

void TqvMetadataContainer::SetDefaultSchemaNames(const TSQLIdentifiersCollection* AValue) {
    qvMetadataAssignOrClear(fDefaultSchemaNames.get(), AValue);
}

QString TqvMetadataContainer::DefaultSchemaNamesStr() const {
    QStringList names;
    for (int i = 0; i < fDefaultSchemaNames->Count(); ++i)
        names << qvMetadataTokenText(fDefaultSchemaNames->GetItems(i),
                                     SQLContext()->SQLBuilderExpression());
    return names.join(QLatin1Char(';'));
}

namespace {

// AText cut at every ";" outside a part quoted by ABegin ... AEnd.
QStringList SplitSchemaNames(const QString& AText, const QString& ABegin, const QString& AEnd) {
    // Walks the text once, copying quote signs into the piece and switching the quoted state at
    // each. With a double quote at both ends, a;"b;c" gives the pieces a and "b;c", quotes
    // included. A doubled quote inside such a name ends and reopens the quoted part at once, so a
    // ";" after it is still kept.
    QStringList pieces;
    QString piece;
    bool quoted = false;
    for (qsizetype i = 0; i < AText.size();) {
        const QString& delimiter = quoted ? AEnd : ABegin;
        // An empty delimiter has to be ruled out first: every text starts with it, and since its
        // size is 0 the index would never advance.
        if (!delimiter.isEmpty() && QStringView(AText).mid(i).startsWith(delimiter)) {
            piece += delimiter;
            i += delimiter.size();
            quoted = !quoted;
        } else if (!quoted && AText[i] == QLatin1Char(';')) {
            pieces << piece;
            piece.clear();
            ++i;
        } else {
            piece += AText[i++];
        }
    }
    // The last piece has no ";" behind it, so it is added here. Empty text therefore gives one
    // empty piece, and "a;" gives "a" and an empty one.
    pieces << piece;
    return pieces;
}

} // namespace

void TqvMetadataContainer::SetDefaultSchemaNamesStr(const QString& AValue) {
    // The test compares texts, so just the exact joined form counts as no change: if the present
    // text is "a;b", then "a;b" returns here, while "a; b" goes on and its pieces are added.
    if (AValue == DefaultSchemaNamesStr())
        return;
    const TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    // Without a syntax provider the quote signs are unknown, so the text is cut at every ";", even
    // one inside quotes.
    const QStringList pieces =
        provider ? SplitSchemaNames(AValue, provider->QuoteBegin(), provider->QuoteEnd())
                 : AValue.split(QLatin1Char(';'));
    for (const QString& piece : pieces)
        fDefaultSchemaNames->AddIdentifier(piece);
}

void TqvMetadataContainer::SetCustomAggregateFunctions(
    const TqvMetadataQualifiedNamesList* AValue) {
    qvMetadataAssignOrClear(fCustomAggregateFunctions.get(), AValue);
}

// ---- the object list ----

void TqvMetadataContainer::SetCapacity(int AValue) {
    QMutexLocker locker(fLock.get());
    // Capacity is never negative, so this test also keeps a negative AValue away from the cast to
    // size_t, where it would become a huge number.
    if (AValue > Capacity())
        fItems.reserve(size_t(AValue));
}

TqvMetadataObject* TqvMetadataContainer::GetItems(int AIndex) const {
    qvAstCheckListIndex(AIndex, Count());
    return fItems[size_t(AIndex)].get();
}

bool TqvMetadataContainer::Holds(const TqvMetadataObject* AObject) const {
    // Reads the object itself, so the pointer must be null or point to a live object. The parent
    // alone is not enough: an object already has this container as parent before Insert lists it
    // and after Extract hands it back, and the flag tells these states apart.
    return AObject && AObject->fHeldByContainer && AObject->MetadataContainer() == this;
}

int TqvMetadataContainer::IndexOf(const TqvMetadataObject* AObject) const {
    // Spares the linear scan for objects that are not in the list.
    if (!Holds(AObject))
        return -1;
    for (int i = 0; i < Count(); ++i)
        if (fItems[size_t(i)].get() == AObject)
            return i;
    return -1;
}

void TqvMetadataContainer::CheckHolds(const TqvMetadataObject* AObject) const {
    QV_ASSERT(Holds(AObject));
}

void TqvMetadataContainer::ObjectAdded(TqvMetadataObject* AObject) {
    // Raised for each object added, whether it comes from the server, from Assign or from a direct
    // call.
    fLoaded = true;
    // The hash entries come before the handlers, so a handler can already look the new object up
    // by name. Insert has listed the object by then, so its index is valid too.
    fNamesHash->ReHashByName(AObject);
    fNamesHash->ReHashByAltName(AObject);
    if (fOnMetadataObjectAdded)
        fOnMetadataObjectAdded(this, AObject);
    fOnMetadataObjectAddedEvent.Fire(this, AObject);
    fObjectsUpdated = true;
}

void TqvMetadataContainer::ObjectExtracting(TqvMetadataObject* AObject) {
    // The entries go before the handlers are called: a handler still finds the object in the list,
    // but no longer through the name hash. The object's names must still be those it was hashed
    // under.
    fNamesHash->RemoveByName(AObject);
    fNamesHash->RemoveByAltName(AObject);
    if (fOnMetadataObjectExtracting)
        fOnMetadataObjectExtracting(this, AObject);
    fOnMetadataObjectExtractingEvent.Fire(this, AObject);
    fObjectsUpdated = true;
}

void TqvMetadataContainer::ObjectRemoving(TqvMetadataObject* AObject) {
    // Same order as in ObjectExtracting. The object is still alive and listed while the handlers
    // run, which is their last chance to drop pointers to it.
    fNamesHash->RemoveByName(AObject);
    fNamesHash->RemoveByAltName(AObject);
    if (fOnMetadataObjectRemoving)
        fOnMetadataObjectRemoving(this, AObject);
    fOnMetadataObjectRemovingEvent.Fire(this, AObject);
    fObjectsUpdated = true;
}

void TqvMetadataContainer::ObjectNameChanged(TqvMetadataObject* AObject) {
    // Moves the hash entry to the bucket of the new name. The list is left alone, so an order made
    // by SortByNames does not follow a later rename.
    fNamesHash->ReHashByName(AObject);
    fObjectsUpdated = true;
}

void TqvMetadataContainer::ObjectAltNameChanged(TqvMetadataObject* AObject) {
    fNamesHash->ReHashByAltName(AObject);
    fObjectsUpdated = true;
}

int TqvMetadataContainer::Add(std::unique_ptr<TqvMetadataObject> AObject) {
    const int index = Count();
    Insert(index, std::move(AObject));
    return index;
}

void TqvMetadataContainer::Insert(int AIndex, std::unique_ptr<TqvMetadataObject> AObject) {
    // The object must have been created with this container as parent and must not be listed yet.
    // An object taken out with Extract meets both conditions and can be inserted again.
    QV_ASSERT(AObject != nullptr && AObject->Parent() == this && !AObject->fHeldByContainer);
    // The bound is Count() + 1 because AIndex may equal Count(), the place after the last object:
    // with 3 objects, 0 to 3 are accepted.
    qvAstCheckListIndex(AIndex, Count() + 1);
    // Kept as a plain pointer because AObject is empty once it has been moved into the list.
    TqvMetadataObject* object = AObject.get();
    {
        // List, address set and flag change together under the lock. The lock is released before
        // ObjectAdded, so handlers run without this hold on it.
        QMutexLocker locker(fLock.get());
        fItems.insert(fItems.begin() + AIndex, std::move(AObject));
        fHeldAddresses.insert(object);
        object->fHeldByContainer = true;
    }
    ObjectAdded(object);
    NotifyUpdated();
}

// Removes the object at AIndex from the list without freeing it.
std::unique_ptr<TqvMetadataObject> TqvMetadataContainer::TakeAt(int AIndex) {
    // Undoes what Insert did to the list, the address set and the flag, but leaves the hash alone:
    // callers report the object through ObjectExtracting or ObjectRemoving first. AIndex is not
    // checked here and must be valid.
    QMutexLocker locker(fLock.get());
    std::unique_ptr<TqvMetadataObject> object = std::move(fItems[size_t(AIndex)]);
    fItems.erase(fItems.begin() + AIndex);
    fHeldAddresses.erase(object.get());
    object->fHeldByContainer = false;
    return object;
}

std::unique_ptr<TqvMetadataObject> TqvMetadataContainer::Extract(TqvMetadataObject* AObject) {
    CheckHolds(AObject);
    ObjectExtracting(AObject);
    // The index is looked up after the handlers have run, so it is right even if one of them
    // reordered the list.
    std::unique_ptr<TqvMetadataObject> result = TakeAt(IndexOf(AObject));
    NotifyUpdated();
    return result;
}

int TqvMetadataContainer::Remove(TqvMetadataObject* AObject) {
    CheckHolds(AObject);
    const int index = IndexOf(AObject);
    Delete(index);
    return index;
}

void TqvMetadataContainer::Delete(int AIndex) {
    qvAstCheckListIndex(AIndex, Count());
    ObjectRemoving(GetItems(AIndex));
    // The object is freed here, before NotifyUpdated, so update handlers see the list already
    // without it.
    TakeAt(AIndex).reset();
    NotifyUpdated();
}

void TqvMetadataContainer::Clear() {
    fLoaded = false;
    // First every object is reported, then all are freed together. During these handlers Count
    // still gives the full number, and objects reported earlier are still alive.
    for (int i = Count() - 1; i >= 0; --i)
        ObjectRemoving(GetItems(i));
    {
        QMutexLocker locker(fLock.get());
        fDefaultDatabaseName->Clear();
        fDefaultSchemaNames->Clear();
        // Lowered before the objects are freed, so Holds answers false for every one of them while
        // the list is being emptied.
        for (const auto& object : fItems)
            object->fHeldByContainer = false;
        fItems.clear();
        fHeldAddresses.clear();
    }
    NotifyUpdated();
}

void TqvMetadataContainer::Move(int ACurIndex, int ANewIndex) {
    qvAstCheckListIndex(ACurIndex, Count());
    qvAstCheckListIndex(ANewIndex, Count());
    qvInUpdateBracket(*this, [&] {
        {
            QMutexLocker locker(fLock.get());
            // ANewIndex is the final position, counted after the removal. In A B C D, moving 1 to
            // 3 first leaves A C D and then gives A C D B; moving 3 to 1 gives A D B C. The object
            // stays held throughout, so hash, address set and flag need no change.
            std::unique_ptr<TqvMetadataObject> object = std::move(fItems[size_t(ACurIndex)]);
            fItems.erase(fItems.begin() + ACurIndex);
            fItems.insert(fItems.begin() + ANewIndex, std::move(object));
        }
        fObjectsUpdated = true;
        NotifyUpdated();
    });
}

void TqvMetadataContainer::SortByNames() {
    TqvBaseSQLContext* context = SQLContext();
    QV_ASSERT(context->SyntaxProvider() != nullptr);
    // A later part decides only when the earlier ones are equal: within one database, schema a
    // comes before schema b whatever the object names are. Equal objects must answer false, as
    // std::stable_sort requires, hence the strict "< 0".
    auto compare = [context](const std::unique_ptr<TqvMetadataObject>& A,
                             const std::unique_ptr<TqvMetadataObject>& B) {
        QV_ASSERT(A->SQLContext() == B->SQLContext());
        int result = context->CompareQualifiedNames(A->Database(), B->Database());
        if (result == 0)
            result = context->CompareIdentifiers(A->Schema(), B->Schema());
        if (result == 0)
            result = context->CompareIdentifiers(A->Name(), B->Name());
        return result < 0;
    };
    QMutexLocker locker(fLock.get());
    std::stable_sort(fItems.begin(), fItems.end(), compare);
}

// ---- adding objects ----

TqvMetadataObject* TqvMetadataContainer::AddObject(const TastTokenIdentifier* ASchema,
                                                   const TastTokenIdentifier* AName,
                                                   TqvMetadataObjectClass AClass, bool ASystem,
                                                   const TSQLQualifiedName* ADatabase) {
    QV_ASSERT(AClass != nullptr);
    fLoaded = true;
    std::unique_ptr<TqvMetadataObject> object = AClass(this, SQLContext());
    // All parts are set before Add, so the object is hashed under its complete name and the added
    // handlers see it filled in.
    object->SetSchema(ASchema);
    object->SetName(AName);
    object->SetDatabase(ADatabase);
    object->SetSystem(ASystem);
    TqvMetadataObject* result = object.get();
    Add(std::move(object));
    return result;
}

TqvMetadataObject* TqvMetadataContainer::AddObject(const TSQLQualifiedName* AFullName,
                                                   TqvMetadataObjectClass AClass, bool ASystem) {
    QV_ASSERT(AFullName != nullptr);
    TqvBaseSQLContext* context = SQLContext();
    // The tokens and the database name split off here are owned by these locals, which outlive the
    // AddObject call below.
    const std::unique_ptr<TastToken> name = context->ExtractNameFromFullName(AFullName);
    const std::unique_ptr<TastToken> schema = context->ExtractSchemaFromFullName(AFullName);
    const std::unique_ptr<TSQLQualifiedName> database =
        context->ExtractDatabaseFromFullName(AFullName);
    // The database is the one part with a default: if the context finds none in "s.t" and the
    // default is "db", the object is stored under "db". The default schemas are not consulted, so
    // a missing schema stays missing.
    const TSQLQualifiedName* databaseOrDefault =
        qvIsQualifiedNameEmpty(database.get()) ? fDefaultDatabaseName.get() : database.get();
    return AddObject(qvMetadataAsIdentifier(schema), qvMetadataAsIdentifier(name), AClass, ASystem,
                     databaseOrDefault);
}

TqvMetadataObject* TqvMetadataContainer::AddObject(const QString& AFullName,
                                                   TqvMetadataObjectClass AClass, bool ASystem) {
    QV_ASSERT_MSG(!AFullName.isEmpty(),
                  "TqvMetadataContainer.AddObject:AFullName must be non-empty string");
    // The parsed name is a temporary; it lives until the called AddObject has returned.
    return AddObject(qvParseMetadataName(SQLContext(), AFullName).get(), AClass, ASystem);
}

namespace {

// A schema or name as written; empty text gives an empty identifier.
std::unique_ptr<TastTokenIdentifier> IdentifierFromText(TqvBaseSQLContext* AContext,
                                                        const QString& AText) {
    if (AText.isEmpty())
        return TastTokenIdentifier::Create(AContext, QString(), false);
    std::unique_ptr<TastTokenIdentifier> identifier = AContext->ParseIdentifierQuoteIfNeed(AText);
    // Text that yields no identifier raises here instead of passing on a null, which AddObject
    // would take as an empty part.
    if (!identifier)
        throw EqvException(qvAstMessage(kqvQBBadObjectName));
    return identifier;
}

// A database as written; empty text gives an empty name.
std::unique_ptr<TSQLQualifiedName> DatabaseFromText(TqvBaseSQLContext* AContext,
                                                    const QString& AText) {
    if (AText.isEmpty())
        return TSQLQualifiedName::Create(AContext);
    return qvParseMetadataName(AContext, AText);
}

} // namespace

template <class T>
T* TqvMetadataContainer::AddObjectAs(const QString& ASchema, const QString& AName, bool ASystem,
                                     const QString& ADatabase) {
    // Takes the path of separate parts, so an empty ADatabase stays empty and the default database
    // is not filled in, unlike with a full name.
    TqvBaseSQLContext* context = SQLContext();
    // All three texts are read before the object is created, so one that raises leaves the list
    // unchanged.
    const auto schema = IdentifierFromText(context, ASchema);
    const auto name = IdentifierFromText(context, AName);
    const auto database = DatabaseFromText(context, ADatabase);
    return static_cast<T*>(
        AddObject(schema.get(), name.get(), &qvNewMetadataObject<T>, ASystem, database.get()));
}

TqvMetadataTable* TqvMetadataContainer::AddTable(const TastTokenIdentifier* ASchema,
                                                 const TastTokenIdentifier* AName, bool ASystem,
                                                 const TSQLQualifiedName* ADatabase) {
    // The cast holds because the factory passed along creates exactly this class. The same pairing
    // of cast and factory must be kept in each typed Add method below.
    return static_cast<TqvMetadataTable*>(
        AddObject(ASchema, AName, &qvNewMetadataObject<TqvMetadataTable>, ASystem, ADatabase));
}

TqvMetadataTable* TqvMetadataContainer::AddTable(const TSQLQualifiedName* AFullName, bool ASystem) {
    return static_cast<TqvMetadataTable*>(
        AddObject(AFullName, &qvNewMetadataObject<TqvMetadataTable>, ASystem));
}

TqvMetadataTable* TqvMetadataContainer::AddTable(const QString& AFullName, bool ASystem) {
    return static_cast<TqvMetadataTable*>(
        AddObject(AFullName, &qvNewMetadataObject<TqvMetadataTable>, ASystem));
}

TqvMetadataTable* TqvMetadataContainer::AddTable(const QString& ASchema, const QString& AName,
                                                 bool ASystem, const QString& ADatabase) {
    return AddObjectAs<TqvMetadataTable>(ASchema, AName, ASystem, ADatabase);
}

TqvMetadataView* TqvMetadataContainer::AddView(const TastTokenIdentifier* ASchema,
                                               const TastTokenIdentifier* AName, bool ASystem,
                                               const TSQLQualifiedName* ADatabase) {
    return static_cast<TqvMetadataView*>(
        AddObject(ASchema, AName, &qvNewMetadataObject<TqvMetadataView>, ASystem, ADatabase));
}

TqvMetadataView* TqvMetadataContainer::AddView(const TSQLQualifiedName* AFullName, bool ASystem) {
    return static_cast<TqvMetadataView*>(
        AddObject(AFullName, &qvNewMetadataObject<TqvMetadataView>, ASystem));
}

TqvMetadataView* TqvMetadataContainer::AddView(const QString& AFullName, bool ASystem) {
    return static_cast<TqvMetadataView*>(
        AddObject(AFullName, &qvNewMetadataObject<TqvMetadataView>, ASystem));
}

TqvMetadataView* TqvMetadataContainer::AddView(const QString& ASchema, const QString& AName,
                                               bool ASystem, const QString& ADatabase) {
    return AddObjectAs<TqvMetadataView>(ASchema, AName, ASystem, ADatabase);
}

TqvMetadataProcedure* TqvMetadataContainer::AddProcedure(const TastTokenIdentifier* ASchema,
                                                         const TastTokenIdentifier* AName,
                                                         bool ASystem,
                                                         const TSQLQualifiedName* ADatabase) {
    return static_cast<TqvMetadataProcedure*>(
        AddObject(ASchema, AName, &qvNewMetadataObject<TqvMetadataProcedure>, ASystem, ADatabase));
}

TqvMetadataProcedure* TqvMetadataContainer::AddProcedure(const TSQLQualifiedName* AFullName,
                                                         bool ASystem) {
    return static_cast<TqvMetadataProcedure*>(
        AddObject(AFullName, &qvNewMetadataObject<TqvMetadataProcedure>, ASystem));
}

TqvMetadataProcedure* TqvMetadataContainer::AddProcedure(const QString& AFullName, bool ASystem) {
    return static_cast<TqvMetadataProcedure*>(
        AddObject(AFullName, &qvNewMetadataObject<TqvMetadataProcedure>, ASystem));
}

TqvMetadataProcedure* TqvMetadataContainer::AddProcedure(const QString& ASchema,
                                                         const QString& AName, bool ASystem,
                                                         const QString& ADatabase) {
    return AddObjectAs<TqvMetadataProcedure>(ASchema, AName, ASystem, ADatabase);
}

TqvMetadataSynonym* TqvMetadataContainer::AddSynonym(const QString& AFullName,
                                                     const QString& AReferencedName, bool ASystem) {
    QV_ASSERT_MSG(!AFullName.isEmpty(),
                  "TqvMetadataContainer.AddSynonym:AFullName must be non-empty string");
    // Both names are parsed before the synonym is created, so an unreadable referenced name does
    // not leave a half-made synonym in the list.
    const auto fullName = qvParseMetadataName(SQLContext(), AFullName);
    std::unique_ptr<TSQLQualifiedName> referenced;
    if (!AReferencedName.isEmpty())
        referenced = qvParseMetadataName(SQLContext(), AReferencedName);
    return AddSynonym(fullName.get(), referenced.get(), ASystem);
}

TqvMetadataSynonym* TqvMetadataContainer::AddSynonym(const TSQLQualifiedName* AFullName,
                                                     const TSQLQualifiedName* AReferencedName,
                                                     bool ASystem) {
    auto* synonym = static_cast<TqvMetadataSynonym*>(
        AddObject(AFullName, &qvNewMetadataObject<TqvMetadataSynonym>, ASystem));
    // The synonym is already in the list at this point, so the added handlers have seen it
    // unbound; the reference is set afterwards.
    if (!qvIsQualifiedNameEmpty(AReferencedName))
        synonym->SetReferencedFullName(AReferencedName);
    return synonym;
}

// ---- clearing by filter ----

void TqvMetadataContainer::ClearMetadataByFilter(const TqvMetadataFilter* AFilter,
                                                 const TSQLQualifiedName* ADatabase) {
    QV_ASSERT(AFilter != nullptr);
    // An abort requested before this call is forgotten; just one that arrives while the loop runs
    // stops it.
    fMetadataLoadingAborted = false;
    TqvBaseSQLContext* context = SQLContext();
    qvInUpdateBracket(*this, [&] {
        // Goes backwards because Delete(i) shifts the objects behind i, which have been visited
        // already. The abort flag is read before each object, so a deletion in progress is
        // completed.
        for (int i = Count() - 1; i >= 0 && !fMetadataLoadingAborted; --i) {
            TqvMetadataObject* object = GetItems(i);
            // Two empty databases match without a comparison. Otherwise the context decides: an
            // object in "db1" is left alone when ADatabase is "db2", and its filter is not even
            // asked.
            const bool otherDatabase =
                (!qvIsQualifiedNameEmpty(object->Database()) ||
                 !qvIsQualifiedNameEmpty(ADatabase)) &&
                !context->IsQualifiedNamesEqual(object->Database(), ADatabase);
            if (!otherDatabase && AFilter->FilterMetadataObject(object))
                Delete(i);
        }
    });
}

void TqvMetadataContainer::ClearMetadataByMask(const QString& AObjectMask,
                                               const QString& ASchemaMask,
                                               const TSQLQualifiedName* ADatabase,
                                               bool AMasksCaseSensitive) {
    const std::unique_ptr<TqvMetadataFilter> filter =
        qvMetadataMaskFilter(AObjectMask, ASchemaMask, AMasksCaseSensitive);
    ClearMetadataByFilter(filter.get(), ADatabase);
}

void TqvMetadataContainer::ClearMetadataByMask(const QString& AObjectMask,
                                               const QString& ASchemaMask, const QString& ADatabase,
                                               bool AMasksCaseSensitive) {
    // Comes first so that a missing provider raises its own message even when ADatabase is empty
    // and nothing has to be parsed.
    RequireSyntaxProvider(SQLContext());
    std::unique_ptr<TSQLQualifiedName> database;
    if (!ADatabase.isEmpty())
        database = qvParseMetadataName(SQLContext(), ADatabase);
    ClearMetadataByMask(AObjectMask, ASchemaMask, database.get(), AMasksCaseSensitive);
}

// ---- other operations ----

std::vector<TqvMetadataRelation*> TqvMetadataContainer::GetRelations() const {
    // One relation can appear more than once: a table with 2 relations and a synonym bound to it
    // give 4 entries. The pointers belong to the objects' lists and must not be kept beyond them.
    std::vector<TqvMetadataRelation*> result;
    for (const auto& object : fItems) {
        const TqvMetadataRelationsList* relations = object->GetRelations();
        for (int i = 0; i < relations->Count(); ++i)
            result.push_back(relations->GetItems(i));
    }
    return result;
}

bool TqvMetadataContainer::IsMetadataObjectVisible(TqvMetadataObject* AObject) {
    bool visible = true;
    if (fGetMetadataObjectVisible)
        fGetMetadataObjectVisible(this, AObject, visible);
    return visible;
}

int TqvMetadataContainer::CalcUsedBuckets() const {
    return fNamesHash->UsedBucketsCount();
}

void TqvMetadataContainer::RebuildHash() {
    // Objects normally have entries from ObjectAdded already, so the table is emptied before they
    // are entered again from the list.
    fNamesHash->Clear();
    for (const auto& object : fItems) {
        fNamesHash->AddByName(object.get());
        fNamesHash->AddByAltName(object.get());
    }
}

void TqvMetadataContainer::Assign(const TqvPersistent* ASource) {
    // Null when ASource is something other than a container; then the base class alone handles it
    // and the objects here stay.
    const auto* source = dynamic_cast<const TqvMetadataContainer*>(ASource);
    if (source == this)
        return;
    qvInUpdateBracket(*this, [&] {
        TqvMetadataBase::Assign(ASource);
        if (source) {
            // The clones are made first, so a failing clone leaves the container as it was.
            std::vector<std::unique_ptr<TqvMetadataObject>> clones;
            clones.reserve(source->fItems.size());
            // Each clone gets this container as its parent, as Insert demands, but is not held
            // until Add takes it below.
            for (const auto& object : source->fItems)
                clones.emplace_back(
                    static_cast<TqvMetadataObject*>(object->Clone(this, SQLContext()).release()));
            Clear();
            SetCapacity(source->Capacity());
            for (auto& clone : clones)
                Add(std::move(clone));
            NotifyUpdated();
        }
        RebuildHash();
        if (source) {
            // Copied last on purpose: Clear has emptied both defaults, and Add has raised Loaded,
            // which may differ from the source's value.
            fLoaded = source->fLoaded;
            fDefaultDatabaseName->Assign(source->fDefaultDatabaseName.get());
            fDefaultSchemaNames->Assign(source->fDefaultSchemaNames.get());
            fObjectsUpdated = true;
            NotifyUpdated();
        }
    });
}

void TqvMetadataContainer::DoUpdated() {
    TqvMetadataBase::DoUpdated();
    fObjectsUpdated = false;
}
