#pragma once

#include "widgets/base/align.h"

#include <QObject>

class IqvQueryBuilderSite;
class TqvAlignLayout;
class TqvBaseTreeOptions;
class TqvPanel;
class TqvSplitter;
class TqvTreeViewBase;

// One side of the component: a side panel docked to the left or right edge, the inner
// panel that frames the side's tree, the tree, and the splitter that lies between the
// side panel and the pages. The controls are children of the component; the side owns
// none of them (the component's widget tree does) and frees them in Destroy.
class TqvSidePanel : public QObject {
    Q_OBJECT

public:
    // Makes the controls on AComponent (laid out by ALayout), the side panel AWidth wide
    // at AEdge, the splitter just inside it. AOptions gets the panel's width whenever
    // the user drags the splitter.
    TqvSidePanel(QWidget* AComponent, TqvAlignLayout& ALayout, TqvAlign AEdge, int AWidth,
                 TqvTreeViewBase* ATree, TqvBaseTreeOptions& AOptions);

    TqvPanel* SidePanel() const { return fSidePanel; }
    TqvPanel* InnerPanel() const { return fInnerPanel; }
    TqvTreeViewBase* Tree() const { return fTree; }
    TqvSplitter* Splitter() const { return fSplitter; }

    // Docks the side to AEdge (left or right), with the border on its outer side.
    void DockTo(TqvAlign AEdge);
    // Applies the side's options and the component's look.
    void Update(const IqvQueryBuilderSite& AQueryBuilder, int APageBorderWidth);
    // Frees the controls: the splitter, the tree (its nodes first), the inner panel and
    // the side panel, each marked as being destroyed first.
    void Destroy();

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    TqvAlignLayout& fLayout;
    TqvBaseTreeOptions& fOptions;
    TqvPanel* fSidePanel;
    TqvPanel* fInnerPanel;
    TqvTreeViewBase* fTree;
    TqvSplitter* fSplitter;
};
