#pragma once

#include "widgets/builder/panel.h"
#include "widgets/builder/splitter.h"

// A panel split across into an upper part that fills the rest (TopPanel) and a lower
// part docked to the bottom (BottomPanel), with a splitter between them. The lower part
// takes the share Ratio of the panel's height (at most the height less 10 pixels) and
// keeps that share when the panel is resized; dragging the splitter records the new
// share. A lower part that is not wanted (ShowBottomPanel) or would get no height is
// closed with the splitter.
class TqvSplitPanel : public TqvPanel {
    Q_OBJECT

public:
    explicit TqvSplitPanel(QWidget* AParent = nullptr);

    TqvPanel* TopPanel() const { return fTopPanel; }
    TqvSplitter* Splitter() const { return fSplitter; }
    TqvPanel* BottomPanel() const { return fBottomPanel; }

    double Ratio() const { return fRatio; }
    // Not a number becomes 0.3; the value is clamped to 0..1; then applied.
    void SetRatio(double AValue);
    bool ShowBottomPanel() const { return fShowBottomPanel; }
    void SetShowBottomPanel(bool AValue);

    // Sizes the lower part by the ratio.
    void ApplyRatio();
    // Takes the ratio and the wish for a lower part from the parts' current sizes; only
    // once the panel is laid out on a shown window.
    void StoreRatio();

protected:
    void resizeEvent(QResizeEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    double fRatio;
    TqvPanel* fTopPanel;
    TqvSplitter* fSplitter;
    TqvPanel* fBottomPanel;
    bool fShowBottomPanel;
};

// NaN becomes 0.3, other values are clamped to 0..1.
double qvValidSplitRatio(double AValue);
