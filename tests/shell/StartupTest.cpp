/*
 * Tests the application's startup and its quit. _EarlyStartup must build the file types and
 * register an App that has the build's version, the shared menu bar and a quit handler. _Main is
 * driven through runMain, which is given arguments, a condition, an action and a time limit, and
 * is expected to return 0. One run opens the folder named on the command line. The other quits
 * through the main window's menu. Both then check that no message box was recorded and that the
 * preferences file was written.
 */
#include "shell/Startup.h"
#include "AppHarness.h"
#include "FileTestHelpers.h"
#include "MenuBarOf.h"
#include "RunMain.h"
#include "TempFolder.h"
#include "editor/MainWindow.h"
#include "shell/App.h"
#include "shell/FileTypes.h"
#include "shell/Menu.h"
#include "shell/Version.h"

#include <QAction>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

using namespace std::chrono_literals;

// The preferences file was written at quit.
void expectPreferencesSaved()
{
    // Reads the "Attribute Editor" file from the configuration folder that XDG_CONFIG_HOME names.
    // Only the first line is compared, so the rest of the saved preferences can change without
    // breaking these tests.
    const std::string saved
        = files_test::contentsOf(std::string(std::getenv("XDG_CONFIG_HOME")) + "/Attribute Editor");
    EXPECT_EQ(saved.substr(0, saved.find('\n')), "APPLICATIONNAME = Attribute Editor");
}

TEST(StartupTest, EarlyStartupBuildsTheFileTypesAndRegistersTheApp)
{
    // No App has been registered before _EarlyStartup, so asking for the instance throws.
    EXPECT_THROW(App::instance(), platform::NilObjectException);
    _EarlyStartup();
    ASSERT_NE(FileTypes::AnyFile(), nullptr);
    EXPECT_TRUE(FileTypes::AnyFile()->isRegistered());
    App& app = App::instance();
    EXPECT_EQ(app.MajorVersion(), ApplicationVersion::majorVersion);
    EXPECT_EQ(app.MinorVersion(), ApplicationVersion::minorVersion);
    EXPECT_FALSE(app.isQuitting());
    EXPECT_EQ(app.MenuBar(), Menu::instance());
    EXPECT_NE(app.menuHandler("AppleQuit"), nullptr);
}

TEST(StartupTest, MainOpensTheArgumentsAndRunsUntilTheQuit)
{
    // The harness stands the executable in a bundle and records message boxes; _Main registers
    // its own App.
    AppHarness harness;
    TempFolder opened;
    opened.file("item");

    bool listed = false;
    // Records in listed whether the main window is visible, shows the opened folder, and has
    // exactly one row, the item made at 164.
    const auto listedAndShown = [&] {
        const auto window = MainWindow::instance();
        listed = window->Visible() && window->folder()
            && window->folder()->NativePath() == opened.path()
            && window->MainListBox().RowCount() == 1;
        return listed;
    };
    EXPECT_EQ(runMain({ opened.path() }, listedAndShown, quitTheApplication, 10s), 0);

    EXPECT_TRUE(listed);
    // _Main registers its own App, so the current instance is no longer the one the harness made.
    EXPECT_NE(&App::instance(), &harness.app);
    EXPECT_TRUE(harness.messages.empty());
    expectPreferencesSaved();
}

TEST(StartupTest, QuitFromTheMainWindowsMenuEndsWithZeroAndSavesThePreferences)
{
    AppHarness harness;
    QAction* quit = nullptr;
    const auto quitShown = [&] {
        const auto window = MainWindow::instance();
        // Finds the quit action by its object name in the window's menu bar, and yields null while
        // there is no bar.
        quit = menuBarOf(*window) ? menuBarOf(*window)->findChild<QAction*>("AppleQuit") : nullptr;
        return window->Visible() && quit;
    };
    bool chosen = false;
    const auto chooseQuit = [&] {
        chosen = true;
        // Triggering the action marks the App as quitting at once, before runMain returns.
        quit->trigger();
        EXPECT_TRUE(App::instance().isQuitting());
    };
    EXPECT_EQ(runMain({}, quitShown, chooseQuit, 10s), 0);

    EXPECT_TRUE(chosen);
    EXPECT_TRUE(harness.messages.empty());
    expectPreferencesSaved();
}

} // namespace
