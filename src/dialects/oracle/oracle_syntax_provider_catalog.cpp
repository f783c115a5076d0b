// The Oracle provider's catalog hooks and server-version detection.

#include "dialects/oracle/oracle_syntax_provider.h"

#include "core/sql/context/sql_context.h"

void TqvOracleSyntaxProvider::DoDetectServerVersion(TqvBaseMetadataProvider* AMetadataProvider,
                                                    QObject* AConnection) {
    TqvBaseSyntaxProvider::DoDetectServerVersion(AMetadataProvider, AConnection);
    SetServerVersion(
        VersionOfMajor(ServerProfile().Versions.ReadMajor(AMetadataProvider, AConnection)));
}

void TqvOracleSyntaxProvider::TakeDetectedServerVersion(const TqvBaseSyntaxProvider& ADetector) {
    TqvBaseSyntaxProvider::TakeDetectedServerVersion(ADetector);
    SetServerVersion(static_cast<const TqvOracleSyntaxProvider&>(ADetector).ServerVersion());
}

void TqvOracleSyntaxProvider::DetectBeforeCatalogWork(TqvBaseSQLContext* ASQLContext,
                                                      QObject* AConnection) {
    if (DetectServerVersion())
        DoDetectServerVersion(ASQLContext->MetadataProvider(), AConnection);
}

TqvSyntaxSupportConectedServer
TqvOracleSyntaxProvider::IsSupportConnectedServer(TqvBaseMetadataProvider* AMetadataProvider,
                                                  QObject* AConnection) {
    const TqvSyntaxSupportConectedServer answer =
        ServerProfile().Catalog.Probe(AMetadataProvider, AConnection);
    return answer == scsDontKnow
               ? TqvBaseSyntaxProvider::IsSupportConnectedServer(AMetadataProvider, AConnection)
               : answer;
}

void TqvOracleSyntaxProvider::GetSchemasList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                             TSQLIdentifiersCollection* ASchemasList,
                                             const TSQLQualifiedName* AFromDatabase) {
    DetectBeforeCatalogWork(ASQLContext, AConnection);
    if (!ServerProfile().Catalog.ListSchemas(ASQLContext, AConnection, ASchemasList, AFromDatabase))
        TqvBaseSyntaxProvider::GetSchemasList(ASQLContext, AConnection, ASchemasList,
                                              AFromDatabase);
}

void TqvOracleSyntaxProvider::GetDefaultSchemaNames(
    TqvBaseSQLContext* ASQLContext, QObject* AConnection,
    TSQLIdentifiersCollection* ADefaultSchemaNames) {
    DetectBeforeCatalogWork(ASQLContext, AConnection);
    if (!ServerProfile().Catalog.DefaultSchemas(ASQLContext, AConnection, ADefaultSchemaNames))
        TqvBaseSyntaxProvider::GetDefaultSchemaNames(ASQLContext, AConnection, ADefaultSchemaNames);
}

void TqvOracleSyntaxProvider::LoadMetadataObjects(TqvBaseSQLContext* ASQLContext,
                                                  QObject* AConnection,
                                                  TqvMetadataContainer* AMetadataContainer,
                                                  TqvMetadataFilter* AMetadataFilter,
                                                  const TSQLQualifiedName* ADatabase) {
    DetectBeforeCatalogWork(ASQLContext, AConnection);
    if (!ServerProfile().Catalog.LoadObjects(ASQLContext, AConnection, AMetadataContainer,
                                             AMetadataFilter, ADatabase))
        TqvBaseSyntaxProvider::LoadMetadataObjects(ASQLContext, AConnection, AMetadataContainer,
                                                   AMetadataFilter, ADatabase);
}

void TqvOracleSyntaxProvider::LoadMetadataRelations(TqvBaseSQLContext* ASQLContext,
                                                    QObject* AConnection,
                                                    TqvMetadataContainer* AMetadataContainer,
                                                    TqvMetadataFilter* AMetadataFilter,
                                                    const TSQLQualifiedName* ADatabase) {
    DetectBeforeCatalogWork(ASQLContext, AConnection);
    if (!ServerProfile().Catalog.LoadRelations(ASQLContext, AConnection, AMetadataContainer,
                                               AMetadataFilter, ADatabase))
        TqvBaseSyntaxProvider::LoadMetadataRelations(ASQLContext, AConnection, AMetadataContainer,
                                                     AMetadataFilter, ADatabase);
}
