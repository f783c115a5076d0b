// Schema loading of the ANSI providers: INFORMATION_SCHEMA while it is switched on, the
// metadata provider otherwise and wherever those views cannot be read.

#include "dialects/ansi/ansi_syntax_provider.h"

#include "core/metadata/catalog/catalog_information_schema.h"
#include "core/sql/ast/qualified_name.h"
#include "dialects/ansi/ansi_provider_helpers.h"

// Both switches are recomputed on each call, so a load replaces whatever SetSupportDatabases or
// SetSupportSchemas wrote before, and IsSupportSchemas answers from the new value. Objects with a
// schema but no database leave schemas on and databases off. The container must not be null.
void TqvAnsiSyntaxProvider::NotifyMetadataObjectsLoaded(QObject* /*AConnection*/,
                                                        TqvMetadataContainer* AMetadataContainer,
                                                        TqvMetadataFilter* /*AMetadataFilter*/,
                                                        const TSQLQualifiedName* /*ADatabase*/) {
    fSupportDatabases = qvAnyObjectHasDatabase(AMetadataContainer);
    fSupportSchemas = qvAnyObjectHasSchema(AMetadataContainer);
}

void TqvAnsiSyntaxProvider::LoadMetadataObjects(TqvBaseSQLContext* ASQLContext,
                                                QObject* AConnection,
                                                TqvMetadataContainer* AMetadataContainer,
                                                TqvMetadataFilter* AMetadataFilter,
                                                const TSQLQualifiedName* ADatabase) {
    // With the switch off the views are not queried at all. A true result ends the call, so the
    // driver does not load the same objects a second time; false falls through to the driver. An
    // exception is not caught here and skips that fallback.
    if (fUseInformationSchema &&
        LoadInformationSchemaObjects(ASQLContext, AConnection, AMetadataContainer, AMetadataFilter,
                                     ADatabase))
        return;
    LoadMetadataObjectsFromDriver(ASQLContext, AConnection, AMetadataContainer, AMetadataFilter,
                                  ADatabase);
}

void TqvAnsiSyntaxProvider::LoadMetadataRelations(TqvBaseSQLContext* ASQLContext,
                                                  QObject* AConnection,
                                                  TqvMetadataContainer* AMetadataContainer,
                                                  TqvMetadataFilter* AMetadataFilter,
                                                  const TSQLQualifiedName* ADatabase) {
    // This choice is made independently of LoadMetadataObjects: nothing records which source
    // served the objects, so they can come from the views while the relations come from the
    // driver.
    if (fUseInformationSchema &&
        LoadInformationSchemaRelations(ASQLContext, AConnection, AMetadataContainer,
                                       AMetadataFilter, ADatabase))
        return;
    LoadMetadataRelationsFromDriver(ASQLContext, AConnection, AMetadataContainer, AMetadataFilter,
                                    ADatabase);
}

std::unique_ptr<TSQLQualifiedName>
TqvAnsiSyntaxProvider::GetDefaultDatabaseName(TqvBaseSQLContext* ASQLContext,
                                              QObject* AConnection) {
    if (fUseInformationSchema) {
        // A null name means the views gave no answer, and only then is the driver asked.
        if (std::unique_ptr<TSQLQualifiedName> name =
                GetInformationSchemaDefaultDatabase(ASQLContext, AConnection))
            return name;
    }
    return GetDefaultDatabaseNameFromDriver(ASQLContext, AConnection);
}
