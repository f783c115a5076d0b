#pragma once

#include <functional>
#include <memory>

class TSQLExpressionItem;

// Offered one conjunct; takes it (moving it out) and answers True, or leaves it.
using TqvConjunctTaker = std::function<bool(std::unique_ptr<TSQLExpressionItem>& AConjunct)>;

// Offers the conjuncts of ACondition to ATake: the operands of an AND (brackets looked
// through, nested ANDs likewise), or the whole condition when it is no AND, OR or other
// logical collection. Answers what is left: null when everything was taken, else the
// condition itself without what was taken. With AReduce a nested AND is replaced by what
// it keeps, and an AND keeping one conjunct gives that conjunct.
std::unique_ptr<TSQLExpressionItem> qvTakeConjuncts(std::unique_ptr<TSQLExpressionItem> ACondition,
                                                    const TqvConjunctTaker& ATake, bool AReduce);
