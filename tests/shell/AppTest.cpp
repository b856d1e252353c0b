/*
 * Tests the application object: its registration as the single App, what opening and closing do
 * with the preferences file and the main window, which Apple events quit it, and how errors are
 * reported. It also covers how the name is taken from the bundle folder. Each fixture test gets a
 * fresh AppHarness whose app is registered as App::instance(). The harness records the message
 * boxes and beeps instead of showing them, and sets the bundle name. Seam overrides replace the
 * beep, the message box and the executable lookup for the length of one test.
 */
#include "shell/App.h"
#include "AppHarness.h"
#include "FileTestHelpers.h"
#include "HttpTestServer.h"
#include "NamedCase.h"
#include "ScopedEnvironment.h"
#include "TempFolder.h"
#include "editor/MainWindow.h"
#include "preferences/PreferencesModule.h"

#include "platform/base/Dispatch.h"
#include "platform/errors/RuntimeException.h"
#include "platform/files/Bundle.h"
#include "platform/thread/Thread.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

class AppTest : public ::testing::Test {
protected:
    // The destructor body runs before any member is destroyed, so every worker thread is stopped
    // before the environment is restored and the harness torn down.
    ~AppTest() override { platform::Thread::stopAll(); }

    static std::string preferencesFile()
    {
        // The file the preferences are read from and saved to, named after the application,
        // directly inside the folder that XDG_CONFIG_HOME names.
        return std::string(std::getenv("XDG_CONFIG_HOME")) + "/Attribute Editor";
    }

    AppHarness harness;
    // Declared after harness, so it binds to an app that has already been constructed.
    App& app = harness.app;
    // Restored once the fixture has stopped the workers that read it.
    ScopedEnvironment environment;
};

TEST_F(AppTest, InstanceIsTheRegisteredApp)
{
    EXPECT_EQ(&App::instance(), &app);
}

// A plain test with no fixture, so no harness exists and no app has been registered; asking for
// the instance throws rather than returning nothing.
TEST(AppInstanceTest, NoRegisteredAppRaises)
{
    EXPECT_THROW(App::instance(), platform::NilObjectException);
}

TEST_F(AppTest, OpenLoadsThePreferencesThenShowsTheMainWindow)
{
    // The folder may not exist yet; without it the write on the next line would silently create
    // nothing.
    std::filesystem::create_directories(std::filesystem::path(preferencesFile()).parent_path());
    // Two settings in the KEY = value form; the checks below show that both reach the
    // PreferencesModule statics.
    std::ofstream(preferencesFile()) << "MAINWINDOWHEIGHT = 700\nCHECKFORUPDATE = True\n";
    // The update check this starts goes nowhere.
    environment.set("http_proxy", "http://127.0.0.1:" + std::to_string(refusingPort()));
    app.Event_Open();
    EXPECT_EQ(PreferencesModule::mainWindowHeight_, 700);
    EXPECT_TRUE(PreferencesModule::checkForUpdate_);
    auto window = MainWindow::instance();
    EXPECT_TRUE(window->Visible());
    // The window opened with the loaded height.
    EXPECT_EQ(window->Height(), 700);
    // No message means no error was reported, not even by the update check that the refusing proxy
    // makes fail.
    EXPECT_TRUE(harness.messages.empty());
}

TEST_F(AppTest, OpenGivesMessageBoxesAndDialogsTheApplicationsName)
{
    // The display name is the bundle name with ".app" removed: "Tool.app" gives "Tool", as getName
    // does.
    harness.bundleName = "Tool.app";
    app.Event_Open();
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Tool");
}

TEST_F(AppTest, UnreadablePreferencesAreReportedAndTheMainWindowStillShows)
{
    // A folder where the preferences file should be cannot be read, even by root.
    std::filesystem::create_directories(preferencesFile());
    // Reading a folder as the preferences file fails with an IOException, which goes through the
    // unhandled-error report without stopping the opening.
    app.Event_Open();
    ASSERT_EQ(harness.messages.size(), 1u);
    // rfind with position 0 is a starts-with test; the error number depends on the system, so only
    // the text up to it is compared.
    EXPECT_EQ(harness.messages[0].rfind("Unhandled exception\nType: IOException\nNumber: ", 0), 0u)
        << harness.messages[0];
    EXPECT_TRUE(MainWindow::instance()->Visible());
}

TEST_F(AppTest, CloseClosesTheMainWindowThenSavesThePreferences)
{
    auto window = MainWindow::instance();
    window->Show();
    // Lets the show take effect before the close, so the close acts on an open window.
    QApplication::processEvents();
    app.Event_Close();
    EXPECT_FALSE(window->isOpen());
    const std::string text = files_test::contentsOf(preferencesFile());
    // Only the first saved line is checked: the saved file starts with the application's name.
    EXPECT_EQ(text.substr(0, text.find('\n')), "APPLICATIONNAME = Attribute Editor");
}

