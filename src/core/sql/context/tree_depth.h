#pragma once

#include <cstdint>

class TastNodeBase;
class TqvToken;

// Raises EqvSQLError ("nesting too deep") when the tree nests deeper than
// kqvMaxTreeDepth, at the last token with a place in the text of the first node found
// past the limit (for a long chain of operators over names, the operand after the
// operator that went past it), or at AFallback where that node holds no such token (a
// chain of literals). AInnerNodes bounds the nodes of the tree that have children: the
// walk ends as soon as the nodes it has not reached could no longer nest past the limit.
// Walks without recursion.
void qvRefuseTooDeepTree(TastNodeBase* ARoot, std::uint64_t AInnerNodes, const TqvToken& AFallback);
