#pragma once

#include "TempFolder.h"
#include "editor/MainWindow.h"
#include "shell/App.h"

#include "platform/base/Seam.h"
#include "platform/ui/Dialogs.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// A registered App named "Attribute Editor", the main window built and shown offscreen, a
// temporary folder for fixtures, and every message box recorded instead of shown.
class EditorFixture : public ::testing::Test {
protected:
    EditorFixture();
    ~EditorFixture() override;

    MainWindow& window() const { return *window_; }

    // The texts of the list's rows, in order.
    std::vector<std::string> rows() const;
    // The index of the row with this text; -1 when there is none.
    std::int64_t rowOf(const std::string& name) const;
    // Selects the row with this text, as a click would (the list's Change event runs).
    void selectRow(const std::string& name);
    // Lists the temporary folder.
    void listTemp();
    // Double-clicks the row with this text, as the mouse does (the press selects it).
    void doubleClickRow(const std::string& name);
    // Clicks the parent-folder arrow.
    void clickArrow();
    // Drops the files on the list, as a drag from a file manager does.
    void dropFiles(const std::vector<std::string>& paths);

    TempFolder temp;
    TempFolder bundleParent;
    std::vector<std::string> messages;
    App app;

private:
    platform::SeamOverride<void(const std::string&)> messageBox_;
    platform::SeamOverride<void()> beep_;
    platform::SeamOverride<std::optional<platform::FolderItem>()> executable_;
    std::shared_ptr<MainWindow> window_;
};
