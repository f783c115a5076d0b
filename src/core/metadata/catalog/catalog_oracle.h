#pragma once

// Catalog routines of Oracle: the server probe, the major version, the current schema
// and the schema list. Shapes and fallback as in catalog_helpers.h.

#include "core/sql/provider/provider_types.h"

class QObject;
class TqvBaseMetadataProvider;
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
