#pragma once

#include <string>
#include <vector>

namespace platform {

// The name of the function that each return address of a call stack lies in, demangled
// ("platform::FolderItem::setLocked(bool)"). The executable's own functions are named from its
// symbol table, which holds the ones it does not export too; a library's from the symbols it
// exports. An address that neither names comes out as its file and offset ("libc.so.6+0x271ca").
std::vector<std::string> functionNames(void* const* returnAddresses, int count);

} // namespace platform
