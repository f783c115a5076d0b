/*
 * Picks the resolution, a fixed one before the primary screen's, and scales sizes to it with
 * rounded integer division.
 */
#include "widgets/base/screen_dpi.h"

#include "platform/runtime/exceptions.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>

namespace {

// 0: follow the primary screen.
int gFixedPixelsPerInch = 0;

} // namespace

int qvMulDiv(int ANumber, int AMultiplier, int ADivisor) {
    if (ADivisor <= 0)
        throw EqvException(QStringLiteral("Invalid scaling divisor: %1").arg(ADivisor));
    // Widened before multiplying, so the product of two ints cannot overflow.
    const long long product = static_cast<long long>(ANumber) * AMultiplier;
    const long long half = ADivisor / 2;
    // Division truncates toward zero, so half the divisor is added with the product's sign: 10 at
    // 120 dots per inch gives (1200 + 48) / 96 = 13, and -10 gives -13.
    const long long rounded =
        product >= 0 ? (product + half) / ADivisor : (product - half) / ADivisor;
    return static_cast<int>(rounded);
}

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
    return qvMulDiv(APixels, qvScreenPixelsPerInch(), kDesignPixelsPerInch);
}
