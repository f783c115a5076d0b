#pragma once

// The localized texts that the query-properties dialogs share: the generic one and the
// dialects' own.

#include "core/sql/ast/ast_messages.h"

inline constexpr TqvAstMessage kqvQBQueryPropsCaption{"qvQBQueryPropsCaption", "Query Properties"};
inline constexpr TqvAstMessage kqvQBQueryPropsSetQuentifierDefault{
    "qvQBQueryPropsSetQuentifierDefault", "Default"};
inline constexpr TqvAstMessage kqvQBButtonOk{"qvQBButtonOk", "Ok"};
inline constexpr TqvAstMessage kqvQBButtonCancel{"qvQBButtonCancel", "Cancel"};
