#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

// An item of the menu bar: a menu's title (holding its items), an item that runs the command bound
// to its name, or a separator (the text "-"). A document window shows it; see MenuBarWidget.h.
// Every operation raises ThreadAccessingUIException off the main thread.
class MenuItem {
public:
    // The items that desktops with an application menu keep there.
    enum class Role { Plain, About, Preferences, Quit };

    MenuItem();
    virtual ~MenuItem();
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    Role role() const { return role_; }

    const std::string& Name() const;
    void setName(const std::string& name);
    // Enabled while its command can run; else always enabled.
    bool AutoEnabled() const;
    void setAutoEnabled(bool autoEnabled);
    const std::string& Text() const;
    void setText(const std::string& text);
    bool Visible() const;
    void setVisible(bool visible);
    // "Cmd+O": Cmd stands for Ctrl on Linux. Empty for none.
    const std::string& Shortcut() const;
    void setShortcut(const std::string& shortcut);

    bool isSeparator() const;

    // Appends the item as the last of this menu (or of the menu bar).
    void AddMenu(std::unique_ptr<MenuItem> item);
    // The item of that name; on the menu bar, the menu whose title has that name.
    // NilObjectException when there is none.
    MenuItem& Child(const std::string& name) const;
    const std::vector<std::unique_ptr<MenuItem>>& items() const;

protected:
    explicit MenuItem(Role role);

private:
    Role role_;
    std::string name_;
    bool autoEnabled_ = true;
    std::string text_;
    bool visible_ = true;
    std::string shortcut_;
    std::vector<std::unique_ptr<MenuItem>> items_;
};

// The special kinds. Linux desktops keep no application menu: the platform shows About at the end
// of Help, Preferences at the end of Edit and Quit at the end of File.
class AppleMenuItem : public MenuItem {
public:
    AppleMenuItem()
        : MenuItem(Role::About)
    {
    }
};

class PrefsMenuItem : public MenuItem {
public:
    PrefsMenuItem()
        : MenuItem(Role::Preferences)
    {
    }
};

class QuitMenuItem : public MenuItem {
public:
    QuitMenuItem()
        : MenuItem(Role::Quit)
    {
    }
};

// The application's menu bar: its items are the menus.
class MenuBar : public MenuItem { };

} // namespace platform
