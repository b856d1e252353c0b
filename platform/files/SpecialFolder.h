#pragma once

#include "platform/files/FolderItem.h"

#include <optional>

namespace platform::SpecialFolder {

// The user's Preferences folder: $XDG_CONFIG_HOME, else ~/.config, created when missing; nil only
// when it cannot be had.
std::optional<FolderItem> Preferences();

} // namespace platform::SpecialFolder
