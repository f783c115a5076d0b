#pragma once

// The profile of Firebird: the facts its syntax provider and the universal dialect answer from.

#include "core/sql/provider/server_profile.h"

const TqvServerProfile& qvFirebirdProfile();
