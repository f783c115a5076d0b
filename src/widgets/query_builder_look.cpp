// The component's option objects and its look: every visual setting is re-applied to
// the controls by one settings pass when it changes.

#include "widgets/query_builder.h"

#include "model/query.h"
#include "widgets/builder/union_sub_query_tab_sheet.h"
#include "widgets/links/link_painter.h"
#include "widgets/links/link_painter_registry.h"
#include "widgets/query_builder_core.h"

#include <QPalette>

#include <algorithm>

namespace {

// Copies AValue into the component's own options unless it is that object already.
template <class TOptions>
void CopyOptions(TOptions& AOwn, const TOptions* AValue) {
    // The test compares addresses, not contents: a pointer obtained from the matching getter and
    // passed back is skipped, so an object is not assigned to itself, while a different object
    // with equal values is still assigned.
    if (AValue != &AOwn)
        AOwn.Assign(AValue);
}

// A grid pane narrower than this is no pane at all.
constexpr int kMinColumnsPaneHeight = 60;
// The grid's snapping step in pixels lies within these limits.
constexpr int kMinGridSize = 0;
// SetGridSize clamps to both ends: 250 is stored as 100 and -5 as 0, while 0 itself is accepted.
constexpr int kMaxGridSize = 100;

} // namespace

// Only the colours that come from a function call are filled in here; the other look fields keep
// whatever their own declarations give them.
TqvQueryBuilderLook::TqvQueryBuilderLook() {
    DesignPane.BkColor = qvWindowColor();
    DatasourceBoxes.TableColor = qvWindowColor();
    Tabs.SubqueriesTabColor = qvNoColor();
    Grid.GridColor = qvWindowColor();
    Grid.GridAlternateRowColor = qvNoColor();
}

// ---- option objects ----

TqvAddObjectFormOptions* TqvQueryBuilder::AddObjectFormOptions() const {
    // The option object belongs to the core. This method is const, yet the pointer is not, so a
    // caller can change the options in place without passing through the setter below.
    return fCore->AddObjectFormOptions();
}

// Copies the values into the core's existing object instead of replacing it, so a pointer taken
// earlier from the getter still shows the current options, and AValue itself is not kept here. The
// other option setters below work the same way.
void TqvQueryBuilder::SetAddObjectFormOptions(const TqvAddObjectFormOptions* AValue) {
    CopyOptions(*AddObjectFormOptions(), AValue);
}

TqvTreeOptions* TqvQueryBuilder::TreeOptions() const {
    return fCore->TreeOptions();
}

void TqvQueryBuilder::SetTreeOptions(const TqvTreeOptions* AValue) {
    CopyOptions(*TreeOptions(), AValue);
}

TqvMetadataTreeOptions* TqvQueryBuilder::TreeOptionsMetadata() const {
    return fCore->TreeOptionsMetadata();
}

void TqvQueryBuilder::SetTreeOptionsMetadata(const TqvMetadataTreeOptions* AValue) {
    CopyOptions(*TreeOptionsMetadata(), AValue);
}

TqvSelectListOptions* TqvQueryBuilder::GetSelectListOptions() const {
    return fCore->GetSelectListOptions();
}

void TqvQueryBuilder::SetSelectListOptions(const TqvSelectListOptions* AValue) {
    CopyOptions(*GetSelectListOptions(), AValue);
}

TqvFieldsListOptions* TqvQueryBuilder::FieldsListOptions() const {
    return fCore->FieldsListOptions();
}

void TqvQueryBuilder::SetFieldsListOptions(const TqvFieldsListOptions* AValue) {
    CopyOptions(*FieldsListOptions(), AValue);
}

TqvLinkOptions* TqvQueryBuilder::GetLinkOptions() const {
    return fCore->GetLinkOptions();
}

void TqvQueryBuilder::SetLinkOptions(const TqvLinkOptions* AValue) {
    CopyOptions(*GetLinkOptions(), AValue);
}

TqvQueryBuilderLinkPainter* TqvQueryBuilder::LinkPainter() const {
    return fCore->LinkPainter();
}

// Ownership moves in with the argument: the caller no longer holds the painter after the call.
void TqvQueryBuilder::SetLinkPainter(std::unique_ptr<TqvQueryBuilderLinkPainter> AValue) {
    fCore->SetLinkPainter(std::move(AValue));
}

