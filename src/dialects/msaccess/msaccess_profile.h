#pragma once

// The profile of Microsoft Access, which has no dialect yet: the facts the universal dialect
// answers from. The dialect that comes for it moves this file and its source into its
// own folder (src/dialects/README.md).

#include "core/sql/provider/server_profile.h"

const TqvServerProfile& qvMSAccessProfile();
