/*
 * Works out which kinds of column the select-list grid shows, in what order and under which
 * captions. The grouping style only removes kinds from one full order, so those that stay keep
 * their relative places.
 */
#include "widgets/grid/select_list_columns.h"

#include "core/sql/ast/ast_messages.h"

namespace {

inline constexpr TqvAstMessage kqvQBGCSelect{"qvQBGCSelect", "Output"};
inline constexpr TqvAstMessage kqvQBGCExpression{"qvQBGCExpression", "Expression"};
inline constexpr TqvAstMessage kqvQBGCAggregate{"qvQBGCAggregate", "Aggregate"};
inline constexpr TqvAstMessage kqvQBGCAlias{"qvQBGCAlias", "Alias"};
inline constexpr TqvAstMessage kqvQBGCSortType{"qvQBGCSortType", "Sort Type"};
inline constexpr TqvAstMessage kqvQBGCSortOrder{"qvQBGCSortOrder", "Sort Order"};
inline constexpr TqvAstMessage kqvQBGCGrouping{"qvQBGCGrouping", "Grouping"};
inline constexpr TqvAstMessage kqvQBGCGroupBy{"qvQBGCGroupBy", "Group By"};
inline constexpr TqvAstMessage kqvQBGCCriteriaType{"qvQBGCCriteriaType", "Criteria for"};
inline constexpr TqvAstMessage kqvQBGCCriteria{"qvQBGCCriteria", "Criteria"};
inline constexpr TqvAstMessage kqvQBGCOr{"qvQBGCOr", "Or..."};

} // namespace

TqvQueryBuilderSelectListControlColumnArray qvDefaultSelectListColumnsOrder() {
    // This is not the enum's order: slcAggregate is third there and sixth here, so a position in
    // this list is no index into a width array. slcConditions has to stay last, because the grid
    // expands it into several columns from that place on.
    return {slcSelect,    slcExpression, slcAlias,        slcSortType,       slcSortOrder,
            slcAggregate, slcGrouping,   slcGroupingType, slcConditionsType, slcConditions};
}

TqvQueryBuilderSelectListControlColumnArray qvSelectListColumnsOrder(bool AMSStyle,
                                                                     bool AQueryGroups) {
    // With both flags false, slcGroupingType and slcConditionsType go and eight of the ten kinds
    // remain; with AMSStyle seven remain, whatever AQueryGroups is.
    TqvQueryBuilderSelectListControlColumnArray order = qvDefaultSelectListColumnsOrder();
    if (AMSStyle) {
        order.removeOne(slcAggregate);
        order.removeOne(slcGrouping);
        order.removeOne(slcConditionsType);
    } else {
        order.removeOne(slcGroupingType);
        if (!AQueryGroups)
            order.removeOne(slcConditionsType);
    }
    return order;
}

QString qvSelectListColumnCaption(TqvQueryBuilderSelectListControlColumn AKind,
                                  bool AFirstCriteria) {
    switch (AKind) {
    case slcSelect:
        return qvAstMessage(kqvQBGCSelect);
    case slcExpression:
        return qvAstMessage(kqvQBGCExpression);
    case slcAggregate:
        return qvAstMessage(kqvQBGCAggregate);
    case slcAlias:
        return qvAstMessage(kqvQBGCAlias);
    case slcSortType:
        return qvAstMessage(kqvQBGCSortType);
    case slcSortOrder:
        return qvAstMessage(kqvQBGCSortOrder);
    case slcGrouping:
        return qvAstMessage(kqvQBGCGrouping);
    case slcGroupingType:
        return qvAstMessage(kqvQBGCGroupBy);
    case slcConditionsType:
        return qvAstMessage(kqvQBGCCriteriaType);
    case slcConditions:
        // The criteria columns share one kind, so the caller has to say whether it asks for the
        // first of them.
        return qvAstMessage(AFirstCriteria ? kqvQBGCCriteria : kqvQBGCOr);
    }
    // Reached only by a value outside the enum, since each kind returns above.
    return QString();
}
