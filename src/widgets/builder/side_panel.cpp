/*
 * Builds one docked side of the component, applies its options and look, and takes it down again.
 * The side panel's width and the tree width in the options mirror each other: Update sizes the
 * panel from the options, and the event filter writes a changed panel width back. Once Destroy has
 * run, the control pointers are not reset, so the other methods must not be called any more.
 */
#include "widgets/builder/side_panel.h"

#include "widgets/base/align_layout.h"
#include "widgets/base/tree_view_base.h"
#include "widgets/builder/control_state.h"
#include "widgets/builder/panel.h"
#include "widgets/builder/splitter.h"
#include "widgets/options/design_pane_options.h"
#include "widgets/options/tree_options.h"
#include "widgets/query_builder_site.h"

#include <QEvent>

#include <algorithm>

TqvSidePanel::TqvSidePanel(QWidget* AComponent, TqvAlignLayout& ALayout, TqvAlign AEdge, int AWidth,
                           TqvTreeViewBase* ATree, TqvBaseTreeOptions& AOptions)
    : fLayout(ALayout)
    , fOptions(AOptions)
    , fSidePanel(new TqvPanel(AComponent))
    , fInnerPanel(new TqvPanel(fSidePanel))
    , fTree(ATree)
    , fSplitter(new TqvSplitter(AComponent)) {
    fSidePanel->resize(AWidth, fSidePanel->height());
    fSidePanel->SetColor(QColor());
    fLayout.AddWidget(fSidePanel, AEdge);
    fSidePanel->AddControl(fInnerPanel, alClient);
    // The inner panel draws the frame around the tree, so the tree gets none of its own.
    fTree->setFrameShape(QFrame::NoFrame);
    fInnerPanel->AddControl(fTree, alClient);
    fSplitter->SetAutoSnap(false);
    DockTo(AEdge);
    for (QWidget* control : {static_cast<QWidget*>(fSidePanel), static_cast<QWidget*>(fInnerPanel),
                             static_cast<QWidget*>(fTree), static_cast<QWidget*>(fSplitter)})
        control->show();
    // Installed last, so that resize events delivered while the controls are being built write no
    // width into the options.
    fSidePanel->installEventFilter(this);
}

void TqvSidePanel::DockTo(TqvAlign AEdge) {
    const bool left = AEdge == alLeft;
    fLayout.SetAlign(fSidePanel, AEdge);
    fSidePanel->SetLeftBorder(left);
    fSidePanel->SetRightBorder(!left);
    if (left) {
        fSidePanel->move(0, fSidePanel->y());
        fSplitter->AlignLeftAfterControl(fSidePanel);
    } else {
        QWidget* component = fSidePanel->parentWidget();
        // In a component 1000 pixels wide, a panel of 200 goes to x = 800.
        fSidePanel->move(component->width() - fSidePanel->width(), fSidePanel->y());
        fSplitter->AlignRightBeforeControl(fSidePanel);
    }
}

void TqvSidePanel::Update(const IqvQueryBuilderSite& AQueryBuilder, int APageBorderWidth) {
    // A hidden side stops here; fonts, colours and sizes wait for the next call that finds the
    // tree visible.
    if (!fOptions.TreeVisible()) {
        fSidePanel->hide();
        fSplitter->hide();
        return;
    }
    if (fOptions.TreeWidth() != 0) {
        fSplitter->OpenSplitter();
        fSidePanel->resize(fOptions.TreeWidth(), fSidePanel->height());
    } else {
        fSplitter->CloseSplitter();
    }
    const TqvSidePanelsLook& look = AQueryBuilder.Look().SidePanels;
    fTree->setFont(look.TreeFont);
    fSidePanel->show();
    fSplitter->show();
    const bool margins = AQueryBuilder.OptionsView()->TreeMargins();
    // A look border of 2 and a page border of 3 give a gap of 5 with tree margins and 2 without.
    fSidePanel->SetBorderWidth(look.BorderWidth + (margins ? APageBorderWidth : 0));
    fSplitter->SetSplitterSize(std::max({look.TreeSplitterWidth, look.BorderWidth, 1}));
    fSplitter->SetResizeUpdate(AQueryBuilder.OptionsView()->SplitterResizeUpdate());
    fInnerPanel->ApplyBorderStyle(look.BorderStyle, look.BorderColor);
    QPalette treePalette;
    if (fOptions.TreeColor().isValid())
        treePalette.setColor(QPalette::Base, fOptions.TreeColor());
    fTree->setPalette(treePalette);
    fLayout.Realign();
}

void TqvSidePanel::Destroy() {
    fSidePanel->removeEventFilter(this);
    fTree->Clear();
    // Children go before their parents: deleting the side panel first would also delete the inner
    // panel and the tree, and the loop would then free them twice.
    for (QWidget* control :
         {static_cast<QWidget*>(fSplitter), static_cast<QWidget*>(fTree),
          static_cast<QWidget*>(fInnerPanel), static_cast<QWidget*>(fSidePanel)}) {
        qvSetControlDestroying(control);
        delete control;
    }
}

// The user dragged the splitter: the options take the new width as it stands, without
// announcing a change (that would re-apply the settings in the middle of the drag).
bool TqvSidePanel::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // The width comparison keeps Update's own resize to TreeWidth from being written back.
    if (AWatched == fSidePanel && AEvent->type() == QEvent::Resize && !fOptions.IsUpdating() &&
        fOptions.TreeWidth() != fSidePanel->width()) {
        fOptions.SetDoNotNotify(true);
        fOptions.SetTreeWidth(fSidePanel->width());
        fOptions.SetDoNotNotify(false);
    }
    // The base filter returns false, so the panel still handles its resize event itself.
    return QObject::eventFilter(AWatched, AEvent);
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_side_panel.cpp"
