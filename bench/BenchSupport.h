#pragma once

// What the benchmarks share: a scratch folder, and the main window opened as the program has it.

#include "editor/MainWindow.h"
#include "shell/App.h"

#include "platform/base/Seam.h"
#include "platform/files/Bundle.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

namespace bench {

// A new folder under /tmp named after `name`, removed with all it holds at the end.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
    {
        std::string pattern = "/tmp/" + name + "-XXXXXX";
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a folder under /tmp");
        path_ = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The application object as the program has it, its bundle in `folder` (which need not hold
// one), and its main window shown; the window is closed at the end.
class OpenMainWindow {
public:
    explicit OpenMainWindow(const std::filesystem::path& folder)
        : executable_(platform::executableFileSeam(),
            [executable = folder / "Attribute Editor.app/Contents/MacOS/attribute-editor"] {
                return std::optional<platform::FolderItem>(
                    platform::FolderItem(executable.string()));
            })
    {
        app_.registerAsCurrent();
        MainWindow::instance()->Show();
    }
    ~OpenMainWindow() { MainWindow::instance()->Close(); }
    OpenMainWindow(const OpenMainWindow&) = delete;
    OpenMainWindow& operator=(const OpenMainWindow&) = delete;

private:
    App app_;
    platform::SeamOverride<std::optional<platform::FolderItem>()> executable_;
};

} // namespace bench
