#pragma once

#include "core/sql/ast/ast_messages.h"

// Texts of the link lines, read by key from the pack's localizer.

inline constexpr TqvAstMessage kqvQBSelectAllRowsFrom{"qvQBSelectAllRowsFrom",
                                                      "Select all rows from %s"};
