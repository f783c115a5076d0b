/*
 * Builds the two side panels and the page control inside the component's widget, and applies the
 * current settings to them. The constructor creates them on one shared align layout, which belongs
 * to the widget and can outlive this object. Update sets the tabs' look first, then docks both
 * sides, then refreshes each side and its tree. The destructor takes the controls down in a fixed
 * order, pages before panels.
 */
#include "widgets/builder/builder_controls.h"

#include "widgets/base/align_layout.h"
#include "widgets/builder/control_state.h"
#include "widgets/builder/page_control.h"
#include "widgets/builder/side_panel.h"
#include "widgets/options/tree_options.h"
#include "widgets/query_builder_site.h"
#include "widgets/trees/metadata_tree.h"
#include "widgets/trees/query_structure_tree.h"

#include <QTabBar>
#include <QWidget>

namespace {

// The schema side's width when the controls are made.
constexpr int kMetadataSideWidth = 150;

// The component's layout, made with the first controls and kept with the widget.
TqvAlignLayout& ComponentLayout(QWidget* AComponent) {
    if (auto* layout = qobject_cast<TqvAlignLayout*>(AComponent->layout()))
        return *layout;
    // A layout constructed with a widget installs itself there and is owned by it, so the next
    // call finds it through layout().
    return *new TqvAlignLayout(AComponent);
}

} // namespace

TqvBuilderControls::TqvBuilderControls(IqvQueryBuilderSite& AQueryBuilder)
    : fQueryBuilder(AQueryBuilder)
    , fLayout(&ComponentLayout(AQueryBuilder.ComponentWidget())) {
    QWidget* component = AQueryBuilder.ComponentWidget();
    TqvTreeOptions& structureOptions = *AQueryBuilder.TreeOptions();
    fStructureSide = std::make_unique<TqvSidePanel>(
        component, *fLayout, alLeft, structureOptions.TreeWidth(),
        new TqvTreeViewQueryStructure(AQueryBuilder, component), structureOptions);
    // Replaces the single selection that the tree's base class sets.
    fStructureSide->Tree()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fMetadataSide = std::make_unique<TqvSidePanel>(
        component, *fLayout, alRight, kMetadataSideWidth,
        new TqvTreeViewMetadata(AQueryBuilder, component), *AQueryBuilder.TreeOptionsMetadata());
    fPages = new TqvQueryBuilderPageControl(AQueryBuilder, component);
    fLayout->AddWidget(fPages, alClient);
    fPages->SetTabsVisible(AQueryBuilder.SubQueryTabsVisible());
    fPages->show();
}

TqvBuilderControls::~TqvBuilderControls() {
    // The mark comes before the delete: tabs may change while the pages go away, and the page
    // control's Change ignores such changes once it is marked.
    qvSetControlDestroying(fPages);
    delete fPages;
    fMetadataSide->Destroy();
    fStructureSide->Destroy();
}

TqvTreeViewQueryStructure* TqvBuilderControls::StructureTree() const {
    // The cast relies on the constructor, which gives this side a TqvTreeViewQueryStructure;
    // MetadataTree relies on it in the same way.
    return static_cast<TqvTreeViewQueryStructure*>(fStructureSide->Tree());
}

TqvTreeViewMetadata* TqvBuilderControls::MetadataTree() const {
    return static_cast<TqvTreeViewMetadata*>(fMetadataSide->Tree());
}

void TqvBuilderControls::Update() {
    const TqvQueryBuilderLook& look = fQueryBuilder.Look();
    fPages->tabBar()->setAttribute(Qt::WA_Hover, look.Tabs.TabHotTrack);
    fPages->setDocumentMode(look.Tabs.TabStyle != tsTabs);
    fPages->SetTabColor(look.Tabs.SubqueriesTabColor);
    // Right to left, the panels change sides as the rest of the component reads mirrored.
    const bool swapped =
        look.SidePanels.SwapSidePanels != fQueryBuilder.ComponentWidget()->isRightToLeft();
    // The comparison above acts as an exclusive or. Swapping on in a left-to-right layout puts the
    // metadata side left; swapping on in a right-to-left layout cancels out and leaves it right.
    fMetadataSide->DockTo(swapped ? alLeft : alRight);
    fStructureSide->DockTo(swapped ? alRight : alLeft);
    UpdateStructureSide();
    UpdateMetadataSide();
}

void TqvBuilderControls::UpdateStructureSide() {
    // The panel takes its settings before its tree is brought up to date.
    fStructureSide->Update(fQueryBuilder, fPages->GetBorderWidth());
    StructureTree()->UpdateQueryStructure();
}

void TqvBuilderControls::UpdateMetadataSide() {
    fMetadataSide->Update(fQueryBuilder, fPages->GetBorderWidth());
    MetadataTree()->ReloadNodes(false);
}
