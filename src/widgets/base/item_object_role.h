#pragma once

#include <Qt>

// The item data role under which the list and tree controls keep the object an item
// stands for.
inline constexpr int kqvItemObjectRole = Qt::UserRole;
