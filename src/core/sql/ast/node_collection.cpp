/*
 * Keeps an ordered list of owned child nodes that are created from one run-time item class, and
 * builds a list of identifiers on top of it. New items come from NewItem, so an item class must be
 * set before anything is added. Add and SetCount's growth both go through Insert, while copying
 * and changing the class build fresh items instead of sharing nodes. The identifier list fixes the
 * class in its constructor, which its typed accessors rely on, and adds parsing from text,
 * comparison through the SQL context and XML storage.
 */
#include "core/sql/ast/ast_messages.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "platform/runtime/exceptions.h"

QV_AST_CLASS_IMPL(TastNodeWithCollection, TastNode)
QV_AST_CLASS_IMPL(TSQLIdentifiersCollection, TastNodeWithCollection)

// ---- TastNodeWithCollection ----

TastNodeWithCollection::~TastNodeWithCollection() {
    qvAstFreeItems(fItems);
}

std::unique_ptr<TastNodeWithCollection>
TastNodeWithCollection::Create(TqvBaseSQLContext* ASQLContext, const TastClassInfo* AItemClass) {
    QV_ASSERT(AItemClass != nullptr);
    std::unique_ptr<TastNodeWithCollection> collection = Create(ASQLContext);
    collection->fItemClass = AItemClass;
    return collection;
}

std::unique_ptr<TastNode> TastNodeWithCollection::NewItem() const {
    QV_ASSERT(fItemClass != nullptr);
    return qvAstDowncast<TastNode>(fItemClass->NewInstance(SQLContext()));
}

// Changing the class replaces the existing items with new nodes, so item pointers obtained earlier
// no longer hold. A null class is accepted only while the list is empty, because NewItem asserts
// on it.
void TastNodeWithCollection::SetItemClass(const TastClassInfo* AValue) {
    if (fItemClass == AValue)
        return;
    // Set before the loop, since NewItem reads this field.
    fItemClass = AValue;
    for (std::unique_ptr<TastNode>& item : fItems) {
        std::unique_ptr<TastNode> replacement = NewItem();
        replacement->Assign(item.get());
        item = std::move(replacement);
    }
}

// Shrinking deletes from the end: going from 3 items to 1 removes index 2, then index 1, and item
// 0 stays in place.
void TastNodeWithCollection::SetCount(int AValue) {
    QV_ASSERT(AValue >= 0);
    while (Count() < AValue)
        Add();
    while (Count() > AValue)
        Delete(Count() - 1);
}

TastNode* TastNodeWithCollection::GetItems(int AIndex) const {
    qvAstCheckListIndex(AIndex, Count());
    return fItems[size_t(AIndex)].get();
}

TastNode* TastNodeWithCollection::Add() {
    return Insert(Count());
}

TastNode* TastNodeWithCollection::Insert(int AIndex) {
    // The bound is one past the count so that an index equal to Count() appends: with 3 items, 0
    // to 3 are accepted.
    qvAstCheckListIndex(AIndex, Count() + 1);
    std::unique_ptr<TastNode> item = NewItem();
    TastNode* result = item.get();
    fItems.insert(fItems.begin() + AIndex, std::move(item));
    return result;
}

void TastNodeWithCollection::Delete(int AIndex) {
    // Called only for its range check; the result is not needed.
    GetItems(AIndex);
    std::unique_ptr<TastNode> item = std::move(fItems[size_t(AIndex)]);
    fItems.erase(fItems.begin() + AIndex);
}

void TastNodeWithCollection::Clear() {
    // The items are moved out first, so the collection is already empty while they are being
    // freed.
    TastNodeItems items;
    std::swap(items, fItems);
    qvAstFreeItems(items);
}

int TastNodeWithCollection::IndexOf(const TastNode* AItem) const {
    return qvAstIndexOfItem(fItems, AItem);
}

void TastNodeWithCollection::ConditionalAssign(const TastNodeBase* ASource,
                                               const TastCloneFilter& AFilter,
                                               const TastCloneMapping& AMapping) {
    TastNode::ConditionalAssign(ASource, AFilter, AMapping);
    // A source that is not a collection contributes only the base part, and the present items
    // stay.
    const auto* source = qvAstCast<TastNodeWithCollection>(ASource);
    if (!source)
        return;
    // A class already set is kept, so the copies may be of another class than the source's items.
    if (!fItemClass)
        fItemClass = source->fItemClass;
    // The copies gather in a local list and replace the old items only at the end, so the source
    // can still be read throughout, even if it is this node. With three source items and a filter
    // refusing the second, two remain.
    TastNodeItems items;
    for (const std::unique_ptr<TastNode>& sourceItem : source->fItems) {
        if (AFilter && !AFilter(sourceItem.get()))
            continue;
        std::unique_ptr<TastNode> item = NewItem();
        item->ConditionalAssign(sourceItem.get(), AFilter, AMapping);
        items.push_back(std::move(item));
    }
    std::swap(fItems, items);
}

