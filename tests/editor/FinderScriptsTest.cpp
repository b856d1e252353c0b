// The shipped scripts, as the bundle carries them, on a fake desktop.
#include "FakeDesktop.h"
#include "FileTestHelpers.h"
#include "NamedCase.h"
#include "PrivateProcessView.h"
#include "ScopedEnvironment.h"

#include "platform/errors/RuntimeException.h"
#include "platform/files/ScriptRunner.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;
// Environment variables to set, or to remove when they have no value.
using Settings = std::vector<std::pair<const char*, std::optional<std::string>>>;

// Runs the named script from the bundle's resources folder, with no arguments and under the shared
// time limit. failureOf relies on a failing script raising platform::RuntimeException, so a plain
// call fails the test on any script error.
void runShipped(const std::string& name)
{
    platform::runShellScript(platform::FolderItem(std::string(BUNDLE_RESOURCES) + "/" + name), {},
        platform::scriptTimeLimit);
}

// The error the shipped script raises; fails the test when it raises none.
platform::RuntimeException failureOf(const std::string& name)
{
    // Hands back a copy of the caught exception. When the script succeeds, ADD_FAILURE marks the
    // test failed without stopping it, and a default exception is returned so the caller's checks
    // on ErrorNumber and Message still run.
    try {
        runShipped(name);
    } catch (const platform::RuntimeException& error) {
        return error;
    }
    ADD_FAILURE() << name << " succeeded";
    return platform::RuntimeException();
}

class QuitScriptTest : public ::testing::Test {
protected:
    // Skips every test of this fixture, and of the suites built on it, where the process view is
    // not private. The desktop member is already built by then, because members are constructed
    // before SetUp runs.
    void SetUp() override { SKIP_UNLESS_PROCESS_VIEW_IS_PRIVATE(); }

    FakeDesktop desktop;
};

TEST_F(QuitScriptTest, NoFileManagerRunningIsNotAnError)
{
    // With no file manager started, the script must not raise and the fakes must log nothing.
    runShipped("QuitFinderScript.scpt");
    EXPECT_EQ(desktop.calls(), Calls {});
}

// The first value of each initializer fills the NamedCase base; then come the manager to start and
// the calls expected from it, in order.
struct ManagerCase : NamedCase {
    FakeManager manager;
    Calls calls;
};

class QuitManagerTest : public QuitScriptTest,
                        public ::testing::WithParamInterface<ManagerCase> { };

// Every other file manager's command is on PATH too: only the running one may be called.
TEST_P(QuitManagerTest, AsksTheRunningOneThroughItsOwnCommandAndWaitsForItsEnd)
{
    // start returns only once the fake runs, so the script can find it. runShipped has returned
    // before the check, so the process being gone shows that the script waited for its end rather
    // than only asking it to quit.
    const pid_t manager = desktop.start(GetParam().manager);
    runShipped("QuitFinderScript.scpt");
    EXPECT_EQ(desktop.calls(), GetParam().calls);
    EXPECT_FALSE(processRunning(manager));
}

// A trailing "X ended" means the fake also got SIGTERM after its quit command. Dolphin's case
// expects none, so its quit command alone must end it. Thunar runs as "Thunar" yet is asked
// through the lowercase "thunar" command.
INSTANTIATE_TEST_SUITE_P(Managers, QuitManagerTest,
    ::testing::Values(
        ManagerCase { "Nautilus", { "nautilus" }, { "nautilus --quit", "nautilus ended" } },
        ManagerCase { "Nemo", { "nemo" }, { "nemo --quit", "nemo ended" } },
        ManagerCase { "Caja", { "caja", { "--no-desktop" } }, { "caja --quit", "caja ended" } },
        // Xfce's and Plasma's sessions keep them running for the bus, which starts them again.
        ManagerCase { "Thunar", { "Thunar", { "--daemon" } }, { "thunar --quit", "thunar ended" } },
        ManagerCase { "Dolphin", { "dolphin", { "--daemon" } }, { "dolphin quit" } },
        ManagerCase { "PCManFMQt", { "pcmanfm-qt" }, { "pcmanfm-qt --quit", "pcmanfm-qt ended" } },
        // No quit command: it ends cleanly on SIGTERM.
        ManagerCase { "PCManFM", { "pcmanfm" }, { "pcmanfm ended" } }),
    CaseName());

// A file manager process, and whether it still runs after the quit step.
struct Instance {
    FakeManager manager;
    bool stays;
};

struct DesktopCase : NamedCase {
    std::vector<Instance> instances;
    Calls calls;
};

class QuitDesktopTest : public QuitScriptTest,
                        public ::testing::WithParamInterface<DesktopCase> { };

// Nothing would start the desktop again. Where only a quit command reaches the windows, it would
// reach the desktop too: they stay as well.
TEST_P(QuitDesktopTest, LeavesTheProcessThatDrawsTheDesktopRunning)
{
    // Filled in the order of the case's instances, so pids[i] pairs with instance i in the loop
    // below.
    std::vector<pid_t> pids;
    for (const Instance& instance : GetParam().instances)
        pids.push_back(desktop.start(instance.manager));
    runShipped("QuitFinderScript.scpt");
    EXPECT_EQ(desktop.calls(), GetParam().calls);
    for (std::size_t i = 0; i < pids.size(); ++i) {
        const FakeManager& manager = GetParam().instances[i].manager;
        EXPECT_EQ(processRunning(pids[i]), GetParam().instances[i].stays)
            << manager.name << " " << ::testing::PrintToString(manager.arguments);
    }
}