// Gives an empty string when the core has no painter; otherwise the class name that its painter
// class reports.
QString TqvQueryBuilder::LinkPainterClassName() const {
    const TqvQueryBuilderLinkPainter* painter = LinkPainter();
    return painter ? painter->PainterClass().ClassName : QString();
}

void TqvQueryBuilder::SetLinkPainterClassName(const QString& AValue) {
    // The core is handed null before the registry is asked for the new painter, which is built
    // with the core as an argument. Folded into one call, the creation would run while the core
    // had not yet been told to give up the previous painter. If creation throws, this first step
    // has already happened.
    fCore->SetLinkPainter(nullptr);
    fCore->SetLinkPainter(qvLinkPainters().CreateByName(AValue, fCore.get()));
}

// Chooses the painter by its class descriptor instead of its name, with the same two steps in the
// same order as SetLinkPainterClassName.
void TqvQueryBuilder::SetLinkPainterClass(const TqvLinkPainterClass* AValue) {
    fCore->SetLinkPainter(nullptr);
    fCore->SetLinkPainter(qvLinkPainters().CreateByType(AValue, fCore.get()));
}

TqvOptionsView* TqvQueryBuilder::OptionsView() const {
    return fCore->OptionsView();
}

void TqvQueryBuilder::SetOptionsView(const TqvOptionsView* AValue) {
    CopyOptions(*OptionsView(), AValue);
}

TqvDesignPaneOptions* TqvQueryBuilder::DesignPaneOptions() const {
    return fCore->DesignPaneOptions();
}

void TqvQueryBuilder::SetDesignPaneOptions(const TqvDesignPaneOptions* AValue) {
    CopyOptions(*DesignPaneOptions(), AValue);
}

TqvDatasourceOptions* TqvQueryBuilder::DatasourceOptions() const {
    return fCore->DatasourceOptions();
}

void TqvQueryBuilder::SetDatasourceOptions(const TqvDatasourceOptions* AValue) {
    CopyOptions(*DatasourceOptions(), AValue);
}

// Returns the option values by value, unlike GetSelectListOptions, which returns the object
// itself: changing this result changes nothing in the component.
TqvSelectListOptionValues TqvQueryBuilder::SelectListOptions() const {
    return fCore->SelectListOptions();
}

TqvFieldsListSortOptions TqvQueryBuilder::FieldsListSortOptions() const {
    return fCore->FieldsListSortOptions();
}

TqvDatasourceImageIndexes TqvQueryBuilder::DatasourceImageIndexes() const {
    return fCore->DatasourceImageIndexes();
}

bool TqvQueryBuilder::IsAsteriskItemVisible() const {
    return fCore->IsAsteriskItemVisible();
}

// ---- values kept in the option objects ----

bool TqvQueryBuilder::UseCustomExpressionBuilder() const {
    // True as soon as one column kind is chosen, not only when both are. If the option object
    // holds just qvColumnConditions, this answers true.
    return GetSelectListOptions()->UseCustomExpressionBuilder != TqvAffectedColumns();
}

void TqvQueryBuilder::SetUseCustomExpressionBuilder(bool AValue) {
    // True selects both column kinds and false neither, so a narrower choice made directly in the
    // option object is lost: with only qvColumnConditions set, reading true and writing it back
    // adds qvColumnExpressions.
    GetSelectListOptions()->UseCustomExpressionBuilder =
        AValue ? qvColumnExpressions | qvColumnConditions : TqvAffectedColumns();
}

int TqvQueryBuilder::ColumnWidthExpression() const {
    return GetSelectListOptions()->ExpressionColumnWidth();
}

void TqvQueryBuilder::SetColumnWidthExpression(int AValue) {
    // The width is stored in the select-list options alone, so a write here and a write through
    // GetSelectListOptions change the same value.
    GetSelectListOptions()->SetExpressionColumnWidth(AValue);
}

int TqvQueryBuilder::DefaultTableWidth() const {
    return DatasourceOptions()->DefaultTableWidth();
}

void TqvQueryBuilder::SetDefaultTableWidth(int AValue) {
    DatasourceOptions()->SetDefaultTableWidth(AValue);
}

int TqvQueryBuilder::MaxTableHeight() const {
    return DatasourceOptions()->MaxTableHeight();
}

void TqvQueryBuilder::SetMaxTableHeight(int AValue) {
    DatasourceOptions()->SetMaxTableHeight(AValue);
}

// ---- look ----

bool TqvQueryBuilder::SnapToGrid() const {
    return fCore->Look().DesignPane.SnapToGrid;
}

