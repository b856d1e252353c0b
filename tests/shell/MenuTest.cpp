/*
 * Tests the menu bar that Menu builds and what its items do, with the start-up's own bar and
 * bindings in place. A single table gives every item in build order: as built, as bound to the App
 * or the MainWindow, and as Qt shows it on Linux. Commands become Ctrl, and Preferences and Quit
 * move out of Help into Edit and File with a separator before them. The fixture shows and
 * activates the main window, then finds the menu's QActions by object name and triggers them. A
 * browser seam records each web address opened, or reports failure while browserOpens is false.
 */
#include "shell/Menu.h"
#include "AppHarness.h"
#include "MenuBarOf.h"
#include "NamedCase.h"
#include "editor/MainWindow.h"
#include "preferences/PreferencesWindow.h"
#include "shell/AboutWindow.h"
#include "shell/App.h"
#include "shell/ApplicationMenuHandlers.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/ShowURL.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::MenuItem;
using platform::Window;
using Role = MenuItem::Role;

namespace {

// Which object holds a handler for an item's name: neither, the App, or the main window.
enum class Bound { Nothing, App, MainWindow };

// Every item of the menu bar in the order it is built: where it is built, what it is, what binds
// its name, and where Linux shows it (with a separator added before it or not).
struct MenuRow {
    const char* menu; // "": a menu's title, on the menu bar
    const char* name;
    Role role;
    // "-" makes the item a separator.
    const char* text;
    // The built shortcut, written with Cmd; shownShortcut is what Qt shows for it.
    const char* shortcut;
    // Stored as built; the title check below shows that Edit and Help are enabled on the bar even
    // with this false.
    bool autoEnabled;
    Bound bound;
    // The menu Linux shows the item in, which differs from menu for Preferences and Quit.
    const char* shownIn;
    bool separatorAdded;
    const char* shownShortcut;
};

// Rows follow build order: each title, then its items. The last three Help rows carry the roles
// that move them.
const MenuRow menuTable[] = {
    { "", "File", Role::Plain, "File", "", true, Bound::Nothing, "", false, "" },
    { "File", "FileOpen", Role::Plain, "Open...", "Cmd+O", true, Bound::MainWindow, "File", false,
        "Ctrl+O" },
    { "", "Edit", Role::Plain, "Edit", "", false, Bound::Nothing, "", false, "" },
    { "Edit", "EditCut", Role::Plain, "Cut", "Cmd+X", true, Bound::Nothing, "Edit", false,
        "Ctrl+X" },
    { "Edit", "EditCopy", Role::Plain, "Copy", "Cmd+C", true, Bound::Nothing, "Edit", false,
        "Ctrl+C" },
    { "Edit", "EditPaste", Role::Plain, "Paste", "Cmd+V", true, Bound::Nothing, "Edit", false,
        "Ctrl+V" },
    { "Edit", "EditClear", Role::Plain, "Clear", "", true, Bound::Nothing, "Edit", false, "" },
    { "Edit", "EditSeparator", Role::Plain, "-", "", true, Bound::Nothing, "Edit", false, "" },
    { "Edit", "EditSelectAll", Role::Plain, "Select all", "Cmd+A", true, Bound::Nothing, "Edit",
        false, "Ctrl+A" },
    { "", "Help", Role::Plain, "Help", "", false, Bound::Nothing, "", false, "" },
    { "Help", "HelpWebsite", Role::Plain, "Go to the website...", "", true, Bound::App, "Help",
        false, "" },
    { "Help", "HelpContact", Role::Plain, "Contact us...", "", true, Bound::App, "Help", false,
        "" },
    { "Help", "HelpDocumentation", Role::Plain, "Read the documentation...", "", true, Bound::App,
        "Help", false, "" },
    { "Help", "HelpTranslate", Role::Plain, "Translate into another language...", "", true,
        Bound::App, "Help", false, "" },
    { "Help", "HelpSeparator", Role::Plain, "-", "", true, Bound::Nothing, "Help", false, "" },
    { "Help", "AppleAbout", Role::About, "About...", "", true, Bound::App, "Help", false, "" },
    { "Help", "ApplePreferences", Role::Preferences, "Preferences...", "", true, Bound::App, "Edit",
        true, "" },
    { "Help", "AppleQuit", Role::Quit, "Quit", "", true, Bound::App, "File", true, "Ctrl+Q" },
};

// An item as built: its menu, name, kind, text, shortcut and switches.
std::string builtLine(const std::string& menu, const std::string& name, Role role,
    const std::string& text, const std::string& shortcut, bool autoEnabled, bool visible)
{
    // The role is written as its number and each flag as 0 or 1, so that whole lines compare as
    // text.
    return menu + "/" + name + " role " + std::to_string(static_cast<int>(role)) + " \"" + text
        + "\" \"" + shortcut + "\" auto " + std::to_string(autoEnabled) + " visible "
        + std::to_string(visible);
}

std::string builtLine(const std::string& menu, const MenuItem& item)
{
    return builtLine(menu, item.Name(), item.role(), item.Text(), item.Shortcut(),
        item.AutoEnabled(), item.Visible());
}

// An item as shown: its name, text and shortcut, or "-" for a separator.
std::string shownLine(const std::string& name, const std::string& text, const std::string& keys)
{
    // Any separator reduces to "-", whatever its name.
    return text == "-" ? "-" : name + " \"" + text + "\" \"" + keys + "\"";
}

std::string shownLine(const QAction& action)
{
    // A separator's text is replaced by "-", so it matches a "-" row from the table.
    return shownLine(action.objectName().toStdString(),
        action.isSeparator() ? "-" : action.text().toStdString(),
        action.shortcut().toString().toStdString());
}

// The start-up's menu bar and bindings, the main window built and shown, every web address the
// browser opens and every message box recorded.
class MenuTest : public ::testing::Test {
protected:
    MenuTest()
    {
        harness.app.setMenuBar(Menu::instance());
        _ApplicationAddMenuHandlers();
        mainWindow = MainWindow::instance();
        mainWindow->Show();
        mainWindow->activate();
        // Waits until the window is active, so key clicks and focus in the tests reach it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(mainWindow->widget()));
    }

