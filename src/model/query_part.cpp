// The meta-object of the query-part enumeration is compiled with this unit.
#include "model/query_part.h"

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_query_part.cpp"
