#pragma once

#include "platform/ui/MenuItem.h"

#include <memory>

// The menu bar: the File, Edit and Help menus with all their items, built once, when the one
// instance is made, and never changed afterwards. Commands are bound to the items by name.
class Menu : public platform::MenuBar {
public:
    // The one menu bar, built on the first call; a build that fails leaves none.
    static std::shared_ptr<Menu> instance();

    // Builds the File, Edit and Help menus, in this order.
    Menu();

    // Builds the File menu.
    void Untitled0();
    // Builds the Edit menu.
    void Untitled1();
    // Builds the Help menu, which holds the About, Preferences and Quit items as well.
    void Untitled2();
};
