// The catalog steps of Sybase: each request detects the family first while detection is
// on; the default schemas, objects and relations run the catalog routine of the family and
// hand the work to the driver (the metadata provider) when the routine declines.

#include "dialects/sybase/sybase_syntax_provider.h"

#include "core/metadata/catalog/catalog_sybase.h"

// Serves catalog requests by the family held in fServerVersion, the one state these methods share.
// Detection may rewrite that field, so it has to run before IsAnywhere chooses a routine. The
// routine's bool then decides whether the driver is asked, with the same context, connection and
// target the routine was given. This hook makes the detection call for requests that have no
// method of their own here; the three overrides below make it themselves.
void TqvSybaseSyntaxProvider::BeforeCatalogRequest(TqvCatalogRequest /*ARequest*/,
                                                   TqvBaseSQLContext* ASQLContext,
                                                   QObject* AConnection) {
    DetectServerVersionIfAsked(ASQLContext, AConnection);
}

// Reads the field as it stands and detects nothing, so a caller has to detect first. Until a
// family is set or detected, the field's initial value makes this true.
bool TqvSybaseSyntaxProvider::IsAnywhere() const {
    return fServerVersion == TqvSybaseServerVersions::svSybaseASA;
}

void TqvSybaseSyntaxProvider::GetDefaultSchemaNames(
    TqvBaseSQLContext* ASQLContext, QObject* AConnection,
    TSQLIdentifiersCollection* ADefaultSchemaNames) {
    DetectServerVersionIfAsked(ASQLContext, AConnection);
    // One routine runs per call, and the other family's is never tried as a second chance; a false
    // result leads to the driver below.
    const bool found =
        IsAnywhere()
            ? GetSybaseAnywhereDefaultSchemas(ASQLContext, AConnection, ADefaultSchemaNames)
            : GetSybaseDefaultSchemas(ASQLContext, AConnection, ADefaultSchemaNames);
    if (!found)
        GetDefaultSchemaNamesFromDriver(ASQLContext, AConnection, ADefaultSchemaNames);
}

void TqvSybaseSyntaxProvider::LoadMetadataObjects(TqvBaseSQLContext* ASQLContext,
                                                  QObject* AConnection,
                                                  TqvMetadataContainer* AMetadataContainer,
                                                  TqvMetadataFilter* AMetadataFilter,
                                                  const TSQLQualifiedName* ADatabase) {
    DetectServerVersionIfAsked(ASQLContext, AConnection);
    // The || stops at the first routine that returns true. On Anywhere, false from the first and
    // true from the legacy one gives loaded = true and the driver is not asked; false from both
    // sends the request to the driver. ASE has a single routine before that step.
    const bool loaded =
        IsAnywhere()
            ? LoadSybaseAnywhereObjects(ASQLContext, AConnection, AMetadataContainer,
                                        AMetadataFilter, ADatabase) ||
                  LoadSybaseAnywhereLegacyObjects(ASQLContext, AConnection, AMetadataContainer,
                                                  AMetadataFilter, ADatabase)
            : LoadSybaseObjects(ASQLContext, AConnection, AMetadataContainer, AMetadataFilter,
                                ADatabase);
    if (!loaded)
        LoadMetadataObjectsFromDriver(ASQLContext, AConnection, AMetadataContainer, AMetadataFilter,
                                      ADatabase);
}

void TqvSybaseSyntaxProvider::LoadMetadataRelations(TqvBaseSQLContext* ASQLContext,
                                                    QObject* AConnection,
                                                    TqvMetadataContainer* AMetadataContainer,
                                                    TqvMetadataFilter* AMetadataFilter,
                                                    const TSQLQualifiedName* ADatabase) {
    DetectServerVersionIfAsked(ASQLContext, AConnection);
    // Unlike the objects, Anywhere relations have no legacy routine to try, so one false result is
    // enough to reach the driver.
    const bool loaded =
        IsAnywhere() ? LoadSybaseAnywhereRelations(ASQLContext, AConnection, AMetadataContainer,
                                                   AMetadataFilter, ADatabase)
                     : LoadSybaseASERelations(ASQLContext, AConnection, AMetadataContainer,
                                              AMetadataFilter, ADatabase);
    if (!loaded)
        LoadMetadataRelationsFromDriver(ASQLContext, AConnection, AMetadataContainer,
                                        AMetadataFilter, ADatabase);
}
