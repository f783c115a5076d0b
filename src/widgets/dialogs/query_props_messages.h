#pragma once

#include "core/sql/ast/ast_messages.h"

// Texts of the query properties dialogs (the generic one and those of the dialects): key
// in the pack's language files and English default. Read them with qvAstMessage.
inline constexpr TqvAstMessage kqvQBQueryPropsCaption{"qvQBQueryPropsCaption", "Query Properties"};
inline constexpr TqvAstMessage kqvQBQueryPropsSetQuentifierDefault{
    "qvQBQueryPropsSetQuentifierDefault", "Default"};
inline constexpr TqvAstMessage kqvQBButtonOk{"qvQBButtonOk", "Ok"};
inline constexpr TqvAstMessage kqvQBButtonCancel{"qvQBButtonCancel", "Cancel"};
