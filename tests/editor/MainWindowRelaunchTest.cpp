/*
 * Tests the main window's relaunch button, which should run a quit script from the bundle's
 * Resources folder, pause for 1000 ms and then run an activate script, all without changing what
 * the window shows. RecordedRelaunchTest replaces the script runner and the sleep with seams that
 * append to one shared event list. This lets cases check the exact order, make one named script
 * throw, or take away the executable the bundle is found from. ShippedRelaunchTest keeps the real
 * runner and the bundled scripts, and records into a fake desktop instead. Each failure is
 * expected to show up as exactly one unhandled-exception message.
 */
#include "EditorFixture.h"
#include "FakeDesktop.h"
#include "NamedCase.h"
#include "PrivateProcessView.h"

#include "platform/files/Bundle.h"
#include "platform/files/ScriptRunner.h"
#include "platform/thread/SleepCurrent.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::FolderItem;
using platform::ScriptParameters;
using Events = std::vector<std::string>;

class MainWindowRelaunchTest : public EditorFixture {
protected:
    std::string resources() const
    {
        // The shipped tests build this path on disk; the recorded tests only compare script paths
        // against it.
        return bundleParent / "Attribute Editor.app/Contents/Resources";
    }

    // What the window shows, which a relaunch leaves as it is.
    std::string shown() const
    {
        std::string text;
        auto& list = window().MainListBox();
        for (std::int64_t row = 0; row < list.RowCount(); ++row)
            text += list.CellValueAt(row, 0) + (list.Selected(row) ? " (selected), " : ", ");
        return text + "name: " + window().NameTextField().Text()
            + (window().ApplyPushButton().Enabled() ? ", apply" : "")
            + (window().DeleteBevelButton().Enabled() ? ", delete" : "");
    }

    void press() { window().RelaunchBevelButton().Push(); }
};

// The scripts and the pause recorded instead of run; the script named `failing` raises.
class RecordedRelaunchTest : public MainWindowRelaunchTest {
protected:
    // The full sequence a successful relaunch records; the failure cases compare against a prefix
    // of it.
    Events relaunch() const
    {
        return { "run " + resources() + "/QuitFinderScript.scpt with 0 parameters", "pause 1000",
            "run " + resources() + "/ActivateFinderScript.scpt with 0 parameters" };
    }

    Events events;
    std::string failing;

private:
    platform::SeamOverride<void(const FolderItem&, const ScriptParameters&)> runner_ {
        platform::executeAppleScriptSeam(),
        [this](const FolderItem& file, const ScriptParameters& parameters) {
            // The run is recorded before any throw, so a failing script still shows up in events.
            events.push_back("run " + file.NativePath() + " with "
                + std::to_string(parameters.size()) + " parameters");
            // Only the file name is compared, not the full path.
            if (file.Name() == failing)
                throw platform::IOException("the script failed", 5);
        }
    };
    platform::SeamOverride<void(std::int64_t)> pause_ { platform::sleepCurrentSeam(),
        [this](std::int64_t milliseconds) {
            // The pause is recorded rather than slept, so no test waits a second.
            events.push_back("pause " + std::to_string(milliseconds));
        } };
};

enum class Shown { nothing, folder, selectedItem };

struct ShownCase : NamedCase {
    Shown shown;
};

class RelaunchWhateverShownTest : public RecordedRelaunchTest,
                                  public ::testing::WithParamInterface<ShownCase> { };

TEST_P(RelaunchWhateverShownTest, QuitsPausesAndActivatesWithEmptyParameters)
{
    temp.file("a.txt");
    temp.file("b.txt");
    // nothing leaves the list empty, folder lists the temp folder, and selectedItem also selects
    // b.txt.
    if (GetParam().shown != Shown::nothing)
        listTemp();
    if (GetParam().shown == Shown::selectedItem)
        selectRow("b.txt");
    const std::string before = shown();

    press();
    EXPECT_EQ(events, relaunch());
    // A clean relaunch adds no unhandled-exception report.
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(shown(), before);
}

INSTANTIATE_TEST_SUITE_P(Windows, RelaunchWhateverShownTest,
    ::testing::Values(ShownCase { "NothingListed", Shown::nothing },
        ShownCase { "FolderListed", Shown::folder },
        ShownCase { "ItemSelected", Shown::selectedItem }),
    CaseName());

