#include "platform/ui/ApplicationMenus.h"

#include <utility>

namespace platform {

namespace {

struct Menus {
    std::shared_ptr<MenuBar> bar;
    MenuHandlers handlers;
};

Menus& menus()
{
    // Never destroyed: the application object empties it as it goes, which may be at exit.
    static Menus& menus = *new Menus;
    return menus;
}

} // namespace

const std::shared_ptr<MenuBar>& applicationMenuBar()
{
    return menus().bar;
}

void setApplicationMenuBar(std::shared_ptr<MenuBar> menuBar)
{
    menus().bar = std::move(menuBar);
}

MenuHandlers& applicationMenuHandlers()
{
    return menus().handlers;
}

} // namespace platform
