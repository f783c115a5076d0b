#pragma once

#include "core/sql/ast/ast_messages.h"

// Texts of the design pane and its datasource boxes, by language key with the English text
// compiled in.

inline constexpr TqvAstMessage kqvQBFieldsShow{"qvQBFieldsShow", "Show"};
inline constexpr TqvAstMessage kqvQBFieldsHidden{"qvQBFieldsHidden", "Fields hidden: %s."};
