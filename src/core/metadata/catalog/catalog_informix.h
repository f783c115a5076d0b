#pragma once

// Catalog routines of Informix: the server probe, its major version, whether double-quoted
// text names things, the current database, the database and owner lists, and the loaders of
// objects and foreign keys from the systables family. Shapes and fallback as in
// catalog_helpers.h. Another database of the server is reached by its name and a colon
// before each catalog table (stores:systables), whenever a database is given.

#include "core/sql/provider/provider_types.h"

#include <QString>

#include <memory>

class QObject;
class TqvBaseMetadataProvider;
class TqvMetadataContainer;
class TqvMetadataFilter;
class TSQLIdentifiersCollection;
class TSQLQualifiedName;
class TSQLQualifiedNamesList;

// scsMaybeSupport when dbinfo answers (other servers may answer it too), scsNotSupport when
// it fails; never scsSupport.
TqvSyntaxSupportConectedServer ProbeInformixServer(TqvBaseMetadataProvider* AMetadataProvider,
                                                   QObject* AConnection);
// 8 to 11 (below 8 reads as 8, above 11 as 11); 11 when it cannot be read, and without
// running SQL when the provider cannot.
int GetInformixMajorVersion(TqvBaseMetadataProvider* AMetadataProvider, QObject* AConnection);
// True when the server refuses a double-quoted string (double quotes then delimit names).
// Raises when the provider is missing or cannot run SQL.
bool CalcInformixSupportQuotedIdentifiers(TqvBaseMetadataProvider* AMetadataProvider,
                                          QObject* AConnection);
// The current database, trimmed, as a case-sensitive name; null when it cannot be read.
std::unique_ptr<TSQLQualifiedName> GetInformixDefaultDatabase(TqvBaseSQLContext* ASQLContext,
                                                              QObject* AConnection);
bool ListInformixDatabases(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                           TSQLQualifiedNamesList* ANames);
// The owners of the current database's tables; not handled for another database.
bool ListInformixSchemas(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                         TSQLIdentifiersCollection* ASchemas, const TSQLQualifiedName* ADatabase);
// Tables (type T) and views (types V and S); names starting with "sys" are system objects.
bool LoadInformixObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                         TqvMetadataContainer* AMetadataContainer,
                         TqvMetadataFilter* AMetadataFilter, const TSQLQualifiedName* ADatabase);
// Each foreign key with every column pair, in key order: a column of the key's index paired
// with the column at the same place of the referenced constraint's index.
bool LoadInformixRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                           TqvMetadataContainer* AMetadataContainer,
                           TqvMetadataFilter* AMetadataFilter, const TSQLQualifiedName* ADatabase);
// The catalog tables' prefix of a database: its name and ":", nothing without one.
QString InformixDatabasePrefix(const TSQLQualifiedName* ADatabase);
