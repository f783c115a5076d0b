#pragma once

#include <QPoint>
#include <QRect>

#include <array>

// Where a link line meets a datasource box: at the box's left or right edge.
enum TqvQueryBuilderLinkConnectToSide { csLeft, csRight };

// The polyline of a link line, in the line control's client coordinates: the edge point on
// the left datasource's box, the end of its stub, the end of the right datasource's stub,
// and the edge point on the right datasource's box. Points 0 and 1 share one y, points 2
// and 3 another; only the middle segment may slope.
using TqvQueryBuilderPointArray = std::array<QPoint, 4>;

// A field row of a box, widened to the box's outer edges, in design pane coordinates.
// Right and Bottom lie just outside the row (Left + width, Top + height).
struct TqvLinkEndRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// What a link line control takes from the two rows it joins.
struct TqvLinkGeometry {
    // The control's place and size in design pane coordinates.
    QRect Bounds;
    TqvQueryBuilderLinkConnectToSide FirstSide = csRight;
    TqvQueryBuilderLinkConnectToSide SecondSide = csLeft;
    TqvQueryBuilderPointArray Line{};
};

// The sizes the geometry uses, in pixels of the screen (scaled by the caller).
struct TqvLinkGeometryMetrics {
    // How far a stub reaches out from its box.
    int Stub = 16;
    // The room left around the lines for the painters' marks.
    int MarginX = 8;
    int MarginY = 20;
};

// The metrics for the current screen resolution.
TqvLinkGeometryMetrics qvScaledLinkGeometryMetrics();

// Chooses the sides at which the line meets the boxes of AFirst (the left datasource's row)
// and ASecond (the right datasource's), the control's bounds, and the line: the ends face
// each other when the boxes stand apart, and otherwise meet the pair of box edges that lie
// closer together (the left edges when both pairs are equally close).
TqvLinkGeometry qvCalcLinkGeometry(const TqvLinkEndRect& AFirst, const TqvLinkEndRect& ASecond,
                                   const TqvLinkGeometryMetrics& AMetrics);

// How close, in pixels (not scaled), a point must come to a line to hit it.
constexpr int kqvLinkHitTolerance = 6;

// The index of the first segment of ALine that APoint comes within ATolerance pixels of;
// -1 when none. Straight segments take the distance across them; a sloped one the
// Manhattan distance to the nearest point found by halving along its longer extent.
int qvLinkHitTest(const TqvQueryBuilderPointArray& ALine, const QPoint& APoint,
                  int ATolerance = kqvLinkHitTolerance);
