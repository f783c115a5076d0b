#pragma once

// The old name of oracle_nodes_extenders.h, which the grammar's header line still names; remove
// this file once it names the new one.

#include "dialects/oracle/oracle_nodes_extenders.h"
