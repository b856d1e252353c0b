#include "NamedCase.h"

#include "platform/ui/OnScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include <climits>
#include <ostream>

using namespace platform;

namespace {

[[maybe_unused]] void PrintTo(const Geometry& g, std::ostream* out)
{
    *out << "{" << g.left << ", " << g.top << ", " << g.width << " x " << g.height << "}";
}

// A wide screen, and a smaller one to its right that starts lower: above it lies no screen.
const std::vector<Geometry> twoScreens = { { 0, 0, 1920, 1080 }, { 1920, 200, 1280, 1024 } };

struct PlaceCase : NamedCase {
    Geometry frame;
    Geometry kept;
};

class KeepWithinTest : public ::testing::TestWithParam<PlaceCase> { };

TEST_P(KeepWithinTest, PullsThePlaceOntoTheNearestScreen)
{
    EXPECT_EQ(keepWithin(GetParam().frame, twoScreens), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(Places, KeepWithinTest,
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

TEST(KeepWithinTest, WithoutScreensThePlaceStays)
{
    const Geometry far { -9000, 9000, 550, 550 };
    EXPECT_EQ(keepWithin(far, {}), far);
}

TEST(KeepOnScreenTest, UsesTheScreensOfTheSession)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const Geometry inside { area.x() + 10, area.y() + 10, 100, 100 };
    EXPECT_EQ(keepOnScreen(inside), inside);

    const Geometry kept = keepOnScreen({ area.right() + 5000, area.y() + 10, 100, 100 });
    EXPECT_EQ(kept, (Geometry { area.x() + area.width() - 100, area.y() + 10, 100, 100 }));
}

} // namespace