struct FailureCase : NamedCase {
    std::string failing;
    std::size_t eventsRun; // how much of the relaunch happens
};

class RelaunchFailureTest : public RecordedRelaunchTest,
                            public ::testing::WithParamInterface<FailureCase> { };

TEST_P(RelaunchFailureTest, AFailingScriptEndsTheRelaunchWithOneReport)
{
    failing = GetParam().failing;
    press();
    const Events all = relaunch();
    // A failing Quit stops after its own run, leaving 1 event; Activate is the last step, so all 3
    // are recorded, its own run included.
    EXPECT_EQ(events, Events(all.begin(), all.begin() + long(GetParam().eventsRun)));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].starts_with(
        "Unhandled exception\nType: IOException\nNumber: 5\nMessage: the script failed"))
        << messages[0];
}

INSTANTIATE_TEST_SUITE_P(Scripts, RelaunchFailureTest,
    ::testing::Values(FailureCase { "Quit", "QuitFinderScript.scpt", 1 },
        FailureCase { "Activate", "ActivateFinderScript.scpt", 3 }),
    CaseName());

struct ExecutableCase : NamedCase {
    std::optional<FolderItem> executable;
};

class RelaunchWithoutBundleTest : public RecordedRelaunchTest,
                                  public ::testing::WithParamInterface<ExecutableCase> { };

TEST_P(RelaunchWithoutBundleTest, NoFolderToFindTheScriptsInIsANilObject)
{
    {
        // The override lives only in this block, so it is gone before the assertions run.
        const platform::SeamOverride<std::optional<FolderItem>()> executable(
            platform::executableFileSeam(), [] { return GetParam().executable; });
        press();
    }
    // In both cases no script runs, and the failure is reported as a NilObjectException.
    EXPECT_EQ(events, Events {});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].starts_with("Unhandled exception\nType: NilObjectException\n"))
        << messages[0];
}

INSTANTIATE_TEST_SUITE_P(Executables, RelaunchWithoutBundleTest,
    ::testing::Values(ExecutableCase { "NoExecutable", std::nullopt },
        ExecutableCase { "ExecutableAtTheRoot", FolderItem("/attribute-editor") }),
    CaseName());

// The real runner and the scripts the bundle carries, on a fake desktop.
class ShippedRelaunchTest : public MainWindowRelaunchTest {
protected:
    FakeDesktop desktop;

private:
    platform::SeamOverride<void(std::int64_t)> pause_ { platform::sleepCurrentSeam(),
        [this](std::int64_t milliseconds) {
            // This goes into the desktop's list so the pause lands between the file manager's
            // calls, after its quit and before the folder is shown.
            desktop.record("pause " + std::to_string(milliseconds));
        } };
};

TEST_F(ShippedRelaunchTest, QuitsTheRunningFileManagerThenShowsTheHomeFolder)
{
    // Skipped unless the program has its own process view, as set up by sharedProcessViewReason.
    SKIP_UNLESS_PROCESS_VIEW_IS_PRIVATE();
    // The bundle's Resources folder, reached through an alias.
    std::filesystem::create_directories(bundleParent / "Attribute Editor.app/Contents");
    // Only Contents is a real folder, so Resources exists solely as the link.
    std::filesystem::create_directory_symlink(BUNDLE_RESOURCES, resources());
    desktop.start({ "nautilus" });

    press();
    // The pause comes only after the file manager has ended, and the home folder is shown with an
    // empty second argument.
    EXPECT_EQ(desktop.calls(),
        (Events { "nautilus --quit", "nautilus ended", "pause 1000",
            "ShowFolders ['" + desktop.homeURI() + "'] ''" }));
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(ShippedRelaunchTest, AMissingScriptIsReportedAndNothingFollows)
{
    // No Resources folder is created here, so the quit script is missing and the relaunch stops
    // before the pause, leaving the desktop untouched.
    press();
    EXPECT_EQ(desktop.calls(), Events {});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].starts_with("Unhandled exception\nType: IOException\nNumber: 2\n"
                                        "Message: "
        + resources() + "/QuitFinderScript.scpt: No such file or directory"))
        << messages[0];
}

} // namespace
