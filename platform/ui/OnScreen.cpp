#include "platform/ui/OnScreen.h"

#include "platform/ui/MainThread.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace platform {

namespace {

// Frames may lie anywhere in the int range: their arithmetic is done in 64 bits.
std::int64_t centreOf(int start, int length)
{
    return static_cast<std::int64_t>(start) + length / 2;
}

// How far a point lies outside the range [start, start + length): 0 inside it.
std::int64_t distanceOutside(std::int64_t point, int start, int length)
{
    const std::int64_t end = static_cast<std::int64_t>(start) + length;
    return point < start ? start - point : (point >= end ? point - end + 1 : 0);
}

// The screen holding the frame's centre, else the one closest to it.
QScreen* nearestScreen(const Geometry& frame)
{
    const std::int64_t x = centreOf(frame.left, frame.width);
    const std::int64_t y = centreOf(frame.top, frame.height);
    QScreen* nearest = nullptr;
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->geometry();
        const std::int64_t dx = distanceOutside(x, area.left(), area.width());
        const std::int64_t dy = distanceOutside(y, area.top(), area.height());
        const std::int64_t distance = dx + dy;
        if (distance < best) {
            best = distance;
            nearest = screen;
        }
    }
    return nearest;
}

// The start that puts a length inside the area's range, moved as little as it takes.
int keptInside(int start, int length, int areaStart, int areaLength)
{
    const std::int64_t last = static_cast<std::int64_t>(areaStart) + areaLength - length;
    return static_cast<int>(std::clamp<std::int64_t>(start, areaStart, last));
}

} // namespace

Geometry keepOnScreen(const Geometry& frame)
{
    requireMainThread();
    const QScreen* screen = nearestScreen(frame);
    if (!screen)
        return frame;
    const QRect area = screen->availableGeometry();
    Geometry kept = frame;
    kept.width = std::min(frame.width, area.width());
    kept.height = std::min(frame.height, area.height());
    kept.left = keptInside(frame.left, kept.width, area.left(), area.width());
    kept.top = keptInside(frame.top, kept.height, area.top(), area.height());
    return kept;
}

} // namespace platform