void TqvQueryBuilder::SetSnapToGrid(bool AValue) {
    // Read when a box moves: nothing to re-apply.
    fCore->EditLook().DesignPane.SnapToGrid = AValue;
}

int TqvQueryBuilder::GridSize() const {
    return fCore->Look().DesignPane.GridSize;
}

void TqvQueryBuilder::SetGridSize(int AValue) {
    // Written straight into the look, without SetLook, so storing a new step starts no settings
    // pass.
    fCore->EditLook().DesignPane.GridSize = std::clamp(AValue, kMinGridSize, kMaxGridSize);
}

TqvUnionNavBarPosition TqvQueryBuilder::UnionNavBarPos() const {
    return fCore->Look().Tabs.UnionNavBarPosition;
}

void TqvQueryBuilder::SetUnionNavBarPos(TqvUnionNavBarPosition AValue) {
    // The first argument is the stored field itself, reached through EditLook, and the second its
    // new value; SetLook does the write and the re-applying. A plain assignment, as in
    // SetGridSize, would leave the controls as they were.
    fCore->SetLook(fCore->EditLook().Tabs.UnionNavBarPosition, AValue);
}

int TqvQueryBuilder::BorderWidth() const {
    return fCore->Look().SidePanels.BorderWidth;
}

void TqvQueryBuilder::SetBorderWidth(int AValue) {
    // Negative widths are stored as zero: -3 becomes 0. The limit is applied before SetLook, so it
    // sees only the corrected value.
    fCore->SetLook(fCore->EditLook().SidePanels.BorderWidth, qMax(AValue, 0));
}

TqvBorderStyle TqvQueryBuilder::BorderStyle() const {
    return fCore->Look().SidePanels.BorderStyle;
}

void TqvQueryBuilder::SetBorderStyle(TqvBorderStyle AValue) {
    fCore->SetLook(fCore->EditLook().SidePanels.BorderStyle, AValue);
}

// The reference leads into the core's look, so a later SetBorderColor shows through it; copy the
// colour to keep the old one. The other getters here that return references behave alike.
const QColor& TqvQueryBuilder::BorderColor() const {
    return fCore->Look().SidePanels.BorderColor;
}

void TqvQueryBuilder::SetBorderColor(const QColor& AValue) {
    fCore->SetLook(fCore->EditLook().SidePanels.BorderColor, AValue);
}

int TqvQueryBuilder::SplitterHeight() const {
    return fCore->Look().UnionPages.SplitterHeight;
}

void TqvQueryBuilder::SetSplitterHeight(int AValue) {
    fCore->SetLook(fCore->EditLook().UnionPages.SplitterHeight, AValue);
}

int TqvQueryBuilder::TreeSplitterWidth() const {
    return fCore->Look().SidePanels.TreeSplitterWidth;
}

void TqvQueryBuilder::SetTreeSplitterWidth(int AValue) {
    fCore->SetLook(fCore->EditLook().SidePanels.TreeSplitterWidth, AValue);
}

const QColor& TqvQueryBuilder::TableColor() const {
    return fCore->Look().DatasourceBoxes.TableColor;
}

void TqvQueryBuilder::SetTableColor(const QColor& AValue) {
    fCore->SetLook(fCore->EditLook().DatasourceBoxes.TableColor, AValue);
}

const QFont& TqvQueryBuilder::TableFont() const {
    return fCore->Look().DatasourceBoxes.TableFont;
}

void TqvQueryBuilder::SetTableFont(const QFont& AValue) {
    fCore->SetLook(fCore->EditLook().DatasourceBoxes.TableFont, AValue);
}

const QImage& TqvQueryBuilder::BkImage() const {
    return fCore->Look().DesignPane.BkImage;
}

void TqvQueryBuilder::SetBkImage(const QImage& AValue) {
    fCore->SetLook(fCore->EditLook().DesignPane.BkImage, AValue);
}

TqvBkImagePos TqvQueryBuilder::BkImagePos() const {
    return fCore->Look().DesignPane.BkImagePos;
}

void TqvQueryBuilder::SetBkImagePos(TqvBkImagePos AValue) {
    fCore->SetLook(fCore->EditLook().DesignPane.BkImagePos, AValue);
}

const QColor& TqvQueryBuilder::BkColor() const {
    return fCore->Look().DesignPane.BkColor;
}

void TqvQueryBuilder::SetBkColor(const QColor& AValue) {
    fCore->SetLook(fCore->EditLook().DesignPane.BkColor, AValue);
}

