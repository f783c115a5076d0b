/*
 * Draws a link between two boxes in three styles, working from the four points of its line. Each
 * PaintLink draws the line first, then sets pen and brush for the marks and lays these over it, so
 * their fill covers the line beneath. Simple marks points 0 and 3, MSSQL the middle between points
 * 1 and 2, and Access one or the other depending on fMarkStyle, after its cardinality stubs. The
 * end marks grow from the box edge in the direction SideDirection gives for the side.
 */
#include "widgets/links/link_painters.h"

#include "core/sql/builder/update_helpers.h"
#include "model/link.h"
#include "widgets/base/screen_dpi.h"
#include "widgets/resources/builder_images.h"

#include <QPainter>
#include <QPolygon>

namespace {

// The Simple painter's end marks, unscaled: circle and triangle 8 wide, 8 high.
constexpr int kSimpleMarkLength = 8;
// Half of the height, because the marks reach this far both above and below the line: 2 * 4 = 8.
constexpr int kSimpleMarkHalfHeight = 4;
// The Access painter's end marks, unscaled: a dot 4 across, an arrow 4 long and 8 high.
constexpr int kAccessDotLength = 4;
constexpr int kAccessDotHalfHeight = 2;
constexpr int kAccessArrowLength = 4;
constexpr int kAccessArrowHalfHeight = 4;
// The half-diagonal of the middle diamond: scaled for the MSSQL painter, as it stands for
// the Access painter's second mark style.
constexpr int kDiamondHalfDiagonal = 7;
// The cardinality picture stands this far above its stub.
constexpr int kCardinalityGap = 4;
constexpr int kCardinalityStubWidth = 2;

QPoint Midpoint(const QPoint& A, const QPoint& B) {
    // Integer division drops the half: x values 101 and 104 give 102.
    return QPoint((A.x() + B.x()) / 2, (A.y() + B.y()) / 2);
}

// The ellipse in the box from (x, y - AHalfHeight) to (x + ALength * ADir, y + AHalfHeight).
void DrawEndDot(QPainter& APainter, const QPoint& AAt, int ADir, int ALength, int AHalfHeight) {
    // The rectangle needs its left edge whichever way the mark points. With x = 100 and a length
    // of 8 it starts at 100 for direction 1 and at 92 for direction -1.
    const int left = ADir > 0 ? AAt.x() : AAt.x() - ALength;
    APainter.drawEllipse(QRect(left, AAt.y() - AHalfHeight, ALength, 2 * AHalfHeight));
}

// The triangle whose point touches the box at AAt.
void DrawEndArrow(QPainter& APainter, const QPoint& AAt, int ADir, int ALength, int AHalfHeight) {
    // The base lies away from the box. From (100, 50) with direction 1, length 8 and half height
    // 4, the corners are (100, 50), (108, 46) and (108, 54).
    const int x = AAt.x() + ALength * ADir;
    APainter.drawPolygon(
        QPolygon({AAt, QPoint(x, AAt.y() - AHalfHeight), QPoint(x, AAt.y() + AHalfHeight)}));
}

} // namespace

// ---- Simple ----

TqvQueryBuilderLinkPainterSimple::TqvQueryBuilderLinkPainterSimple(
    IqvQueryBuilderSite* AQueryBuilder)
    : TqvLinkPainterOf(AQueryBuilder)
    , fLinkLinesColor(Qt::black)
    , fLinkShapesColor(Qt::white) {}

