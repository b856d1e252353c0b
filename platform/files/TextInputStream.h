#pragma once

#include "platform/files/FolderItem.h"

#include <cstdio>
#include <memory>
#include <string>

namespace platform {

// Reads a text file line by line. Lines end with "\n", "\r\n" or "\r"; a line is returned without
// its ending.
class TextInputStream {
public:
    // Opens the file; raises IOException with the system's code when it cannot be opened.
    static std::unique_ptr<TextInputStream> Open(const FolderItem& file);
    ~TextInputStream();

    bool EndOfFile();
    // Raises IOException when the read fails.
    std::string ReadLine();
    void Close();

private:
    explicit TextInputStream(std::FILE* file);
    // Makes sure unread bytes are buffered; false at the end of the file.
    bool fill();

    std::FILE* file_;
    std::string path_; // for the messages of read errors
    std::string buffer_;
    std::size_t next_ = 0; // the first unread byte of buffer_
};

} // namespace platform
