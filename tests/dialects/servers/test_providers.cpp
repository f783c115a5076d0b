// The test providers are meta-object classes; their meta-objects are built with this file.
#include "test_providers.h"

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_test_providers.cpp"
