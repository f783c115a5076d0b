#pragma once

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/node.h"
#include "core/sql/builder/builder_types.h"

#include <QString>

#include <initializer_list>

class TSQLBuilder;

// The node held in a declared field as a TastNode: every statement field holds one,
// and writing it needs no more than that, whatever its declared class.
inline TastNode* qvFieldNode(const TastFieldSlot& AField) {
    return static_cast<TastNode*>(AField.Node());
}

// The keyword rule shared by the optional words INNER, OUTER and AS: written when the
// node says it was given and the mode does not ask to skip it, when the dialect makes
// it mandatory, or when the mode asks to print it always.
bool qvIsOptionalKeywordWritten(bool AGiven, TqvSkipKeywordMode AMode, bool AMandatory);

// Writes the keywords in order with a space of index 3 between two of them.
void qvWriteKeywords(TSQLBuilder* ABuilder, std::initializer_list<QString> AKeywords);
