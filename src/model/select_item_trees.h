#pragma once

#include "model/control_owner.h"

#include <memory>

class TastNodeBase;
class TastToken;
class TSQLExpressionColumn;
class TSQLFromSource;

// Tree operations of the select items on the syntax trees they keep.

// Simplifies the subtree in place.
void qvSimplifyTree(TastNodeBase* ANode);
// True when a column or object reference of the subtree is bound to ASource.
bool qvReferencesFromSource(TastNodeBase* ANode, const TSQLFromSource* ASource);
// Re-binds the references of the subtree from AFrom to ATo, renaming columns.
void qvReplaceFromSource(TastNodeBase* ANode, TSQLFromSource* AFrom, TSQLFromSource* ATo,
                         TqvFieldRenames* AFieldRenames);
// A new column reference of one part: a copy of AName.
std::unique_ptr<TSQLExpressionColumn> qvColumnOf(const TastToken* AName);
