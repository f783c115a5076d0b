#pragma once

#include "grammar_model.h"

// Finds the paths of groups that open with a round bracket and, past its matching close,
// can only go on with a few kinds (TqvGrammarItem::PastBracket). Inside such a path
// every rule called and every group taken keeps the brackets balanced, so the close a
// way takes is the one that matches the bracket at the token level: a single pass can
// rule the path out by looking at the token after that close, without reading what is
// inside the brackets. Marks each open bracket of a sequence whose close is a later item
// of the same sequence with only balanced items between (TqvGrammarItem::ItemsToClose).
// Sets TqvGrammar::OpenBracketKind and CloseBracketKind.
class TqvGrammarBrackets {
public:
    // Runs on an analysed grammar (rules resolved, start sets computed).
    static void Compute(TqvGrammar& grammar);
};
