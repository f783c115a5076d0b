// The free place for a new box in the design pane: a grid made of every box edge, on
// which the first corner (row by row, top first, then left first) with room for the new
// box is found.

#pragma once

#include <QPoint>

#include <optional>
#include <vector>

// A box's edges on the design pane, in pane coordinates.
struct TqvPlacedBoxEdges {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

class TqvFreePlaceGrid {
public:
    // The grid of the pane's edges (0 and APaneWidth across, 0 and a far bottom down) and
    // of every box's edges. Every box but the one at AMovingBox takes the cells it covers;
    // the cells on the last lines are taken as well.
    TqvFreePlaceGrid(int APaneWidth, const std::vector<TqvPlacedBoxEdges>& ABoxes,
                     std::size_t AMovingBox);

    // The first grid corner, row by row, whose cell is free and from which an area of
    // the size is free, or nothing when there is none.
    std::optional<QPoint> FirstFreeCorner(int AWidth, int AHeight) const;

private:
    // The cells a box takes, as grid index ranges [First, Past).
    struct TCellRange {
        int FirstColumn;
        int PastColumn;
        int FirstRow;
        int PastRow;
    };
    // Counts, per column, the taken cells in rows [AFirstRow, APastRow) into ATaken as
    // running totals: ATaken[i] is the number of taken columns left of i.
    void CountTakenColumns(int AFirstRow, int APastRow, std::vector<int>& ATaken) const;
    std::optional<int> FirstFreeColumnInRow(int ARow, int AWidth, int AHeight) const;

    std::vector<int> fXs;
    std::vector<int> fYs;
    std::vector<TCellRange> fTaken;
};
