#include "platform/files/FileType.h"

namespace platform {

std::string FileType::toText()
{
    // Qt's dialogs and drops filter by the name alone, so registering is remembering it was done.
    registered_ = true;
    return Name;
}

} // namespace platform
