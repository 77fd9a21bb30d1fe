/*
 * Runs KeepInside over a table of rectangles and checks that each one lands at the expected corner
 * of its area with width and height unchanged.
 */
#include "framework/core/Types.h"
#include "support/TestMain.h"

#include <gtest/gtest.h>

namespace {

struct KeepCase {
    const char* what;
    TRect rect;
    TRect area;
    TPoint expected;
};

TEST(KeepInside, MovesARectangleBackIntoTheAreaWithoutResizingIt)
{
    const TRect screen = Bounds(0, 0, 1024, 768);
    // Starts 30 down and is 738 high, so it ends at 768 like the screen.
    const TRect belowPanel = Bounds(0, 30, 1024, 738);
    // 900 + 400 = 1300 passes 1024, so the left edge moves to 1024 - 400 = 624. When the rectangle
    // is larger than the area, the left or top edge wins: 1200 wide gives 0, not 1024 - 1200 =
    // -176.
    const KeepCase cases[] = {
        {"inside stays", Bounds(100, 100, 400, 300), screen, {100, 100}},
        {"past the right edge", Bounds(900, 100, 400, 300), screen, {624, 100}},
        {"past the bottom edge", Bounds(100, 600, 400, 300), screen, {100, 468}},
        {"left of the area", Bounds(-20, 100, 400, 300), screen, {0, 100}},
        {"above the area", Bounds(100, -5, 400, 300), screen, {100, 0}},
        {"under a top panel", Bounds(100, 10, 400, 300), belowPanel, {100, 30}},
        {"wider than the area keeps its left edge in", Bounds(300, 100, 1200, 300), screen, {0, 100}},
        {"taller than the area keeps its title bar in", Bounds(100, 200, 400, 900), screen, {100, 0}},
        {"taller than the area below a panel", Bounds(100, 200, 400, 900), belowPanel, {100, 30}},
    };
    for (const KeepCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TRect kept = KeepInside(c.rect, c.area);
        EXPECT_EQ((TPoint{kept.Left, kept.Top}), c.expected);
        EXPECT_EQ(kept.Width(), c.rect.Width());
        EXPECT_EQ(kept.Height(), c.rect.Height());
    }
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
