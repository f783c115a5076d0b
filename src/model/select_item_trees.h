#pragma once

#include "model/control_owner.h"

#include <memory>

class TastNodeBase;
class TastToken;
class TSQLExpressionColumn;
class TSQLFromSource;

// Tree operations of the select items on the syntax trees they keep.

// True when a column or object reference of the subtree is bound to ASource.
bool qvReferencesFromSource(TastNodeBase* ANode, const TSQLFromSource* ASource);
// A new column reference of one part: a copy of AName.
std::unique_ptr<TSQLExpressionColumn> qvColumnOf(const TastToken* AName);
