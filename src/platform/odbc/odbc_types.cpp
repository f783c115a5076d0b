/*
 * Classifies ODBC SQL type codes: one function maps a code to a TFieldType, the other three tell
 * whether it is a character, binary or numeric type. DescribeColumns uses them to fill a field
 * definition, giving a Size to the first two groups and Precision and Scale to the third.
 */
#include "platform/odbc/odbc_types.h"

#include <sqlext.h>

TFieldType qvFieldTypeFromSQLType(SQLSMALLINT sqlType, bool isUnsigned) {
    switch (sqlType) {
    case SQL_CHAR:
        return ftFixedChar;
    case SQL_VARCHAR:
        return ftString;
    case SQL_LONGVARCHAR:
        return ftMemo;
    case SQL_WCHAR:
        return ftFixedWideChar;
    case SQL_WVARCHAR:
        return ftWideString;
    case SQL_WLONGVARCHAR:
        return ftWideMemo;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        return ftFMTBcd;
    case SQL_TINYINT:
        // The unsigned type has room for the upper half of the range, such as 200 in a one-byte
        // column.
        return isUnsigned ? ftByte : ftShortint;
    case SQL_SMALLINT:
        return isUnsigned ? ftWord : ftSmallint;
    case SQL_INTEGER:
        return isUnsigned ? ftLongWord : ftInteger;
    case SQL_BIGINT:
        // The sign makes no difference to the field type here.
        return ftLargeint;
    case SQL_REAL:
        return ftSingle;
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return ftFloat;
    case SQL_BIT:
        return ftBoolean;
    case SQL_TYPE_DATE:
    // SQL_DATE, SQL_TIME and SQL_TIMESTAMP are the ODBC 2 codes, which older drivers may still
    // report.
    case SQL_DATE:
        return ftDate;
    case SQL_TYPE_TIME:
    case SQL_TIME:
        return ftTime;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
        return ftDateTime;
    case SQL_BINARY:
        return ftBytes;
    case SQL_VARBINARY:
        return ftVarBytes;
    case SQL_LONGVARBINARY:
        return ftBlob;
    case SQL_GUID:
        return ftGuid;
    default:
        return ftUnknown;
    }
}

bool qvIsCharacterSQLType(SQLSMALLINT sqlType) {
    switch (sqlType) {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
        return true;
    default:
        return false;
    }
}

bool qvIsBinarySQLType(SQLSMALLINT sqlType) {
    return sqlType == SQL_BINARY || sqlType == SQL_VARBINARY || sqlType == SQL_LONGVARBINARY;
}

bool qvIsNumericSQLType(SQLSMALLINT sqlType) {
    switch (sqlType) {
    case SQL_DECIMAL:
    case SQL_NUMERIC:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    // A bit counts as a number, so its column gets a Precision too.
    case SQL_BIT:
        return true;
    default:
        return false;
    }
}
