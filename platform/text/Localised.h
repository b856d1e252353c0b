#pragma once

#include <string>

namespace platform {

// The localised text stored under `key` (for example "MainWindow.NameLabelText") for the language,
// the empty language meaning the user's. The texts ship with the program; an unknown key raises
// InvalidArgumentException, since it can only be a mistake in the program.
std::string localised(const std::string& key, const std::string& language = {});

} // namespace platform
