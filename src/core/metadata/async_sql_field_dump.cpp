#include "core/metadata/async_sql_field_dump.h"

TqvAsyncSqlFieldDump::TqvAsyncSqlFieldDump(const TqvFieldDef& ADef)
    : fDef(ADef)
    , fDataType(FieldTypeIdent(ADef.DataType)) {}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_async_sql_field_dump.cpp"
