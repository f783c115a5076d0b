// Server detection and the catalog steps of Sybase: each operation detects the family first
// while detection is on, runs the catalog routine of the family and hands the work to the
// base (the metadata provider) when the routine declines.

#include "dialects/sybase/sybase_syntax_provider.h"

#include "core/metadata/catalog/catalog_sybase.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/context/sql_context.h"

void TqvSybaseSyntaxProvider::DetectIfAsked(TqvBaseSQLContext* ASQLContext, QObject* AConnection) {
    if (DetectServerVersion())
        DoDetectServerVersion(ASQLContext ? ASQLContext->MetadataProvider() : nullptr, AConnection);
}

bool TqvSybaseSyntaxProvider::IsAnywhere() const {
    return fServerVersion == TqvSybaseServerVersions::svSybaseASA;
}

TqvSyntaxSupportConectedServer
TqvSybaseSyntaxProvider::IsSupportConnectedServer(TqvBaseMetadataProvider* AMetadataProvider,
                                                  QObject* AConnection) {
    const TqvSyntaxSupportConectedServer answer = ProbeSybaseServer(AMetadataProvider, AConnection);
    if (answer == scsDontKnow)
        return TqvBaseSyntaxProvider::IsSupportConnectedServer(AMetadataProvider, AConnection);
    return answer;
}

void TqvSybaseSyntaxProvider::GetDatabasesList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                               TSQLQualifiedNamesList* ADatabasesList,
                                               const TSQLQualifiedName* AServer) {
    DetectIfAsked(ASQLContext, AConnection);
    if (!qvIsQualifiedNameEmpty(AServer) ||
        !ListSybaseDatabases(ASQLContext, AConnection, ADatabasesList))
        TqvBaseSyntaxProvider::GetDatabasesList(ASQLContext, AConnection, ADatabasesList, AServer);
}

void TqvSybaseSyntaxProvider::GetSchemasList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                             TSQLIdentifiersCollection* ASchemasList,
                                             const TSQLQualifiedName* AFromDatabase) {
    DetectIfAsked(ASQLContext, AConnection);
    if (!ListSybaseSchemas(ASQLContext, AConnection, ASchemasList, AFromDatabase))
        TqvBaseSyntaxProvider::GetSchemasList(ASQLContext, AConnection, ASchemasList,
                                              AFromDatabase);
}

std::unique_ptr<TSQLQualifiedName>
TqvSybaseSyntaxProvider::GetDefaultDatabaseName(TqvBaseSQLContext* ASQLContext,
                                                QObject* AConnection) {
    DetectIfAsked(ASQLContext, AConnection);
    std::unique_ptr<TSQLQualifiedName> name = GetSybaseDefaultDatabase(ASQLContext, AConnection);
    if (!name)
        return TqvBaseSyntaxProvider::GetDefaultDatabaseName(ASQLContext, AConnection);
    return name;
}

void TqvSybaseSyntaxProvider::GetDefaultSchemaNames(
    TqvBaseSQLContext* ASQLContext, QObject* AConnection,
    TSQLIdentifiersCollection* ADefaultSchemaNames) {
    DetectIfAsked(ASQLContext, AConnection);
    const bool found =
        IsAnywhere()
            ? GetSybaseAnywhereDefaultSchemas(ASQLContext, AConnection, ADefaultSchemaNames)
            : GetSybaseDefaultSchemas(ASQLContext, AConnection, ADefaultSchemaNames);
    if (!found)
        TqvBaseSyntaxProvider::GetDefaultSchemaNames(ASQLContext, AConnection, ADefaultSchemaNames);
}

void TqvSybaseSyntaxProvider::LoadMetadataObjects(TqvBaseSQLContext* ASQLContext,
                                                  QObject* AConnection,
                                                  TqvMetadataContainer* AMetadataContainer,
                                                  TqvMetadataFilter* AMetadataFilter,
                                                  const TSQLQualifiedName* ADatabase) {
    DetectIfAsked(ASQLContext, AConnection);
    const bool loaded =
        IsAnywhere()
            ? LoadSybaseAnywhereObjects(ASQLContext, AConnection, AMetadataContainer,
                                        AMetadataFilter, ADatabase) ||
                  LoadSybaseAnywhereLegacyObjects(ASQLContext, AConnection, AMetadataContainer,
                                                  AMetadataFilter, ADatabase)
            : LoadSybaseObjects(ASQLContext, AConnection, AMetadataContainer, AMetadataFilter,
                                ADatabase);
    if (!loaded)
        TqvBaseSyntaxProvider::LoadMetadataObjects(ASQLContext, AConnection, AMetadataContainer,
                                                   AMetadataFilter, ADatabase);
}

void TqvSybaseSyntaxProvider::LoadMetadataRelations(TqvBaseSQLContext* ASQLContext,
                                                    QObject* AConnection,
                                                    TqvMetadataContainer* AMetadataContainer,
                                                    TqvMetadataFilter* AMetadataFilter,
                                                    const TSQLQualifiedName* ADatabase) {
    DetectIfAsked(ASQLContext, AConnection);
    const bool loaded =
        IsAnywhere() ? LoadSybaseAnywhereRelations(ASQLContext, AConnection, AMetadataContainer,
                                                   AMetadataFilter, ADatabase)
                     : LoadSybaseASERelations(ASQLContext, AConnection, AMetadataContainer,
                                              AMetadataFilter, ADatabase);
    if (!loaded)
        TqvBaseSyntaxProvider::LoadMetadataRelations(ASQLContext, AConnection, AMetadataContainer,
                                                     AMetadataFilter, ADatabase);
}