bool TqvQueryBuilder::TabHotTrack() const {
    return fCore->Look().Tabs.TabHotTrack;
}

void TqvQueryBuilder::SetTabHotTrack(bool AValue) {
    fCore->SetLook(fCore->EditLook().Tabs.TabHotTrack, AValue);
}

TqvTabStyle TqvQueryBuilder::TabStyle() const {
    return fCore->Look().Tabs.TabStyle;
}

void TqvQueryBuilder::SetTabStyle(TqvTabStyle AValue) {
    fCore->SetLook(fCore->EditLook().Tabs.TabStyle, AValue);
}

const QColor& TqvQueryBuilder::SubqueriesTabColor() const {
    // Answers qvNoColor() from the look's constructor until another colour is set.
    return fCore->Look().Tabs.SubqueriesTabColor;
}

void TqvQueryBuilder::SetSubqueriesTabColor(const QColor& AValue) {
    fCore->SetLook(fCore->EditLook().Tabs.SubqueriesTabColor, AValue);
}

const QFont& TqvQueryBuilder::TreeFont() const {
    return fCore->Look().SidePanels.TreeFont;
}

void TqvQueryBuilder::SetTreeFont(const QFont& AValue) {
    fCore->SetLook(fCore->EditLook().SidePanels.TreeFont, AValue);
}

const QFont& TqvQueryBuilder::GridFont() const {
    return fCore->Look().Grid.GridFont;
}

void TqvQueryBuilder::SetGridFont(const QFont& AValue) {
    fCore->SetLook(fCore->EditLook().Grid.GridFont, AValue);
}

const QColor& TqvQueryBuilder::GridColor() const {
    return fCore->Look().Grid.GridColor;
}

void TqvQueryBuilder::SetGridColor(const QColor& AValue) {
    fCore->SetLook(fCore->EditLook().Grid.GridColor, AValue);
}

const QColor& TqvQueryBuilder::GridAlternateRowColor() const {
    return fCore->Look().Grid.GridAlternateRowColor;
}

void TqvQueryBuilder::SetGridAlternateRowColor(const QColor& AValue) {
    fCore->SetLook(fCore->EditLook().Grid.GridAlternateRowColor, AValue);
}

bool TqvQueryBuilder::SwapSidePanels() const {
    return fCore->Look().SidePanels.SwapSidePanels;
}

void TqvQueryBuilder::SetSwapSidePanels(bool AValue) {
    fCore->SetLook(fCore->EditLook().SidePanels.SwapSidePanels, AValue);
}

TqvQueryPart TqvQueryBuilder::FilterTabsByActiveQueryPart() const {
    return fCore->Look().Tabs.FilterTabsByActiveQueryPart;
}

void TqvQueryBuilder::SetFilterTabsByActiveQueryPart(TqvQueryPart AValue) {
    // Bound to the live field, so the assignment below changes the look itself and not a copy.
    TqvQueryPart& filter = fCore->EditLook().Tabs.FilterTabsByActiveQueryPart;
    // An unchanged filter returns early and spares the tabs an update.
    if (filter == AValue)
        return;
    filter = AValue;
    // Called after the new filter is stored, so that the update can read it. Only the sub-query
    // tabs are refreshed, which is why this setter does not go through SetLook.
    fCore->UpdateSubQueryTabs();
}

bool TqvQueryBuilder::OLEDragDrop() const {
    return fCore->Look().DesignPane.OLEDragDrop;
}

void TqvQueryBuilder::SetOLEDragDrop(bool AValue) {
    // Read when something is dropped: nothing to re-apply.
    fCore->EditLook().DesignPane.OLEDragDrop = AValue;
}

bool TqvQueryBuilder::PartialMetadataLoading() const {
    return fCore->PartialMetadataLoading();
}

void TqvQueryBuilder::SetPartialMetadataLoading(bool AValue) {
    fCore->SetPartialMetadataLoading(AValue);
}

IqvExpressionEditor* TqvQueryBuilder::ExpressionEditor() const {
    return fCore->ExpressionEditor();
}

void TqvQueryBuilder::SetExpressionEditor(IqvExpressionEditor* AValue) {
    fCore->SetExpressionEditor(AValue);
}

// ---- the grid pane ----
// Until the union parts have pages, the stored defaults answer and take every write.

bool TqvQueryBuilder::ColumnsPaneVisible() const {
    // An active page answers with its own state, which can differ from the stored wish.
    if (TqvUnionSubQueryTabSheet* page = fCore->ActiveUnionPage())
        return page->ShowBottomPanel();
    return fCore->Look().UnionPages.ColumnsPaneVisible;
}

