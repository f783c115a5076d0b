// How the syntax provider answers the catalog requests: the server probe, the default
// database and schemas, the database and schema lists, objects and relations, each from
// the profile's catalog routine first and from the driver where the routine does not
// handle the request.

#include "core/sql/provider/syntax_provider.h"

#include "core/sql/ast/qualified_name.h"
#include "core/sql/context/sql_context.h"

namespace {

// ARoutine's answer, or "not handled" (false, a null name) when the profile has none.
template <typename TRoutine, typename... TArgs>
auto AskRoutine(TRoutine ARoutine, TArgs... AArgs) -> decltype(ARoutine(AArgs...)) {
    // The empty braces build the routine's own return type, which is false for a bool and null for
    // a unique_ptr. Both callers and wrappers read that as "not handled". Arguments are passed by
    // value, so results travel through the pointers given.
    if (ARoutine == nullptr)
        return {};
    return ARoutine(AArgs...);
}

} // namespace

TqvSyntaxSupportConectedServer
TqvBaseSyntaxProvider::IsSupportConnectedServer(TqvBaseMetadataProvider* AMetadataProvider,
                                                QObject* AConnection) {
    // Unlike the requests below, the probe has no driver fallback: a profile without one answers
    // scsDontKnow.
    const auto probe = ServerProfile().Catalog.Probe;
    return probe != nullptr ? probe(AMetadataProvider, AConnection) : scsDontKnow;
}

// ---- the requests: the profile first, the driver where it does not handle one ----

std::unique_ptr<TSQLQualifiedName>
TqvBaseSyntaxProvider::GetDefaultDatabaseName(TqvBaseSQLContext* ASQLContext,
                                              QObject* AConnection) {
    // Only a non-null name counts as handled. A routine that returns null because it found no
    // default database therefore also leads to the driver. The caller owns the name it gets.
    if (std::unique_ptr<TSQLQualifiedName> name =
            GetDefaultDatabaseNameFromProfile(ASQLContext, AConnection))
        return name;
    return GetDefaultDatabaseNameFromDriver(ASQLContext, AConnection);
}

void TqvBaseSyntaxProvider::GetDefaultSchemaNames(TqvBaseSQLContext* ASQLContext,
                                                  QObject* AConnection,
                                                  TSQLIdentifiersCollection* ADefaultSchemaNames) {
    // The bool decides, not the content: a routine that answers true and adds no schema leaves the
    // collection empty, and the driver is not asked. Both get the same collection, so anything
    // added before a false answer is still there when the driver runs.
    if (!GetDefaultSchemaNamesFromProfile(ASQLContext, AConnection, ADefaultSchemaNames))
        GetDefaultSchemaNamesFromDriver(ASQLContext, AConnection, ADefaultSchemaNames);
}

void TqvBaseSyntaxProvider::GetDatabasesList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                             TSQLQualifiedNamesList* ADatabasesList,
                                             const TSQLQualifiedName* AServer) {
    // A request for a named server ends up at the driver, since the profile step declines it.
    if (!GetDatabasesListFromProfile(ASQLContext, AConnection, ADatabasesList, AServer))
        GetDatabasesListFromDriver(ASQLContext, AConnection, ADatabasesList, AServer);
}

void TqvBaseSyntaxProvider::GetSchemasList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                           TSQLIdentifiersCollection* ASchemasList,
                                           const TSQLQualifiedName* AFromDatabase) {
    // The database filter goes unchanged to whichever side answers, so both have to apply it
    // themselves.
    if (!GetSchemasListFromProfile(ASQLContext, AConnection, ASchemasList, AFromDatabase))
        GetSchemasListFromDriver(ASQLContext, AConnection, ASchemasList, AFromDatabase);
}

void TqvBaseSyntaxProvider::LoadMetadataObjects(TqvBaseSQLContext* ASQLContext,
                                                QObject* AConnection,
                                                TqvMetadataContainer* AMetadataContainer,
                                                TqvMetadataFilter* AMetadataFilter,
                                                const TSQLQualifiedName* ADatabase) {
    // Profile and driver fill the same container under the same filter. A routine should answer
    // false only when it has loaded nothing, or the driver's objects are added to a partly filled
    // container.
    if (!LoadMetadataObjectsFromProfile(ASQLContext, AConnection, AMetadataContainer,
                                        AMetadataFilter, ADatabase))
        LoadMetadataObjectsFromDriver(ASQLContext, AConnection, AMetadataContainer, AMetadataFilter,
                                      ADatabase);
}

void TqvBaseSyntaxProvider::LoadMetadataRelations(TqvBaseSQLContext* ASQLContext,
                                                  QObject* AConnection,
                                                  TqvMetadataContainer* AMetadataContainer,
                                                  TqvMetadataFilter* AMetadataFilter,
                                                  const TSQLQualifiedName* ADatabase) {
    // Relations are decided separately from objects: a profile may load objects by its own routine
    // and still leave relations to the driver.
    if (!LoadMetadataRelationsFromProfile(ASQLContext, AConnection, AMetadataContainer,
                                          AMetadataFilter, ADatabase))
        LoadMetadataRelationsFromDriver(ASQLContext, AConnection, AMetadataContainer,
                                        AMetadataFilter, ADatabase);
}

