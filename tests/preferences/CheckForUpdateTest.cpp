/*
 * Tests the update check by pointing http_proxy at a local test server, so each request the worker
 * sends can be read back and each answer scripted. runCheck starts a CheckForUpdateThread, gives
 * up its own reference and runs the Qt event loop until the harness records a message or the
 * worker has been released. Tests then compare the server's recorded requests and the harness's
 * messages. Parameterised suites cover how a bundle name becomes the URL path and User-Agent, and
 * which answer bodies count as newer than 9.1; the later tests drive Event_Open through the
 * preferences file.
 */
#include "AppHarness.h"
#include "HttpTestServer.h"
#include "NamedCase.h"
#include "ScopedEnvironment.h"
#include "TempFolder.h"
#include "editor/MainWindow.h"
#include "preferences/CheckForUpdateThread.h"
#include "preferences/PreferencesModule.h"

#include "platform/thread/Thread.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Behaviour = HttpTestServer::Behaviour;

// The notice as the application hands it to its message box.
std::string noticeFor(const std::string& name)
{
    // Carriage returns separate the lines of the expected text; "\r\r" leaves an empty line
    // between the heading and the body.
    return "Update notification\r\rA new version of " + name
        + " is available online.\rYou can download it right now from our website.";
}

// The check with the option on, its requests sent through http_proxy to the test server, the way
// a user behind a proxy reaches the update server.
class CheckForUpdateTest : public ::testing::Test {
protected:
    CheckForUpdateTest() { environment.set("http_proxy", server.address()); }
    // The body runs before any member is destroyed, so a worker still running is stopped while the
    // server and harness it talks to still exist.
    ~CheckForUpdateTest() override { platform::Thread::stopAll(); }

    // Starts the check's worker for the application of the harness's bundle, running version 9.1
    // (the version the answers below are written for, whatever the build's), held by nobody but
    // the platform as the check at launch leaves it; lets the main loop run until a notice has
    // shown or the worker has finished and gone.
    std::weak_ptr<platform::Thread> runCheck()
    {
        // The trailing 9 and 1 are the running major and minor version that every AnswerCase body
        // is compared against.
        auto worker = std::make_shared<CheckForUpdateThread>(harness.app.getName(), 9, 1);
        const std::weak_ptr<platform::Thread> running = worker;
        worker->Start();
        // From here only the platform keeps the worker alive, so the weak pointer expires exactly
        // when the worker has finished and been released.
        worker.reset();
        // After 20000 ms this records a failure but still returns, and each caller checks the
        // result itself.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !harness.messages.empty() || running.expired(); }, 20000));
        return running;
    }

    static std::string preferencesFile()
    {
        return std::string(std::getenv("XDG_CONFIG_HOME")) + "/Attribute Editor";
    }

    AppHarness harness;
    HttpTestServer server;
    ScopedEnvironment environment;
};

// bundle is the harness's bundle name; target and userAgent are the URL path segment and header
// value the request must carry for it.
struct RequestCase : NamedCase {
    std::string bundle;
    std::string target;
    std::string userAgent;
};

class RequestTest : public CheckForUpdateTest,
                    public ::testing::WithParamInterface<RequestCase> { };

TEST_P(RequestTest, AsksForTheApplicationsVersionFileOnce)
{
    harness.bundleName = GetParam().bundle;
    runCheck();
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].line,
        "GET http://updates.quorvane.example/" + GetParam().target + "/version.txt HTTP/1.1");
    EXPECT_EQ(requests[0].values("User-Agent"), std::vector<std::string> { GetParam().userAgent });
    // The LineBreaks case would produce this header if its CR LF reached the request unescaped.
    EXPECT_TRUE(requests[0].values("X-Injected").empty());
    EXPECT_TRUE(harness.messages.empty());
}

// For "My Big #1 Tool.app" the ".app" is cut, spaces dropped and letters lowered to "mybig#1tool",
// then "#" is escaped as %23; the User-Agent keeps the name as written. "...app" leaves "..",
// whose dots are escaped as %2E.
INSTANTIATE_TEST_SUITE_P(Names, RequestTest,
    ::testing::Values(
        RequestCase { "RealName", "Attribute Editor.app", "attributeeditor", "Attribute Editor" },
        RequestCase {
            "SpacesCapitalsAndHash", "My Big #1 Tool.app", "mybig%231tool", "My Big #1 Tool" },
        RequestCase { "PercentAndQuestionMark", "100% Sure?.app", "100%25sure%3F", "100% Sure?" },
        RequestCase { "NotAscii", "Éditeur Pro.app", "%C3%A9diteurpro", "Éditeur Pro" },
        RequestCase { "LineBreaks", "Tool\r\nX-Injected: yes.app", "tool%0D%0Ax-injected%3Ayes",
            "ToolX-Injected: yes" },
        RequestCase { "DotDot", "...app", "%2E%2E", ".." }),
    CaseName());

// body and status are what the server answers; notice says whether exactly one notice and one beep
// must follow; application is the name the bundle is built from.
struct AnswerCase : NamedCase {
    std::string body;
    bool notice;
    int status = 200;
    std::string application = "Attribute Editor";
};

class AnswerTest : public CheckForUpdateTest, public ::testing::WithParamInterface<AnswerCase> { };

TEST_P(AnswerTest, ANewerVersionOfTheApplicationIsAnnounced)
{
    harness.bundleName = GetParam().application + ".app";
    server.answer(GetParam().status, GetParam().body);
    runCheck();
    ASSERT_EQ(server.requests().size(), 1u);
    if (GetParam().notice) {
        EXPECT_EQ(harness.messages, std::vector<std::string> { noticeFor(GetParam().application) });
        EXPECT_EQ(harness.beeps, 1);
    } else {
        // The streamed text is evaluated only when the expectation fails, so front() is reached
        // only when a message exists.
        EXPECT_TRUE(harness.messages.empty()) << harness.messages.front();
    }
}

