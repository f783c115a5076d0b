#include "widgets/options/select_list_options.h"

TqvSelectListOptions::TqvSelectListOptions(TqvQueryBuilder* AQueryBuilder)
    : TqvUpdatablePersistent(nullptr)
    , fQueryBuilder(AQueryBuilder)
    , fSelectColumnWidth(ScaleByScreenDPI(40))
    , fExpressionColumnWidth(ScaleByScreenDPI(100))
    , fAggregateColumnWidth(ScaleByScreenDPI(80))
    , fAliasColumnWidth(ScaleByScreenDPI(60))
    , fSortTypeColumnWidth(ScaleByScreenDPI(60))
    , fSortOrderColumnWidth(ScaleByScreenDPI(55))
    , fGroupingColumnWidth(ScaleByScreenDPI(70))
    , fGroupingTypeColumnWidth(ScaleByScreenDPI(80))
    , fConditionsTypeColumnWidth(ScaleByScreenDPI(80))
    , fConditionsColumnWidth(ScaleByScreenDPI(80)) {}

void TqvSelectListOptions::Assign(const TqvPersistent* ASource) {
    qvAssignSettings<TqvSelectListOptions, TqvPersistent>(
        *this, ASource, [this](const TqvSelectListOptions& ASourceOptions) {
            SetUseMSStyleGrouping(ASourceOptions.UseMSStyleGrouping());
            SetAcceptTabs(ASourceOptions.AcceptTabs());
            SetShowToolbarColumn(ASourceOptions.ShowToolbarColumn());
            SetToolbarDeleteAlwaysVisible(ASourceOptions.ToolbarDeleteAlwaysVisible());
            SetCreateColumnAliasesFromAltNames(ASourceOptions.CreateColumnAliasesFromAltNames());
            SetCreateColumnAliasesForUnnamedColumns(
                ASourceOptions.CreateColumnAliasesForUnnamedColumns());
            SetResolveColumnNamingConflictsAutomatically(
                ASourceOptions.ResolveColumnNamingConflictsAutomatically());
            SetSelectColumnWidth(ASourceOptions.SelectColumnWidth());
            SetExpressionColumnWidth(ASourceOptions.ExpressionColumnWidth());
            SetAggregateColumnWidth(ASourceOptions.AggregateColumnWidth());
            SetAliasColumnWidth(ASourceOptions.AliasColumnWidth());
            SetSortTypeColumnWidth(ASourceOptions.SortTypeColumnWidth());
            SetSortOrderColumnWidth(ASourceOptions.SortOrderColumnWidth());
            SetGroupingColumnWidth(ASourceOptions.GroupingColumnWidth());
            SetGroupingTypeColumnWidth(ASourceOptions.GroupingTypeColumnWidth());
            SetConditionsTypeColumnWidth(ASourceOptions.ConditionsTypeColumnWidth());
            SetConditionsColumnWidth(ASourceOptions.ConditionsColumnWidth());
            SetOLEDragAndDrop(ASourceOptions.OLEDragAndDrop());
            DisableDirectEditingIn = ASourceOptions.DisableDirectEditingIn;
            UseCustomExpressionBuilder = ASourceOptions.UseCustomExpressionBuilder;
            DropdownInExpressionColumn = ASourceOptions.DropdownInExpressionColumn;
            SetGridLinesColor(ASourceOptions.GridLinesColor());
            SetAlwaysQuoteColumnAliases(ASourceOptions.AlwaysQuoteColumnAliases());
        });
}

TqvSelectListOptionValues TqvSelectListOptions::ModelValues() const {
    TqvSelectListOptionValues values;
    values.CreateColumnAliasesFromAltNames = fCreateColumnAliasesFromAltNames;
    values.AlwaysQuoteColumnAliases = fAlwaysQuoteColumnAliases;
    values.UseMSStyleGrouping = fUseMSStyleGrouping;
    values.CreateColumnAliasesForUnnamedColumns = fCreateColumnAliasesForUnnamedColumns;
    values.ResolveColumnNamingConflictsAutomatically = fResolveColumnNamingConflictsAutomatically;
    return values;
}
