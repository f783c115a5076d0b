#pragma once

#include "core/sql/ast/ast_messages.h"

// Texts of the select list and its rows: key in the pack's language files and English
// default. Read them with qvAstMessage.
inline constexpr TqvAstMessage kqvQBCantSelectExpression{"qvQBCantSelectExpression",
                                                         "This expression is not selectable"};
inline constexpr TqvAstMessage kqvQBBadFieldName{"qvQBBadFieldName", "Invalid field name: %s"};
