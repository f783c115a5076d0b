#include "widgets/builder/split_panel.h"

#include "platform/runtime/exceptions.h"

#include <QEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDefaultRatio = 0.3;
// The upper part keeps at least this many pixels.
constexpr int kMinTopHeight = 10;
// A closed lower part lies this far below the splitter, so that it stays below it.
constexpr int kClosedBottomOffset = 100;

} // namespace

double qvValidSplitRatio(double AValue) {
    if (std::isnan(AValue))
        return kDefaultRatio;
    return std::clamp(AValue, 0.0, 1.0);
}

TqvSplitPanel::TqvSplitPanel(QWidget* AParent)
    : TqvPanel(AParent)
    , fRatio(kDefaultRatio)
    , fTopPanel(new TqvPanel(this))
    , fSplitter(new TqvSplitter(this))
    , fBottomPanel(new TqvPanel(this))
    , fShowBottomPanel(true) {
    AddControl(fTopPanel, alClient);
    fBottomPanel->move(0, height() - fBottomPanel->height());
    AddControl(fBottomPanel, alBottom);
    fSplitter->AlignBottomBeforeControl(fBottomPanel);
    connect(fSplitter, &TqvSplitter::Moved, this, &TqvSplitPanel::StoreRatio);
    fSplitter->installEventFilter(this);
}

void TqvSplitPanel::SetRatio(double AValue) {
    fRatio = qvValidSplitRatio(AValue);
    ApplyRatio();
}

void TqvSplitPanel::SetShowBottomPanel(bool AValue) {
    if (AValue == fShowBottomPanel)
        return;
    fShowBottomPanel = AValue;
    if (AValue)
        ApplyRatio();
    else
        fSplitter->CloseSplitter();
}

void TqvSplitPanel::ApplyRatio() {
    QV_ASSERT(fBottomPanel != nullptr);
    if (fShowBottomPanel) {
        const int h = std::min(int(std::trunc(fRatio * height())), height() - kMinTopHeight);
        if (h > 0) {
            fSplitter->OpenSplitter();
            fBottomPanel->resize(fBottomPanel->width(), h);
            fBottomPanel->Realign();
            return;
        }
    }
    fSplitter->CloseSplitter();
    fBottomPanel->move(fBottomPanel->x(), fSplitter->y() + kClosedBottomOffset);
    Realign();
}

void TqvSplitPanel::StoreRatio() {
    if (!window()->isVisible() || height() == 0)
        return;
    fRatio = qvValidSplitRatio(double(fBottomPanel->height()) / height());
    fShowBottomPanel = fBottomPanel->height() != 0;
}

void TqvSplitPanel::resizeEvent(QResizeEvent* AEvent) {
    TqvPanel::resizeEvent(AEvent);
    Realign();
    ApplyRatio();
}

// A press on the splitter first sizes the lower part by the ratio, so that the drag
// starts from the share the panel shows.
bool TqvSplitPanel::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched == fSplitter && AEvent->type() == QEvent::MouseButtonPress)
        ApplyRatio();
    return TqvPanel::eventFilter(AWatched, AEvent);
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_split_panel.cpp"