void TqvQueryBuilderLinkPainterSimple::PaintLink(QPainter& APainter,
                                                 const TqvQueryBuilderPointArray& ALine,
                                                 bool AFocused,
                                                 TqvQueryBuilderLinkConnectToSide AFirstSide,
                                                 TqvQueryBuilderLinkConnectToSide ASecondSide,
                                                 const TqvLink& ALink) const {
    DrawLinkLine(APainter, ALine, fLinkLinesColor, 0, LineWidth(AFocused));
    // Set after the line is drawn, since the marks need a fill and their own outline; both ends
    // share this setting.
    SetMarkPen(APainter, fLinkLinesColor, fLinkShapesColor);
    const auto drawEnd = [&](const QPoint& AAt, TqvQueryBuilderLinkConnectToSide ASide,
                             TqvQueryBuilderLinkSideType AType) {
        // Each end shows the type of its own side, unlike the Access painter, which looks at the
        // partner's type.
        if (AType == ltOuter)
            DrawEndArrow(APainter, AAt, SideDirection(ASide), kSimpleMarkLength,
                         kSimpleMarkHalfHeight);
        else
            DrawEndDot(APainter, AAt, SideDirection(ASide), kSimpleMarkLength,
                       kSimpleMarkHalfHeight);
    };
    drawEnd(ALine[0], AFirstSide, ALink.LeftType());
    drawEnd(ALine[3], ASecondSide, ALink.RightType());
}

// ---- MSSQL ----

TqvQueryBuilderLinkPainterMSSQL::TqvQueryBuilderLinkPainterMSSQL(IqvQueryBuilderSite* AQueryBuilder)
    : TqvLinkPainterOf(AQueryBuilder)
    , fLinkColor(Qt::black)
    , fLinkColorFocused(qvButtonShadowColor())
    , fLinkBorderColor(Qt::black) {}

void TqvQueryBuilderLinkPainterMSSQL::PaintLink(QPainter& APainter,
                                                const TqvQueryBuilderPointArray& ALine,
                                                bool AFocused, TqvQueryBuilderLinkConnectToSide,
                                                TqvQueryBuilderLinkConnectToSide,
                                                const TqvLink& ALink) const {
    DrawLinkLine(APainter, ALine, fLinkColor, 0, LineWidth(AFocused));
    // The focused fill is this class's own colour; the inherited MarkColorFocused plays no part
    // here.
    SetMarkPen(APainter, fLinkBorderColor, AFocused ? fLinkColorFocused : MarkColor());
    // The direction follows the ends of the line, so the half boxes point to the correct side when
    // the second box lies left of the first. Point 0 at x = 300 and point 3 at x = 120 give -1;
    // equal x values give 1.
    const int dir = ALine[3].x() < ALine[0].x() ? -1 : 1;
    DrawMiddleMarks(APainter, Midpoint(ALine[1], ALine[2]), ScaleByScreenDPI(kDiamondHalfDiagonal),
                    dir, ALink);
}

// ---- Access ----

TqvQueryBuilderLinkPainterAccess::TqvQueryBuilderLinkPainterAccess(
    IqvQueryBuilderSite* AQueryBuilder)
    : TqvLinkPainterOf(AQueryBuilder)
    , fLinkLinesColor(Qt::black) {}

void TqvQueryBuilderLinkPainterAccess::SetMarkStyle(TqvMarkStyle AValue) {
    // The style has to change through this helper, because the announcement is what makes the
    // component repaint its links with the new marks.
    qvSetAndNotify(*this, fMarkStyle, AValue);
}

void TqvQueryBuilderLinkPainterAccess::PaintLink(QPainter& APainter,
                                                 const TqvQueryBuilderPointArray& ALine,
                                                 bool AFocused,
                                                 TqvQueryBuilderLinkConnectToSide AFirstSide,
                                                 TqvQueryBuilderLinkConnectToSide ASecondSide,
                                                 const TqvLink& ALink) const {
    DrawLinkLine(APainter, ALine, fLinkLinesColor, 0, LineWidth(AFocused));
    // The stubs run from the box edge to the neighbouring point of the line: 0 to 1 and 3 to 2.
    // They come before the marks, so that the marks stay on top, and they are drawn in both mark
    // styles.
    DrawCardinalityStub(APainter, ALine[0], ALine[1], ALink.LeftCardinality());
    DrawCardinalityStub(APainter, ALine[3], ALine[2], ALink.RightCardinality());
    if (fMarkStyle == msAccess)
        DrawAccessMarks(APainter, ALine, AFirstSide, ASecondSide, ALink);
    else
        DrawEnterpriseManagerMarks(APainter, ALine, AFocused, ALink);
}

