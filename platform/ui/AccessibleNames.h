#pragma once

#include <memory>
#include <vector>

namespace platform {

class Control;

// Gives each control that shows no text of its own (text fields, lists) the name that screen
// readers say for it, as a sighted user reads the window: the nearest label on its left on the
// same line, else the caption of the group box it sits in.
void nameControlsForScreenReaders(const std::vector<std::unique_ptr<Control>>& controls);

} // namespace platform
