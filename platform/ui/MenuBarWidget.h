#pragma once

#include <memory>

class QMenuBar;
class QWidget;

namespace platform {

class MenuBar;
class Window;

// The menu bar as a Linux desktop shows it in a document window: the menus in their order; About,
// Preferences and Quit, which desktops with an application menu keep there, at the end of Help,
// Edit and File after a separator; "Cmd+" as Ctrl, and Ctrl+Q for a Quit item without a
// shortcut. Choosing an item runs its command in the window (MenuCommands.h); an item with
// AutoEnabled is enabled, when its menu opens, only if that command can run. The shortcuts work
// while any window of the application is active and no modal window blocks this one. Each item's
// QAction carries the item's name as its object name. Raises InvalidArgumentException for a
// shortcut that names no key.
QMenuBar* makeMenuBarWidget(
    const MenuBar& bar, const std::shared_ptr<Window>& window, QWidget* parent);

} // namespace platform
