#include "platform/ui/OnScreen.h"

#include "platform/ui/MainThread.h"
#include "platform/ui/Screen.h"

#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

// Edges in 64 bits, right and bottom excluded: a stored place near the ends of int adds up
// without overflowing. A frame without size counts as one point.
struct Box {
    std::int64_t left, top, right, bottom;
};

Box boxOf(const Geometry& g)
{
    return { g.left, g.top, std::int64_t(g.left) + std::max(g.width, 1),
        std::int64_t(g.top) + std::max(g.height, 1) };
}

// Overlaps are bounded by a screen's size, so the product fits.
std::int64_t overlap(const Box& a, const Box& b)
{
    const std::int64_t width = std::min(a.right, b.right) - std::max(a.left, b.left);
    const std::int64_t height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return width > 0 && height > 0 ? width * height : 0;
}

double distance(const Box& a, const Box& b)
{
    const auto gap = [](std::int64_t startA, std::int64_t endA, std::int64_t startB,
                         std::int64_t endB) {
        return static_cast<double>(std::max<std::int64_t>({ 0, startB - endA, startA - endB }));
    };
    return std::hypot(gap(a.left, a.right, b.left, b.right), gap(a.top, a.bottom, b.top, b.bottom));
}

bool coveredBy(const Box& frame, const std::vector<Geometry>& areas)
{
    QRegion screens;
    Box bounds = boxOf(areas.front());
    for (const Geometry& area : areas) {
        screens += QRect(area.left, area.top, area.width, area.height);
        const Box box = boxOf(area);
        bounds = { std::min(bounds.left, box.left), std::min(bounds.top, box.top),
            std::max(bounds.right, box.right), std::max(bounds.bottom, box.bottom) };
    }
    // Outside the screens' bounds it cannot be covered; inside them it fits a QRect safely.
    if (frame.left < bounds.left || frame.top < bounds.top || frame.right > bounds.right
        || frame.bottom > bounds.bottom)
        return false;
    const QRect rect(static_cast<int>(frame.left), static_cast<int>(frame.top),
        static_cast<int>(frame.right - frame.left), static_cast<int>(frame.bottom - frame.top));
    return QRegion(rect).subtracted(screens).isEmpty();
}

const Geometry& nearestArea(const Box& frame, const std::vector<Geometry>& areas)
{
    const auto closer = [&frame](const Geometry& a, const Geometry& b) {
        const std::int64_t overlapA = overlap(frame, boxOf(a));
        const std::int64_t overlapB = overlap(frame, boxOf(b));
        if (overlapA != overlapB)
            return overlapA > overlapB;
        return distance(frame, boxOf(a)) < distance(frame, boxOf(b));
    };
    return *std::min_element(areas.begin(), areas.end(), closer);
}

// The frame kept within the given available areas; with no area it comes back unchanged.
Geometry keepWithin(const Geometry& frame, const std::vector<Geometry>& areas)
{
    if (areas.empty())
        return frame;
    const Box box = boxOf(frame);
    if (coveredBy(box, areas))
        return frame;
    const Geometry& area = nearestArea(box, areas);
    const int width = std::min(frame.width, area.width);
    const int height = std::min(frame.height, area.height);
    const auto clamped = [](int start, int areaStart, int areaSize, int size) {
        return static_cast<int>(std::clamp<std::int64_t>(
            start, areaStart, std::int64_t(areaStart) + areaSize - std::max(size, 0)));
    };
    return { clamped(frame.left, area.left, area.width, width),
        clamped(frame.top, area.top, area.height, height), width, height };
}

} // namespace

Geometry keepOnScreen(const Geometry& frame)
{
    requireMainThread();
    std::vector<Geometry> areas;
    for (const ScreenArea& screen : screensSeam()())
        areas.push_back(screen.available);
    return keepWithin(frame, areas);
}

} // namespace platform
