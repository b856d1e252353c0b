/*
 * Tests runShellScript by running small shell scripts from a temporary folder whose name holds a
 * space, then checking what each script recorded, the error the run raised and which processes
 * remain. The fixture writes each script into that folder, lets it find the folder as "$here", and
 * reads back the files it leaves there. failureOf hands back the raised RuntimeException so its
 * number and message can be compared. Parameterized suites cover exit statuses, signals and
 * missing scripts; other tests cover argument passing, the time limit, a child holding standard
 * error open, and descriptors and input the test process owns.
 */
#include "ChildProcess.h"
#include "FileTestHelpers.h"
#include "NamedCase.h"
#include "TempFolder.h"

#include "platform/errors/RuntimeException.h"
#include "platform/files/ScriptRunner.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

using namespace platform;
using namespace std::chrono_literals;

namespace {

class ScriptRunnerTest : public ::testing::Test {
protected:
    // A script in a folder whose name holds a space, as the bundle's does; it finds its folder
    // as "$here".
    FolderItem script(const std::string& body) const
    {
        // The first line sets here from "$0"; the quotes matter because the folder name holds a
        // space, so an unquoted path would split in two.
        return FolderItem(
            temp.file("Attribute Editor.app/script.scpt", "here=$(dirname \"$0\")\n" + body));
    }
    std::string here(const std::string& name) const
    {
        return temp / ("Attribute Editor.app/" + name);
    }

    // The error the run raises; fails the test when it raises none.
    RuntimeException failureOf(
        const FolderItem& file, std::chrono::milliseconds limit = scriptTimeLimit) const
    {
        // When nothing is thrown, ADD_FAILURE records a failure that does not stop the test, and a
        // default RuntimeException is returned so the caller's checks still run.
        try {
            runShellScript(file, {}, limit);
        } catch (const RuntimeException& error) {
            return error;
        }
        ADD_FAILURE() << "the script succeeded";
        return RuntimeException();
    }

    // The process whose number the script wrote to the file.
    pid_t processIn(const std::string& name) const
    {
        // std::stoi reads the number the script wrote with echo and stops at the trailing newline.
        return std::stoi(files_test::contentsOf(here(name)));
    }

