#pragma once

#include "platform/files/FileType.h"

#include <memory>
#include <string>
#include <vector>

// The file-type set: one type, "Any File", the filter of drops on the list and of the open dialog.
namespace FileTypes {

extern std::shared_ptr<platform::FileType> pAnyFile;
extern std::vector<std::shared_ptr<platform::FileType>> pAllFileTypes;

void _Initialize();
std::shared_ptr<platform::FileType> AnyFile();
std::string All();

} // namespace FileTypes
