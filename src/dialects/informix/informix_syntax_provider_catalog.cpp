// The Informix provider's catalog work: the server probe, the database and owner lists, the
// current database and default owners, objects and relations. Each step detects the server
// first where detection is on, and falls back to the base operation when the catalog step
// cannot serve the request.

#include "dialects/informix/informix_syntax_provider.h"

#include "core/metadata/catalog/catalog_informix.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/context/sql_context.h"
#include "platform/runtime/exceptions.h"

void TqvInformixSyntaxProvider::DetectIfAsked(TqvBaseSQLContext* ASQLContext,
                                              QObject* AConnection) {
    if (DetectServerVersion())
        DoDetectServerVersion(ASQLContext ? ASQLContext->MetadataProvider() : nullptr, AConnection);
}

TqvSyntaxSupportConectedServer
TqvInformixSyntaxProvider::IsSupportConnectedServer(TqvBaseMetadataProvider* AMetadataProvider,
                                                    QObject* AConnection) {
    QV_ASSERT_MSG(AMetadataProvider != nullptr, "IsSupportConnectedServer needs a provider");
    const TqvSyntaxSupportConectedServer answer =
        ProbeInformixServer(AMetadataProvider, AConnection);
    if (answer == scsDontKnow)
        return TqvBaseSyntaxProvider::IsSupportConnectedServer(AMetadataProvider, AConnection);
    return answer;
}

void TqvInformixSyntaxProvider::GetDatabasesList(TqvBaseSQLContext* ASQLContext,
                                                 QObject* AConnection,
                                                 TSQLQualifiedNamesList* ADatabasesList,
                                                 const TSQLQualifiedName* AServer) {
    if (!qvIsQualifiedNameEmpty(AServer) ||
        !ListInformixDatabases(ASQLContext, AConnection, ADatabasesList))
        TqvBaseSyntaxProvider::GetDatabasesList(ASQLContext, AConnection, ADatabasesList, AServer);
}

void TqvInformixSyntaxProvider::GetSchemasList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                               TSQLIdentifiersCollection* ASchemasList,
                                               const TSQLQualifiedName* AFromDatabase) {
    DetectIfAsked(ASQLContext, AConnection);
    if (!ListInformixSchemas(ASQLContext, AConnection, ASchemasList, AFromDatabase))
        TqvBaseSyntaxProvider::GetSchemasList(ASQLContext, AConnection, ASchemasList,
                                              AFromDatabase);
}

void TqvInformixSyntaxProvider::GetDefaultSchemaNames(
    TqvBaseSQLContext* ASQLContext, QObject* AConnection,
    TSQLIdentifiersCollection* ADefaultSchemaNames) {
    DetectIfAsked(ASQLContext, AConnection);
    if (!ListInformixSchemas(ASQLContext, AConnection, ADefaultSchemaNames, nullptr))
        TqvBaseSyntaxProvider::GetDefaultSchemaNames(ASQLContext, AConnection, ADefaultSchemaNames);
}

std::unique_ptr<TSQLQualifiedName>
TqvInformixSyntaxProvider::GetDefaultDatabaseName(TqvBaseSQLContext* ASQLContext,
                                                  QObject* AConnection) {
    std::unique_ptr<TSQLQualifiedName> name = GetInformixDefaultDatabase(ASQLContext, AConnection);
    if (name)
        return name;
    return TqvBaseSyntaxProvider::GetDefaultDatabaseName(ASQLContext, AConnection);
}

void TqvInformixSyntaxProvider::LoadMetadataObjects(TqvBaseSQLContext* ASQLContext,
                                                    QObject* AConnection,
                                                    TqvMetadataContainer* AMetadataContainer,
                                                    TqvMetadataFilter* AMetadataFilter,
                                                    const TSQLQualifiedName* ADatabase) {
    DetectIfAsked(ASQLContext, AConnection);
    if (!LoadInformixObjects(ASQLContext, AConnection, AMetadataContainer, AMetadataFilter,
                             ADatabase))
        TqvBaseSyntaxProvider::LoadMetadataObjects(ASQLContext, AConnection, AMetadataContainer,
                                                   AMetadataFilter, ADatabase);
}

void TqvInformixSyntaxProvider::LoadMetadataRelations(TqvBaseSQLContext* ASQLContext,
                                                      QObject* AConnection,
                                                      TqvMetadataContainer* AMetadataContainer,
                                                      TqvMetadataFilter* AMetadataFilter,
                                                      const TSQLQualifiedName* ADatabase) {
    DetectIfAsked(ASQLContext, AConnection);
    if (!LoadInformixRelations(ASQLContext, AConnection, AMetadataContainer, AMetadataFilter,
                               ADatabase))
        TqvBaseSyntaxProvider::LoadMetadataRelations(ASQLContext, AConnection, AMetadataContainer,
                                                     AMetadataFilter, ADatabase);
}
