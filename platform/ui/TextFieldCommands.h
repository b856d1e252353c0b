#pragma once

#include <string>

namespace platform {

// The Edit commands that the focused text field carries out itself, by menu item name: "EditCut",
// "EditCopy", "EditPaste", "EditClear" (removes the selected text) and "EditSelectAll".

// True when the name is one of them and the focused text field can carry it out now.
bool canRunTextFieldCommand(const std::string& itemName);
// Carries it out; false when it could not run.
bool runTextFieldCommand(const std::string& itemName);

} // namespace platform
