#include "FakeDesktop.h"

#include "FileTestHelpers.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

// Every file manager the quit script may ask by command, each one a fake on PATH, so a call to one
// that does not run shows in the log.
const char* const commandNames[]
    = { "nautilus", "nemo", "caja", "thunar", "pcmanfm-qt", "pcmanfm" };

// A comma and quotes would split or end the bus call's argument if they were not encoded.
const std::string homeName = "Ho me, '\xC3\xA9'";
// homeURI puts this in place of homeName, whose blanks, comma and quotes cannot stand raw in a
// URI.
const std::string homeEncoded = "Ho%20me%2C%20%27%C3%A9%27";

std::string lower(std::string text)
{
    // The cast to unsigned char keeps bytes above 127 valid arguments to tolower.
    std::transform(text.begin(), text.end(), text.begin(),
        [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

void writeFile(const std::string& path, const std::string& contents, mode_t mode)
{
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << contents;
        if (!out)
            throw std::runtime_error("cannot write " + path);
    }
    // The inner scope closes the stream first, so the mode is set on the fully written file.
    chmod(path.c_str(), mode);
}

void waitForFile(const std::string& path)
{
    // 1000 tries 10 ms apart give the 10 s named in the error.
    for (int tries = 0; tries < 1000; ++tries) {
        if (access(path.c_str(), F_OK) == 0)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    throw std::runtime_error("nothing at " + path + " after 10 s");
}

// A file manager started from the command line: it runs until its quit command or SIGTERM, its
// process named after the file; "--quit" asks the running ones to end.
std::string commandFake(const std::string& state)
{
    // The script's key is its file name in lower case, matching lower() in instances(). A stubborn
    // marker makes --quit log the call and change nothing. Sleep runs in the background and the
    // shell waits on it, because wait is cut short by TERM while a foreground command would hold
    // the trap back until it ended. The pid file is written last, and its folder is open to all so
    // fakes run as another user can add theirs.
    return "#!/bin/sh\n"
           "state='"
        + state
        + "'\n"
          "key=$(basename \"$0\" | tr A-Z a-z)\n"
          "if [ \"${1:-}\" = --quit ]; then\n"
          "    echo \"$key --quit\" >>\"$state/calls.log\"\n"
          // The command reaches the one process that serves all the program's windows and its
          // desktop: every one started here stands for a part of it.
          "    [ -e \"$state/$key.stubborn\" ] && exit 0\n"
          "    for instance in \"$state/$key\"/*; do kill \"${instance##*/}\"; done\n"
          "    exit 0\n"
          "fi\n"
          "trap 'echo \"$key ended\" >>\"$state/calls.log\"; kill $child; exit 0' TERM\n"
          "sleep 300 &\n"
          "child=$!\n"
          "mkdir -p -m 777 \"$state/$key\" && : >\"$state/$key/$$\"\n"
          "wait $child\n";
}

std::string busConfiguration(const std::string& folder)
{
    // Listening on unix:dir puts the socket in the fake's folder; the policy lets every client
    // send to, own and watch any name, and servicedir lets the bus start FileManager1 only once
    // its service file is written below.
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:dir="
        + folder
        + "</listen>\n"
          "  <auth>EXTERNAL</auth>\n"
          "  <servicedir>"
        + folder
        + "/services</servicedir>\n"
          "  <policy context=\"default\">\n"
          "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
          "    <allow eavesdrop=\"true\"/>\n"
          "    <allow own=\"*\"/>\n"
          "  </policy>\n"
          "</busconfig>\n";
}

} // namespace

FakeDesktop::FakeDesktop(bool fileManagerService)
{
    // Fakes started as another user reach their files too.
    chmod(folder.path().c_str(), 0755);
    const std::string bin = folder.folder("bin");
    const std::string state = folder.folder("state");
    chmod(state.c_str(), 0777);
    writeFile(state + "/calls.log", "", 0666);
    for (const char* name : commandNames)
        writeFile(bin + "/" + name, commandFake(state), 0755);
    const std::string fakeFileManager = folder / "FakeFileManager.py";
    writeFile(fakeFileManager, files_test::contentsOf(FAKE_FILE_MANAGER), 0755);

    const std::string bus = folder.folder("bus");
    folder.folder("bus/services");
    writeFile(bus + "/session.conf", busConfiguration(bus), 0644);
    if (fileManagerService)
        writeFile(bus + "/services/org.freedesktop.FileManager1.service",
            "[D-BUS Service]\nName=org.freedesktop.FileManager1\nExec=" + fakeFileManager
                + " filemanager1 " + state + "/calls.log\n",
            0644);
    bus_ = std::make_unique<ChildProcess>(
        std::vector<std::string> { "/usr/bin/dbus-daemon", "--config-file=" + bus + "/session.conf",
            "--nofork", "--print-address=1" },
        ChildStreams::capturedOutput());
    // --print-address=1 writes the bus address to standard output, so the first line read is the
    // address.
    busAddress_ = bus_->readLine();

    folder.folder(homeName);
    const char* path = std::getenv("PATH");
    pathVariable_ = std::make_unique<EnvironmentVariable>(
        "PATH", bin + ":" + (path ? path : "/usr/bin:/bin"));
    busVariable_ = std::make_unique<EnvironmentVariable>("DBUS_SESSION_BUS_ADDRESS", busAddress_);
    homeVariable_ = std::make_unique<EnvironmentVariable>("HOME", folder / homeName);
}

pid_t FakeDesktop::start(const FakeManager& manager)
{
    const std::string program = folder / ("bin/" + manager.name);
    std::vector<std::string> arguments { program };
    if (manager.name == "dolphin") {
        // Dolphin is the Python fake, told its name, the log and its instance folder; the other
        // names get the shell fake, written only if no file is there, which covers names outside
        // commandNames.
        writeFile(program, files_test::contentsOf(FAKE_FILE_MANAGER), 0755);
        arguments.insert(
            arguments.end(), { "dolphin", folder / "state/calls.log", instances(manager.name) });
    } else if (access(program.c_str(), F_OK) != 0)
        writeFile(program, commandFake(folder / "state"), 0755);
    if (manager.stubborn)
        writeFile(folder / ("state/" + lower(manager.name) + ".stubborn"), "", 0644);
    arguments.insert(arguments.end(), manager.arguments.begin(), manager.arguments.end());
    if (manager.user) {
        const std::string id = std::to_string(*manager.user);
        // setpriv runs the fake by exec, so the pid waited for below is the fake's own.
        arguments.insert(arguments.begin(),
            { "/usr/bin/setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups", "--" });
    }
    managers_.push_back(std::make_unique<ChildProcess>(arguments));
    const pid_t pid = managers_.back()->pid();
    waitForFile(instances(manager.name) + "/" + std::to_string(pid));
    return pid;
}

std::vector<std::string> FakeDesktop::calls() const
{
    std::istringstream log(files_test::contentsOf(folder / "state/calls.log"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    return lines;
}

void FakeDesktop::record(const std::string& line) const
{
    // Appends to the same log as the fakes, so a test can place its own marks among their calls.
    std::ofstream(folder / "state/calls.log", std::ios::app) << line << "\n";
}

std::string FakeDesktop::homeURI() const
{
    const std::string& base = folder.path();
    // Only letters, digits and "/-._~" may stand unencoded in a URI path; any other character
    // makes this throw rather than encode it.
    const bool plain = std::all_of(base.begin(), base.end(), [](unsigned char c) {
        return std::isalnum(c) || std::string_view("/-._~").find(char(c)) != std::string_view::npos;
    });
    if (!plain)
        throw std::runtime_error("the temporary folder's path needs encoding: " + base);
    return "file://" + base + "/" + homeEncoded;
}

std::string FakeDesktop::instances(const std::string& name) const
{
    // The name is lowered the way the shell fake lowers its key, so "Thunar" and "thunar" share
    // one folder.
    return folder / ("state/" + lower(name));
}
