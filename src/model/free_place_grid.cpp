#include "model/free_place_grid.h"

#include <QtGlobal>

#include <algorithm>
#include <limits>

namespace {

// The bottom line of the pane, far below every box.
constexpr int kFreePlaceFarBottom = std::numeric_limits<int>::max() - 1000000;

// The last index whose line is at most AValue, or 0.
int FreePlaceLastAtMost(const std::vector<int>& ALines, int AValue) {
    const auto found = std::upper_bound(ALines.begin(), ALines.end(), AValue);
    return found == ALines.begin() ? 0 : int(found - ALines.begin()) - 1;
}

// The first index whose line is at least AValue, or 0.
int FreePlaceFirstAtLeast(const std::vector<int>& ALines, int AValue) {
    const auto found = std::lower_bound(ALines.begin(), ALines.end(), AValue);
    return found == ALines.end() ? 0 : int(found - ALines.begin());
}

// The first index from AFrom on whose line lies ASize or more beyond AFrom's line.
int FreePlaceAreaEnd(const std::vector<int>& ALines, int AFrom, int ASize) {
    const qint64 limit = qint64(ALines[std::size_t(AFrom)]) + ASize;
    return int(std::lower_bound(ALines.begin() + AFrom, ALines.end(), limit,
                                [](int ALine, qint64 ALimit) { return ALine < ALimit; }) -
               ALines.begin());
}

} // namespace

TqvFreePlaceGrid::TqvFreePlaceGrid(int APaneWidth, const std::vector<TqvPlacedBoxEdges>& ABoxes,
                                   std::size_t AMovingBox) {
    fXs.reserve(ABoxes.size() * 2 + 2);
    fYs.reserve(ABoxes.size() * 2 + 2);
    fXs = {0, APaneWidth};
    fYs = {0, kFreePlaceFarBottom};
    for (const TqvPlacedBoxEdges& box : ABoxes) {
        fXs.insert(fXs.end(), {box.Left, box.Right});
        fYs.insert(fYs.end(), {box.Top, box.Bottom});
    }
    std::sort(fXs.begin(), fXs.end());
    std::sort(fYs.begin(), fYs.end());
    for (std::size_t k = 0; k < ABoxes.size(); ++k) {
        if (k == AMovingBox)
            continue;
        const TqvPlacedBoxEdges& box = ABoxes[k];
        const TCellRange cells{
            FreePlaceLastAtMost(fXs, box.Left), FreePlaceFirstAtLeast(fXs, box.Right),
            FreePlaceLastAtMost(fYs, box.Top), FreePlaceFirstAtLeast(fYs, box.Bottom)};
        if (cells.FirstColumn < cells.PastColumn && cells.FirstRow < cells.PastRow)
            fTaken.push_back(cells);
    }
}

void TqvFreePlaceGrid::CountTakenColumns(int AFirstRow, int APastRow,
                                         std::vector<int>& ATaken) const {
    const int columns = int(fXs.size());
    // The boxes over the rows add one where they start and take it back where they end;
    // the last column and the last row are always taken.
    std::vector<int> starts(std::size_t(columns) + 1, 0);
    if (APastRow >= int(fYs.size())) {
        ++starts[0];
    } else {
        ++starts[std::size_t(columns - 1)];
        for (const TCellRange& cells : fTaken)
            if (cells.FirstRow < APastRow && AFirstRow < cells.PastRow) {
                ++starts[std::size_t(cells.FirstColumn)];
                --starts[std::size_t(cells.PastColumn)];
            }
    }
    ATaken.assign(std::size_t(columns) + 1, 0);
    int covering = 0;
    for (int i = 0; i < columns; ++i) {
        covering += starts[std::size_t(i)];
        ATaken[std::size_t(i) + 1] = ATaken[std::size_t(i)] + (covering > 0 ? 1 : 0);
    }
}

std::optional<int> TqvFreePlaceGrid::FirstFreeColumnInRow(int ARow, int AWidth, int AHeight) const {
    const int columns = int(fXs.size());
    const int pastRow = FreePlaceAreaEnd(fYs, ARow, AHeight);
    std::vector<int> takenInRow;
    CountTakenColumns(ARow, ARow + 1, takenInRow);
    std::vector<int> takenInArea;
    CountTakenColumns(ARow, pastRow, takenInArea);
    const qint64 width = AWidth;
    int pastColumn = 0;
    for (int i = 0; i < columns; ++i) {
        if (takenInRow[std::size_t(i) + 1] != takenInRow[std::size_t(i)])
            continue;
        // The area's columns run up to the first line AWidth or more further on.
        pastColumn = std::max(pastColumn, i);
        while (pastColumn < columns &&
               fXs[std::size_t(pastColumn)] < qint64(fXs[std::size_t(i)]) + width)
            ++pastColumn;
        // An empty area needs no more than the free cell.
        if (pastRow <= ARow || pastColumn <= i ||
            takenInArea[std::size_t(pastColumn)] == takenInArea[std::size_t(i)])
            return i;
    }
    return std::nullopt;
}

std::optional<QPoint> TqvFreePlaceGrid::FirstFreeCorner(int AWidth, int AHeight) const {
    for (int j = 0; j < int(fYs.size()); ++j)
        if (const std::optional<int> i = FirstFreeColumnInRow(j, AWidth, AHeight))
            return QPoint(fXs[std::size_t(*i)], fYs[std::size_t(j)]);
    return std::nullopt;
}
