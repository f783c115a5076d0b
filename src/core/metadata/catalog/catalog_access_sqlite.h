#pragma once

// Catalog routines of MS Access (a probe only: the metadata provider reads its
// objects) and SQLite. Shapes and fallback as in catalog_helpers.h.

#include "core/sql/provider/provider_types.h"

#include <memory>

class QObject;
class TqvBaseMetadataProvider;
class TqvMetadataContainer;
class TqvMetadataFilter;
class TSQLQualifiedName;
class TSQLQualifiedNamesList;

// Runs a JET date literal: scsSupport when it gives a value, scsMaybeSupport when the
// row or value is missing.
TqvSyntaxSupportConectedServer ProbeMSAccessServer(TqvBaseMetadataProvider* AMetadataProvider,
                                                   QObject* AConnection);
TqvSyntaxSupportConectedServer ProbeSQLiteServer(TqvBaseMetadataProvider* AMetadataProvider,
                                                 QObject* AConnection);
// Always "main"; runs no SQL.
std::unique_ptr<TSQLQualifiedName> GetSQLiteDefaultDatabase(TqvBaseSQLContext* ASQLContext,
                                                            QObject* AConnection);
// The attached databases.
bool ListSQLiteDatabases(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                         TSQLQualifiedNamesList* ANames);
// The tables and views of an attached database (main without one, temp's own master
// table for temp).
bool LoadSQLiteObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                       TqvMetadataContainer* AMetadataContainer, TqvMetadataFilter* AMetadataFilter,
                       const TSQLQualifiedName* ADatabase);
