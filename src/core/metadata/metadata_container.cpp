#include "core/metadata/metadata_container.h"

#include "core/sql/ast/qualified_name.h"
#include "platform/runtime/exceptions.h"

TqvMetadataContainer::TqvMetadataContainer(TqvBaseSQLContext* ASQLContext)
    : fSQLContext(ASQLContext) {
    QV_ASSERT(ASQLContext != nullptr);
    fDefaultDatabaseName = TSQLQualifiedName::Create(ASQLContext);
    fDefaultSchemaNames = TSQLIdentifiersCollection::Create(ASQLContext);
}

TqvMetadataContainer::~TqvMetadataContainer() = default;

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
