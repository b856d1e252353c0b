#include "editor/FinderScripts.h"

#include "shell/App.h"

#include <optional>
#include <string>

namespace {

platform::FolderItem require(const std::optional<platform::FolderItem>& item, const char* what)
{
    if (!item)
        throw platform::NilObjectException(std::string("There is no ") + what + ".");
    return *item;
}

// Executable, MacOS folder, Contents folder, then its Resources child: read anew at each run.
void runBundleScript(const std::string& fileName, const platform::ScriptParameters& parameters)
{
    const auto executable = require(App::instance().ExecutableFile(), "executable file");
    const auto macOS = require(executable.Parent(), "folder of the executable");
    const auto contents = require(macOS.Parent(), "bundle contents folder");
    const auto resources = require(contents.Child("Resources", true), "Resources folder");
    // The script's own reference goes to the runner unchecked: a missing one is the runner's error.
    platform::ExecuteAppleScript(resources.Child(fileName, true).value(), parameters);
}

} // namespace

void QuitFinderScript(const platform::ScriptParameters& parameters)
{
    runBundleScript("QuitFinderScript.scpt", parameters);
}

void ActivateFinderScript(const platform::ScriptParameters& parameters)
{
    runBundleScript("ActivateFinderScript.scpt", parameters);
}