void TqvQueryBuilderLinkPainterAccess::DrawCardinalityStub(
    QPainter& APainter, const QPoint& AEdge, const QPoint& AStubEnd,
    TqvQueryBuilderLinkCardinality ACardinality) const {
    // With no known cardinality the plain line is left as it is.
    if (ACardinality == qblcUnknown)
        return;
    APainter.setPen(QPen(fLinkLinesColor, kCardinalityStubWidth));
    APainter.drawLine(AStubEnd, AEdge);
    // Other known cardinalities get the thicker stub but no picture.
    if (ACardinality != qblcOne && ACardinality != qblcMany)
        return;
    const QPixmap& picture =
        qvBuilderBitmap(ACardinality == qblcOne ? bbLinkCardinalityOne : bbLinkCardinalityMany);
    // The height comes from the edge point alone; x is the middle of the stub. For an edge at
    // (100, 50), a stub end at x = 120 and a picture 10 wide and 12 high, the picture goes to
    // (105, 34) and ends 4 above the line.
    const QPoint centre((AEdge.x() + AStubEnd.x()) / 2, AEdge.y());
    APainter.drawPixmap(centre.x() - picture.width() / 2,
                        centre.y() - picture.height() - kCardinalityGap, picture);
}

void TqvQueryBuilderLinkPainterAccess::DrawAccessMarks(QPainter& APainter,
                                                       const TqvQueryBuilderPointArray& ALine,
                                                       TqvQueryBuilderLinkConnectToSide AFirstSide,
                                                       TqvQueryBuilderLinkConnectToSide ASecondSide,
                                                       const TqvLink& ALink) const {
    SetMarkPen(APainter, fLinkLinesColor, fLinkLinesColor);
    // An end marks what its partner keeps: an arrow when the other side is outer. The
    // cardinality picture stands in for the dot of an inner partner.
    const auto drawEnd = [&](const QPoint& AAt, TqvQueryBuilderLinkConnectToSide ASide,
                             TqvQueryBuilderLinkSideType APartnerType,
                             TqvQueryBuilderLinkCardinality ACardinality) {
        // Only an inner partner's dot gives way to the cardinality; an arrow is drawn with or
        // without it.
        if (APartnerType == ltInner && ACardinality != qblcUnknown)
            return;
        if (APartnerType == ltOuter)
            DrawEndArrow(APainter, AAt, SideDirection(ASide), kAccessArrowLength,
                         kAccessArrowHalfHeight);
        else
            DrawEndDot(APainter, AAt, SideDirection(ASide), kAccessDotLength, kAccessDotHalfHeight);
    };
    // The types are passed crosswise, but each cardinality belongs to its own end. With an outer
    // left side, an inner right side and unknown cardinalities, point 0 gets a dot and point 3 an
    // arrow.
    drawEnd(ALine[0], AFirstSide, ALink.RightType(), ALink.LeftCardinality());
    drawEnd(ALine[3], ASecondSide, ALink.LeftType(), ALink.RightCardinality());
}

void TqvQueryBuilderLinkPainterAccess::DrawEnterpriseManagerMarks(
    QPainter& APainter, const TqvQueryBuilderPointArray& ALine, bool AFocused,
    const TqvLink& ALink) const {
    SetMarkPen(APainter, fLinkLinesColor, AFocused ? MarkColorFocused() : MarkColor());
    // Compares the inner points, not the ends as the MSSQL painter does. With x values 100, 120,
    // 90 and 110 for points 0 to 3 this gives -1, where the MSSQL painter gets 1.
    const int dir = ALine[1].x() > ALine[2].x() ? -1 : 1;
    DrawMiddleMarks(APainter, Midpoint(ALine[1], ALine[2]), kDiamondHalfDiagonal, dir, ALink);
}