// ---- the step before a request ----

void TqvBaseSyntaxProvider::BeforeCatalogRequest(TqvCatalogRequest /*ARequest*/,
                                                 TqvBaseSQLContext* /*ASQLContext*/,
                                                 QObject* /*AConnection*/) {}

// Does nothing unless DetectServerVersion is on. A missing context is allowed and passes a null
// metadata provider to the detection.
void TqvBaseSyntaxProvider::DetectServerVersionIfAsked(TqvBaseSQLContext* ASQLContext,
                                                       QObject* AConnection) {
    if (DetectServerVersion())
        DoDetectServerVersion(ASQLContext != nullptr ? ASQLContext->MetadataProvider() : nullptr,
                              AConnection);
}

// ---- the profile's routines ----

std::unique_ptr<TSQLQualifiedName>
TqvBaseSyntaxProvider::GetDefaultDatabaseNameFromProfile(TqvBaseSQLContext* ASQLContext,
                                                         QObject* AConnection) {
    // The step runs before ServerProfile is read, so if an override changes the profile, this very
    // request uses the changed one. Keep this order in all the profile methods below.
    BeforeCatalogRequest(TqvCatalogRequest::DefaultDatabase, ASQLContext, AConnection);
    // With no routine in the profile this is a null name, which sends GetDefaultDatabaseName to
    // the driver.
    return AskRoutine(ServerProfile().Catalog.DefaultDatabase, ASQLContext, AConnection);
}

bool TqvBaseSyntaxProvider::GetDefaultSchemaNamesFromProfile(
    TqvBaseSQLContext* ASQLContext, QObject* AConnection,
    TSQLIdentifiersCollection* ADefaultSchemaNames) {
    // The step runs whether or not the profile has a routine for the request, so it also precedes
    // a request that the driver then answers.
    BeforeCatalogRequest(TqvCatalogRequest::DefaultSchemas, ASQLContext, AConnection);
    return AskRoutine(ServerProfile().Catalog.DefaultSchemas, ASQLContext, AConnection,
                      ADefaultSchemaNames);
}

bool TqvBaseSyntaxProvider::GetDatabasesListFromProfile(TqvBaseSQLContext* ASQLContext,
                                                        QObject* AConnection,
                                                        TSQLQualifiedNamesList* ADatabasesList,
                                                        const TSQLQualifiedName* AServer) {
    // The step runs for a named server too, although the routine is then skipped.
    BeforeCatalogRequest(TqvCatalogRequest::ListDatabases, ASQLContext, AConnection);
    // The routine is given no server, so it can list only the databases of the current connection.
    // For a non-empty AServer the test stops before calling it, and the false result passes the
    // request to the driver.
    return qvIsQualifiedNameEmpty(AServer) && AskRoutine(ServerProfile().Catalog.ListDatabases,
                                                         ASQLContext, AConnection, ADatabasesList);
}

bool TqvBaseSyntaxProvider::GetSchemasListFromProfile(TqvBaseSQLContext* ASQLContext,
                                                      QObject* AConnection,
                                                      TSQLIdentifiersCollection* ASchemasList,
                                                      const TSQLQualifiedName* AFromDatabase) {
    // No test of AFromDatabase is made here, in contrast to the server above, because the schema
    // routine receives the database as an argument.
    BeforeCatalogRequest(TqvCatalogRequest::ListSchemas, ASQLContext, AConnection);
    return AskRoutine(ServerProfile().Catalog.ListSchemas, ASQLContext, AConnection, ASchemasList,
                      AFromDatabase);
}

bool TqvBaseSyntaxProvider::LoadMetadataObjectsFromProfile(TqvBaseSQLContext* ASQLContext,
                                                           QObject* AConnection,
                                                           TqvMetadataContainer* AMetadataContainer,
                                                           TqvMetadataFilter* AMetadataFilter,
                                                           const TSQLQualifiedName* ADatabase) {
    BeforeCatalogRequest(TqvCatalogRequest::LoadObjects, ASQLContext, AConnection);
    // The routine writes into AMetadataContainer, and its bool tells only whether it handled the
    // request. The false given for a missing routine starts the driver's load in
    // LoadMetadataObjects.
    return AskRoutine(ServerProfile().Catalog.LoadObjects, ASQLContext, AConnection,
                      AMetadataContainer, AMetadataFilter, ADatabase);
}

bool TqvBaseSyntaxProvider::LoadMetadataRelationsFromProfile(
    TqvBaseSQLContext* ASQLContext, QObject* AConnection, TqvMetadataContainer* AMetadataContainer,
    TqvMetadataFilter* AMetadataFilter, const TSQLQualifiedName* ADatabase) {
    // Announced under its own request value, so an override can tell loading relations from
    // loading objects, although both take the same arguments.
    BeforeCatalogRequest(TqvCatalogRequest::LoadRelations, ASQLContext, AConnection);
    return AskRoutine(ServerProfile().Catalog.LoadRelations, ASQLContext, AConnection,
                      AMetadataContainer, AMetadataFilter, ADatabase);
}