// With 9.1 running, "9.10" is newer because the minor part is compared as the number 10, while
// "9.1.7" is not newer. The name is matched ignoring case but with its spaces, and a 404 body is
// still read. The version must follow the name directly, so in "Tool 10.5 9.2" with the name "Tool
// 10.5" only 9.2 is compared.
INSTANTIATE_TEST_SUITE_P(Answers, AnswerTest,
    ::testing::Values(AnswerCase { "NewerMinor", "Attribute Editor 9.2", true },
        AnswerCase { "NewerMajor", "Attribute Editor\r\n10.0\r\n", true },
        AnswerCase { "NameInCapitals", "ATTRIBUTE EDITOR 9.2", true },
        AnswerCase { "TwoDigitMinor", "Attribute Editor 9.10", true },
        AnswerCase { "TwoDigitMajor", "Attribute Editor 19.1", true },
        AnswerCase { "ErrorStatus", "Attribute Editor 9.2", true, 404 },
        AnswerCase { "RunningVersion", "Attribute Editor 9.1", false },
        AnswerCase { "OlderVersion", "Attribute Editor 8.5", false },
        AnswerCase { "FixOfTheRunningVersion", "Attribute Editor 9.1.7", false },
        AnswerCase { "NoVersion", "Attribute Editor", false },
        AnswerCase { "NoName", "Version 9.2", false },
        AnswerCase { "NameWithoutSpacesOnly", "attributeeditor 9.2", false },
        AnswerCase { "Empty", "", false },
        AnswerCase { "Huge", "Attribute Editor 9.2\n" + std::string(70000, '.'), false },
        // The version is the first one after the name.
        AnswerCase { "DateAfterTheVersion", "Attribute Editor 9.1 (released 2024.05.01)", false },
        AnswerCase { "NewerVersionBeforeTheName", "Out now: 10.0! Attribute Editor 9.1", false },
        AnswerCase { "NameAfterAByteThatIsNotText",
            "\xff"
            "Attribute Editor 9.2",
            true },
        AnswerCase { "NameNotAsciiInCapitals", "ÉDITEUR 9.2", true, 200, "Éditeur" },
        // A name's own digits are no version.
        AnswerCase { "NameWithANumber", "Tool 10.5", false, 200, "Tool 10.5" },
        AnswerCase { "NameWithANumberTwice", "tool 10.5: TOOL 10.5", false, 200, "Tool 10.5" },
        AnswerCase { "NameGoingOnWithTheNumber", "Tool 10.5.3", false, 200, "Tool 10" },
        AnswerCase { "VersionAfterANameWithANumber", "Tool 10.5 9.2", true, 200, "Tool 10.5" }),
    CaseName());

TEST_F(CheckForUpdateTest, TheNoticeNamesTheApplicationAndShowsOnceFromTheMainThread)
{
    harness.bundleName = "My Tool.app";
    // The lower-case body still matches "My Tool", and the notice uses the name as the bundle
    // spells it.
    server.answer(200, "my tool 9.2");
    const auto running = runCheck();
    // The whole life of the worker, its pause after the signal included.
    ASSERT_TRUE(QTest::qWaitFor([&] { return running.expired(); }, 20000));
    EXPECT_EQ(harness.messages, std::vector<std::string> { noticeFor("My Tool") });
}

TEST_F(CheckForUpdateTest, ARefusedConnectionShowsNothing)
{
    // Nothing listens on this port, so the worker must fail, end and show nothing.
    environment.set("http_proxy", "http://127.0.0.1:" + std::to_string(refusingPort()));
    EXPECT_TRUE(runCheck().expired());
    EXPECT_TRUE(harness.messages.empty());
}

TEST_F(CheckForUpdateTest, OpenStartsTheCheckAndTheMainWindowWorksWhileItWaits)
{
    std::filesystem::create_directories(std::filesystem::path(preferencesFile()).parent_path());
    std::ofstream(preferencesFile()) << "CHECKFORUPDATE = True\n";
    // The flag is cleared so that only the file's CHECKFORUPDATE line can have turned the check
    // on.
    PreferencesModule::checkForUpdate_ = false;
    // The server never answers, so the worker stays blocked for the rest of the test.
    server.behave(Behaviour::Silent);
    harness.app.Event_Open();
    ASSERT_TRUE(server.waitForRequests(1));

    const auto window = MainWindow::instance();
    EXPECT_TRUE(window->Visible());
    TempFolder folder;
    folder.file("item");
    window->processFolder(platform::FolderItem(folder.path()));
    EXPECT_EQ(window->MainListBox().RowCount(), 1);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] { ++ticks; });
    timer.start(10);
    // Five ticks of a 10 ms timer show that the event loop keeps running while the request is
    // pending.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 5; }, 20000));

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    // The worker was handed the application's name.
    EXPECT_EQ(requests[0].values("User-Agent"), std::vector<std::string> { "Attribute Editor" });
    // The worker is stopped before the final check, and processEvents delivers anything it queued.
    platform::Thread::stopAll();
    QApplication::processEvents();
    EXPECT_TRUE(harness.messages.empty());
}

TEST_F(CheckForUpdateTest, OffByDefaultMakesNoConnection)
{
    // Setting the flag first makes the EXPECT_FALSE below prove that Event_Open reset it to the
    // default.
    PreferencesModule::checkForUpdate_ = true;
    // No preferences file: the option takes its default.
    std::filesystem::remove(preferencesFile());
    harness.app.Event_Open();
    EXPECT_FALSE(PreferencesModule::checkForUpdate_);
    QTest::qWait(100);
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
