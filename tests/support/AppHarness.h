#pragma once

#include "TempFolder.h"
#include "shell/App.h"

#include "platform/runtime/Seam.h"

#include <optional>
#include <string>
#include <vector>

// A registered App at version 9.1 whose executable lies in a bundle folder inside a temporary
// folder (named "Attribute Editor.app" unless a test renames it), with every message box recorded
// instead of shown and the beep counted instead of sounded.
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
