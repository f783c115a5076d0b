#pragma once

#include "platform/ado/schema_info.h"
#include "platform/data/memory_dataset.h"

#include <QVariantList>

#include <memory>

// Builds a schema rowset from the ODBC catalog functions of connection Dbc
// (SQLHDBC). Restrictions are exact names (no patterns), in the OLE DB order of
// the rowset; an invalid or null QVariant restricts nothing. The rowsets and
// their columns:
//
//   siCatalogs    [CATALOG_NAME]: CATALOG_NAME, DESCRIPTION
//   siSchemata    [CATALOG_NAME, SCHEMA_NAME]: CATALOG_NAME, SCHEMA_NAME, SCHEMA_OWNER
//   siTables      [TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE]: those and
//                 DESCRIPTION; TABLE_TYPE as the driver names it ("TABLE", "VIEW",
//                 "SYSTEM TABLE", ...)
//   siColumns     [TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME]: those and
//                 ORDINAL_POSITION, COLUMN_HASDEFAULT, COLUMN_DEFAULT, IS_NULLABLE
//                 (Boolean), DATA_TYPE (the ODBC SQL type), TYPE_NAME,
//                 CHARACTER_MAXIMUM_LENGTH, NUMERIC_PRECISION, NUMERIC_SCALE,
//                 DESCRIPTION; each table's columns in ordinal order
//   siPrimaryKeys [TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME]: those and COLUMN_NAME,
//                 ORDINAL, PK_NAME
//   siForeignKeys [PK_TABLE_CATALOG, PK_TABLE_SCHEMA, PK_TABLE_NAME, FK_TABLE_CATALOG,
//                 FK_TABLE_SCHEMA, FK_TABLE_NAME]: those and PK_COLUMN_NAME,
//                 FK_COLUMN_NAME, ORDINAL, UPDATE_RULE, DELETE_RULE, PK_NAME, FK_NAME;
//                 the columns of one constraint together, in ORDINAL order
//   siProcedures  [PROCEDURE_CATALOG, PROCEDURE_SCHEMA, PROCEDURE_NAME, PROCEDURE_TYPE]:
//                 those and DESCRIPTION; PROCEDURE_TYPE 1 unknown, 2 procedure, 3 function
//
// Raises EqvDatabaseError with the driver's diagnostics when a catalog call fails.
std::unique_ptr<TqvMemoryDataset> qvBuildSchemaRowset(void* dbc, TqvSchemaInfo schema,
                                                      const QVariantList& restrictions);
