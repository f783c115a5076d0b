#pragma once

#include "platform/data/field_type.h"

#include <sqltypes.h>

// The dataset field type of a column of ODBC SQL type SqlType.
TFieldType qvFieldTypeFromSQLType(SQLSMALLINT sqlType, bool isUnsigned = false);

// Whether values of that SQL type are texts or numbers with a size in characters
// (true), digits (false for numbers), or neither.
bool qvIsCharacterSQLType(SQLSMALLINT sqlType);
bool qvIsBinarySQLType(SQLSMALLINT sqlType);
bool qvIsNumericSQLType(SQLSMALLINT sqlType);
