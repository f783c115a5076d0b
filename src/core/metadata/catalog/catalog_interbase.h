#pragma once

// Catalog routines of InterBase and of Firebird, which keeps InterBase's RDB$ catalog: the
// server probe and the loaders of tables, views, procedures and foreign keys. Neither server
// has several databases in one connection, so the loaders take no database name. Shapes and
// fallback as in catalog_helpers.h.

#include "core/sql/provider/provider_types.h"

#include <QString>

class QObject;
class TqvBaseMetadataProvider;
class TqvBaseSQLContext;
class TqvMetadataContainer;
class TqvMetadataFilter;
class TqvMetadataObject;
class TSQLQualifiedName;

// scsSupport when RDB$RELATIONS can be read, scsNotSupport when it cannot.
TqvSyntaxSupportConectedServer ProbeInterBaseServer(TqvBaseMetadataProvider* AMetadataProvider,
                                                    QObject* AConnection);
// Tables (system ones by their flag), then views, then procedures where the catalog has them;
// not handled with a database name or when the tables cannot be read.
bool LoadInterBaseObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                          TqvMetadataContainer* AMetadataContainer,
                          TqvMetadataFilter* AMetadataFilter, const TSQLQualifiedName* ADatabase);
// The foreign keys, column by column in the order of each key.
bool LoadInterBaseRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                            TqvMetadataContainer* AMetadataContainer,
                            TqvMetadataFilter* AMetadataFilter, const TSQLQualifiedName* ADatabase);

// Firebird's routines run the same SQL: a server that answers one probe answers the other.
TqvSyntaxSupportConectedServer ProbeFirebirdServer(TqvBaseMetadataProvider* AMetadataProvider,
                                                   QObject* AConnection);
bool LoadFirebirdObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                         TqvMetadataContainer* AMetadataContainer,
                         TqvMetadataFilter* AMetadataFilter, const TSQLQualifiedName* ADatabase);
bool LoadFirebirdRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                           TqvMetadataContainer* AMetadataContainer,
                           TqvMetadataFilter* AMetadataFilter, const TSQLQualifiedName* ADatabase);

// ---- columns (catalog_interbase_fields.cpp) ----

// The SQL that reads the columns of the object named AObjectName (as the server spells it),
// with AFieldType as the expression of each column's type.
QString InterBaseFieldsQuery(const QString& AFieldType, const QString& AObjectName);
// The default value in the text of a column's DEFAULT clause ("DEFAULT 7" gives "7").
QString InterBaseDefaultValueOf(const QString& ADefaultSource);
// The columns of one table or view, read with InterBaseFieldsQuery; the metadata provider must
// run SQL.
void LoadInterBaseFields(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                         TqvMetadataObject* AMetadataObject, const QString& AFieldType);
