// The catalog work of the SQL Server provider: each operation detects the server
// version first while detection is on, then asks the SQL Server catalog routine, and
// falls back to the base operation when the routine does not handle the request.

#include "dialects/mssql/mssql_syntax_provider.h"

#include "core/metadata/catalog/catalog_mssql.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/context/sql_context.h"

void TqvMSSQLSyntaxProvider::DetectIfAsked(TqvBaseSQLContext* ASQLContext, QObject* AConnection) {
    if (DetectServerVersion())
        DoDetectServerVersion(ASQLContext ? ASQLContext->MetadataProvider() : nullptr, AConnection);
}

TqvSyntaxSupportConectedServer
TqvMSSQLSyntaxProvider::IsSupportConnectedServer(TqvBaseMetadataProvider* AMetadataProvider,
                                                 QObject* AConnection) {
    const TqvSyntaxSupportConectedServer answer =
        ServerProfile().Catalog.Probe(AMetadataProvider, AConnection);
    if (answer == scsDontKnow)
        return TqvBaseSyntaxProvider::IsSupportConnectedServer(AMetadataProvider, AConnection);
    return answer;
}

void TqvMSSQLSyntaxProvider::GetServersList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                            TSQLQualifiedNamesList* AServersList) {
    DetectIfAsked(ASQLContext, AConnection);
    if (!ListMSSQLLinkedServers(ASQLContext, AConnection, AServersList))
        TqvBaseSyntaxProvider::GetServersList(ASQLContext, AConnection, AServersList);
}

void TqvMSSQLSyntaxProvider::GetDatabasesList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                              TSQLQualifiedNamesList* ADatabasesList,
                                              const TSQLQualifiedName* AServer) {
    DetectIfAsked(ASQLContext, AConnection);
    if (!ListMSSQLDatabases(ASQLContext, AConnection, ADatabasesList, AServer))
        TqvBaseSyntaxProvider::GetDatabasesList(ASQLContext, AConnection, ADatabasesList, AServer);
}

void TqvMSSQLSyntaxProvider::GetSchemasList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                            TSQLIdentifiersCollection* ASchemasList,
                                            const TSQLQualifiedName* AFromDatabase) {
    DetectIfAsked(ASQLContext, AConnection);
    if (!ServerProfile().Catalog.ListSchemas(ASQLContext, AConnection, ASchemasList, AFromDatabase))
        TqvBaseSyntaxProvider::GetSchemasList(ASQLContext, AConnection, ASchemasList,
                                              AFromDatabase);
}

void TqvMSSQLSyntaxProvider::LoadMetadataObjects(TqvBaseSQLContext* ASQLContext,
                                                 QObject* AConnection,
                                                 TqvMetadataContainer* AMetadataContainer,
                                                 TqvMetadataFilter* AMetadataFilter,
                                                 const TSQLQualifiedName* ADatabase) {
    DetectIfAsked(ASQLContext, AConnection);
    if (!ServerProfile().Catalog.LoadObjects(ASQLContext, AConnection, AMetadataContainer,
                                             AMetadataFilter, ADatabase))
        TqvBaseSyntaxProvider::LoadMetadataObjects(ASQLContext, AConnection, AMetadataContainer,
                                                   AMetadataFilter, ADatabase);
}

void TqvMSSQLSyntaxProvider::LoadMetadataRelations(TqvBaseSQLContext* ASQLContext,
                                                   QObject* AConnection,
                                                   TqvMetadataContainer* AMetadataContainer,
                                                   TqvMetadataFilter* AMetadataFilter,
                                                   const TSQLQualifiedName* ADatabase) {
    DetectIfAsked(ASQLContext, AConnection);
    if (!ServerProfile().Catalog.LoadRelations(ASQLContext, AConnection, AMetadataContainer,
                                               AMetadataFilter, ADatabase))
        TqvBaseSyntaxProvider::LoadMetadataRelations(ASQLContext, AConnection, AMetadataContainer,
                                                     AMetadataFilter, ADatabase);
}

std::unique_ptr<TSQLQualifiedName>
TqvMSSQLSyntaxProvider::GetDefaultDatabaseName(TqvBaseSQLContext* ASQLContext,
                                               QObject* AConnection) {
    DetectIfAsked(ASQLContext, AConnection);
    std::unique_ptr<TSQLQualifiedName> name =
        ServerProfile().Catalog.DefaultDatabase(ASQLContext, AConnection);
    if (name == nullptr)
        name = TqvBaseSyntaxProvider::GetDefaultDatabaseName(ASQLContext, AConnection);
    return name;
}

void TqvMSSQLSyntaxProvider::GetDefaultSchemaNames(TqvBaseSQLContext* ASQLContext,
                                                   QObject* AConnection,
                                                   TSQLIdentifiersCollection* ADefaultSchemaNames) {
    DetectIfAsked(ASQLContext, AConnection);
    if (!ServerProfile().Catalog.DefaultSchemas(ASQLContext, AConnection, ADefaultSchemaNames))
        TqvBaseSyntaxProvider::GetDefaultSchemaNames(ASQLContext, AConnection, ADefaultSchemaNames);
    if (!ADefaultSchemaNames->ContainsSameIdStr(QStringLiteral("dbo")))
        ADefaultSchemaNames->AddIdentifier(QStringLiteral("dbo"));
}
