#pragma once

// Schema loading through the standard INFORMATION_SCHEMA views, for the standard-SQL
// dialects. Shapes and fallback as in catalog_helpers.h.

#include <memory>

class QObject;
class TqvBaseSQLContext;
class TqvMetadataContainer;
class TqvMetadataFilter;
class TSQLQualifiedName;

// Tables and views; another catalog than the current one is read through its prefix.
bool LoadInformationSchemaObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                  TqvMetadataContainer* AMetadataContainer,
                                  TqvMetadataFilter* AMetadataFilter,
                                  const TSQLQualifiedName* ADatabase);
// Foreign keys, one row per column pair.
bool LoadInformationSchemaRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                    TqvMetadataContainer* AMetadataContainer,
                                    TqvMetadataFilter* AMetadataFilter,
                                    const TSQLQualifiedName* ADatabase);
// The catalog of information_schema.tables, or null.
std::unique_ptr<TSQLQualifiedName>
GetInformationSchemaDefaultDatabase(TqvBaseSQLContext* ASQLContext, QObject* AConnection);
