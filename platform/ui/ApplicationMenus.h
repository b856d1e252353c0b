#pragma once

#include "platform/ui/MenuHandlers.h"

#include <memory>

namespace platform {

class MenuBar;

// The application's menus, which the application object hands over: the menu bar that document
// windows built from then on show, and the handlers bound at application level, which a command
// asks after the window's own (MenuCommands.h).
const std::shared_ptr<MenuBar>& applicationMenuBar();
void setApplicationMenuBar(std::shared_ptr<MenuBar> menuBar);
MenuHandlers& applicationMenuHandlers();

} // namespace platform
