/*
 * Works out from two field rows where a link's line runs and how large its control must be, and
 * finds which segment of such a line a point touches. qvCalcLinkGeometry picks the sides and the
 * horizontal span, widens a span too narrow for the stubs, adds the margins, and places the points
 * last, because they count from the final top left corner. The hit test walks the finished
 * polyline segment by segment. No state is kept between calls.
 */
#include "widgets/links/link_geometry.h"

#include "widgets/base/screen_dpi.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The horizontal span of the line before the margins, and the sides it ends at.
struct TqvLinkSpan {
    int X = 0;
    int Width = 0;
    TqvQueryBuilderLinkConnectToSide First = csRight;
    TqvQueryBuilderLinkConnectToSide Second = csLeft;
};

TqvLinkSpan ChooseLinkSpan(const TqvLinkEndRect& A1, const TqvLinkEndRect& A2, int AStub) {
    // Boxes that only touch do not count as apart. With edges 100 to 200 and 300 to 400, the span
    // starts at 200 and is 100 wide.
    if (A1.Right < A2.Left)
        return {A1.Right, A2.Left - A1.Right, csRight, csLeft};
    if (A2.Right < A1.Left)
        return {A2.Right, A1.Left - A2.Right, csLeft, csRight};
    // The boxes overlap horizontally, so both ends leave on the same side, with one stub of room
    // beyond the farther edge. Boxes from 100 to 200 and 150 to 210 differ by 10 on the right and
    // 50 on the left: with a stub of 16 the span starts at 200 and is 26 wide.
    if (std::abs(A1.Right - A2.Right) < std::abs(A1.Left - A2.Left)) {
        const int left = std::min(A1.Right, A2.Right);
        return {left, std::max(A1.Right, A2.Right) - left + AStub, csRight, csRight};
    }
    const int left = std::min(A1.Left, A2.Left);
    // Here the extra room lies on the left, so the start moves out by a stub: left edges 100 and
    // 110 with a stub of 16 give 84 to 110.
    return {left - AStub, std::max(A1.Left, A2.Left) - left + AStub, csLeft, csLeft};
}

// The edge point and the stub end of one end of the line, in control coordinates.
void PlaceLinkEnd(const TqvLinkEndRect& ARect, TqvQueryBuilderLinkConnectToSide ASide,
                  const QPoint& AOrigin, int AStub, QPoint& AEdge, QPoint& AStubEnd) {
    // The line meets the middle of the row: top 40 and bottom 58 give 49, less the control's own
    // top.
    const int y = (ARect.Top + ARect.Bottom) / 2 - AOrigin.y();
    if (ASide == csLeft) {
        AEdge = QPoint(ARect.Left - AOrigin.x(), y);
        AStubEnd = QPoint(AEdge.x() - AStub, y);
    } else {
        AEdge = QPoint(ARect.Right - AOrigin.x(), y);
        AStubEnd = QPoint(AEdge.x() + AStub, y);
    }
}

bool IsBetween(int AValue, int AEnd1, int AEnd2) {
    return AValue >= std::min(AEnd1, AEnd2) && AValue <= std::max(AEnd1, AEnd2);
}

// A sloped segment walked along one axis: the walked coordinate runs over a range, the
// other follows the slope from the base point.
struct TqvSlopedWalk {
    int Lo;
    int Hi;
    double Slope;
    int Base;
    int BaseOther;
    int Target;
    int TargetOther;

    int DistanceAt(int AAt) const {
        // Manhattan distance from the point to the line at AAt. With slope 0.5 and base (100, 50),
        // the line at 80 is at 40; a point at (82, 43) is then 2 + 3 = 5 away.
        const int other = int(std::lround(Slope * (AAt - Base) + BaseOther));
        return std::abs(AAt - Target) + std::abs(other - TargetOther);
    }
};

