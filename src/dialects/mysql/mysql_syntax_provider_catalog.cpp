// Server detection and the catalog work of the MySQL provider, through the MySQL
// catalog routines; the base's route where they do not handle a request.

#include "dialects/mysql/mysql_syntax_provider.h"

#include "core/metadata/catalog/catalog_mysql.h"
#include "core/metadata/metadata_provider.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/context/sql_context.h"
#include "dialects/mysql/mysql_version.h"
#include "platform/runtime/exceptions.h"

void TqvMYSQLSyntaxProvider::DoDetectServerVersion(TqvBaseMetadataProvider* AMetadataProvider,
                                                   QObject* AConnection) {
    TqvBaseSyntaxProvider::DoDetectServerVersion(AMetadataProvider, AConnection);
    if (!AMetadataProvider || !AMetadataProvider->CanExecSQL())
        return;
    // The catalog reader counts minor and patch by hundreds and ones; this provider's
    // numbers give a one-digit part its own place.
    SetServerVersionInt(qvMySqlVersionFromCatalog(GetMySQLVersion(AMetadataProvider, AConnection)));
    fAnsiQuotes = CalcMySqlAnsiQuotes(AMetadataProvider, AConnection);
}

void TqvMYSQLSyntaxProvider::DoDetectServerAnsiQuotes(TqvBaseMetadataProvider* AMetadataProvider,
                                                      QObject* AConnection) {
    fAnsiQuotes = CalcMySqlAnsiQuotes(AMetadataProvider, AConnection);
}

TqvSyntaxSupportConectedServer
TqvMYSQLSyntaxProvider::IsSupportConnectedServer(TqvBaseMetadataProvider* AMetadataProvider,
                                                 QObject* AConnection) {
    if (!AMetadataProvider)
        throw EqvException(QStringLiteral(
            "TqvMYSQLSyntaxProvider.IsSupportConnectedServer: no metadata provider"));
    const TqvSyntaxSupportConectedServer answer = ProbeMySQLServer(AMetadataProvider, AConnection);
    if (answer == scsDontKnow)
        return TqvBaseSyntaxProvider::IsSupportConnectedServer(AMetadataProvider, AConnection);
    return answer;
}

void TqvMYSQLSyntaxProvider::DetectIfAsked(TqvBaseSQLContext* ASQLContext, QObject* AConnection) {
    if (DetectServerVersion() && ASQLContext)
        DoDetectServerVersion(ASQLContext->MetadataProvider(), AConnection);
}

void TqvMYSQLSyntaxProvider::GetDatabasesList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                              TSQLQualifiedNamesList* ADatabasesList,
                                              const TSQLQualifiedName* AServer) {
    DetectIfAsked(ASQLContext, AConnection);
    if (!qvIsQualifiedNameEmpty(AServer) ||
        !ListMySQLDatabases(ASQLContext, AConnection, ADatabasesList))
        TqvBaseSyntaxProvider::GetDatabasesList(ASQLContext, AConnection, ADatabasesList, AServer);
}

void TqvMYSQLSyntaxProvider::LoadMetadataObjects(TqvBaseSQLContext* ASQLContext,
                                                 QObject* AConnection,
                                                 TqvMetadataContainer* AMetadataContainer,
                                                 TqvMetadataFilter* AMetadataFilter,
                                                 const TSQLQualifiedName* ADatabase) {
    DetectIfAsked(ASQLContext, AConnection);
    if (!LoadMySQLObjects(ASQLContext, AConnection, AMetadataContainer, AMetadataFilter, ADatabase))
        TqvBaseSyntaxProvider::LoadMetadataObjects(ASQLContext, AConnection, AMetadataContainer,
                                                   AMetadataFilter, ADatabase);
}

void TqvMYSQLSyntaxProvider::LoadMetadataRelations(TqvBaseSQLContext* ASQLContext,
                                                   QObject* AConnection,
                                                   TqvMetadataContainer* AMetadataContainer,
                                                   TqvMetadataFilter* AMetadataFilter,
                                                   const TSQLQualifiedName* ADatabase) {
    DetectIfAsked(ASQLContext, AConnection);
    if (!LoadMySQLRelations(ASQLContext, AConnection, AMetadataContainer, AMetadataFilter,
                            ADatabase) &&
        fTryToSelectLinksViaDriver)
        TqvBaseSyntaxProvider::LoadMetadataRelations(ASQLContext, AConnection, AMetadataContainer,
                                                     AMetadataFilter, ADatabase);
}

std::unique_ptr<TSQLQualifiedName>
TqvMYSQLSyntaxProvider::GetDefaultDatabaseName(TqvBaseSQLContext* ASQLContext,
                                               QObject* AConnection) {
    DetectIfAsked(ASQLContext, AConnection);
    std::unique_ptr<TSQLQualifiedName> name = GetMySQLDefaultDatabase(ASQLContext, AConnection);
    if (name)
        return name;
    return TqvBaseSyntaxProvider::GetDefaultDatabaseName(ASQLContext, AConnection);
}
