#pragma once

// Catalog routines of Microsoft SQL Server: the server probe, the major version, the
// current database and default schemas, the lists of linked servers, databases and
// schemas, and the loaders of objects and foreign keys of the current database, of
// another database of the server (catalog views prefixed with its name) or of a
// database behind a linked server (a name of two parts: server, database). Shapes and
// fallback as in catalog_helpers.h; names and values that reach the catalog SQL are
// written as quoted names or as string literals with their quotes doubled.

#include "core/sql/provider/provider_types.h"

#include <memory>

class QObject;
class TqvBaseMetadataProvider;
class TqvBaseSQLContext;
class TqvMetadataContainer;
class TqvMetadataFilter;
class TSQLIdentifiersCollection;
class TSQLQualifiedName;
class TSQLQualifiedNamesList;

// The major version the catalog routines assume when the server cannot be asked.
inline constexpr int kqvMSSQLUnknownMajorVersion = 14;

// scsSupport when sp_server_info names Microsoft SQL Server, scsMaybeSupport for another
// name, scsNotSupport without the column or when the query fails.
TqvSyntaxSupportConectedServer ProbeMSSQLServer(TqvBaseMetadataProvider* AMetadataProvider,
                                                QObject* AConnection);
// 7 to 15 (smaller values raised, larger lowered); 14 when it cannot be asked.
int GetMSSQLMajorVersion(TqvBaseMetadataProvider* AMetadataProvider, QObject* AConnection);
// The current database, or null.
std::unique_ptr<TSQLQualifiedName> GetMSSQLDefaultDatabase(TqvBaseSQLContext* ASQLContext,
                                                           QObject* AConnection);
// The user's schema, then dbo unless it is already there.
bool GetMSSQLDefaultSchemas(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                            TSQLIdentifiersCollection* ASchemas);
// The linked servers; not handled below version 9.
bool ListMSSQLLinkedServers(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                            TSQLQualifiedNamesList* ANames);
// The databases of the server, or of the linked server AServer (from version 9).
bool ListMSSQLDatabases(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                        TSQLQualifiedNamesList* ANames, const TSQLQualifiedName* AServer);
bool ListMSSQLSchemas(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                      TSQLIdentifiersCollection* ASchemas, const TSQLQualifiedName* ADatabase);
// Tables, views, synonyms and table functions: from the catalog views, else sp_tables
// (with the functions and synonyms), else INFORMATION_SCHEMA.
bool LoadMSSQLObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                      TqvMetadataContainer* AMetadataContainer, TqvMetadataFilter* AMetadataFilter,
                      const TSQLQualifiedName* ADatabase);
bool LoadMSSQLRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                        TqvMetadataContainer* AMetadataContainer,
                        TqvMetadataFilter* AMetadataFilter, const TSQLQualifiedName* ADatabase);