TEST_F(AppTest, QuitAppleEventQuitsAndSaves)
{
    MainWindow::instance()->Show();
    QApplication::processEvents();
    // Returning true means the event was handled; the quit itself is only queued.
    EXPECT_TRUE(app.Event_HandleAppleEvent({ "aevt", "quit" }, "aevt", "quit"));
    EXPECT_TRUE(app.isQuitting());
    // The quit runs from the event loop: the main window lets itself close and the preferences
    // are saved.
    QApplication::processEvents();
    EXPECT_FALSE(MainWindow::instance()->Visible());
    EXPECT_FALSE(files_test::contentsOf(preferencesFile()).empty());
}

// The first string of each case is the name from NamedCase, used by CaseName as the test's suffix.
struct AppleEventCase : NamedCase {
    std::string eventClass;
    std::string eventID;
    bool handled;
};

class AppleEventTest : public AppTest, public ::testing::WithParamInterface<AppleEventCase> { };

TEST_P(AppleEventTest, OnlyTheQuitEventIsHandled)
{
    const AppleEventCase& event = GetParam();
    EXPECT_EQ(app.Event_HandleAppleEvent(
                  { event.eventClass, event.eventID }, event.eventClass, event.eventID),
        event.handled);
    // An event that is not handled must also leave the app running.
    EXPECT_EQ(app.isQuitting(), event.handled);
}

// Class and ID are compared without regard to case: "AEVT"/"QUIT" quits. Any other ID, any other
// class, or empty strings quit nothing.
INSTANTIATE_TEST_SUITE_P(Events, AppleEventTest,
    ::testing::Values(AppleEventCase { "Quit", "aevt", "quit", true },
        AppleEventCase { "QuitInCapitals", "AEVT", "QUIT", true },
        AppleEventCase { "OtherID", "aevt", "oapp", false },
        AppleEventCase { "OtherClass", "misc", "quit", false },
        AppleEventCase { "Empty", "", "", false }),
    CaseName());

TEST_F(AppTest, QuittingIsForGood)
{
    EXPECT_FALSE(app.isQuitting());
    // A second call below must keep the app quitting; nothing turns quitting off.
    app.quitApplication();
    EXPECT_TRUE(app.isQuitting());
    app.quitApplication();
    EXPECT_TRUE(app.isQuitting());
}

TEST_F(AppTest, DisplayMessageBeepsThenShowsTheTextUnchanged)
{
    std::vector<std::string> calls;
    // Both overrides append to the same list, so the order of beep and box is recorded as well as
    // the text.
    platform::SeamOverride<void()> beep(platform::beepSeam(), [&] { calls.push_back("beep"); });
    platform::SeamOverride<void(const std::string&)> box(platform::messageBoxSeam(),
        [&](const std::string& text) { calls.push_back("box " + text); });
    app.displayMessage("first line\nsecond line\r\n");
    // The text reaches the box exactly as given; neither "\n" nor "\r\n" is changed.
    EXPECT_EQ(calls, (std::vector<std::string> { "beep", "box first line\nsecond line\r\n" }));
}

// An error of the class `Error` whose stack holds the given entries.
template <class Error> class WithStack : public Error {
public:
    WithStack(std::string message, std::int64_t number, std::vector<std::string> stack = {})
        : Error(std::move(message), number)
        , stack_(std::move(stack))
    {
    }

    // Returns at most `most` entries, the first ones: with 10 stored and most 4 it gives frames 0
    // to 3.
    std::vector<std::string> Stack(std::size_t most) const override
    {
        std::vector<std::string> read = stack_;
        // min keeps the size from growing, so resize only ever drops trailing entries.
        read.resize(std::min(most, read.size()));
        return read;
    }

private:
    std::vector<std::string> stack_;
};

// The report of an unhandled error.
struct ReportCase : NamedCase {
    std::string message;
    std::int64_t number;
    // How many entries named "frame 0", "frame 1" and so on the error's stack holds.
    int stackEntries;
    std::string report;
};

class ReportTest : public AppTest, public ::testing::WithParamInterface<ReportCase> { };

TEST_P(ReportTest, ShowsTheErrorAndGoesOn)
{
    const ReportCase& report = GetParam();
    std::vector<std::string> stack;
    for (int i = 0; i < report.stackEntries; ++i)
        stack.push_back("frame " + std::to_string(i));
    const WithStack<platform::IOException> error(report.message, report.number, stack);
    // true tells the caller that the error was handled, so the program goes on.
    EXPECT_TRUE(app.Event_UnhandledException(&error));
    EXPECT_EQ(harness.messages, std::vector<std::string> { report.report });
    // Each report beeps once, just before its box.
    EXPECT_EQ(harness.beeps, 1);
}