    TempFolder temp;
    // Members are built in declaration order, so temp exists before bundle is made inside it.
    const std::string bundle = temp.folder("Attribute Editor.app");
};

// Polls every 10 ms for at most 500 tries, about five seconds, then reports whether the process is
// gone.
bool endsSoon(pid_t pid)
{
    for (int tries = 0; tries < 500 && processRunning(pid); ++tries)
        std::this_thread::sleep_for(10ms);
    return !processRunning(pid);
}

TEST_F(ScriptRunnerTest, EachParameterIsOneArgumentThatNoShellReads)
{
    // The script writes $0, the argument count and each argument on its own line. Seven parameters
    // holding a command substitution, a glob, an empty string, a leading dash and a newline would
    // change the count or create "injected" if any shell read them again.
    const FolderItem file = script("printf '%s\\n' \"$0\" \"$#\" \"$@\" >\"$here/arguments\"\n");
    const ScriptParameters parameters { "two words", "it's \"quoted\"",
        "$(touch \"$here/injected\")", "*", "", "-x", "a\nb" };
    runShellScript(file, parameters, scriptTimeLimit);
    // "a\nb" spans two lines both here and in the file, so plain newline joining still matches.
    std::string expected = file.NativePath() + "\n7\n";
    for (const std::string& parameter : parameters)
        expected += parameter + "\n";
    EXPECT_EQ(files_test::contentsOf(here("arguments")), expected);
    EXPECT_FALSE(files_test::exists(here("injected")));
}

TEST_F(ScriptRunnerTest, AParameterHoldingNulIsRefusedBeforeTheScriptRuns)
{
    const FolderItem file = script("touch \"$here/ran\"\n");
    // The length 3 keeps the NUL; built from a bare literal, the string would end at it. The
    // absent "ran" file shows the script never started.
    EXPECT_THROW(runShellScript(file, { std::string("a\0b", 3) }, scriptTimeLimit),
        InvalidArgumentException);
    EXPECT_FALSE(files_test::exists(here("ran")));
}

struct FailureCase : NamedCase {
    std::string body;
    std::int64_t number;
    // The expected number is compared with ErrorNumber, and the message follows the quoted path.
    std::string message; // after the script's path
};

class ScriptFailureTest : public ScriptRunnerTest,
                          public ::testing::WithParamInterface<FailureCase> { };

TEST_P(ScriptFailureTest, CarriesTheStatusAndTheFirstLineOfStandardError)
{
    const FolderItem file = script(GetParam().body);
    const RuntimeException error = failureOf(file);
    EXPECT_EQ(error.className(), "RuntimeException");
    EXPECT_EQ(error.ErrorNumber, GetParam().number);
    EXPECT_EQ(error.Message, "The script \"" + file.NativePath() + "\" " + GetParam().message);
}

// In Signal the shell kills itself with SIGKILL; the expected number is 128 plus the signal, as
// shells report it. FloodOfErrors writes 1048576 bytes of x with no newline after "first".
INSTANTIATE_TEST_SUITE_P(Failures, ScriptFailureTest,
    ::testing::Values(FailureCase { "ExitStatus", "echo 'first line' >&2\necho second >&2\nexit 3",
                          3, "ended with exit status 3: first line" },
        FailureCase { "Silent", "exit 4", 4, "ended with exit status 4." },
        FailureCase { "Signal", "echo dying >&2\nkill -KILL $$", 128 + SIGKILL,
            "was ended by signal 9: dying" },
        // Only the first line is kept: a flood after it neither blocks the script nor the report.
        FailureCase { "FloodOfErrors",
            "echo first >&2\nhead -c 1048576 /dev/zero | tr '\\0' x >&2\nexit 7", 7,
            "ended with exit status 7: first" }),
    CaseName());

TEST_F(ScriptRunnerTest, SyntaxErrorsReachTheMessage)
{
    const RuntimeException error = failureOf(script("if then fi\n"));
    EXPECT_EQ(error.ErrorNumber, 2);
    // Only parts of the message are checked, because the rest of the shell's wording is not fixed
    // here.
    EXPECT_NE(error.Message.find("ended with exit status 2: "), std::string::npos) << error.Message;
    EXPECT_NE(error.Message.find("Syntax error"), std::string::npos) << error.Message;
}

struct MissingCase : NamedCase {
    bool folder;
    int code;
};

class MissingScriptTest : public ScriptRunnerTest,
                          public ::testing::WithParamInterface<MissingCase> { };

TEST_P(MissingScriptTest, IsAnIOExceptionWithTheSystemsCode)
{
    // Running the bundle folder itself must give EISDIR; a name that does not exist gives ENOENT.
    // Either way the message starts with the path and ": ".
    const std::string path = GetParam().folder ? bundle : here("missing.scpt");
    try {
        runShellScript(FolderItem(path), {}, scriptTimeLimit);
        FAIL() << "no error";
    } catch (const IOException& error) {
        EXPECT_EQ(error.ErrorNumber, GetParam().code);
        EXPECT_TRUE(error.Message.starts_with(path + ": ")) << error.Message;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, MissingScriptTest,
    ::testing::Values(
        MissingCase { "NoSuchFile", false, ENOENT }, MissingCase { "AFolder", true, EISDIR }),
    CaseName());

TEST_F(ScriptRunnerTest, PastTheLimitTheScriptAndWhatItStartedAreStopped)
{
    // A background sleep is started and its number recorded before the script sleeps itself;
    // endsSoon then shows that stopping at 500 ms also ends that child, not just the shell.
    const FolderItem file = script("sleep 300 &\necho $! >\"$here/child\"\nsleep 300\n");
    const RuntimeException error = failureOf(file, 500ms);
    EXPECT_EQ(error.Message,
        "The script \"" + file.NativePath() + "\" did not end within 500 ms and was stopped.");
    EXPECT_TRUE(endsSoon(processIn("child")));
}

TEST_F(ScriptRunnerTest, EndsWithTheScriptThoughAChildKeepsItsStandardErrorOpen)
{
    // The background sleep inherits standard error and keeps it open after exit 5; the run is
    // expected to return on the script's exit instead of waiting up to 300 s for that stream to
    // close.
    const FolderItem file
        = script("sleep 300 &\necho $! >\"$here/child\"\necho done >&2\nexit 5\n");
    const RuntimeException error = failureOf(file);
    // Nothing stops this child for the test, so it is killed here to keep it from outliving the
    // run.
    kill(processIn("child"), SIGKILL);
    EXPECT_EQ(
        error.Message, "The script \"" + file.NativePath() + "\" ended with exit status 5: done");
}

TEST_F(ScriptRunnerTest, TheProgramsDescriptorsStayWithTheProgram)
{
    // The descriptor is opened without O_CLOEXEC. The script fails if it can see that descriptor
    // number under /proc, or if reading standard input yields a line.
    const int inherited = open(bundle.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(inherited, 0);
    const FolderItem file = script("[ -e /proc/$$/fd/" + std::to_string(inherited)
        + " ] && echo leaked >&2 && exit 1\nread line && echo 'input given' >&2 && exit 1\nexit "
          "0\n");
    EXPECT_NO_THROW(runShellScript(file, {}, scriptTimeLimit));
    close(inherited);
}

} // namespace
