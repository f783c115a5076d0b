#pragma once

// Catalog routines of PostgreSQL, and the probe that tells Amazon Redshift apart.
// Shapes and fallback as in catalog_helpers.h.

#include "core/metadata/metadata_fetchers_objects.h"
#include "core/sql/provider/provider_types.h"

#include <memory>

class QObject;
class TqvBaseMetadataProvider;
class TqvMetadataContainer;
class TqvMetadataFilter;
class TSQLIdentifiersCollection;
class TSQLQualifiedName;
class TSQLQualifiedNamesList;

// An object whose name begins with "pg_" (letter case significant) is a system object.
class TqvPgSQLMetadataObjectFetcherFromQuery : public TqvMetadataObjectFetcherFromQuery {
public:
    using TqvMetadataObjectFetcherFromQuery::TqvMetadataObjectFetcherFromQuery;

protected:
    bool IsSystemObject() override;
};

// scsSupport when version() begins with "PostgreSQL", scsMaybeSupport when the query
// runs but the text says otherwise.
TqvSyntaxSupportConectedServer ProbePostgreSQLServer(TqvBaseMetadataProvider* AMetadataProvider,
                                                     QObject* AConnection);
bool ListPostgreSQLDatabases(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                             TSQLQualifiedNamesList* ANames);
// The current database as a case-sensitive name, or null.
std::unique_ptr<TSQLQualifiedName> GetPostgreSQLDefaultDatabase(TqvBaseSQLContext* ASQLContext,
                                                                QObject* AConnection);
// The schemas of the search path, in order.
bool GetPostgreSQLDefaultSchemas(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                 TSQLIdentifiersCollection* ASchemas);
// The schemas of the current database; not handled for another database.
bool ListPostgreSQLSchemas(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                           TSQLIdentifiersCollection* ASchemas, const TSQLQualifiedName* ADatabase);
// Tables and views of the current database only.
bool LoadPostgreSQLObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                           TqvMetadataContainer* AMetadataContainer,
                           TqvMetadataFilter* AMetadataFilter, const TSQLQualifiedName* ADatabase);
// Foreign keys of the current database, one row per key with its columns in key order;
// not handled on Redshift.
bool LoadPostgreSQLRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                             TqvMetadataContainer* AMetadataContainer,
                             TqvMetadataFilter* AMetadataFilter,
                             const TSQLQualifiedName* ADatabase);
TqvSyntaxSupportConectedServer ProbeRedshiftServer(TqvBaseMetadataProvider* AMetadataProvider,
                                                   QObject* AConnection);
