#pragma once

#include <QString>

#include <memory>

class TastNode;
class TSQLBuilderFast;
class TSQLExpressionItem;
class TSQLExpressionOperatorBinary;
class TSQLQualifiedName;
class TSQLQualifiedNamesList;

// Follows bracket nodes down to the first node that is not one; null stays null.
TSQLExpressionItem* StripBrackets(TSQLExpressionItem* E);
// Takes E over, frees the bracket nodes around it and hands back what they held.
std::unique_ptr<TSQLExpressionItem> ExtractFromBrackets(std::unique_ptr<TSQLExpressionItem> E);
// The binary operator inside any brackets, or null.
TSQLExpressionOperatorBinary* BinaryOperatorWithinBrackets(TSQLExpressionItem* E);

// True when both are null, or both write the same text with their context's
// SQLBuilderExpressionForServer. Both must belong to one context.
bool ExpressionsEqualBySQL(const TSQLExpressionItem* A, const TSQLExpressionItem* B);

// "L = True" becomes L and "L = False" becomes "Not L", for conditions L (any L when
// the dialect has universal expressions), inside AND, OR, NOT and brackets too.
std::unique_ptr<TSQLExpressionItem>
SimplifyBooleanComparison(std::unique_ptr<TSQLExpressionItem> E);
// Removes double negations and NOT over AND/OR, merges nested collections of one kind,
// dissolves empty and single-item collections and drops brackets that do not change
// the meaning. The answer is null when nothing is left.
std::unique_ptr<TSQLExpressionItem> SimplifyConditionTree(std::unique_ptr<TSQLExpressionItem> E);

// The full names a (custom aggregate) name may stand for: the name itself, then the
// name under the default database and each default schema.
std::unique_ptr<TSQLQualifiedNamesList> CandidateQualifiedNames(const TSQLQualifiedName* N);

// ANode's SQL as one build of ABuilder. When ABuilder is already in a build on this
// thread (a node asking for SQL while it is being written), the text is made with a
// temporary builder of the same settings, so the running build keeps its output.
QString qvNodeSQL(TastNode* ANode, TSQLBuilderFast* ABuilder);
