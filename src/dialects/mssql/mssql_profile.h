#pragma once

// The profile of Microsoft SQL Server: the facts its syntax provider and the universal dialect
// answer from.

#include "core/sql/provider/server_profile.h"

const TqvServerProfile& qvMSSQLProfile();
