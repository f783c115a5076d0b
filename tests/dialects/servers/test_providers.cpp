// The test providers are meta-object classes; their meta-objects are built with this file.
#include "test_providers.h"
