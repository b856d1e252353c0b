#include "GeometryPrint.h"
#include "UiTestSupport.h"

#include "platform/ui/OnScreen.h"

#include <QGuiApplication>
#include <QScreen>

#include <climits>

using namespace platform;

namespace {

class OnScreenTest : public UiTest {
protected:
    // The available area of the one screen the tests have.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const int right = area.left() + area.width();
    const int bottom = area.top() + area.height();
};

TEST_F(OnScreenTest, AFrameIsMovedOntoTheScreenAsLittleAsItTakes)
{
    ASSERT_GE(area.width(), 420);
    ASSERT_GE(area.height(), 120);
    const struct {
        const char* what;
        Geometry frame;
        Geometry kept;
    } cases[] = {
        { "inside", { area.left() + 5, area.top() + 7, 420, 120 },
            { area.left() + 5, area.top() + 7, 420, 120 } },
        { "touching the far corner", { right - 420, bottom - 120, 420, 120 },
            { right - 420, bottom - 120, 420, 120 } },
        { "partly beyond the far edges", { right - 100, bottom - 50, 420, 120 },
            { right - 420, bottom - 120, 420, 120 } },
        { "far beyond the far edges", { 5000, 4000, 420, 120 },
            { right - 420, bottom - 120, 420, 120 } },
        { "before the near edges", { area.left() - 30, area.top() - 1, 420, 120 },
            { area.left(), area.top(), 420, 120 } },
        { "at the ends of the range", { INT_MAX, INT_MIN, 420, 120 },
            { right - 420, area.top(), 420, 120 } },
        { "only across", { 9000, area.top() + 3, 420, 120 },
            { right - 420, area.top() + 3, 420, 120 } },
        { "larger than the screen", { area.left() + 10, area.top() + 10, INT_MAX, 100000 },
            { area.left(), area.top(), area.width(), area.height() } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(keepOnScreen(c.frame), c.kept) << c.what;
}

} // namespace
