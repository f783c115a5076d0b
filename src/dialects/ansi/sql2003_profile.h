#pragma once

// The profile of ANSI SQL:2003: the facts its syntax provider answers from.

#include "core/sql/provider/server_profile.h"

const TqvServerProfile& qvSQL2003Profile();
