#pragma once

#include "core/sql/ast/ast_messages.h"

// Texts of the union navigation bar, read by key from the pack's localizer.

inline constexpr TqvAstMessage kqvQBUnionButtonCaption{"qvQBUnionButtonCaption", "Q"};
