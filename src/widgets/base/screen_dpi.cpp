#include "widgets/base/screen_dpi.h"

#include "platform/runtime/exceptions.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>

namespace {

constexpr int kDesignPixelsPerInch = 96;

// 0: follow the primary screen.
int gFixedPixelsPerInch = 0;

// ANumber * AMultiplier / ADivisor rounded to the nearest integer, halves away from zero.
int MulDiv(int ANumber, int AMultiplier, int ADivisor) {
    const long long product = static_cast<long long>(ANumber) * AMultiplier;
    const long long half = ADivisor / 2;
    const long long rounded =
        product >= 0 ? (product + half) / ADivisor : (product - half) / ADivisor;
    return static_cast<int>(rounded);
}

} // namespace

int qvScreenPixelsPerInch() {
    if (gFixedPixelsPerInch > 0)
        return gFixedPixelsPerInch;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return kDesignPixelsPerInch;
    return qRound(screen->logicalDotsPerInch());
}

void qvSetScreenPixelsPerInch(int AValue) {
    if (AValue < 0)
        throw EqvException(
            QStringLiteral("Invalid screen resolution: %1 dots per inch").arg(AValue));
    gFixedPixelsPerInch = AValue;
}

int ScaleByScreenDPI(int APixels) {
    return MulDiv(APixels, qvScreenPixelsPerInch(), kDesignPixelsPerInch);
}
