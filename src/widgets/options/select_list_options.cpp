/*
 * Builds, copies and rescales the settings of the select-list grid, and hands the part that shapes
 * the query text to the model. Construction fixes the starting widths and pictures; after that the
 * private fields change through setters that store a value and notify. Assign and
 * ScaleColumnWidths run those same setters as a group, so listeners see one change rather than one
 * per property. ModelValues goes the other way: it copies five flags into a plain struct, so the
 * model need not know this class.
 */
#include "widgets/options/select_list_options.h"

#include "widgets/base/bitmaps.h"
#include "widgets/base/screen_dpi.h"

#include <QScopeGuard>

#include <array>

#include <iterator>
#include <utility>

// The widths are scaled here, once: at 144 dots per inch the 40 of the Select column becomes 40 *
// 144 / 96 = 60. From then on the fields hold screen pixels, and the setters store what they are
// given without scaling. The builder pointer is kept in its own field, while the base class
// receives nullptr.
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
    , fConditionsColumnWidth(ScaleByScreenDPI(80))
    , fToolbarImageUp(LoadBitmapResource(QStringLiteral("QVQBGRIDTOOLBAR_UP")).toImage())
    , fToolbarImageDown(LoadBitmapResource(QStringLiteral("QVQBGRIDTOOLBAR_DOWN")).toImage())
    , fToolbarImageInsert(LoadBitmapResource(QStringLiteral("QVQBGRIDTOOLBAR_INSERT")).toImage())
    , fToolbarImageDelete(LoadBitmapResource(QStringLiteral("QVQBGRIDTOOLBAR_DELETE")).toImage())
    , fToolbarImageCollapse(
          LoadBitmapResource(QStringLiteral("QVQBGRIDTOOLBAR_COLLAPSE")).toImage())
    , fToolbarImageExpand(LoadBitmapResource(QStringLiteral("QVQBGRIDTOOLBAR_EXPAND")).toImage()) {}

// The lambda runs with the source already cast to this class. Widths are copied as the pixels they
// are, with no new scaling, and the query builder stays the one given at construction. A new
// property has to be added to this list by hand or it is left behind.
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
            // These three are public members without setters, so the assignment itself notifies
            // nobody.
            DisableDirectEditingIn = ASourceOptions.DisableDirectEditingIn;
            UseCustomExpressionBuilder = ASourceOptions.UseCustomExpressionBuilder;
            DropdownInExpressionColumn = ASourceOptions.DropdownInExpressionColumn;
            SetGridLinesColor(ASourceOptions.GridLinesColor());
            SetAlwaysQuoteColumnAliases(ASourceOptions.AlwaysQuoteColumnAliases());
        });
}

bool TqvSelectListOptions::ScaleColumnWidths(int AMultiplier, int ADivisor) {
    using TGetter = int (TqvSelectListOptions::*)() const;
    using TSetter = void (TqvSelectListOptions::*)(int);
    // Pairs each width's getter with its setter, so both loops below cover the same columns. A new
    // width needs an entry here; the size of the array of results follows from the table.
    static constexpr std::pair<TGetter, TSetter> kWidths[] = {
        {&TqvSelectListOptions::SelectColumnWidth, &TqvSelectListOptions::SetSelectColumnWidth},
        {&TqvSelectListOptions::ExpressionColumnWidth,
         &TqvSelectListOptions::SetExpressionColumnWidth},
        {&TqvSelectListOptions::AggregateColumnWidth,
         &TqvSelectListOptions::SetAggregateColumnWidth},
        {&TqvSelectListOptions::AliasColumnWidth, &TqvSelectListOptions::SetAliasColumnWidth},
        {&TqvSelectListOptions::SortTypeColumnWidth, &TqvSelectListOptions::SetSortTypeColumnWidth},
        {&TqvSelectListOptions::SortOrderColumnWidth,
         &TqvSelectListOptions::SetSortOrderColumnWidth},
        {&TqvSelectListOptions::GroupingColumnWidth, &TqvSelectListOptions::SetGroupingColumnWidth},
        {&TqvSelectListOptions::GroupingTypeColumnWidth,
         &TqvSelectListOptions::SetGroupingTypeColumnWidth},
        {&TqvSelectListOptions::ConditionsTypeColumnWidth,
         &TqvSelectListOptions::SetConditionsTypeColumnWidth},
        {&TqvSelectListOptions::ConditionsColumnWidth,
         &TqvSelectListOptions::SetConditionsColumnWidth},
    };
    // Every width is computed before the first one changes, so a bad divisor changes none.
    // Each entry is copied before its member is called: GCC's bounds check misreads the
    // index of a member call made straight on an array entry.
    std::array<int, std::size(kWidths)> scaled{};
    bool changed = false;
    for (std::size_t i = 0; i < scaled.size(); ++i) {
        const TGetter getter = kWidths[i].first;
        const int width = (this->*getter)();
        // Scaling starts from the current, already rounded width, so repeated calls can drift: 40
        // * 1 / 3 gives 13, and 13 * 3 / 1 then gives 39, not 40.
        scaled[i] = qvMulDiv(width, AMultiplier, ADivisor);
        // Compares after rounding, so a factor too close to 1 to move any width by a pixel counts
        // as no change.
        changed = changed || scaled[i] != width;
    }
    BeginUpdate();
    // The guard closes the update on every way out, including an exception from a setter; an
    // update left open would upset the pairing with BeginUpdate.
    const auto endUpdate = qScopeGuard([this] { EndUpdate(); });
    for (std::size_t i = 0; i < scaled.size(); ++i) {
        const TSetter setter = kWidths[i].second;
        (this->*setter)(scaled[i]);
    }
    return changed;
}

// Returns a snapshot: later changes to the options do not reach it, so the caller has to ask again
// after a notification. Settings that concern just the grid, such as widths and colours, are not
// in it.
TqvSelectListOptionValues TqvSelectListOptions::ModelValues() const {
    TqvSelectListOptionValues values;
    values.CreateColumnAliasesFromAltNames = fCreateColumnAliasesFromAltNames;
    values.AlwaysQuoteColumnAliases = fAlwaysQuoteColumnAliases;
    values.UseMSStyleGrouping = fUseMSStyleGrouping;
    values.CreateColumnAliasesForUnnamedColumns = fCreateColumnAliasesForUnnamedColumns;
    values.ResolveColumnNamingConflictsAutomatically = fResolveColumnNamingConflictsAutomatically;
    return values;
}
