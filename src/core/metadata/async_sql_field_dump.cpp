#include "core/metadata/async_sql_field_dump.h"

TqvAsyncSqlFieldDump::TqvAsyncSqlFieldDump(const TqvFieldDef& ADef)
    : fDef(ADef)
    , fDataType(FieldTypeIdent(ADef.DataType)) {}
