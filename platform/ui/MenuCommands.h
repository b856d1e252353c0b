#pragma once

#include <string>

namespace platform {

class Window;

// True when the command of the item named `itemName` can run now in the window (nil for none):
// the window or the application binds a handler to the name, or the focused text field can carry
// it out (TextFieldCommands.h).
bool canRunMenuCommand(const Window* window, const std::string& itemName);

// Runs the command of the item as a choice in its menu does: the window's handler, then the
// application's, then the focused text field's own command, each only while none before it has
// handled the command. Through the dispatcher: an error reaches the report of unhandled errors
// once.
void runMenuCommand(Window* window, const std::string& itemName);

} // namespace platform