// A report is the header, then the Type and Number lines, then a Message line only when the
// message is not empty, then a Stack line with the first frame and "- " lines for further frames.
// Ten entries still give only four frames.
INSTANTIATE_TEST_SUITE_P(Reports, ReportTest,
    ::testing::Values(
        ReportCase { "Message", "Disk full", 28, 0,
            "Unhandled exception\nType: IOException\nNumber: 28\nMessage: Disk full" },
        ReportCase {
            "EmptyMessage", "", 0, 0, "Unhandled exception\nType: IOException\nNumber: 0" },
        ReportCase { "NegativeNumber", "Lost", -43, 0,
            "Unhandled exception\nType: IOException\nNumber: -43\nMessage: Lost" },
        ReportCase { "OneStackEntry", "", 5, 1,
            "Unhandled exception\nType: IOException\nNumber: 5\nStack: frame 0" },
        ReportCase { "TwoStackEntries", "m", 5, 2,
            "Unhandled exception\nType: IOException\nNumber: 5\nMessage: m\nStack: frame 0\n- "
            "frame 1" },
        ReportCase { "TenStackEntries", "m", 5, 10,
            "Unhandled exception\nType: IOException\nNumber: 5\nMessage: m\nStack: frame 0\n- "
            "frame 1\n- frame 2\n- frame 3" }),
    CaseName());

TEST_F(AppTest, ReportWithoutAnError)
{
    // With no error, only the header is shown.
    EXPECT_TRUE(app.Event_UnhandledException(nullptr));
    EXPECT_EQ(harness.messages, std::vector<std::string> { "Unhandled exception" });
}

TEST_F(AppTest, ReportNamesTheErrorsClass)
{
    // The Type line names the error's own class; the empty message adds no Message line.
    const WithStack<platform::NilObjectException> error({}, 0);
    app.Event_UnhandledException(&error);
    EXPECT_EQ(harness.messages,
        std::vector<std::string> { "Unhandled exception\nType: NilObjectException\nNumber: 0" });
}

TEST_F(AppTest, ErrorInAHandlerIsReportedAndTheProgramGoesOn)
{
    bool before = false;
    bool after = false;
    // The throw leaves the handler and reaches the app's unhandled-error report; dispatch itself
    // returns normally, so the test goes on.
    platform::dispatch([&] {
        before = true;
        throw platform::InvalidArgumentException("Month out of range");
        // Never runs: the checks below prove that the handler stopped at the throw.
        after = true;
    });
    EXPECT_TRUE(before);
    EXPECT_FALSE(after);
    ASSERT_EQ(harness.messages.size(), 1u);
    // Compared as a prefix, since a Stack line may follow the message.
    EXPECT_EQ(harness.messages[0].rfind("Unhandled exception\nType: InvalidArgumentException\n"
                                        "Number: 0\nMessage: Month out of range",
                  0),
        0u)
        << harness.messages[0];
}

struct NameCase : NamedCase {
    std::string bundle;
    std::string appName;
};

class NameTest : public AppTest, public ::testing::WithParamInterface<NameCase> { };

// Only the first ".app" is removed, wherever it is: "My.apple.app" gives "Myle.app" and
// "Tool.app.app" gives "Tool.app".
TEST_P(NameTest, BundleNameWithoutItsFirstApp)
{
    harness.bundleName = GetParam().bundle;
    EXPECT_EQ(app.getName(), GetParam().appName);
}

INSTANTIATE_TEST_SUITE_P(Names, NameTest,
    ::testing::Values(NameCase { "Bundle", "Tool.app", "Tool" },
        NameCase { "DoubleSuffix", "Tool.app.app", "Tool.app" },
        NameCase { "FirstAppAnywhere", "My.apple.app", "Myle.app" },
        NameCase { "NoApp", "Tool", "Tool" },
        NameCase { "Spaces", "Attribute Editor.app", "Attribute Editor" }),
    CaseName());

TEST_F(AppTest, NameNeedsTheExecutableThreeFoldersDeep)
{
    // An executable path too short to sit inside a bundle, and, below, no executable at all: both
    // throw instead of giving a name.
    platform::SeamOverride<std::optional<platform::FolderItem>()> shallow(
        platform::executableFileSeam(),
        [] { return std::optional<platform::FolderItem>("/opt/attribute-editor"); });
    EXPECT_THROW(app.getName(), platform::NilObjectException);

    platform::SeamOverride<std::optional<platform::FolderItem>()> none(
        platform::executableFileSeam(), [] { return std::nullopt; });
    EXPECT_THROW(app.getName(), platform::NilObjectException);
}

} // namespace
