#pragma once

#include "core/sql/ast/ast_messages.h"

// Texts of the query-builder component: key in the pack's language files and English
// default. Read them with qvAstMessage.
inline constexpr TqvAstMessage kqvQBUnknownObjectName{"qvQBUnknownObjectName",
                                                      "Unknown object name: \"%s\""};
inline constexpr TqvAstMessage kqvQBColumnNameAlreadyUsed{
    "qvQBColumnNameAlreadyUsed",
    "The column with same name already exists in the current sub-query."};
inline constexpr TqvAstMessage kqvQBDeletingAliasCauseConflict{
    "qvQBDeletingAliasCauseConflict",
    "Deleting an alias has led to duplicated column names in the current sub-query."};
inline constexpr TqvAstMessage kqvQBSelectingExpressionCauseConflict{
    "qvQBSelectingExpressionCauseConflict",
    "Adding this expression has led to duplicated column names in the current sub-query."};
