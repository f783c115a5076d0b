#pragma once

#include "platform/runtime/format.h"

#include <QString>

#include <initializer_list>

// A localised text of the syntax tree: its key in the pack's language files and the
// English text used when no language (or no translation) is current.
struct TqvAstMessage {
    const char* Key;
    const char* DefaultText;
};

inline constexpr TqvAstMessage kqvQBBadObjectName{"qvQBBadObjectName", "Invalid object name"};
inline constexpr TqvAstMessage kqvQBWrongNodeClass{
    "qvQBWrongNodeClass", "Object of class \"%0:s\" expected, but \"%1:s\" found"};
// Text that the dialect could not read as a query.
inline constexpr TqvAstMessage kqvQBBadSelectStatement{"qvQBBadSelectStatement",
                                                       "Invalid SELECT statement."};

// The message's text in the current language, formatted with AArgs. A translation
// whose placeholders do not fit the arguments falls back to the English text.
QString qvAstMessage(const TqvAstMessage& AMessage, std::initializer_list<TqvFormatArg> AArgs = {});
