#pragma once

// The profile of IBM DB2: the facts its syntax provider and the universal dialect answer from.

#include "core/sql/provider/server_profile.h"

const TqvServerProfile& qvDB2Profile();
