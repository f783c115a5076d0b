#pragma once

// The profile of the universal dialect ("Generic Syntax"): its own answers; quoting, letter case,
// cross and binary joins, databases and schemas come from the profile of the server behind the
// connection (universal_server_descriptors.h).

#include "core/sql/provider/server_profile.h"

const TqvServerProfile& qvUniversalProfile();
