#include "AppHarness.h"
#include "ChildProcess.h"
#include "FileTestHelpers.h"
#include "HttpTestServer.h"
#include "RunMain.h"
#include "ScopedEnvironment.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Behaviour = HttpTestServer::Behaviour;

std::string preferencesFile()
{
    return std::string(std::getenv("XDG_CONFIG_HOME")) + "/Attribute Editor";
}

// Switches the check on and sends it to a server that takes the request and never answers.
class QuitWhileCheckingTest : public ::testing::Test {
protected:
    QuitWhileCheckingTest()
    {
        server.behave(Behaviour::Silent);
        environment.set("http_proxy", server.address());
        std::filesystem::create_directories(std::filesystem::path(preferencesFile()).parent_path());
        std::ofstream(preferencesFile()) << "CHECKFORUPDATE = True\n";
    }

    // The preferences were written back at quit, the option kept.
    static void expectPreferencesSaved()
    {
        const std::string saved = files_test::contentsOf(preferencesFile());
        EXPECT_EQ(saved.rfind("APPLICATIONNAME = Attribute Editor\n", 0), 0u) << saved;
        EXPECT_NE(saved.find("\nCHECKFORUPDATE = True\n"), std::string::npos) << saved;
    }

    HttpTestServer server;
    ScopedEnvironment environment;
};

TEST_F(QuitWhileCheckingTest, TheEventLoopEndsWithTheWorkerStopped)
{
    AppHarness harness;
    const auto requested = [&] { return !server.requests().empty(); };
    EXPECT_EQ(runMain({}, requested, quitTheApplication, std::chrono::seconds(20)), 0);
    EXPECT_EQ(server.requests().size(), 1u);
    // Half the request's own time-out: a worker still waiting would hold the connection all of it.
    EXPECT_TRUE(server.waitForHangUps(std::chrono::seconds(5)));
    expectPreferencesSaved();
    EXPECT_TRUE(harness.messages.empty());
}

TEST_F(QuitWhileCheckingTest, TheApplicationQuitsWithoutWaitingForTheAnswer)
{
    TempFolder output;
    const std::string errors = output / "stderr";
    const ChildProcess application({ ATTRIBUTE_EDITOR_EXECUTABLE }, ChildStreams::errorsTo(errors));
    ASSERT_TRUE(server.waitForRequests(1));

    kill(application.pid(), SIGTERM);
    // Half the request's own time-out: a worker waited out would take all of it.
    ASSERT_EQ(application.waitForExit(std::chrono::seconds(5)), "exit 0");
    expectPreferencesSaved();
    const std::string report = files_test::contentsOf(errors);
    EXPECT_EQ(report.find("Sanitizer"), std::string::npos) << report;
    EXPECT_EQ(report.find("runtime error"), std::string::npos) << report;
}

} // namespace
