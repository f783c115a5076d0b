#pragma once

// The profile of Microsoft Access: the facts its syntax provider and the universal dialect answer
// from.

#include "core/sql/provider/server_profile.h"

const TqvServerProfile& qvMSAccessProfile();
