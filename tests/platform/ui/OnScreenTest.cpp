/*
 * Checks keepOnScreen, which moves a frame, and shrinks it when needed, so it lies within the
 * screens' usable areas, against screen lists supplied through a SeamOverride on screensSeam. Each
 * ScreenArea pairs a screen's full rectangle with the part that panels and docks leave; the cases
 * show the frame is kept to that second part, and that with no screens at all the frame comes back
 * unchanged.
 */
#include "GeometryPrint.h"
#include "NamedCase.h"

#include "platform/ui/OnScreen.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

#include <climits>

using namespace platform;

namespace {

// A wide screen, and a smaller one to its right that starts lower: above it lies no screen.
const std::vector<ScreenArea> twoScreens = { { { 0, 0, 1920, 1080 }, { 0, 0, 1920, 1080 } },
    { { 1920, 200, 1280, 1024 }, { 1920, 200, 1280, 1024 } } };

struct PlaceCase : NamedCase {
    Geometry frame;
    Geometry kept;
};

class KeepOnScreenPlaceTest : public ::testing::TestWithParam<PlaceCase> { };

TEST_P(KeepOnScreenPlaceTest, PullsThePlaceOntoTheNearestScreen)
{
    // While desktop is in scope, the screen list comes from twoScreens.
    SeamOverride<std::vector<ScreenArea>()> desktop(screensSeam(), [] { return twoScreens; });
    EXPECT_EQ(keepOnScreen(GetParam().frame), GetParam().kept);
}

// FarRight ends at 1920 + 1280 - 550 = 2650, so its right edge meets the lower screen's;
// TallerThanItsScreen is cut to that screen's 1024 and moved to its top at 200; frames at the
// extremes of int land on a screen without overflowing.
INSTANTIATE_TEST_SUITE_P(Places, KeepOnScreenPlaceTest,
    ::testing::Values(PlaceCase { "InsideOneScreen", { 100, 50, 550, 550 }, { 100, 50, 550, 550 } },
        PlaceCase { "AcrossBothScreens", { 1700, 300, 550, 550 }, { 1700, 300, 550, 550 } },
        PlaceCase { "FillingAScreen", { 1920, 200, 1280, 1024 }, { 1920, 200, 1280, 1024 } },
        PlaceCase { "PartlyAboveTheLowerScreen", { 2000, 100, 550, 550 }, { 2000, 200, 550, 550 } },
        PlaceCase { "PartlyOffTheLeftEdge", { -300, 400, 550, 550 }, { 0, 400, 550, 550 } },
        PlaceCase { "FarRight", { 100000, 500, 550, 550 }, { 2650, 500, 550, 550 } },
        PlaceCase { "FarAboveAndLeft", { -5000, -5000, 550, 550 }, { 0, 0, 550, 550 } },
        PlaceCase { "TallerThanItsScreen", { 2000, 300, 550, 32767 }, { 2000, 200, 550, 1024 } },
        PlaceCase { "LargerThanAnyScreen", { 0, 0, 3000, 2000 }, { 0, 0, 1920, 1080 } },
        PlaceCase {
            "LargestNumbers", { INT_MAX, INT_MAX, INT_MAX, INT_MAX }, { 1920, 200, 1280, 1024 } },
        PlaceCase { "SmallestNumbers", { INT_MIN, INT_MIN, 550, 550 }, { 0, 0, 550, 550 } }),
    CaseName());

TEST(KeepOnScreenTest, KeepsToTheAreaThePanelsLeaveOnTheDesktopsScreens)
{
    // A panel takes the top 30 points of the main screen, a dock the left 60 of the other.
    const std::vector<ScreenArea> screens = { { { 0, 0, 1440, 900 }, { 0, 30, 1440, 870 } },
        { { 1440, 0, 1280, 1024 }, { 1500, 0, 1220, 1024 } } };
    SeamOverride<std::vector<ScreenArea>()> desktop(screensSeam(), [&] { return screens; });

    EXPECT_EQ(keepOnScreen({ 100, 100, 420, 120 }), (Geometry { 100, 100, 420, 120 }));
    // Top 0 lies under the panel, so the frame moves down to 30.
    EXPECT_EQ(keepOnScreen({ 100, 0, 420, 120 }), (Geometry { 100, 30, 420, 120 }));
    // 1450 falls within the dock's 60 points, so the frame moves to 1500.
    EXPECT_EQ(keepOnScreen({ 1450, 500, 420, 120 }), (Geometry { 1500, 500, 420, 120 }));
    // Pulled to the nearest corner of the usable area: 1500 + 1220 - 420 = 2300 and 1024 - 120 =
    // 904.
    EXPECT_EQ(keepOnScreen({ 9000, 9000, 420, 120 }), (Geometry { 2300, 904, 420, 120 }));
}

TEST(KeepOnScreenTest, WithoutScreensThePlaceStays)
{
    SeamOverride<std::vector<ScreenArea>()> desktop(
        screensSeam(), [] { return std::vector<ScreenArea> {}; });
    const Geometry far { -9000, 9000, 550, 550 };
    EXPECT_EQ(keepOnScreen(far), far);
}

} // namespace
