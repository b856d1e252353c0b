/*
 * Holds a menu item's settings and its owned child items in insertion order. Every accessor calls
 * requireMainThread first, so any use off the main thread throws. Child finds an item by name. A
 * separator is simply an item whose text equals the separator marker.
 */
#include "platform/ui/MenuItem.h"

#include "platform/errors/RuntimeException.h"
#include "platform/ui/MainThread.h"

namespace platform {

namespace {

constexpr const char* separatorText = "-";

} // namespace

MenuItem::MenuItem()
    : MenuItem(Role::Plain)
{
}

MenuItem::MenuItem(Role role)
    : role_(role)
{
    // The default constructor delegates here, so it gets the thread check too.
    requireMainThread();
}

MenuItem::~MenuItem() = default;

const std::string& MenuItem::Name() const
{
    requireMainThread();
    return name_;
}

void MenuItem::setName(const std::string& name)
{
    requireMainThread();
    name_ = name;
}

bool MenuItem::AutoEnabled() const
{
    requireMainThread();
    return autoEnabled_;
}

void MenuItem::setAutoEnabled(bool autoEnabled)
{
    requireMainThread();
    autoEnabled_ = autoEnabled;
}

const std::string& MenuItem::Text() const
{
    requireMainThread();
    return text_;
}

void MenuItem::setText(const std::string& text)
{
    requireMainThread();
    text_ = text;
}

bool MenuItem::Visible() const
{
    requireMainThread();
    return visible_;
}

void MenuItem::setVisible(bool visible)
{
    requireMainThread();
    visible_ = visible;
}

const std::string& MenuItem::Shortcut() const
{
    requireMainThread();
    return shortcut_;
}

void MenuItem::setShortcut(const std::string& shortcut)
{
    requireMainThread();
    shortcut_ = shortcut;
}

bool MenuItem::isSeparator() const
{
    // Going through Text() keeps the thread check.
    return Text() == separatorText;
}

void MenuItem::AddMenu(std::unique_ptr<MenuItem> item)
{
    requireMainThread();
    // A null pointer is refused before it can reach items_, so every stored child can be
    // dereferenced.
    if (!item)
        throw NilObjectException("No menu item to add.");
    items_.push_back(std::move(item));
}

MenuItem& MenuItem::Child(const std::string& name) const
{
    requireMainThread();
    // When several children share a name, the first one added wins.
    for (const auto& item : items_) {
        // Reads name_ directly: the thread was already checked on entry.
        if (item->name_ == name)
            return *item;
    }
    // The message names both the menu searched and the missing item.
    throw NilObjectException("The menu \"" + name_ + "\" has no item named \"" + name + "\".");
}

const std::vector<std::unique_ptr<MenuItem>>& MenuItem::items() const
{
    requireMainThread();
    return items_;
}

} // namespace platform
