#include "model/condition_split.h"

#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/expressions/logical.h"

std::unique_ptr<TSQLExpressionItem> qvTakeConjuncts(std::unique_ptr<TSQLExpressionItem> ACondition,
                                                    const TqvConjunctTaker& ATake, bool AReduce) {
    TSQLExpressionItem* inner = StripBrackets(ACondition.get());
    auto* all = qvAstCast<TSQLExpressionAnd>(inner);
    if (!all) {
        if (qvAstCast<TSQLExpressionLogicalCollection>(inner) || !ATake(ACondition))
            return ACondition;
        return nullptr;
    }
    int i = 0;
    while (i < all->Count()) {
        std::unique_ptr<TSQLExpressionItem> item = all->Extract(i);
        if (qvAstCast<TSQLExpressionAnd>(StripBrackets(item.get())))
            item = qvTakeConjuncts(std::move(item), ATake, AReduce);
        else if (ATake(item))
            item.reset();
        if (item)
            all->Insert(i++, std::move(item));
    }
    if (all->Count() == 0)
        return nullptr;
    if (AReduce && all->Count() == 1)
        return all->Extract(0);
    return ACondition;
}
