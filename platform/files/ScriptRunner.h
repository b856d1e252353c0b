#pragma once

#include "platform/base/Seam.h"
#include "platform/files/FolderItem.h"

#include <chrono>
#include <string>
#include <vector>

namespace platform {

// The values handed to a script, one argument each.
using ScriptParameters = std::vector<std::string>;

// How long a script may run before it is stopped: a hung one must not freeze the caller for good.
inline constexpr std::chrono::milliseconds scriptTimeLimit { 10000 };

// Stands in for running a compiled AppleScript: the file is a POSIX shell script, run through the
// runner seam with scriptTimeLimit. Raises what runShellScript raises.
void ExecuteAppleScript(const FolderItem& file, const ScriptParameters& parameters);
Seam<void(const FolderItem&, const ScriptParameters&)>& executeAppleScriptSeam();

// Runs "/bin/sh -- FILE PARAMETERS..." from an argument vector, never through a command line, in a
// process group of its own, with no input and its output dropped, and waits for it. A missing file
// raises IOException; a non-zero exit or a signal raises RuntimeException with the status and the
// first line of the script's standard error; past `limit` the whole group is killed and
// RuntimeException is raised.
void runShellScript(
    const FolderItem& file, const ScriptParameters& parameters, std::chrono::milliseconds limit);

} // namespace platform
