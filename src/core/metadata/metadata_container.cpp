#include "core/metadata/metadata_container.h"

#include "core/metadata/metadata_object.h"
#include "core/sql/ast/qualified_name.h"
#include "platform/runtime/exceptions.h"

TqvMetadataContainer::TqvMetadataContainer(TqvBaseSQLContext* ASQLContext)
    : TqvMetadataBase(nullptr, ASQLContext) {
    fDefaultDatabaseName = TSQLQualifiedName::Create(ASQLContext);
    fDefaultSchemaNames = TSQLIdentifiersCollection::Create(ASQLContext);
}

// The objects go first, while the container they report to is still whole.
TqvMetadataContainer::~TqvMetadataContainer() {
    fItems.clear();
}

std::unique_ptr<TqvMetadataBase>
TqvMetadataContainer::NewInstance(TqvMetadataBase* AParent, TqvBaseSQLContext* ASQLContext) const {
    QV_ASSERT(AParent == nullptr);
    return std::make_unique<TqvMetadataContainer>(ASQLContext);
}

void TqvMetadataContainer::SetDefaultDatabaseName(const TSQLQualifiedName* AValue) {
    if (AValue == fDefaultDatabaseName.get())
        return;
    if (!AValue)
        fDefaultDatabaseName->Clear();
    else
        fDefaultDatabaseName->Assign(AValue);
}

void TqvMetadataContainer::SetDefaultSchemaNames(const TSQLIdentifiersCollection* AValue) {
    if (AValue == fDefaultSchemaNames.get())
        return;
    if (!AValue)
        fDefaultSchemaNames->Clear();
    else
        fDefaultSchemaNames->Assign(AValue);
}

TqvMetadataObject* TqvMetadataContainer::GetItems(int AIndex) const {
    qvAstCheckListIndex(AIndex, Count());
    return fItems[size_t(AIndex)].get();
}

int TqvMetadataContainer::IndexOf(const TqvMetadataObject* AObject) const {
    for (int i = 0; i < Count(); ++i)
        if (fItems[size_t(i)].get() == AObject)
            return i;
    return -1;
}

void TqvMetadataContainer::CheckHolds(const TqvMetadataObject* AObject) const {
    QV_ASSERT(AObject != nullptr && IndexOf(AObject) >= 0);
}

int TqvMetadataContainer::Add(std::unique_ptr<TqvMetadataObject> AObject) {
    QV_ASSERT(AObject != nullptr && AObject->Parent() == this);
    fItems.push_back(std::move(AObject));
    fObjectsUpdated = true;
    NotifyUpdated();
    return Count() - 1;
}

std::unique_ptr<TqvMetadataObject> TqvMetadataContainer::Extract(TqvMetadataObject* AObject) {
    CheckHolds(AObject);
    const int index = IndexOf(AObject);
    std::unique_ptr<TqvMetadataObject> result = std::move(fItems[size_t(index)]);
    fItems.erase(fItems.begin() + index);
    fObjectsUpdated = true;
    NotifyUpdated();
    return result;
}

int TqvMetadataContainer::Remove(TqvMetadataObject* AObject) {
    const int index = IndexOf(AObject);
    Extract(AObject).reset();
    return index;
}

TqvMetadataObject*
TqvMetadataContainer::FindObjectByName(const TastTokenIdentifier* AName,
                                       const TastTokenIdentifier* ASchema,
                                       const TSQLQualifiedName* ADatabase) const {
    for (const auto& object : fItems)
        if (object->IsNameEqual(AName, ASchema, ADatabase))
            return object.get();
    return nullptr;
}

void TqvMetadataContainer::DoUpdated() {
    TqvMetadataBase::DoUpdated();
    fObjectsUpdated = false;
}
