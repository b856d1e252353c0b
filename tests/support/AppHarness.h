#pragma once

#include "TempFolder.h"
#include "shell/App.h"

#include "platform/base/Seam.h"

#include <optional>
#include <string>
#include <vector>

// The build's version as the application writes it: major, a point, minor.
std::string versionText();

// A registered App at the build's version whose executable lies in a bundle folder inside a
// temporary folder (named "Attribute Editor.app" unless a test renames it), with every message box
// recorded instead of shown and the beep counted instead of sounded.
class AppHarness {
public:
    AppHarness();

    // The executable's path: <bundleParent>/<bundleName>/Contents/MacOS/attribute-editor.
    std::string executablePath() const;

    TempFolder bundleParent;
    std::string bundleName = "Attribute Editor.app";
    std::vector<std::string> messages;
    int beeps = 0;
    App app;

private:
    platform::SeamOverride<void(const std::string&)> messageBox_;
    platform::SeamOverride<void()> beep_;
    platform::SeamOverride<std::optional<platform::FolderItem>()> executable_;
};
