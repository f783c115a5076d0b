/*
 * Implements the ownership, copying and change tracking shared by the objects of the in-memory
 * schema. A list creates its items through its factory with itself as parent, so an item can find
 * the list again and mark it changed. Edits of a list end in NotifyUpdated, which first takes a
 * fresh stamp from a process-wide counter and then passes the notice on to the inherited class.
 * Copying runs through Clone, which creates an empty object of the same class and lets the virtual
 * Assign fill it; a list's Assign in turn clones the source's items.
 */
#include "core/metadata/metadata_base.h"

#include "core/metadata/metadata_helpers.h"
#include "core/sql/ast/ast_messages.h"
#include "core/sql/ast/node_base.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/builder/update_helpers.h"
#include "core/sql/context/sql_context.h"
#include "platform/runtime/exceptions.h"

#include <algorithm>
#include <atomic>

quint64 qvNextMetadataStamp() {
    // fetch_add returns the value before the addition, so the first stamp is 1 and 0 is never
    // handed out at the start. Relaxed order is enough: the stamps only have to differ between
    // threads, they do not publish other data.
    static std::atomic<quint64> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

std::unique_ptr<TSQLQualifiedName> qvParseMetadataName(TqvBaseSQLContext* ASQLContext,
                                                       const QString& AText) {
    std::unique_ptr<TSQLQualifiedName> name = ASQLContext->ParseQualifiedNameQuoteIfNeed(AText);
    // Callers can use the result without a null check, since a failed parse leaves by exception.
    if (!name)
        throw EqvException(qvAstMessage(kqvQBBadObjectName));
    return name;
}

QString qvMetadataTokenText(const TastToken* AToken, TSQLBuilder* ABuilder) {
    // Writing does not change the token; the node interface is not const-qualified.
    return const_cast<TastToken*>(AToken)->SimpleSQL(ABuilder);
}

// ---- TqvMetadataBase ----

TqvMetadataBase::TqvMetadataBase(TqvMetadataBase* AParent, TqvBaseSQLContext* ASQLContext)
    : TqvUpdatablePersistent(AParent, AParent)
    , fSQLContext(ASQLContext)
    , fParent(AParent) {
    QV_ASSERT(ASQLContext != nullptr);
    // Names are compared and quoted by the rules of their context, so a parent and its child must
    // not have different ones.
    QV_ASSERT(AParent == nullptr || AParent->SQLContext() == ASQLContext);
}

TqvMetadataBase::~TqvMetadataBase() {
    // IsAlive tests this pointer, so from here on CheckIsAlive refuses the object.
    fSQLContext = nullptr;
}

void TqvMetadataBase::CheckIsAlive(const TqvMetadataBase* AObject) {
    QV_ASSERT_MSG(AObject != nullptr && AObject->IsAlive(),
                  "TqvMetadataBase descendant already freed!");
}

void TqvMetadataBase::Assign(const TqvPersistent* ASource) {
    // The cast also gives null for a null source, which then takes the inherited path as well.
    const auto* source = dynamic_cast<const TqvMetadataBase*>(ASource);
    if (!source) {
        TqvUpdatablePersistent::Assign(ASource);
        return;
    }
    CheckIsAlive(source);
    qvInUpdateBracket(*this, [&] {
        Data = source->Data;
        NotifyUpdated();
    });
}

std::unique_ptr<TqvMetadataBase> TqvMetadataBase::Clone(TqvMetadataBase* ANewParent,
                                                        TqvBaseSQLContext* ASQLContext) const {
    CheckIsAlive();
    // NewInstance picks the class and the virtual Assign copies the contents, so a descendant with
    // more state must extend Assign or its clones lack that state.
    std::unique_ptr<TqvMetadataBase> copy = NewInstance(ANewParent, ASQLContext);
    copy->Assign(this);
    return copy;
}

// ---- TqvMetadataCollectionItemBase ----

TqvMetadataCollectionItemBase::TqvMetadataCollectionItemBase(TqvMetadataBase* AParent,
                                                             TqvBaseSQLContext* ASQLContext)
    : TqvMetadataBase(AParent, ASQLContext)
    , fCollection(dynamic_cast<TqvMetadataCollectionBase*>(AParent)) {
    // A null parent makes a free-standing item without a list; a parent that is not a list is
    // refused here.
    QV_ASSERT(AParent == nullptr || fCollection != nullptr);
}

void TqvMetadataCollectionItemBase::NotifyUpdated() {
    // The stamp changes before the notice goes out, so a listener that compares stamps already
    // sees the new one.
    MarkChanged();
    TqvMetadataBase::NotifyUpdated();
}

void TqvMetadataCollectionItemBase::MarkChanged() {
    if (fCollection)
        fCollection->MarkChanged();
}

// ---- TqvMetadataCollectionBase ----

TqvMetadataCollectionBase::TqvMetadataCollectionBase(TqvMetadataBase* AParent,
                                                     TqvBaseSQLContext* ASQLContext,
                                                     TqvMetadataItemFactory AItemFactory)
    : TqvMetadataBase(AParent, ASQLContext)
    , fItemFactory(AItemFactory) {
    QV_ASSERT(AItemFactory != nullptr);
}

void TqvMetadataCollectionBase::NotifyUpdated() {
    MarkChanged();
    TqvMetadataBase::NotifyUpdated();
}

// The items go first, while the list they report to is still whole.
TqvMetadataCollectionBase::~TqvMetadataCollectionBase() {
    fItems.clear();
}

void TqvMetadataCollectionBase::CheckIndex(int AIndex, int ALimit) const {
    qvAstCheckListIndex(AIndex, ALimit);
}

void TqvMetadataCollectionBase::SetCapacity(int AValue) {
    // Only grows: a value at or below the present capacity, negative ones included, does nothing.
    // No notice is sent, as the contents stay the same.
    if (AValue > Capacity())
        fItems.reserve(size_t(AValue));
}

TqvMetadataCollectionItemBase* TqvMetadataCollectionBase::GetItems(int AIndex) const {
    CheckIndex(AIndex, Count());
    return fItems[size_t(AIndex)].get();
}

std::unique_ptr<TqvMetadataCollectionItemBase> TqvMetadataCollectionBase::NewItem() {
    return fItemFactory(this, SQLContext());
}

TqvMetadataCollectionItemBase* TqvMetadataCollectionBase::Add() {
    return Insert(Count());
}

TqvMetadataCollectionItemBase* TqvMetadataCollectionBase::Insert(int AIndex) {
    // One more than Count is the limit, because inserting behind the last item is allowed: with 3
    // items, indexes 0 to 3 pass. Add relies on this.
    CheckIndex(AIndex, Count() + 1);
    auto item = NewItem();
    TqvMetadataCollectionItemBase* result = item.get();
    fItems.insert(fItems.begin() + AIndex, std::move(item));
    NotifyUpdated();
    return result;
}

void TqvMetadataCollectionBase::Delete(int AIndex) {
    CheckIndex(AIndex, Count());
    // Erasing frees the item before the notice is sent, so listeners must not touch pointers to
    // it.
    fItems.erase(fItems.begin() + AIndex);
    NotifyUpdated();
}

int TqvMetadataCollectionBase::Remove(const TqvMetadataCollectionItemBase* AItem) {
    // The search is by address, not by contents; an equal item of another list gives -1 and no
    // notice.
    int index = IndexOf(AItem);
    if (index >= 0)
        Delete(index);
    return index;
}

void TqvMetadataCollectionBase::Clear() {
    fItems.clear();
    NotifyUpdated();
}

void TqvMetadataCollectionBase::Move(int ACurIndex, int ANewIndex) {
    CheckIndex(ACurIndex, Count());
    CheckIndex(ANewIndex, Count());
    if (ACurIndex == ANewIndex)
        return;
    // ANewIndex is the position in the finished list, counted after the item has been taken out.
    // Moving 0 to 2 in a, b, c, d leaves b, c, d and then gives b, c, a, d.
    auto item = std::move(fItems[size_t(ACurIndex)]);
    fItems.erase(fItems.begin() + ACurIndex);
    fItems.insert(fItems.begin() + ANewIndex, std::move(item));
    NotifyUpdated();
}

int TqvMetadataCollectionBase::IndexOf(const TqvMetadataCollectionItemBase* AItem) const {
    for (int i = 0; i < Count(); ++i)
        if (fItems[size_t(i)].get() == AItem)
            return i;
    return -1;
}

void TqvMetadataCollectionBase::Sort(const TqvMetadataItemsComparer& AComparer) {
    qvInUpdateBracket(*this, [&] {
        // Only the owning pointers are rearranged, so item addresses held elsewhere stay valid.
        // AComparer must give a consistent order, as std::stable_sort requires.
        std::stable_sort(fItems.begin(), fItems.end(), [&](const auto& A, const auto& B) {
            return AComparer(A.get(), B.get()) < 0;
        });
        NotifyUpdated();
    });
}

void TqvMetadataCollectionBase::Assign(const TqvPersistent* ASource) {
    qvInUpdateBracket(*this, [&] {
        // Brings over Data. A metadata source that is not a list contributes nothing more, and the
        // items stay.
        TqvMetadataBase::Assign(ASource);
        const auto* source = dynamic_cast<const TqvMetadataCollectionBase*>(ASource);
        // This return leaves only the lambda. Stopping for the list itself avoids replacing its
        // items by clones, which would invalidate pointers to them.
        if (!source || source == this)
            return;
        // Build the copies first, so a failing clone leaves the list as it was.
        std::vector<std::unique_ptr<TqvMetadataCollectionItemBase>> copies;
        copies.reserve(source->fItems.size());
        for (const auto& item : source->fItems) {
            // The clones get this list as parent, so their changes mark this list and not the
            // source. The static_cast below holds because a clone has the class of its original,
            // which is a list item.
            std::unique_ptr<TqvMetadataBase> copy = item->Clone(this, SQLContext());
            copies.emplace_back(static_cast<TqvMetadataCollectionItemBase*>(copy.release()));
        }
        fItems = std::move(copies);
        NotifyUpdated();
    });
}

QString TqvMetadataCollectionBase::GetXMLItemName() const {
    return QStringLiteral("item");
}
