#include "platform/ui/MenuCommands.h"

#include "platform/base/Dispatch.h"
#include "platform/ui/ApplicationMenus.h"
#include "platform/ui/TextFieldCommands.h"
#include "platform/ui/Window.h"

namespace platform {

namespace {

// The handlers bound to the name, the window's first. Copies: a handler may close the window
// that holds it.
std::vector<std::function<bool()>> handlersOf(const Window* window, const std::string& itemName)
{
    std::vector<std::function<bool()>> handlers;
    if (window) {
        if (const auto* handler = window->menuHandler(itemName))
            handlers.push_back(*handler);
    }
    if (const auto* handler = applicationMenuHandlers().find(itemName))
        handlers.push_back(*handler);
    return handlers;
}

} // namespace

bool canRunMenuCommand(const Window* window, const std::string& itemName)
{
    return !handlersOf(window, itemName).empty() || canRunTextFieldCommand(itemName);
}

void runMenuCommand(Window* window, const std::string& itemName)
{
    dispatch([&] {
        for (const auto& handler : handlersOf(window, itemName)) {
            if (handler())
                return;
        }
        runTextFieldCommand(itemName);
    });
}

} // namespace platform