    QAction& action(const std::string& name) const
    {
        // Searches every descendant of the window's bar by object name, which is the item's name.
        // Throwing names the missing item instead of returning a null reference.
        auto* found = menuBarOf(*mainWindow)->findChild<QAction*>(QString::fromStdString(name));
        if (!found)
            throw std::runtime_error("no action " + name);
        return *found;
    }

    // Counts the open windows whose object is a W or derives from it.
    template <class W> static int openWindowsOf()
    {
        int count = 0;
        for (const auto& window : Window::openWindows())
            count += dynamic_cast<W*>(window.get()) != nullptr;
        return count;
    }

    AppHarness harness;
    std::shared_ptr<MainWindow> mainWindow;
    std::vector<std::string> opened;
    // While false, the seam records nothing and reports that the page did not open.
    bool browserOpens = true;
    platform::SeamOverride<bool(const std::string&)> browser { platform::showURLSeam(),
        [this](const std::string& url) {
            if (browserOpens)
                opened.push_back(url);
            return browserOpens;
        } };
};

TEST_F(MenuTest, EveryItemAsBuiltBoundAndShown)
{
    std::vector<std::string> built;
    for (const auto& title : Menu::instance()->items()) {
        built.push_back(builtLine("", *title));
        for (const auto& item : title->items())
            built.push_back(builtLine(title->Name(), *item));
    }
    std::vector<std::string> expected;
    for (const MenuRow& row : menuTable)
        expected.push_back(
            builtLine(row.menu, row.name, row.role, row.text, row.shortcut, row.autoEnabled, true));
    EXPECT_EQ(built, expected);

    for (const MenuRow& row : menuTable) {
        // Each row must be bound to exactly the object its Bound names; Nothing means that neither
        // the app nor the window handles it.
        EXPECT_EQ(harness.app.menuHandler(row.name) != nullptr, row.bound == Bound::App)
            << row.name;
        EXPECT_EQ(mainWindow->menuHandler(row.name) != nullptr, row.bound == Bound::MainWindow)
            << row.name;
    }

    // Above the main window's content, which keeps its size.
    ASSERT_NE(menuBarOf(*mainWindow), nullptr);
    EXPECT_EQ(mainWindow->Height(), 550);
    // The widget is taller than the content by contentTop, where the bar sits, so the content
    // keeps its 550.
    EXPECT_EQ(mainWindow->widget()->height(), 550 + mainWindow->contentTop());
    std::vector<std::string> titles;
    for (const QAction* title : menuBarOf(*mainWindow)->actions())
        titles.push_back(title->text().toStdString() + (title->isEnabled() ? "" : " disabled"));
    EXPECT_EQ(titles, (std::vector<std::string> { "File", "Edit", "Help" }));
    for (const char* title : { "File", "Edit", "Help" }) {
        std::vector<std::string> shownItems;
        for (const QAction* item : action(title).menu()->actions())
            shownItems.push_back(shownLine(*item));
        std::vector<std::string> expectedItems;
        for (const MenuRow& row : menuTable) {
            // Rows shown in another menu are skipped. So Edit ends with a separator and
            // Preferences, and File ends with a separator and Quit.
            if (std::string(row.shownIn) != title)
                continue;
            if (row.separatorAdded)
                expectedItems.push_back("-");
            expectedItems.push_back(shownLine(row.name, row.text, row.shownShortcut));
        }
        EXPECT_EQ(shownItems, expectedItems) << title;
    }
}

TEST_F(MenuTest, AskedForAgainTheMenuBarIsTheSameAndNotBuiltAgain)
{
    const auto first = Menu::instance();
    EXPECT_EQ(Menu::instance(), first);
    EXPECT_EQ(harness.app.MenuBar(), first);
    // Still three titles and eight Help items, so no second build added duplicates.
    EXPECT_EQ(first->items().size(), 3u);
    EXPECT_EQ(first->Child("Help").items().size(), 8u);
}

struct PageCase : NamedCase {
    const char* item;
    // A pointer to the App's handler, so the test can call it directly as well as through the
    // menu.
    bool (App::*handler)();
    const char* url;
};

class HelpPageTest : public MenuTest, public ::testing::WithParamInterface<PageCase> { };

TEST_P(HelpPageTest, OpensItsPageInTheBrowser)
{
    const PageCase& page = GetParam();
    action(page.item).trigger();
    EXPECT_TRUE((harness.app.*page.handler)());
    // Once from the menu and once from the direct call, so the page appears twice.
    EXPECT_EQ(opened, (std::vector<std::string> { page.url, page.url }));
    EXPECT_TRUE(harness.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Pages, HelpPageTest,
    ::testing::Values(PageCase { "Website", "HelpWebsite", &App::_HelpWebsite_Action,
                          "http://www.quorvane.example" },
        PageCase { "Contact", "HelpContact", &App::_HelpContact_Action,
            "http://www.quorvane.example/contacts.php" },
        PageCase { "Documentation", "HelpDocumentation", &App::_HelpDocumentation_Action,
            "http://www.quorvane.example/contentsgrid.php" },
        PageCase { "Translate", "HelpTranslate", &App::_HelpTranslate_Action,
            "http://www.quorvane.example/translate.php" }),
    CaseName());

TEST_F(MenuTest, APageThatCannotOpenIsReportedOnceAndTheProgramGoesOn)
{
    browserOpens = false;
    // The failure is reported as an UnsupportedOperationException naming the page; the next
    // trigger shows that the menu still works afterwards.
    action("HelpContact").trigger();
    browserOpens = true;
    ASSERT_EQ(harness.messages.size(), 1u);
    EXPECT_EQ(harness.messages[0].rfind("Unhandled exception\nType: UnsupportedOperationException\n"
                                        "Number: 0\nMessage: The desktop could not open "
                                        "http://www.quorvane.example/contacts.php.",
                  0),
        0u)
        << harness.messages[0];
    action("HelpWebsite").trigger();
    // Only the website, since the failed contact page recorded nothing.
    EXPECT_EQ(opened, std::vector<std::string> { "http://www.quorvane.example" });
    EXPECT_EQ(harness.messages.size(), 1u);
}

TEST_F(MenuTest, AboutAgainShowsTheOpenAboutWindow)
{
    action("AppleAbout").trigger();
    const auto about = AboutWindow::instance();
    EXPECT_TRUE(about->Visible());
    // A second About reuses and shows the open window instead of making another.
    action("AppleAbout").trigger();
    EXPECT_EQ(AboutWindow::instance(), about);
    EXPECT_EQ(openWindowsOf<AboutWindow>(), 1);
    EXPECT_TRUE(about->Visible());
    EXPECT_TRUE(harness.messages.empty());
}

TEST_F(MenuTest, PreferencesAgainWhileTheSheetIsOpenBringsItForward)
{
    int shown = 0;
    bool againReturned = false;
    // Called each time a modal window is shown, from inside its modal loop, so the code here runs
    // while the first Preferences sheet is open.
    platform::SeamOverride<void(Window&)> onShow(Window::modalShown(), [&](Window& window) {
        if (++shown > 1) {
            // A nested loop: end every loop, or the first one would never return.
            ADD_FAILURE() << "a second modal loop ran";
            QCoreApplication::exit(1);
            return;
        }
        // Triggered again while the sheet is open; this must return at once and bring the same
        // sheet forward, not start a second loop.
        action("ApplePreferences").trigger();
        againReturned = true;
        EXPECT_EQ(openWindowsOf<PreferencesWindow>(), 1);
        EXPECT_TRUE(window.Visible());
        EXPECT_EQ(QApplication::activeModalWidget(), window.widget());
        // The sheet is parented on the main window.
        EXPECT_EQ(window.widget()->parentWidget(), mainWindow->widget());
        // OK closes the sheet, which ends its loop and lets the outer trigger return.
        QTest::mouseClick(
            dynamic_cast<PreferencesWindow&>(window).OKPushButton().widget(), Qt::LeftButton);
    });
    action("ApplePreferences").trigger();
    EXPECT_TRUE(againReturned);
    EXPECT_EQ(shown, 1);
    // After OK, no preferences window is left open.
    EXPECT_EQ(openWindowsOf<PreferencesWindow>(), 0);
    EXPECT_TRUE(harness.messages.empty());
}

TEST_F(MenuTest, TheEditItemsActOnTheFocusedField)
{
    auto& field = mainWindow->NameTextField();
    field.setEnabled(true);
    field.setText("report.txt");
    // The Edit items act on whichever field has the focus, so the field must be enabled and
    // focused first.
    field.SetFocus();
    action("EditSelectAll").trigger();
    // With the whole text selected, Cut empties the field and puts the text on the clipboard.
    action("EditCut").trigger();
    EXPECT_EQ(field.Text(), "");
    EXPECT_EQ(QApplication::clipboard()->text(), "report.txt");
    action("EditPaste").trigger();
    EXPECT_EQ(field.Text(), "report.txt");
}

TEST_F(MenuTest, ControlOOpensTheOpenDialog)
{
    std::vector<std::string> filters;
    platform::SeamOverride<std::optional<platform::FolderItem>(const std::string&)> dialog(
        platform::openFileDialogSeam(), [&](const std::string& filter) {
            filters.push_back(filter);
            // Returning nothing acts as a cancelled dialog, so only the filter is observed.
            return std::nullopt;
        });
    QTest::keyClick(mainWindow->widget(), Qt::Key_O, Qt::ControlModifier);
    // The dialog is asked for the filter text that FileTypes::All() gives.
    EXPECT_EQ(filters, std::vector<std::string> { "Any File" });
}

} // namespace
