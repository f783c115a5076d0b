#pragma once

#include "core/sql/ast/ast_messages.h"

// Texts of the component's two trees: key in the pack's language files and English
// default. Read them with qvAstMessage.
inline constexpr TqvAstMessage kqvQBMetadataTreeLoading{"qvQBMetadataTreeLoading", "Loading..."};
inline constexpr TqvAstMessage kqvQBMetadataTreeCurrentDatabase{"qvQBMetadataTreeCurrentDatabase",
                                                                "(current database)"};