void TastNodeWithCollection::GetMyChildren(TastNodeBaseList& AList) const {
    TastNode::GetMyChildren(AList);
    qvAstInsertItemsAsChildren(fItems, GetInheritedChildrenCount(), AList);
}

// ---- TSQLIdentifiersCollection ----

TSQLIdentifiersCollection::TSQLIdentifiersCollection(TqvBaseSQLContext* ASQLContext)
    : TastNodeWithCollection(ASQLContext) {
    SetItemClass(TastTokenIdentifier::StaticClassInfo());
}

TastTokenIdentifier* TSQLIdentifiersCollection::GetItems(int AIndex) const {
    return qvAstCast<TastTokenIdentifier>(TastNodeWithCollection::GetItems(AIndex));
}

TastTokenIdentifier* TSQLIdentifiersCollection::Add() {
    return qvAstCast<TastTokenIdentifier>(TastNodeWithCollection::Add());
}

TastTokenIdentifier* TSQLIdentifiersCollection::Insert(int AIndex) {
    return qvAstCast<TastTokenIdentifier>(TastNodeWithCollection::Insert(AIndex));
}

int TSQLIdentifiersCollection::IndexOf(const TastTokenIdentifier* AItem) const {
    return TastNodeWithCollection::IndexOf(AItem);
}

TastTokenIdentifier* TSQLIdentifiersCollection::AddIdentifier(const QString& AText) {
    // Parsed before Add, so an exception here leaves no blank item behind.
    const std::unique_ptr<TastTokenIdentifier> parsed =
        TastTokenIdentifier::Create(SQLContext(), AText);
    TastTokenIdentifier* item = Add();
    item->Assign(parsed.get());
    return item;
}

TastTokenIdentifier* TSQLIdentifiersCollection::InsertIdentifier(int AIndex, const QString& AText) {
    const std::unique_ptr<TastTokenIdentifier> parsed =
        TastTokenIdentifier::Create(SQLContext(), AText);
    TastTokenIdentifier* item = Insert(AIndex);
    item->Assign(parsed.get());
    return item;
}

bool TSQLIdentifiersCollection::ContainsSameIdStr(const QString& AText) const {
    QV_ASSERT(SQLContext()->SyntaxProvider() != nullptr);
    // The text becomes an identifier node first, so the context's identifier rules decide
    // equality, not a plain string comparison.
    const std::unique_ptr<TastTokenIdentifier> parsed =
        TastTokenIdentifier::Create(SQLContext(), AText);
    return ContainsSameId(parsed.get());
}

bool TSQLIdentifiersCollection::ContainsSameId(const TastTokenIdentifier* AIdentifier) const {
    QV_ASSERT(SQLContext()->SyntaxProvider() != nullptr);
    for (int i = 0; i < Count(); ++i)
        if (SQLContext()->IsIdentifiersEqual(GetItems(i), AIdentifier))
            return true;
    return false;
}

IqvXMLDOMElement TSQLIdentifiersCollection::SaveToXMLElement(IqvXMLDOMNode AParent,
                                                             const QString& AElementName,
                                                             const QString& AItemName) const {
    // The element is created even for an empty collection.
    IqvXMLDOMElement element = AParent.append_child(AElementName.toUtf8().constData());
    for (int i = 0; i < Count(); ++i)
        GetItems(i)->SaveToXMLElement(element, AItemName);
    return element;
}

void TSQLIdentifiersCollection::LoadFromXMLElement(IqvXMLDOMElement AElement,
                                                   const QString& AItemName) {
    Clear();
    const QByteArray itemName = AItemName.toUtf8();
    // Children that are not elements or bear another name are skipped, so AItemName has to match
    // the one used for saving.
    for (IqvXMLDOMElement child : AElement.children())
        if (child.type() == pugi::node_element && itemName == child.name())
            Add()->LoadFromXMLElement(child);
}