// In LXDE only the plain pcmanfm, started without --desktop, gets SIGTERM, so a single "pcmanfm
// ended" is logged. MATE's caja has no --no-desktop, so it draws the desktop and stays, unlike the
// Caja case above, which passes --no-desktop and is quit.
INSTANTIATE_TEST_SUITE_P(Desktops, QuitDesktopTest,
    ::testing::Values(DesktopCase { "LXDE",
                          { { { "pcmanfm", { "--desktop", "--profile", "LXDE" } }, true },
                              { { "pcmanfm" }, false } },
                          { "pcmanfm ended" } },
        DesktopCase { "LXQt",
            { { { "pcmanfm-qt", { "--desktop", "--profile=lxqt" } }, true },
                { { "pcmanfm-qt" }, true } },
            {} },
        DesktopCase { "MATE", { { { "caja" }, true } }, {} }),
    CaseName());

TEST_F(QuitScriptTest, LeavesTheFileManagersOfOtherUsersAlone)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "starting a process as another user needs root";
    const pid_t nautilus = desktop.start({ .name = "nautilus", .user = files_test::otherAccount });
    const pid_t pcmanfm = desktop.start({ .name = "pcmanfm", .user = files_test::otherAccount });
    runShipped("QuitFinderScript.scpt");
    // Neither another user's Nautilus, which would take a quit command, nor its PCManFM, which
    // would take SIGTERM, may be reached: no call is logged and both still run.
    EXPECT_EQ(desktop.calls(), Calls {});
    EXPECT_TRUE(processRunning(nautilus));
    EXPECT_TRUE(processRunning(pcmanfm));
}

TEST_F(QuitScriptTest, AFileManagerThatStaysIsAnError)
{
    desktop.start({ .name = "nautilus", .stubborn = true });
    // The script must fail with status 1 and name the process. The log holds only "nautilus
    // --quit" with no "nautilus ended", which shows that no SIGTERM followed the ignored quit
    // command.
    const auto error = failureOf("QuitFinderScript.scpt");
    EXPECT_EQ(error.ErrorNumber, 1);
    EXPECT_NE(error.Message.find(": The file manager (process "), std::string::npos)
        << error.Message;
    EXPECT_NE(error.Message.find("is still running 5 seconds after it was asked to quit."),
        std::string::npos)
        << error.Message;
    EXPECT_EQ(desktop.calls(), Calls { "nautilus --quit" });
}

TEST(ActivateScriptTest, ShowsTheHomeFolderThroughTheBusWhichStartsTheFileManager)
{
    // Built here rather than in QuitScriptTest, so this test runs whether or not the process view
    // is private. The default argument lets the bus start the fake FileManager1 service.
    FakeDesktop desktop;
    runShipped("ActivateFinderScript.scpt");
    EXPECT_EQ(desktop.calls(), Calls { "ShowFolders ['" + desktop.homeURI() + "'] ''" });
}

struct NoServiceCase : NamedCase {
    bool service;
    // What changes in the fake desktop's environment for the run.
    std::function<Settings(const FakeDesktop&)> environment;
    std::string message;
};

class ActivateFailureTest : public ::testing::TestWithParam<NoServiceCase> { };

TEST_P(ActivateFailureTest, SaysWhyOnStandardErrorAndFails)
{
    const NoServiceCase& failure = GetParam();
    // The desktop is built before the ScopedEnvironment, so the case's settings apply on top of
    // the desktop's environment. Being destroyed first, they are undone before the desktop undoes
    // its own.
    FakeDesktop desktop(failure.service);
    ScopedEnvironment variables;
    for (const auto& [name, value] : failure.environment(desktop))
        variables.set(name, value);

    const auto error = failureOf("ActivateFinderScript.scpt");
    EXPECT_EQ(error.ErrorNumber, 1);
    // One substring covers the script name, its exit status and the case's message, so the message
    // must directly follow the status.
    EXPECT_NE(error.Message.find(
                  "ActivateFinderScript.scpt\" ended with exit status 1: " + failure.message),
        std::string::npos)
        << error.Message;
    EXPECT_EQ(desktop.calls(), Calls {});
}

INSTANTIATE_TEST_SUITE_P(Failures, ActivateFailureTest,
    ::testing::Values(NoServiceCase { "NoSessionBus", true,
                          [](const FakeDesktop& desktop) {
                              return Settings {
                                  { "DBUS_SESSION_BUS_ADDRESS", std::nullopt },
                                  { "XDG_RUNTIME_DIR", desktop.folder.folder("runtime") },
                              };
                          },
                          "There is no session bus to start the file manager through." },
        NoServiceCase { "BusGone", true,
            [](const FakeDesktop& desktop) {
                // The socket path, "gone" in the desktop folder, is never created here.
                return Settings {
                    { "DBUS_SESSION_BUS_ADDRESS", "unix:path=" + desktop.folder / "gone" },
                };
            },
            "The file manager cannot be started through the session bus: Failed to open "
            "connection" },
        NoServiceCase { "NoFileManagerService", false,
            [](const FakeDesktop&) { return Settings {}; },
            "The file manager cannot be started through the session bus: Error "
            "org.freedesktop.DBus.Error.ServiceUnknown" },
        NoServiceCase { "NoHome", true,
            [](const FakeDesktop&) {
                return Settings {
                    { "HOME", std::nullopt },
                };
            },
            "HOME is not set: there is no home folder to show." }),
    CaseName());

} // namespace
