#include "platform/ui/MenuBarWidget.h"

#include "platform/errors/RuntimeException.h"
#include "platform/ui/MenuCommands.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/QtText.h"
#include "platform/ui/Window.h"

#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

namespace {

using Role = MenuItem::Role;

// The menu, by its title's name, that Linux desktops put each special item in.
const char* menuNameFor(Role role)
{
    switch (role) {
    case Role::About:
        return "Help";
    case Role::Preferences:
        return "Edit";
    default:
        return "File";
    }
}

// A "&" shows as itself, not as the mark of an access key.
QString shownText(const MenuItem& item)
{
    return toQString(item.Text()).replace(QLatin1Char('&'), QLatin1String("&&"));
}

QKeySequence keysOf(const MenuItem& item)
{
    const std::string& shortcut = item.Shortcut();
    if (shortcut.empty())
        return item.role() == Role::Quit ? QKeySequence(Qt::CTRL | Qt::Key_Q) : QKeySequence();
    const QKeySequence keys = QKeySequence::fromString(
        toQString(shortcut).replace(QLatin1String("Cmd+"), QLatin1String("Ctrl+")),
        QKeySequence::PortableText);
    if (keys.isEmpty() || keys[0].key() == Qt::Key_unknown)
        throw InvalidArgumentException("\"" + shortcut + "\" names no key.");
    return keys;
}

void addItem(QMenu& menu, const MenuItem& item, const std::weak_ptr<Window>& window)
{
    QAction* action = item.isSeparator() ? menu.addSeparator() : menu.addAction(shownText(item));
    action->setObjectName(toQString(item.Name()));
    action->setVisible(item.Visible());
    if (item.isSeparator())
        return;
    action->setShortcut(keysOf(item));
    action->setShortcutContext(Qt::ApplicationShortcut);
    // Read when the menu opens.
    action->setData(item.AutoEnabled());
    QObject::connect(action, &QAction::triggered, action, [window, name = item.Name()] {
        if (const auto owner = window.lock())
            runMenuCommand(owner.get(), name);
    });
}

void enableItems(const QMenu& menu, const std::weak_ptr<Window>& window)
{
    const auto owner = window.lock();
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator() && action->data().toBool())
            action->setEnabled(
                owner && canRunMenuCommand(owner.get(), toBytes(action->objectName())));
    }
}

void addSeparatorAfterItems(QMenu& menu)
{
    const auto actions = menu.actions();
    if (!actions.isEmpty() && !actions.back()->isSeparator())
        menu.addSeparator();
}

} // namespace

QMenuBar* makeMenuBarWidget(
    const MenuBar& bar, const std::shared_ptr<Window>& window, QWidget* parent)
{
    // Taken back from the parent when a shortcut stops the building.
    auto widget = std::make_unique<QMenuBar>(parent);
    // A desktop's global menu would take the bar out of the window it belongs to.
    widget->setNativeMenuBar(false);
    const std::weak_ptr<Window> owner = window;
    std::map<std::string, QMenu*> menus;
    std::vector<std::pair<QMenu*, const MenuItem*>> specials;
    for (const auto& title : bar.items()) {
        QMenu* menu = widget->addMenu(shownText(*title));
        menu->menuAction()->setObjectName(toQString(title->Name()));
        menu->menuAction()->setVisible(title->Visible());
        menus.emplace(title->Name(), menu);
        for (const auto& item : title->items()) {
            if (item->role() == Role::Plain)
                addItem(*menu, *item, owner);
            else
                specials.emplace_back(menu, item.get());
        }
        QObject::connect(
            menu, &QMenu::aboutToShow, menu, [menu, owner] { enableItems(*menu, owner); });
    }
    // Kept in the menu that holds it where there is no menu of that name.
    for (const auto& [builtIn, item] : specials) {
        const auto found = menus.find(menuNameFor(item->role()));
        QMenu& menu = found == menus.end() ? *builtIn : *found->second;
        addSeparatorAfterItems(menu);
        addItem(menu, *item, owner);
    }
    return widget.release();
}

} // namespace platform
