#include "widgets/design/selection_band.h"

#include "widgets/base/drawing.h"

#include <QPainter>

TqvSelectionControl::TqvSelectionControl(QWidget* AParent, const QColor& AColor,
                                         int AUpdateInterval)
    : QWidget(AParent)
    , fColor(AColor) {
    hide();
    // The band paints no background of its own: what lies under it shows through, tinted.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    fSelectionUpdateTimer.setSingleShot(true);
    fSelectionUpdateTimer.setInterval(AUpdateInterval);
    connect(&fSelectionUpdateTimer, &QTimer::timeout, this, &TqvSelectionControl::TimerTick);
}

void TqvSelectionControl::SetStartPlace(const QPoint& AValue) {
    fStartPlace = AValue;
}

void TqvSelectionControl::SetEndPlace(const QPoint& AValue) {
    if (fEndPlace == AValue)
        return;
    fEndPlace = AValue;
    // A running timer is not restarted: the tick takes the latest corners.
    if (!fSelectionUpdateTimer.isActive())
        fSelectionUpdateTimer.start();
}

void TqvSelectionControl::SetColor(const QColor& AValue) {
    fColor = AValue;
    update();
}

void TqvSelectionControl::TimerTick() {
    setGeometry(RectFromCorners(fStartPlace, fEndPlace));
    raise();
    show();
}

void TqvSelectionControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Multiplying keeps the content readable and tints it like an AND with the colour.
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.fillRect(rect(), fColor);
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_selection_band.cpp"
