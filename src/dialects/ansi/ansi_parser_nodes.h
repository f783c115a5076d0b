#pragma once

// The nodes that the actions of the three ANSI grammars make in more than one step.

#include "core/sql/ast/expressions/functions.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/tokens.h"

#include <memory>

class TqvBaseSQLContext;

// Appends a typed string to AConstant: the type word AKeyword, a blank and the string.
void qvAddTypedString(TSQLExpressionConstant& AConstant, const char* AKeyword,
                      std::unique_ptr<TastTokenString> AText);

// SUBSTRING ( value FROM start [FOR length] ) with its operands in that order.
std::unique_ptr<TSQLExpressionItem>
qvNewSubstringCall(TqvBaseSQLContext* AContext, std::unique_ptr<TSQLExpressionsList> AParams);