bool HitsSlopedSegment(const QPoint& A, const QPoint& B, const QPoint& APoint, int ATolerance) {
    const double dx = B.x() - A.x();
    const double dy = B.y() - A.y();
    // Walks the longer extent, so that one step moves the other coordinate by at most one pixel.
    // Neither difference may be zero, which HitsSegment ensures.
    const bool alongX = std::abs(dy / dx) <= std::abs(dx / dy);
    TqvSlopedWalk walk = alongX ? TqvSlopedWalk{std::min(A.x(), B.x()),
                                                std::max(A.x(), B.x()),
                                                dy / dx,
                                                B.x(),
                                                B.y(),
                                                APoint.x(),
                                                APoint.y()}
                                : TqvSlopedWalk{std::min(A.y(), B.y()),
                                                std::max(A.y(), B.y()),
                                                dx / dy,
                                                B.y(),
                                                B.x(),
                                                APoint.y(),
                                                APoint.x()};
    int lastNext = 0;
    while (true) {
        // Apart from rounding, the distance falls towards the nearest point and rises after it, so
        // comparing two neighbours tells which half to keep.
        const int mid = walk.Lo + (walk.Hi - walk.Lo) / 2;
        const bool lastPass = mid == walk.Lo;
        const int here = walk.DistanceAt(mid);
        if (here <= ATolerance)
            return true;
        lastNext = walk.DistanceAt(mid + 1);
        if (lastPass)
            break;
        if (lastNext < here)
            walk.Lo = mid;
        else
            walk.Hi = mid;
    }
    // The last pass has Lo and Hi side by side, so mid + 1 is Hi and the far end is tested too.
    return lastNext <= ATolerance;
}

bool HitsSegment(const QPoint& A, const QPoint& B, const QPoint& APoint, int ATolerance) {
    // Level and upright segments are settled before any slope is divided out. The tolerance
    // applies across the segment only, not past its ends: with x 40 and y from 10 to 60, (46, 30)
    // hits and (40, 61) does not.
    if (A.x() == B.x())
        return IsBetween(APoint.y(), A.y(), B.y()) && std::abs(A.x() - APoint.x()) <= ATolerance;
    if (A.y() == B.y())
        return IsBetween(APoint.x(), A.x(), B.x()) && std::abs(A.y() - APoint.y()) <= ATolerance;
    return HitsSlopedSegment(A, B, APoint, ATolerance);
}

} // namespace

TqvLinkGeometryMetrics qvScaledLinkGeometryMetrics() {
    const TqvLinkGeometryMetrics unscaled;
    // The values are matched by position, so their order must follow the fields of
    // TqvLinkGeometryMetrics.
    return {ScaleByScreenDPI(unscaled.Stub), ScaleByScreenDPI(unscaled.MarginX),
            ScaleByScreenDPI(unscaled.MarginY)};
}

TqvLinkGeometry qvCalcLinkGeometry(const TqvLinkEndRect& AFirst, const TqvLinkEndRect& ASecond,
                                   const TqvLinkGeometryMetrics& AMetrics) {
    const int stub = AMetrics.Stub;
    TqvLinkSpan span = ChooseLinkSpan(AFirst, ASecond, stub);
    const int y = std::min(AFirst.Top, ASecond.Top);
    const int height = std::max(AFirst.Bottom, ASecond.Bottom) - y;
    // Boxes closer than one stub: the span grows so that both stubs fit.
    if (span.Width < stub) {
        // X must move before Width changes, since it uses the old width. A gap of 10 at 200 with a
        // stub of 16 becomes 194 to 216: one stub runs from 200 to 216, the other from 210 back to
        // 194.
        span.X += span.Width - stub;
        span.Width = 2 * stub - span.Width;
    }
    TqvLinkGeometry geometry;
    geometry.FirstSide = span.First;
    geometry.SecondSide = span.Second;
    geometry.Bounds = QRect(span.X - AMetrics.MarginX, y - AMetrics.MarginY,
                            span.Width + 2 * AMetrics.MarginX, height + 2 * AMetrics.MarginY);
    const QPoint origin = geometry.Bounds.topLeft();
    TqvQueryBuilderPointArray& line = geometry.Line;
    PlaceLinkEnd(AFirst, span.First, origin, stub, line[0], line[1]);
    // The second end is filled from the outside in, edge at 3 and stub end at 2, so the points run
    // in order from the first box to the second.
    PlaceLinkEnd(ASecond, span.Second, origin, stub, line[3], line[2]);
    return geometry;
}

int qvLinkHitTest(const TqvQueryBuilderPointArray& ALine, const QPoint& APoint, int ATolerance) {
    // Near a corner two segments may be in reach; the lower index wins.
    for (std::size_t i = 0; i + 1 < ALine.size(); ++i)
        if (HitsSegment(ALine[i], ALine[i + 1], APoint, ATolerance))
            return int(i);
    return -1;
}
