/*
 * Builds a test App whose outside effects are captured. Message boxes are appended to messages,
 * beeps are counted, and the executable is reported inside the bundle folder. The constructor then
 * gives the App the build's version and registers it as current.
 */
#include "AppHarness.h"

#include "shell/Version.h"

#include "platform/files/Bundle.h"
#include "platform/ui/Dialogs.h"

AppHarness::AppHarness()
    : messageBox_(
        platform::messageBoxSeam(), [this](const std::string& text) { messages.push_back(text); })
    , beep_(platform::beepSeam(), [this] { ++beeps; })
    , executable_(platform::executableFileSeam(),
          [this] { return std::optional<platform::FolderItem>(executablePath()); })
{
    app.setVersionData(
        ApplicationVersion::majorVersion, ApplicationVersion::minorVersion, 0, 0, 0, "", "", "");
    app.registerAsCurrent();
}

std::string versionText()
{
    // A major of 2 and a minor of 5 give "2.5".
    return std::to_string(ApplicationVersion::majorVersion) + "."
        + std::to_string(ApplicationVersion::minorVersion);
}

std::string AppHarness::executablePath() const
{
    return bundleParent / (bundleName + "/Contents/MacOS/attribute-editor");
}
