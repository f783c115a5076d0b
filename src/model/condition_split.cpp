/*
 * Splits a condition by emptying its AND node, offering each operand to the callback and putting
 * the refused ones back.
 */
#include "model/condition_split.h"

#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/expressions/logical.h"
#include "core/sql/ast/take_items.h"

std::unique_ptr<TSQLExpressionItem> qvTakeConjuncts(std::unique_ptr<TSQLExpressionItem> ACondition,
                                                    const TqvConjunctTaker& ATake, bool AReduce) {
    TSQLExpressionItem* inner = StripBrackets(ACondition.get());
    auto* all = qvAstCast<TSQLExpressionAnd>(inner);
    if (!all) {
        if (qvAstCast<TSQLExpressionLogicalCollection>(inner) || !ATake(ACondition))
            return ACondition;
        return nullptr;
    }
    for (std::unique_ptr<TSQLExpressionItem>& item : qvTakeAllItems(all)) {
        if (qvAstCast<TSQLExpressionAnd>(StripBrackets(item.get())))
            item = qvTakeConjuncts(std::move(item), ATake, AReduce);
        else if (ATake(item))
            item.reset();
        // Taken operands are null by now, and the others return in their old order.
        if (item)
            all->Insert(all->Count(), std::move(item));
    }
    if (all->Count() == 0)
        return nullptr;
    // From "a AND b" with b taken, only a is returned; without AReduce the AND stays around it.
    if (AReduce && all->Count() == 1)
        return all->Extract(0);
    return ACondition;
}
