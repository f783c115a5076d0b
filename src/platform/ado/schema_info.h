#pragma once

#include <QString>

// The schema rowsets a connection opens with OpenSchema, named after the OLE DB
// rowsets whose columns they carry (see schema_rowsets.h for the columns).
enum TqvSchemaInfo : int {
    siCatalogs,
    siSchemata,
    siTables,
    siColumns,
    siPrimaryKeys,
    siForeignKeys,
    siProcedures,
};

// "siTables" and so on, as log entries name the rowsets.
QString SchemaInfoIdent(TqvSchemaInfo schema);
