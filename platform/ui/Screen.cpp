/*
 * Reads each screen's whole and available areas from Qt, main screen first, behind a seam that
 * tests can replace. Screen indexes into whatever list the seam returns.
 */
#include "platform/ui/Screen.h"

#include "platform/errors/RuntimeException.h"
#include "platform/ui/MainThread.h"

#include <QGuiApplication>
#include <QScreen>

#include <string>

namespace platform {

namespace {

Geometry geometryOf(const QRect& area)
{
    return { area.left(), area.top(), area.width(), area.height() };
}

ScreenArea areaOf(const QScreen* screen)
{
    return { geometryOf(screen->geometry()), geometryOf(screen->availableGeometry()) };
}

std::vector<ScreenArea> desktopScreens()
{
    std::vector<ScreenArea> screens;
    const QScreen* primary = QGuiApplication::primaryScreen();
    // With no primary screen the list is empty, and Screen then throws for every index.
    if (!primary)
        return screens;
    screens.push_back(areaOf(primary));
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary)
            screens.push_back(areaOf(screen));
    }
    return screens;
}

} // namespace

Geometry Screen(int index)
{
    requireMainThread();
    const std::vector<ScreenArea> screens = screensSeam()();
    // Example: with two screens, index 2 or -1 throws OutOfBoundsException.
    if (index < 0 || static_cast<std::size_t>(index) >= screens.size())
        throw OutOfBoundsException("There is no screen " + std::to_string(index) + ".");
    return screens[static_cast<std::size_t>(index)].whole;
}

Seam<std::vector<ScreenArea>()>& screensSeam()
{
    // Built on first call with the desktop reader as its default.
    static Seam<std::vector<ScreenArea>()> seam(desktopScreens);
    return seam;
}

} // namespace platform
