/*
 * Supplies link painters with their mark colours and shared drawing steps: the line itself, and a
 * diamond with a half box for an outer side. DrawLinkLine sets its own pen and brush, but the mark
 * shapes use whatever the QPainter holds, so SetMarkPen has to run between the line and the marks.
 */
#include "widgets/links/link_painter.h"

#include "core/sql/builder/update_helpers.h"
#include "model/link.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPolygon>

namespace {

// Used as they are, without the screen scaling that the geometry's sizes get.
constexpr int kFocusedLineWidth = 2;
constexpr int kLineWidth = 1;

} // namespace

QColor qvButtonFaceColor() {
    return QGuiApplication::palette().color(QPalette::Button);
}

QColor qvButtonShadowColor() {
    return QGuiApplication::palette().color(QPalette::Dark);
}

// The default mark colours are copied from the application palette once, at construction.
TqvQueryBuilderLinkPainter::TqvQueryBuilderLinkPainter(IqvQueryBuilderSite* AQueryBuilder)
    : TqvUpdatablePersistent(nullptr)
    , fQueryBuilder(AQueryBuilder)
    , fMarkColor(qvButtonFaceColor())
    , fMarkColorFocused(qvButtonShadowColor()) {}

void TqvQueryBuilderLinkPainter::SetColor(QColor& AField, const QColor& AValue) {
    // Both setters store through this call; assigning a field directly would skip the notice.
    qvSetAndNotify(*this, AField, AValue);
}

void TqvQueryBuilderLinkPainter::SetMarkColor(const QColor& AValue) {
    SetColor(fMarkColor, AValue);
}

void TqvQueryBuilderLinkPainter::SetMarkColorFocused(const QColor& AValue) {
    SetColor(fMarkColorFocused, AValue);
}

void TqvQueryBuilderLinkPainter::DrawLinkLine(QPainter& APainter,
                                              const TqvQueryBuilderPointArray& ALine,
                                              const QColor& AColor, int ADY, int APenWidth) {
    QPolygon points;
    // ADY moves the whole line down, so a second call with another value draws a parallel copy.
    for (const QPoint& point : ALine)
        points << point + QPoint(0, ADY);
    APainter.setPen(QPen(AColor, APenWidth));
    APainter.setBrush(Qt::NoBrush);
    APainter.drawPolyline(points);
}

void TqvQueryBuilderLinkPainter::DrawJoinBoxBackward(QPainter& APainter, const QPoint& ACentre,
                                                     int A, int ADir) {
    DrawJoinBoxForward(APainter, ACentre, A, -ADir);
}

void TqvQueryBuilderLinkPainter::DrawJoinBoxForward(QPainter& APainter, const QPoint& ACentre,
                                                    int A, int ADir) {
    const int x = ACentre.x();
    const int y = ACentre.y();
    // ADir is 1 or -1. A centre at (50, 30) with A 4 and ADir 1 gives a box from 50 to 54 across
    // and 26 to 34 down; the backward form covers 46 to 50.
    const int far = x + A * ADir;
    APainter.drawPolygon(
        QPolygon({QPoint(x, y - A), QPoint(far, y - A), QPoint(far, y + A), QPoint(x, y + A)}));
}

void TqvQueryBuilderLinkPainter::DrawJoinDiamond(QPainter& APainter, const QPoint& ACentre, int A) {
    const int x = ACentre.x();
    const int y = ACentre.y();
    APainter.drawPolygon(
        QPolygon({QPoint(x, y - A), QPoint(x + A, y), QPoint(x, y + A), QPoint(x - A, y)}));
}

void TqvQueryBuilderLinkPainter::DrawMiddleMarks(QPainter& APainter, const QPoint& ACentre, int A,
                                                 int ADir, const TqvLink& ALink) {
    if (ALink.LeftType() == ltOuter)
        DrawJoinBoxBackward(APainter, ACentre, A, ADir);
    if (ALink.RightType() == ltOuter)
        DrawJoinBoxForward(APainter, ACentre, A, ADir);
    // Drawn last so that it lies over the inner parts of the boxes. With both sides outer, the two
    // boxes form a full square around it.
    DrawJoinDiamond(APainter, ACentre, A);
}

void TqvQueryBuilderLinkPainter::SetMarkPen(QPainter& APainter, const QColor& APen,
                                            const QColor& ABrush) {
    // The outline stays thin even when the line has the focus.
    APainter.setPen(QPen(APen, kLineWidth));
    APainter.setBrush(ABrush);
}

int TqvQueryBuilderLinkPainter::SideDirection(TqvQueryBuilderLinkConnectToSide ASide) {
    // The sign matches the way the stub leaves the box: x grows away from a right edge and shrinks
    // away from a left one.
    return ASide == csRight ? 1 : -1;
}

int TqvQueryBuilderLinkPainter::LineWidth(bool AFocused) {
    return AFocused ? kFocusedLineWidth : kLineWidth;
}
