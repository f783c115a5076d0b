#include "widgets/builder/panel.h"

#include "widgets/base/align_layout.h"

#include <QPainter>

namespace {

// A one-pixel bevel: a lowered one is dark at the top and left and light at the bottom
// and right, a raised one the other way round.
void DrawBevel(QPainter& APainter, const QRect& ARect, const QPalette& APalette, bool ALowered) {
    const QColor topLeft = APalette.color(ALowered ? QPalette::Dark : QPalette::Light);
    const QColor bottomRight = APalette.color(ALowered ? QPalette::Light : QPalette::Dark);
    APainter.setPen(topLeft);
    APainter.drawLine(ARect.topLeft(), ARect.topRight());
    APainter.drawLine(ARect.topLeft(), ARect.bottomLeft());
    APainter.setPen(bottomRight);
    APainter.drawLine(ARect.bottomLeft(), ARect.bottomRight());
    APainter.drawLine(ARect.topRight(), ARect.bottomRight());
}

} // namespace

TqvPanel::TqvPanel(QWidget* AParent)
    : TqvPanelBase(AParent)
    , fLayout(new TqvAlignLayout(this)) {
    setAutoFillBackground(true);
    UpdateFrame();
}

void TqvPanel::AddControl(QWidget* AChild, TqvAlign AAlign) {
    fLayout->AddWidget(AChild, AAlign);
}

void TqvPanel::Realign() {
    fLayout->Realign();
}

void TqvPanel::SetPanelBorderStyle(TBorderStyle AValue) {
    fBorderStyle = AValue;
    setFrameStyle(AValue == bsSingle ? QFrame::StyledPanel | QFrame::Sunken : QFrame::NoFrame);
    UpdateFrame();
}

QColor TqvPanel::Color() const {
    return palette().color(QPalette::Window);
}

void TqvPanel::SetColor(const QColor& AValue) {
    if (AValue == fColor)
        return;
    fColor = AValue;
    // A palette that sets nothing inherits the parent's.
    QPalette own;
    if (AValue.isValid())
        own.setColor(QPalette::Window, AValue);
    setPalette(own);
}

void TqvPanel::ApplyBorderStyle(TqvBorderStyle AStyle, const QColor& ABorderColor) {
    SetBevelOuter(bvNone);
    SetPanelBorderStyle(AStyle == qbbs3D ? bsSingle : bsNone);
    SetBevelInner(AStyle == qbbsFlat ? bvLowered : bvNone);
    const bool ultraFlat = AStyle == qbbsUltraFlat;
    SetBorderWidth(ultraFlat ? 1 : 0);
    SetColor(ultraFlat ? ABorderColor : QColor());
}

QMargins TqvPanel::GapMargins() const {
    auto gap = [this](bool AFlag) { return AFlag ? fBorderWidth : 0; };
    return QMargins(gap(fLeftBorder), gap(fTopBorder), gap(fRightBorder), gap(fBottomBorder));
}

// The border line, the bevels and the gap become the contents margins (a frame's own
// width is kept in them too).
void TqvPanel::UpdateFrame() {
    const int bevels = frameWidth() + BevelWidth(fBevelOuter) + BevelWidth(fBevelInner);
    setContentsMargins(GapMargins() + bevels);
    fLayout->Realign();
    update();
}

void TqvPanel::paintEvent(QPaintEvent* AEvent) {
    TqvPanelBase::paintEvent(AEvent);
    QPainter painter(this);
    auto drawBevel = [&](const QRect& ARect, TBevel ABevel) {
        if (ABevel != bvNone)
            DrawBevel(painter, ARect, palette(), ABevel == bvLowered);
    };
    const QRect rect = frameRect() - (QMargins() + frameWidth());
    drawBevel(rect, fBevelOuter);
    drawBevel(rect - (GapMargins() + BevelWidth(fBevelOuter)), fBevelInner);
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_panel.cpp"
