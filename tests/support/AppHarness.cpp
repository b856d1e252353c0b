#include "AppHarness.h"

#include "platform/ui/Dialogs.h"

AppHarness::AppHarness()
    : messageBox_(
        platform::messageBoxSeam(), [this](const std::string& text) { messages.push_back(text); })
    , beep_(platform::beepSeam(), [this] { ++beeps; })
    , executable_(platform::Application::executableFileSeam(),
          [this] { return std::optional<platform::FolderItem>(executablePath()); })
{
    app.setVersionData(9, 1, 0, 0, 0, "", "", "");
    app.registerAsCurrent();
}

std::string AppHarness::executablePath() const
{
    return bundleParent / (bundleName + "/Contents/MacOS/attribute-editor");
}
