#pragma once

// Catalog routines of Oracle: the server probe, the major version, the current schema,
// the schema list, and the loaders of objects and foreign keys, read locally or from the
// data dictionary behind a database link (ADatabase). Shapes and fallback as in
// catalog_helpers.h; a link reaches the catalog SQL as a name quoted where needed, and
// the filter's masks as string literals with their quotes doubled.

#include "core/sql/provider/provider_types.h"

class QObject;
class TqvBaseMetadataProvider;
class TqvMetadataContainer;
class TqvMetadataFilter;
class TSQLIdentifiersCollection;
class TSQLQualifiedName;

// scsSupport when the first row of the version view names Oracle, scsMaybeSupport when
// the view answers otherwise, scsNotSupport when it cannot be read.
TqvSyntaxSupportConectedServer ProbeOracleServer(TqvBaseMetadataProvider* AMetadataProvider,
                                                 QObject* AConnection);
// The major version of the CORE banner line, clamped to 7 to 19; 18 when it cannot be
// read (no SQL execution, a failing query, not exactly one CORE line, no digits).
int GetOracleMajorVersion(TqvBaseMetadataProvider* AMetadataProvider, QObject* AConnection);
// Adds the session's current schema; False when it cannot be read.
bool GetOracleDefaultSchemas(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                             TSQLIdentifiersCollection* ASchemas);
// The users that own tables; not handled over a database link (ADatabase).
bool ListOracleSchemas(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                       TSQLIdentifiersCollection* ASchemas, const TSQLQualifiedName* ADatabase);
// Tables, views, materialized views (as views), table functions (from version 9) and
// synonyms of tables, views, materialized views, synonyms and table functions; over a
// database link only tables, views and materialized views. Not handled when the tables
// cannot be read; a later catalog that cannot be read ends loading, handled.
bool LoadOracleObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                       TqvMetadataContainer* AMetadataContainer, TqvMetadataFilter* AMetadataFilter,
                       const TSQLQualifiedName* ADatabase);
// The foreign keys one of whose ends passes the filter's table condition.
bool LoadOracleRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                         TqvMetadataContainer* AMetadataContainer,
                         TqvMetadataFilter* AMetadataFilter, const TSQLQualifiedName* ADatabase);
