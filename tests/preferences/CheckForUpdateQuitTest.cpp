#include "AppHarness.h"
#include "FileTestHelpers.h"
#include "HttpTestServer.h"
#include "RunMain.h"
#include "ScopedEnvironment.h"
#include "TempFolder.h"

#include "platform/thread/Thread.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

extern char** environ;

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
    EXPECT_TRUE(platform::Thread::runningThreads().empty());
    expectPreferencesSaved();
    EXPECT_TRUE(harness.messages.empty());
}

// The built application in a process of its own, told to quit by SIGTERM; killed if it outlives
// the test.
class Application {
public:
    explicit Application(const std::string& errorFile)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(
            &actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::string executable = ATTRIBUTE_EDITOR_EXECUTABLE;
        char* argv[] = { executable.data(), nullptr };
        if (posix_spawn(&pid_, executable.c_str(), &actions, nullptr, argv, environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Application()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    bool started() const { return pid_ > 0; }
    void terminate() const { kill(pid_, SIGTERM); }
    // The exit status once the process has ended within the limit; nothing before.
    std::optional<int> waitForExit(std::chrono::milliseconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        do {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } while (std::chrono::steady_clock::now() < end);
        return std::nullopt;
    }

private:
    pid_t pid_ = -1;
};

TEST_F(QuitWhileCheckingTest, TheApplicationQuitsWithoutWaitingForTheAnswer)
{
    TempFolder output;
    const std::string errors = output / "stderr";
    Application application(errors);
    ASSERT_TRUE(application.started());
    ASSERT_TRUE(server.waitForRequests(1));

    application.terminate();
    // Half the request's own time-out: a worker waited out would take all of it.
    const std::optional<int> status = application.waitForExit(std::chrono::seconds(5));
    ASSERT_TRUE(status.has_value()) << "still running 5 s after SIGTERM";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
    expectPreferencesSaved();
    const std::string report = files_test::contentsOf(errors);
    EXPECT_EQ(report.find("Sanitizer"), std::string::npos) << report;
    EXPECT_EQ(report.find("runtime error"), std::string::npos) << report;
}

} // namespace
