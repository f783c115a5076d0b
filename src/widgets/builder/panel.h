#pragma once

#include "widgets/base/align.h"
#include "widgets/base/panel_base.h"
#include "widgets/query_builder_look.h"

#include <QColor>
#include <QMargins>

#include <algorithm>

class TqvAlignLayout;

// The panel of the component's side panels, split panels and union pages: its children
// are laid out by alignment (TqvAlignLayout) inside a frame made of, from the edge in,
// a border line, an outer bevel, a gap of BorderWidth pixels and an inner bevel. The gap
// lies only on the sides whose border flag is set; a side without it takes the children
// right up to the bevels. The gap shows the panel's colour, which follows the parent's
// unless one is set.
class TqvPanel : public TqvPanelBase {
    Q_OBJECT

public:
    enum TBevel { bvNone, bvLowered, bvRaised };
    enum TBorderStyle { bsNone, bsSingle };

    explicit TqvPanel(QWidget* AParent = nullptr);

    // Adds AChild (made a child of the panel) with that alignment.
    void AddControl(QWidget* AChild, TqvAlign AAlign);
    TqvAlignLayout* AlignLayout() const { return fLayout; }
    // Places the children again now.
    void Realign();

    // The flags: each setter stores the value, realigns and repaints.
    bool TopBorder() const { return fTopBorder; }
    void SetTopBorder(bool AValue) { SetFramePart(fTopBorder, AValue); }
    bool LeftBorder() const { return fLeftBorder; }
    void SetLeftBorder(bool AValue) { SetFramePart(fLeftBorder, AValue); }
    bool BottomBorder() const { return fBottomBorder; }
    void SetBottomBorder(bool AValue) { SetFramePart(fBottomBorder, AValue); }
    bool RightBorder() const { return fRightBorder; }
    void SetRightBorder(bool AValue) { SetFramePart(fRightBorder, AValue); }

    int BorderWidth() const { return fBorderWidth; }
    // A negative width is 0.
    void SetBorderWidth(int AValue) { SetFramePart(fBorderWidth, std::max(AValue, 0)); }
    TBevel BevelInner() const { return fBevelInner; }
    void SetBevelInner(TBevel AValue) { SetFramePart(fBevelInner, AValue); }
    TBevel BevelOuter() const { return fBevelOuter; }
    void SetBevelOuter(TBevel AValue) { SetFramePart(fBevelOuter, AValue); }
    TBorderStyle PanelBorderStyle() const { return fBorderStyle; }
    void SetPanelBorderStyle(TBorderStyle AValue);
    // An invalid colour follows the parent's.
    QColor Color() const;
    void SetColor(const QColor& AValue);

    // The frame of the component's tree panels and union pages for its BorderStyle;
    // ABorderColor colours the one-pixel frame of qbbsUltraFlat.
    void ApplyBorderStyle(TqvBorderStyle AStyle, const QColor& ABorderColor);

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    // Stores a part of the frame, then realigns and repaints (even for the same value).
    template <class T>
    void SetFramePart(T& AField, T AValue) {
        AField = AValue;
        UpdateFrame();
    }
    void UpdateFrame();
    // The gap of BorderWidth on the flagged sides.
    QMargins GapMargins() const;
    static int BevelWidth(TBevel ABevel) { return ABevel == bvNone ? 0 : 1; }

    TqvAlignLayout* fLayout;
    bool fTopBorder = true;
    bool fLeftBorder = true;
    bool fBottomBorder = true;
    bool fRightBorder = true;
    int fBorderWidth = 0;
    TBevel fBevelInner = bvNone;
    TBevel fBevelOuter = bvNone;
    TBorderStyle fBorderStyle = bsNone;
    QColor fColor;
};
