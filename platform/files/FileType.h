#pragma once

#include <string>

namespace platform {

// A file type of the open dialog's and the drops' filters.
class FileType {
public:
    std::string Name;
    std::string Extensions;
    std::string MacType;
    std::string MacCreator;
    std::string MimeType;
    bool Imported = false;
    std::string ConformsTo;

    // The type's name; the first conversion registers the type with the platform.
    std::string toText();
    bool isRegistered() const { return registered_; }

private:
    bool registered_ = false;
};

} // namespace platform
