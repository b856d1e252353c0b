#include "platform/ui/Screen.h"

#include "platform/errors/RuntimeException.h"
#include "platform/ui/MainThread.h"

#include <QGuiApplication>
#include <QScreen>

#include <string>

namespace platform {

namespace {

Geometry geometryOf(const QScreen* screen)
{
    const QRect area = screen->geometry();
    return { area.left(), area.top(), area.width(), area.height() };
}

std::vector<Geometry> desktopScreens()
{
    std::vector<Geometry> screens;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return screens;
    screens.push_back(geometryOf(primary));
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary)
            screens.push_back(geometryOf(screen));
    }
    return screens;
}

} // namespace

Geometry Screen(int index)
{
    requireMainThread();
    const std::vector<Geometry> screens = screensSeam()();
    if (index < 0 || static_cast<std::size_t>(index) >= screens.size())
        throw OutOfBoundsException("There is no screen " + std::to_string(index) + ".");
    return screens[static_cast<std::size_t>(index)];
}

Seam<std::vector<Geometry>()>& screensSeam()
{
    static Seam<std::vector<Geometry>()> seam(desktopScreens);
    return seam;
}

} // namespace platform
