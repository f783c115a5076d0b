// The meta-object of the query-part enumeration is compiled with this unit.
#include "model/query_part.h"
