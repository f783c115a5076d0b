// The catalog work of the SQL Server provider: each request detects the server version
// first while detection is on; the linked servers, the databases of a linked server and
// the default schema dbo are the provider's own, the rest the profile's routines.

#include "dialects/mssql/mssql_syntax_provider.h"

#include "core/metadata/catalog/catalog_mssql.h"
#include "core/sql/ast/node_list.h"

void TqvMSSQLSyntaxProvider::BeforeCatalogRequest(TqvCatalogRequest /*ARequest*/,
                                                  TqvBaseSQLContext* ASQLContext,
                                                  QObject* AConnection) {
    DetectServerVersionIfAsked(ASQLContext, AConnection);
}

void TqvMSSQLSyntaxProvider::GetServersList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                            TSQLQualifiedNamesList* AServersList) {
    DetectServerVersionIfAsked(ASQLContext, AConnection);
    if (!ListMSSQLLinkedServers(ASQLContext, AConnection, AServersList))
        TqvBaseSyntaxProvider::GetServersList(ASQLContext, AConnection, AServersList);
}

void TqvMSSQLSyntaxProvider::GetDatabasesList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                              TSQLQualifiedNamesList* ADatabasesList,
                                              const TSQLQualifiedName* AServer) {
    DetectServerVersionIfAsked(ASQLContext, AConnection);
    if (!ListMSSQLDatabases(ASQLContext, AConnection, ADatabasesList, AServer))
        GetDatabasesListFromDriver(ASQLContext, AConnection, ADatabasesList, AServer);
}

void TqvMSSQLSyntaxProvider::GetDefaultSchemaNames(TqvBaseSQLContext* ASQLContext,
                                                   QObject* AConnection,
                                                   TSQLIdentifiersCollection* ADefaultSchemaNames) {
    TqvBaseSyntaxProvider::GetDefaultSchemaNames(ASQLContext, AConnection, ADefaultSchemaNames);
    if (!ADefaultSchemaNames->ContainsSameIdStr(QStringLiteral("dbo")))
        ADefaultSchemaNames->AddIdentifier(QStringLiteral("dbo"));
}
