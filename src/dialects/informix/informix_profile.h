#pragma once

// The profile of Informix: the facts its syntax provider and the universal dialect answer from.

#include "core/sql/provider/server_profile.h"

const TqvServerProfile& qvInformixProfile();
