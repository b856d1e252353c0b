#pragma once

#include "platform/base/UniqueFd.h"
#include "platform/files/FolderItem.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// Reads a text file line by line. Lines end with "\n", "\r\n" or "\r"; a line is returned without
// its ending. A UTF-8 byte-order mark at the start of the file is skipped.
class TextInputStream {
public:
    // Opens a regular file, following a symbolic link, and reads no more than its first
    // `byteLimit` bytes. What is not a regular file is refused without being opened, so a pipe in
    // its place cannot block. Raises IOException when the file cannot be opened.
    static std::unique_ptr<TextInputStream> Open(const FolderItem& file, std::uint64_t byteLimit);
    ~TextInputStream();

    bool EndOfFile();
    // Raises IOException when the read fails.
    std::string ReadLine();
    void Close();

private:
    TextInputStream(UniqueFd fd, std::string path, std::uint64_t byteLimit);
    // Makes sure unread bytes are buffered; false at the end of the file.
    bool fill();

    UniqueFd fd_; // none once closed
    std::string path_; // for the messages of read errors
    std::uint64_t unread_; // bytes the limit still allows
    std::string buffer_;
    std::size_t next_ = 0; // the first unread byte of buffer_
    bool atStart_ = true; // nothing has been read yet
};

} // namespace platform
