#pragma once

// Catalog routines of IBM DB2: the server probe, the current server and SQL schema, the
// schema list, and the loaders of objects (from SYSIBM, or from QSYS2 on DB2 for i) and
// of foreign keys. Shapes and fallback as in catalog_helpers.h. A database other than
// the current server is reached by putting its name, written for the server, before
// the main catalog table.

#include "core/sql/provider/provider_types.h"

#include <QString>

#include <memory>

class QObject;
class TqvBaseMetadataProvider;
class TqvMetadataContainer;
class TqvMetadataFilter;
class TSQLIdentifiersCollection;
class TSQLQualifiedName;

// scsSupport when SYSIBM.SYSDUMMY1 answers, scsNotSupport when it cannot be read.
TqvSyntaxSupportConectedServer ProbeDB2Server(TqvBaseMetadataProvider* AMetadataProvider,
                                              QObject* AConnection);
// The current server as a name that compares without letter case, or null.
std::unique_ptr<TSQLQualifiedName> GetDB2DefaultDatabase(TqvBaseSQLContext* ASQLContext,
                                                         QObject* AConnection);
// Adds the CURRENT SQLID; a failing query reaches the caller.
bool GetDB2DefaultSchemas(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                          TSQLIdentifiersCollection* ASchemas);
// The schemas of SYSCAT.SCHEMATA; not handled for a database.
bool ListDB2Schemas(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                    TSQLIdentifiersCollection* ASchemas, const TSQLQualifiedName* ADatabase);
// Tables, views and synonyms of SYSIBM.SYSTABLES, then the table functions of
// SYSIBM.SYSROUTINES where it can be read. Not handled when the tables cannot be read.
bool LoadDB2Objects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                    TqvMetadataContainer* AMetadataContainer, TqvMetadataFilter* AMetadataFilter,
                    const TSQLQualifiedName* ADatabase);
// The same from QSYS2 (DB2 for i), with the objects' labels or texts as descriptions.
// A QSYS2.SYSTABLES that cannot be read at all raises.
bool LoadDB2iObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                     TqvMetadataContainer* AMetadataContainer, TqvMetadataFilter* AMetadataFilter,
                     const TSQLQualifiedName* ADatabase);
// The foreign keys of SYSIBM.SQLFOREIGNKEYS, one relation per key name.
bool LoadDB2Relations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                      TqvMetadataContainer* AMetadataContainer, TqvMetadataFilter* AMetadataFilter,
                      const TSQLQualifiedName* ADatabase);
// Whether the context's fields query for ATableName (a constant catalog name) opens on
// the connection.
bool IsDB2TableExists(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                      const QString& ATableName);
