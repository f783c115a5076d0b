/*
 * Constant records for the model's captions and its refusals. Being inline constexpr, they can sit
 * in a header that many sources include and still be one object each.
 */
#pragma once

#include "core/sql/ast/ast_messages.h"

// Texts of the query model: key in the pack's language files and English default.
// Read them with qvAstMessage.
inline constexpr TqvAstMessage kqvQBMainQuery{"qvQBMainQuery", "Main"};
inline constexpr TqvAstMessage kqvQBRemoveBrackets{"qvQBRemoveBrackets", "Remove Brackets"};
inline constexpr TqvAstMessage kqvMoveLeft{"qvMoveLeft", "Move Left"};
inline constexpr TqvAstMessage kqvMoveRight{"qvMoveRight", "Move Right"};
// The four refusals cover two limits, unions at all and brackets in them, each worded once in
// general and once for sub-queries, so a caller has to pick by limit and by place.
inline constexpr TqvAstMessage kqvQBDialectDontSupportUnions{"qvQBDialectDontSupportUnions",
                                                             "The server doesn't support unions."};
inline constexpr TqvAstMessage kqvQBDialectDontSupportUnionsInSubQueries{
    "qvQBDialectDontSupportUnionsInSubQueries",
    "The server doesn't support unions in sub-queries."};
inline constexpr TqvAstMessage kqvQBDialectDontSupportUnionsBrackets{
    "qvQBDialectDontSupportUnionsBrackets", "The server doesn't support brackets in unions."};
inline constexpr TqvAstMessage kqvQBDialectDontSupportUnionsBracketsInSubQuery{
    "qvQBDialectDontSupportUnionsBracketsInSubQuery",
    "The server doesn't support brackets in unions in sub-queries."};
