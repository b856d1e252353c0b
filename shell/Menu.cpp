/*
 * Builds the menu bar from three tables of rows, one per menu. Each row gives an item's parent
 * menu, name, kind, localised text, shortcut and auto-enable flag. The constructor builds File,
 * Edit and Help in that order. build adds items in row order and finds each parent menu by name on
 * the bar, so every title row must come before the rows of its menu. instance() makes the bar on
 * the first call and keeps it in a function-local static.
 */
#include "shell/Menu.h"

#include "shell/MenuTexts.h"

#include <span>
#include <string>

namespace {

using platform::MenuItem;

// Gives each row a factory for its item's kind, so the About, Preferences and Quit rows can ask
// for the platform's special item classes while the others get a plain MenuItem.
template <class Kind> std::unique_ptr<MenuItem> make()
{
    return std::make_unique<Kind>();
}

using Text = std::string (*)(const std::string& language);

struct ItemRow {
    const char* menu; // nullptr: a menu's title, added to the menu bar
    const char* name;
    std::unique_ptr<MenuItem> (*make)();
    Text text; // nullptr: a separator
    const char* shortcut; // nullptr: left as it is
    bool autoEnabled;
};

using namespace CommonMenuModule;
using namespace MenuModule;

const ItemRow fileMenu[] = {
    { nullptr, "File", make<MenuItem>, FileText, "", true },
    { "File", "FileOpen", make<MenuItem>, FileOpenText, "Cmd+O", true },
};

const ItemRow editMenu[] = {
    { nullptr, "Edit", make<MenuItem>, EditText, "", false },
    { "Edit", "EditCut", make<MenuItem>, EditCutText, "Cmd+X", true },
    { "Edit", "EditCopy", make<MenuItem>, EditCopyText, "Cmd+C", true },
    { "Edit", "EditPaste", make<MenuItem>, EditPasteText, "Cmd+V", true },
    { "Edit", "EditClear", make<MenuItem>, EditClearText, "", true },
    { "Edit", "EditSeparator", make<MenuItem>, nullptr, nullptr, true },
    { "Edit", "EditSelectAll", make<MenuItem>, EditSelectAllText, "Cmd+A", true },
};

const ItemRow helpMenu[] = {
    { nullptr, "Help", make<MenuItem>, HelpText, "", false },
    { "Help", "HelpWebsite", make<MenuItem>, HelpWebsiteText, "", true },
    { "Help", "HelpContact", make<MenuItem>, HelpContactText, "", true },
    { "Help", "HelpDocumentation", make<MenuItem>, HelpDocumentationText, "", true },
    { "Help", "HelpTranslate", make<MenuItem>, HelpTranslateText, "", true },
    { "Help", "HelpSeparator", make<MenuItem>, nullptr, nullptr, true },
    { "Help", "AppleAbout", make<platform::AppleMenuItem>, AppleAboutText, "", true },
    { "Help", "ApplePreferences", make<platform::PrefsMenuItem>, ApplePreferencesText, "", true },
    { "Help", "AppleQuit", make<platform::QuitMenuItem>, AppleQuitText, "", true },
};

// Each item is made, set and added in the order of the rows; its menu is looked up by name anew
// for every item.
void build(Menu& bar, std::span<const ItemRow> rows)
{
    for (const ItemRow& row : rows) {
        auto item = row.make();
        item->setName(row.name);
        item->setAutoEnabled(row.autoEnabled);
        // A row with no text function becomes a separator shown as "-". The other texts are looked
        // up with an empty language argument.
        item->setText(row.text ? row.text({}) : "-");
        item->setVisible(true);
        // Title rows pass an empty string, which is still set; only the separators' nullptr skips
        // the call.
        if (row.shortcut)
            item->setShortcut(row.shortcut);
        // Child finds the menu by its name, so the title row that adds it must come earlier in the
        // table.
        MenuItem& holder = row.menu ? bar.Child(row.menu) : bar;
        holder.AddMenu(std::move(item));
    }
}

} // namespace

std::shared_ptr<Menu> Menu::instance()
{
    // make_shared runs the whole build before the assignment, so an exception thrown while
    // building leaves single empty and the next call tries again.
    static std::shared_ptr<Menu> single;
    if (!single)
        single = std::make_shared<Menu>();
    return single;
}

Menu::Menu()
{
    Untitled0();
    Untitled1();
    Untitled2();
}

void Menu::Untitled0()
{
    build(*this, fileMenu);
}

void Menu::Untitled1()
{
    build(*this, editMenu);
}

void Menu::Untitled2()
{
    build(*this, helpMenu);
}
