#pragma once

#include "model/query_builder_intf.h"
#include "widgets/options/option_types.h"

#include <QImage>

class TqvQueryBuilder;

// Column kinds of the select-list grid that a setting applies to.
enum TqvAffectedColumnsItem { qvColumnExpressions = 0x1, qvColumnConditions = 0x2 };
using TqvAffectedColumns = QFlags<TqvAffectedColumnsItem>;
Q_DECLARE_OPERATORS_FOR_FLAGS(TqvAffectedColumns)

// The select-list grids of one component (one grid per union part) and the select-list
// rules the query model reads: aliases, grouping style and name conflicts. Widths are
// pixels for 96 dots per inch, scaled to the screen when the object is made.
class TqvSelectListOptions : public TqvUpdatablePersistent {
public:
    explicit TqvSelectListOptions(TqvQueryBuilder* AQueryBuilder = nullptr);

    // From other select-list options, in one change: everything except
    // ShowNullOrderingInSortTypeColumn and the toolbar images. Anything else cannot be
    // assigned.
    void Assign(const TqvPersistent* ASource) override;

    TqvQueryBuilder* QueryBuilder() const { return fQueryBuilder; }
    // The values the query model reads.
    TqvSelectListOptionValues ModelValues() const;

    // One Group By column instead of Aggregate, Grouping and Criteria for; rows grouped
    // in this style put their criteria into HAVING.
    bool UseMSStyleGrouping() const { return fUseMSStyleGrouping; }
    void SetUseMSStyleGrouping(bool AValue) { qvSetAndNotify(*this, fUseMSStyleGrouping, AValue); }
    // Tab moves between the grid's cells.
    bool AcceptTabs() const { return fAcceptTabs; }
    void SetAcceptTabs(bool AValue) { qvSetAndNotify(*this, fAcceptTabs, AValue); }
    // A toolbar column with move, insert and delete buttons on every row.
    bool ShowToolbarColumn() const { return fShowToolbarColumn; }
    void SetShowToolbarColumn(bool AValue) { qvSetAndNotify(*this, fShowToolbarColumn, AValue); }
    // A delete button on every row even without the toolbar.
    bool ToolbarDeleteAlwaysVisible() const { return fToolbarDeleteAlwaysVisible; }
    void SetToolbarDeleteAlwaysVisible(bool AValue) {
        qvSetAndNotify(*this, fToolbarDeleteAlwaysVisible, AValue);
    }

    // Widths a column takes when it becomes visible.
    int SelectColumnWidth() const { return fSelectColumnWidth; }
    void SetSelectColumnWidth(int AValue) { qvSetAndNotify(*this, fSelectColumnWidth, AValue); }
    int ExpressionColumnWidth() const { return fExpressionColumnWidth; }
    void SetExpressionColumnWidth(int AValue) {
        qvSetAndNotify(*this, fExpressionColumnWidth, AValue);
    }
    int AggregateColumnWidth() const { return fAggregateColumnWidth; }
    void SetAggregateColumnWidth(int AValue) {
        qvSetAndNotify(*this, fAggregateColumnWidth, AValue);
    }
    int AliasColumnWidth() const { return fAliasColumnWidth; }
    void SetAliasColumnWidth(int AValue) { qvSetAndNotify(*this, fAliasColumnWidth, AValue); }
    int SortTypeColumnWidth() const { return fSortTypeColumnWidth; }
    void SetSortTypeColumnWidth(int AValue) { qvSetAndNotify(*this, fSortTypeColumnWidth, AValue); }
    int SortOrderColumnWidth() const { return fSortOrderColumnWidth; }
    void SetSortOrderColumnWidth(int AValue) {
        qvSetAndNotify(*this, fSortOrderColumnWidth, AValue);
    }
    int GroupingColumnWidth() const { return fGroupingColumnWidth; }
    void SetGroupingColumnWidth(int AValue) { qvSetAndNotify(*this, fGroupingColumnWidth, AValue); }
    int GroupingTypeColumnWidth() const { return fGroupingTypeColumnWidth; }
    void SetGroupingTypeColumnWidth(int AValue) {
        qvSetAndNotify(*this, fGroupingTypeColumnWidth, AValue);
    }
    int ConditionsTypeColumnWidth() const { return fConditionsTypeColumnWidth; }
    void SetConditionsTypeColumnWidth(int AValue) {
        qvSetAndNotify(*this, fConditionsTypeColumnWidth, AValue);
    }
    // Width of every new criteria column.
    int ConditionsColumnWidth() const { return fConditionsColumnWidth; }
    void SetConditionsColumnWidth(int AValue) {
        qvSetAndNotify(*this, fConditionsColumnWidth, AValue);
    }
    // The ten widths above times AMultiplier divided by ADivisor (rounded), in one change;
    // false when none of them changed.
    bool ScaleColumnWidths(int AMultiplier, int ADivisor);

