/*
 * Loads pictures from the program's resources and resamples them for the screen or for boxes of a
 * fixed size. Loading goes through qvLoadResource, which reports a missing resource before any
 * decoding starts. The scaling functions replace the caller's pixmap in place, and
 * ResizeBitmapStrip applies FitBitmapToBox to a copy of each frame.
 */
#include "widgets/base/bitmaps.h"

#include "platform/runtime/exceptions.h"
#include "platform/runtime/resources.h"
#include "widgets/base/screen_dpi.h"

#include <QPainter>

namespace {

const QString kBitmapResourceType = QStringLiteral("BITMAP");

} // namespace

QPixmap LoadBitmapResource(const QString& AResourceName) {
    const QByteArray data = qvLoadResource(AResourceName, kBitmapResourceType);
    QPixmap result;
    if (!result.loadFromData(data))
        throw EqvStreamError(QStringLiteral("Resource %1 of type %2 is no picture")
                                 .arg(AResourceName, kBitmapResourceType));
    return result;
}

QPixmap LoadTransparentBitmap(const QString& AResourceName) {
    return LoadBitmapResource(AResourceName);
}

void ScaleBitmapToScreenDPI(QPixmap& ABitmap) {
    const int pixelsPerInch = qvScreenPixelsPerInch();
    if (pixelsPerInch == kDesignPixelsPerInch || ABitmap.isNull())
        return;
    // The division must be done in double: at 120 dots per inch the factor is 1.25, so 16 pixels
    // become 20, where integer division would give 1.
    const double factor = double(pixelsPerInch) / kDesignPixelsPerInch;
    ABitmap = ABitmap.scaled(qRound(ABitmap.width() * factor), qRound(ABitmap.height() * factor),
                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void FitBitmapToBox(QPixmap& ABitmap, int AWidth, int AHeight, const QColor& ABackground) {
    if (ABitmap.isNull())
        return;
    const int width = ABitmap.width();
    const int height = ABitmap.height();
    QRect target;
    if (width > height) {
        // A 40x20 picture in a 16x16 box is drawn 16 * 20 / 40 = 8 high, starting at 8 - 4 = 4.
        // Multiplying before dividing keeps the ratio from being truncated to 0.
        const int drawnHeight = AWidth * height / width;
        target = QRect(0, AHeight / 2 - drawnHeight / 2, AWidth, drawnHeight);
    } else {
        const int drawnWidth = AHeight * width / height;
        target = QRect(AWidth / 2 - drawnWidth / 2, 0, drawnWidth, AHeight);
    }
    QPixmap result(AWidth, AHeight);
    // A new pixmap has undefined contents, so the bars beside the picture must be filled
    // explicitly.
    result.fill(ABackground);
    {
        // The inner block ends the painter before the finished pixmap is assigned to ABitmap.
        QPainter painter(&result);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(target, ABitmap);
    }
    ABitmap = result;
}

QPixmap ResizeBitmapStrip(const QPixmap& AStrip, int AFrameCount, int AFrameWidth,
                          int AFrameHeight) {
    if (AFrameCount <= 0)
        return QPixmap();
    // Any remainder is left out: a strip 50 wide with 3 frames is cut into frames of 16, and the
    // last 2 columns are not used.
    const int sourceFrameWidth = AStrip.width() / AFrameCount;
    QPixmap result(AFrameCount * AFrameWidth, AFrameHeight);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    for (int i = 0; i < AFrameCount; ++i) {
        QPixmap frame = AStrip.copy(i * sourceFrameWidth, 0, sourceFrameWidth, AStrip.height());
        FitBitmapToBox(frame, AFrameWidth, AFrameHeight, Qt::transparent);
        painter.drawPixmap(i * AFrameWidth, 0, frame);
    }
    return result;
}
