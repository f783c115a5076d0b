/*
 * Checks the search for a free spot for a datasource box in a pane of limited width. Each case
 * gives the existing boxes, the index of the one being placed and the size needed, and expects the
 * top left corner of the first place that fits, or no value if none does.
 */
#include "model/free_place_grid.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Moving is an index into Boxes; that box does not block its own placement. Width and Height are
// the space asked for and exceed the box's own size in these cases.
struct TFreePlaceCase {
    const char* Name;
    int PaneWidth;
    std::vector<TqvPlacedBoxEdges> Boxes;
    std::size_t Moving;
    int Width;
    int Height;
    std::optional<QPoint> Expected;
};

// Boxes as left, top, right, bottom; the box at Moving is the one being placed.
TEST(FreePlaceGridTest, FirstFreeCornerRowByRow) {
    // Places touching an edge count as free. Beside a box ending at 110, a width of 120 fits at x
    // = 110 in a pane of 600, but a width of 270 would reach 380 in a pane of 300, so it moves
    // down to y = 90. A gap from 110 to 150 is too narrow for 120, one from 110 to 250 is not.
    const TFreePlaceCase cases[] = {
        {"an empty pane", 600, {{0, 0, 100, 80}}, 0, 120, 100, QPoint(0, 0)},
        {"right of a box", 600, {{10, 10, 110, 90}, {0, 0, 100, 80}}, 1, 120, 100, QPoint(110, 0)},
        {"below a box when no row has room",
         300,
         {{10, 10, 110, 90}, {0, 0, 250, 80}},
         1,
         270,
         100,
         QPoint(0, 90)},
        {"over a gap that is too narrow",
         800,
         {{10, 10, 110, 90}, {150, 10, 250, 90}, {0, 0, 100, 80}},
         2,
         120,
         100,
         QPoint(250, 0)},
        {"into a gap that is wide enough",
         800,
         {{10, 10, 110, 90}, {250, 10, 350, 90}, {0, 0, 100, 80}},
         2,
         120,
         100,
         QPoint(110, 0)},
        {"past overlapping boxes",
         500,
         {{10, 10, 210, 210}, {100, 50, 300, 350}, {0, 0, 100, 80}},
         2,
         120,
         100,
         QPoint(300, 0)},
        {"beside boxes sharing their left edge",
         400,
         {{10, 10, 110, 90}, {10, 100, 110, 180}, {0, 0, 150, 80}},
         2,
         170,
         100,
         QPoint(110, 0)},
        {"before a box reaching past the pane",
         400,
         {{300, 10, 600, 90}, {0, 0, 100, 80}},
         1,
         120,
         100,
         QPoint(0, 0)},
        {"beside a box left of the pane",
         400,
         {{-50, 10, 50, 410}, {0, 0, 100, 80}},
         1,
         120,
         100,
         QPoint(50, 0)},
        {"nowhere when wider than the pane", 300, {{0, 0, 400, 80}}, 0, 420, 100, std::nullopt},
    };
    for (const TFreePlaceCase& test : cases)
        EXPECT_EQ(TqvFreePlaceGrid(test.PaneWidth, test.Boxes, test.Moving)
                      .FirstFreeCorner(test.Width, test.Height),
                  test.Expected)
            << test.Name;
}

} // namespace
