/*
 * Paints a grip mark, builds and shifts rectangles, and measures and writes text with the caller's
 * QPainter. Writing text fills the background, clips, measures and then draws, so the painter's
 * font and brush must be set beforehand.
 */
#include "widgets/base/drawing.h"

#include "widgets/base/standard_colors.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QTextOption>

#include <algorithm>

namespace {

constexpr int kGripDotCount = 3;

} // namespace

void DrawGripDots(const QRect& ARect, QPainter& APainter) {
    const int width = ARect.width();
    const int side = width / 4;
    const int x = ARect.left() + width / 2 - width / 8;
    // Three dots and two gaps are five sides high, so the column starts two and a half sides above
    // the middle: at width 16 a side is 4 and the start is 10 above.
    const int firstY = ARect.top() + ARect.height() / 2 - side * 5 / 2;
    const QColor highlight = TqvStandardColors::ContentColor();
    const QColor shadow = QGuiApplication::palette().color(QPalette::Dark);
    APainter.save();
    for (int i = 0; i < kGripDotCount; ++i) {
        const int y = firstY + 2 * i * side;
        APainter.fillRect(x + 1, y + 1, side, side, highlight);
        // Drawn after the highlight, which stays visible only as a one-pixel edge to the right and
        // below.
        APainter.fillRect(x, y, side, side, shadow);
    }
    APainter.restore();
}

QRect RectFromCorners(const QPoint& A, const QPoint& B) {
    // QRect's corner constructor includes both points: (5, 2) and (1, 8) give a width of 5.
    return QRect(QPoint(std::min(A.x(), B.x()), std::min(A.y(), B.y())),
                 QPoint(std::max(A.x(), B.x()), std::max(A.y(), B.y())));
}

QRect RectPlusPoint(const QRect& ARect, const QPoint& APoint) {
    return ARect.translated(APoint);
}

QRect RectMinusPoint(const QRect& ARect, const QPoint& APoint) {
    return ARect.translated(-APoint);
}

QSize WideCanvasTextExtent(const QPainter& APainter, const QString& AText) {
    const QFontMetrics metrics(APainter.font());
    return QSize(metrics.horizontalAdvance(AText), metrics.height());
}

void WideCanvasTextRect(QPainter& APainter, const QRect& ARect, int AX, int AY,
                        const QString& AText, TqvTextFlags AFlags) {
    APainter.save();
    WideCanvasBlankTextRect(APainter, ARect, AFlags);
    // Intersecting keeps a clip the caller already set.
    APainter.setClipRect(ARect, Qt::IntersectClip);
    const QSize extent = WideCanvasTextExtent(APainter, AText);
    // Without AlignAbsolute, Qt would mirror AlignLeft for right-to-left text.
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignTop);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(AFlags.testFlag(tfRtlReading) ? Qt::RightToLeft : Qt::LeftToRight);
    APainter.drawText(QRectF(AX, AY, extent.width() + 1, extent.height()), AText, option);
    APainter.restore();
}

void WideCanvasBlankTextRect(QPainter& APainter, const QRect& ARect, TqvTextFlags AFlags) {
    if (AFlags.testFlag(tfOpaque))
        APainter.fillRect(ARect, APainter.brush());
}