    // The sort-type pick list offers the NULLS FIRST / NULLS LAST variants.
    bool ShowNullOrderingInSortTypeColumn() const { return fShowNullOrderingInSortTypeColumn; }
    void SetShowNullOrderingInSortTypeColumn(bool AValue) {
        qvSetAndNotify(*this, fShowNullOrderingInSortTypeColumn, AValue);
    }
    bool CreateColumnAliasesFromAltNames() const { return fCreateColumnAliasesFromAltNames; }
    void SetCreateColumnAliasesFromAltNames(bool AValue) {
        qvSetAndNotify(*this, fCreateColumnAliasesFromAltNames, AValue);
    }
    bool CreateColumnAliasesForUnnamedColumns() const {
        return fCreateColumnAliasesForUnnamedColumns;
    }
    void SetCreateColumnAliasesForUnnamedColumns(bool AValue) {
        qvSetAndNotify(*this, fCreateColumnAliasesForUnnamedColumns, AValue);
    }
    bool AlwaysQuoteColumnAliases() const { return fAlwaysQuoteColumnAliases; }
    void SetAlwaysQuoteColumnAliases(bool AValue) {
        qvSetAndNotify(*this, fAlwaysQuoteColumnAliases, AValue);
    }
    bool ResolveColumnNamingConflictsAutomatically() const {
        return fResolveColumnNamingConflictsAutomatically;
    }
    void SetResolveColumnNamingConflictsAutomatically(bool AValue) {
        qvSetAndNotify(*this, fResolveColumnNamingConflictsAutomatically, AValue);
    }

    // Toolbar images: the four buttons hold two glyphs side by side (normal, disabled), the
    // show button one glyph. They start as the pack's pictures (QVQBGRIDTOOLBAR_...); an
    // empty image gives the button a plain arrow or sign. Writing copies the image.
    const QImage& ToolbarImageUp() const { return fToolbarImageUp; }
    void SetToolbarImageUp(const QImage& AValue) { qvSetAndNotify(*this, fToolbarImageUp, AValue); }
    const QImage& ToolbarImageDown() const { return fToolbarImageDown; }
    void SetToolbarImageDown(const QImage& AValue) {
        qvSetAndNotify(*this, fToolbarImageDown, AValue);
    }
    const QImage& ToolbarImageInsert() const { return fToolbarImageInsert; }
    void SetToolbarImageInsert(const QImage& AValue) {
        qvSetAndNotify(*this, fToolbarImageInsert, AValue);
    }
    const QImage& ToolbarImageDelete() const { return fToolbarImageDelete; }
    void SetToolbarImageDelete(const QImage& AValue) {
        qvSetAndNotify(*this, fToolbarImageDelete, AValue);
    }
    const QImage& ToolbarImageCollapse() const { return fToolbarImageCollapse; }
    void SetToolbarImageCollapse(const QImage& AValue) {
        qvSetAndNotify(*this, fToolbarImageCollapse, AValue);
    }
    const QImage& ToolbarImageExpand() const { return fToolbarImageExpand; }
    void SetToolbarImageExpand(const QImage& AValue) {
        qvSetAndNotify(*this, fToolbarImageExpand, AValue);
    }

    // The grid accepts text dropped from other programs as a new expression row.
    bool OLEDragAndDrop() const { return fOLEDragAndDrop; }
    void SetOLEDragAndDrop(bool AValue) { qvSetAndNotify(*this, fOLEDragAndDrop, AValue); }
    // Grid lines are drawn again in this colour; no colour keeps the platform's.
    const QColor& GridLinesColor() const { return fGridLinesColor; }
    void SetGridLinesColor(const QColor& AValue) { qvSetAndNotify(*this, fGridLinesColor, AValue); }

    // Plain values: writing them tells nobody.
    // The listed columns cannot be edited in place.
    TqvAffectedColumns DisableDirectEditingIn;
    // The listed columns offer the component's custom expression builder.
    TqvAffectedColumns UseCustomExpressionBuilder = qvColumnExpressions | qvColumnConditions;
    // The Expression column has a drop-down of the datasources' fields.
    bool DropdownInExpressionColumn = true;

private:
    TqvQueryBuilder* fQueryBuilder;
    bool fUseMSStyleGrouping = false;
    bool fAcceptTabs = true;
    bool fShowToolbarColumn = false;
    bool fToolbarDeleteAlwaysVisible = true;
    int fSelectColumnWidth;
    int fExpressionColumnWidth;
    int fAggregateColumnWidth;
    int fAliasColumnWidth;
    int fSortTypeColumnWidth;
    int fSortOrderColumnWidth;
    int fGroupingColumnWidth;
    int fGroupingTypeColumnWidth;
    int fConditionsTypeColumnWidth;
    int fConditionsColumnWidth;
    bool fShowNullOrderingInSortTypeColumn = false;
    bool fCreateColumnAliasesFromAltNames = false;
    bool fCreateColumnAliasesForUnnamedColumns = true;
    bool fAlwaysQuoteColumnAliases = false;
    bool fResolveColumnNamingConflictsAutomatically = false;
    QImage fToolbarImageUp;
    QImage fToolbarImageDown;
    QImage fToolbarImageInsert;
    QImage fToolbarImageDelete;
    QImage fToolbarImageCollapse;
    QImage fToolbarImageExpand;
    bool fOLEDragAndDrop = false;
    QColor fGridLinesColor;
};
