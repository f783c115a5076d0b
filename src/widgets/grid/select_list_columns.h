#pragma once

#include <QList>
#include <QString>

// The kinds of column of the select-list grid, in the order of the column-width arrays.
enum TqvQueryBuilderSelectListControlColumn {
    slcSelect, // Output check box
    slcExpression,
    slcAggregate,
    slcAlias,
    slcSortType,
    slcSortOrder,
    slcGrouping,       // Grouping check box
    slcGroupingType,   // the single Group By column of the MS-style grouping
    slcConditionsType, // Criteria for
    slcConditions      // all criteria columns
};
using TqvQueryBuilderSelectListControlColumnArray = QList<TqvQueryBuilderSelectListControlColumn>;

// Number of general columns (every kind except the criteria columns).
inline constexpr int kqvGeneralColumnCount = slcConditions;

// The order the grid shows its columns in before hiding those of the other grouping style.
TqvQueryBuilderSelectListControlColumnArray qvDefaultSelectListColumnsOrder();

// The default order without the kinds that the grouping style hides: with AMSStyle
// Aggregate, Grouping and Criteria for go; otherwise Group By goes, and Criteria for
// too when the query neither groups nor aggregates.
TqvQueryBuilderSelectListControlColumnArray qvSelectListColumnsOrder(bool AMSStyle,
                                                                     bool AQueryGroups);

// The header caption of a column kind; AFirstCriteria tells "Criteria" from "Or...".
QString qvSelectListColumnCaption(TqvQueryBuilderSelectListControlColumn AKind,
                                  bool AFirstCriteria);
