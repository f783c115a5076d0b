#pragma once

// The old name of sqlite_nodes.h, which the grammar's header line still names; remove
// this file once it names the new one.

#include "dialects/sqlite/sqlite_nodes.h"