// The value is also kept as the host's wish, which every union page follows in the
// settings pass.
void TqvQueryBuilder::SetColumnsPaneVisible(bool AValue) {
    // The page and the stored wish are both written, unlike in the height and ratio setters. Were
    // only the page changed, the settings pass below would still find the old wish and could undo
    // the change.
    if (TqvUnionSubQueryTabSheet* page = fCore->ActiveUnionPage())
        page->SetShowBottomPanel(AValue);
    fCore->EditLook().UnionPages.ColumnsPaneVisible = AValue;
    // Re-applied after every write, even of the same value.
    fCore->UpdateSidePanels();
}

int TqvQueryBuilder::ColumnsPaneHeight() const {
    if (TqvUnionSubQueryTabSheet* page = fCore->ActiveUnionPage())
        return page->ColumnsPaneHeight();
    return DefColumnsPaneHeight();
}

void TqvQueryBuilder::SetColumnsPaneHeight(int AValue) {
    // With an active page only that page changes and the stored default stays as it was. The
    // limits in SetDefColumnsPaneHeight apply only on the other branch.
    if (TqvUnionSubQueryTabSheet* page = fCore->ActiveUnionPage())
        page->SetColumnsPaneHeight(AValue);
    else
        SetDefColumnsPaneHeight(AValue);
}

double TqvQueryBuilder::ColumnsPaneRatio() const {
    if (TqvUnionSubQueryTabSheet* page = fCore->ActiveUnionPage())
        return page->Ratio();
    return DefColumnsPaneRatio();
}

void TqvQueryBuilder::SetColumnsPaneRatio(double AValue) {
    // As with the height, an active page takes the ratio for itself and the default is left alone.
    if (TqvUnionSubQueryTabSheet* page = fCore->ActiveUnionPage())
        page->SetRatio(AValue);
    else
        SetDefColumnsPaneRatio(AValue);
}

int TqvQueryBuilder::DefColumnsPaneHeight() const {
    return fCore->Look().UnionPages.DefColumnsPaneHeight;
}

void TqvQueryBuilder::SetDefColumnsPaneHeight(int AValue) {
    // Small heights collapse to zero instead of being raised to the minimum: 59 becomes 0, while
    // 60 is kept.
    int value = AValue < kMinColumnsPaneHeight ? 0 : AValue;
    // The component's height is consulted only once the query's controls exist. A value above it
    // is cut to three quarters in whole pixels: with a height of 405, a request for 500 gives 405
    // * 6 / 8 = 303, while 390 fits and is kept.
    if (Query()->ControlsCreated() && value > height())
        value = height() * 6 / 8;
    TqvUnionPagesLook& pages = fCore->EditLook().UnionPages;
    // Compares the adjusted value, not the argument: when 0 is stored, a request for 30 also
    // becomes 0 and ends here without a settings pass.
    if (value == pages.DefColumnsPaneHeight)
        return;
    pages.DefColumnsPaneHeight = value;
    fCore->UpdateSidePanels();
    // Set after the settings pass, so during the pass this field still has its earlier value, and
    // anything the pass writes to it is replaced.
    pages.ColumnsPaneHeightTmp = value;
}

double TqvQueryBuilder::DefColumnsPaneRatio() const {
    return fCore->Look().UnionPages.DefColumnsPaneRatio;
}

void TqvQueryBuilder::SetDefColumnsPaneRatio(double AValue) {
    // Stores the ratio as given and starts no settings pass, unlike the default height.
    fCore->EditLook().UnionPages.DefColumnsPaneRatio = AValue;
}

// ---- the component's own background and the link painter ----

QColor TqvQueryBuilder::Color() const {
    // The background lives in the widget's palette, not in the core's look, so a palette change
    // made elsewhere is visible here too.
    return palette().color(QPalette::Window);
}

void TqvQueryBuilder::SetColor(const QColor& AValue) {
    // An invalid colour is ignored, so it cannot be used to reset the background. An equal colour
    // also returns here, before automatic filling is switched on.
    if (!AValue.isValid() || AValue == Color())
        return;
    // Works on a copy of the current palette so that the other colour roles keep their values.
    QPalette own = palette();
    own.setColor(QPalette::Window, AValue);
    setPalette(own);
    // Without this, Qt does not fill a child widget's background with its own Window colour, and
    // the new colour might not show.
    setAutoFillBackground(true);
}
