// The SQL context's metadata forwards: every schema request of the container and its
// objects goes to the syntax provider, which decides where the schema comes from.

#include "core/sql/context/sql_context.h"

#include "core/sql/provider/syntax_provider.h"

// Hands requests for servers, databases, objects, relations, aggregate names, single objects and
// query fields to the syntax provider, adding the context itself to the caller's arguments. The
// provider is fetched anew for each request, and nothing is kept here between calls. The methods
// return no value, so results are to be looked for in the list, container or object the caller
// passed in. Loading a container's objects is the one request with a second step, a notification
// after the load.
void TqvBaseSQLContext::GetServersList(QObject* AConnection, TSQLQualifiedNamesList* AServersList) {
    RequireSyntaxProvider()->GetServersList(this, AConnection, AServersList);
}

// AServer goes on untested, null included, so what a missing server means is left to the provider.
void TqvBaseSQLContext::GetDatabasesList(QObject* AConnection,
                                         TSQLQualifiedNamesList* ADatabasesList,
                                         const TSQLQualifiedName* AServer) {
    RequireSyntaxProvider()->GetDatabasesList(this, AConnection, ADatabasesList, AServer);
}

void TqvBaseSQLContext::LoadMetadataObjects(QObject* AConnection,
                                            TqvMetadataContainer* AMetadataContainer,
                                            TqvMetadataFilter* AMetadataFilter,
                                            const TSQLQualifiedName* ADatabase) {
    // Fetched once so that the load and the notification go to the same provider, even if the
    // context were given another one during the load.
    TqvBaseSyntaxProvider* provider = RequireSyntaxProvider();
    provider->LoadMetadataObjects(this, AConnection, AMetadataContainer, AMetadataFilter,
                                  ADatabase);
    // Must stay after the load: a load that throws skips it, so a failed load is not announced as
    // done.
    provider->NotifyMetadataObjectsLoaded(AConnection, AMetadataContainer, AMetadataFilter,
                                          ADatabase);
}

// No notification follows here; that step belongs to LoadMetadataObjects alone.
void TqvBaseSQLContext::LoadMetadataRelations(QObject* AConnection,
                                              TqvMetadataContainer* AMetadataContainer,
                                              TqvMetadataFilter* AMetadataFilter,
                                              const TSQLQualifiedName* ADatabase) {
    RequireSyntaxProvider()->LoadMetadataRelations(this, AConnection, AMetadataContainer,
                                                   AMetadataFilter, ADatabase);
}

void TqvBaseSQLContext::LoadMetadataCustomAggregateNames(QObject* AConnection,
                                                         TqvMetadataContainer* AMetadataContainer,
                                                         const TSQLQualifiedName* ADatabase) {
    RequireSyntaxProvider()->LoadMetadataCustomAggregateNames(this, AConnection, AMetadataContainer,
                                                              ADatabase);
}

void TqvBaseSQLContext::LoadMetadataForTable(QObject* AConnection,
                                             TqvMetadataTable* AMetadataTable) {
    RequireSyntaxProvider()->LoadMetadataForTable(this, AConnection, AMetadataTable);
}

void TqvBaseSQLContext::LoadMetadataForView(QObject* AConnection, TqvMetadataView* AMetadataView) {
    RequireSyntaxProvider()->LoadMetadataForView(this, AConnection, AMetadataView);
}

void TqvBaseSQLContext::LoadMetadataForProcedure(QObject* AConnection,
                                                 TqvMetadataProcedure* AMetadataProcedure) {
    RequireSyntaxProvider()->LoadMetadataForProcedure(this, AConnection, AMetadataProcedure);
}

void TqvBaseSQLContext::LoadMetadataForSynonym(QObject* AConnection,
                                               TqvMetadataSynonym* AMetadataSynonym) {
    RequireSyntaxProvider()->LoadMetadataForSynonym(this, AConnection, AMetadataSynonym);
}

// The query travels as text and is not parsed on the way, so an unreadable one is the provider's
// to deal with.
void TqvBaseSQLContext::LoadFieldsForQuery(QObject* AConnection, const QString& AQuery,
                                           TqvMetadataFieldsList* AFieldsList) {
    RequireSyntaxProvider()->LoadFieldsForQuery(this, AConnection, AQuery, AFieldsList);
}
