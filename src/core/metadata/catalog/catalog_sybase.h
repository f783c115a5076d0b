#pragma once

// Catalog routines of Sybase, for both families: Sybase Anywhere (ASA) and Adaptive Server
// Enterprise (ASE). Two server tests tell them apart and a probe accepts either; the current
// database, the default schemas of each family, the database and schema lists, the objects
// through sp_tables (ASE) or the Anywhere system tables (with the older catalog as a
// fallback), and the foreign keys from each family's catalog. Shapes and fallback as in
// catalog_helpers.h; names that reach the catalog SQL as string literals have their quotes
// doubled.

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

// scsSupport when either server test recognises the server, scsNotSupport otherwise (also
// when a query fails), scsDontKnow when the provider cannot execute SQL.
TqvSyntaxSupportConectedServer ProbeSybaseServer(TqvBaseMetadataProvider* AMetadataProvider,
                                                 QObject* AConnection);
// Whether xp_msver('ProductName') names Sybase Anywhere ("Anywhere", letter case significant);
// false when the query fails. The provider must be able to execute SQL.
bool IsSybaseAnywhereServer(TqvBaseMetadataProvider* AMetadataProvider, QObject* AConnection);
// Whether @@version names Adaptive Server Enterprise; false when the query fails.
bool IsSybaseASEServer(TqvBaseMetadataProvider* AMetadataProvider, QObject* AConnection);
// The current database (case-insensitive), or null.
std::unique_ptr<TSQLQualifiedName> GetSybaseDefaultDatabase(TqvBaseSQLContext* ASQLContext,
                                                            QObject* AConnection);
// The user (ASE: user_name(), Anywhere: CURRENT USER), then dbo unless it is already there;
// a failing query ends the routine with what was found so far.
bool GetSybaseDefaultSchemas(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                             TSQLIdentifiersCollection* ASchemas);
bool GetSybaseAnywhereDefaultSchemas(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                     TSQLIdentifiersCollection* ASchemas);
bool ListSybaseDatabases(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                         TSQLQualifiedNamesList* ANames);
// The users of the current database; not handled for another database.
bool ListSybaseSchemas(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                       TSQLIdentifiersCollection* ASchemas, const TSQLQualifiedName* ADatabase);
// ASE: sp_tables of the database (the current one when none is given).
bool LoadSybaseObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                       TqvMetadataContainer* AMetadataContainer, TqvMetadataFilter* AMetadataFilter,
                       const TSQLQualifiedName* ADatabase);
// Anywhere: sys.systab with the remarks; not handled when that catalog cannot be read.
bool LoadSybaseAnywhereObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                               TqvMetadataContainer* AMetadataContainer,
                               TqvMetadataFilter* AMetadataFilter,
                               const TSQLQualifiedName* ADatabase);
// Anywhere's older catalog, sys.systable.
bool LoadSybaseAnywhereLegacyObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                     TqvMetadataContainer* AMetadataContainer,
                                     TqvMetadataFilter* AMetadataFilter,
                                     const TSQLQualifiedName* ADatabase);
// The loader of the family the server tests recognise; not handled for neither.
bool LoadSybaseRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                         TqvMetadataContainer* AMetadataContainer,
                         TqvMetadataFilter* AMetadataFilter, const TSQLQualifiedName* ADatabase);
bool LoadSybaseAnywhereRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                 TqvMetadataContainer* AMetadataContainer,
                                 TqvMetadataFilter* AMetadataFilter,
                                 const TSQLQualifiedName* ADatabase);
bool LoadSybaseASERelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                            TqvMetadataContainer* AMetadataContainer,
                            TqvMetadataFilter* AMetadataFilter, const TSQLQualifiedName* ADatabase);
