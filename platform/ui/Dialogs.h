#pragma once

#include "platform/base/Seam.h"
#include "platform/files/FolderItem.h"

#include <optional>
#include <string>

namespace platform {

// A modal message box with the text; returns when the user has dismissed it.
void MessageBox(const std::string& text);
Seam<void(const std::string&)>& messageBoxSeam();

// The system alert sound.
void Beep();
Seam<void()>& beepSeam();

// The dialog for choosing one file of the file-type filter; nil when the user cancels.
std::optional<FolderItem> ShowOpenFileDialog(const std::string& filter);
Seam<std::optional<FolderItem>(const std::string&)>& openFileDialogSeam();

// Brings the application to the front, even when another application is active.
void activateApplication();

} // namespace platform
