#pragma once

#include "platform/base/UniqueFd.h"
#include "platform/errors/RuntimeException.h"
#include "platform/files/FolderItem.h"

#include <memory>
#include <string>

namespace platform {

namespace files {
struct ItemPath;
} // namespace files

// Writes a text file line by line. The lines go to a temporary file in the same folder, which
// Close renames over the target: the target holds either its old contents or all the new ones,
// never a part. The new file keeps the old one's owner, group and mode; where this account may
// not give it that owner, Close raises and the old file stays. A stream destroyed without Close
// leaves the target untouched.
class TextOutputStream {
public:
    // What becomes of a target that is a symbolic link: written through (the file it leads to is
    // replaced and the link stays), or replaced itself, so nothing outside its folder is written.
    enum Links { WriteThrough, Replace };

    // Raises IOException with the system's code when the temporary file cannot be created.
    static std::unique_ptr<TextOutputStream> Create(
        const FolderItem& file, Links links = WriteThrough);
    // The same for a file as the platform reaches it.
    static std::unique_ptr<TextOutputStream> Create(const files::ItemPath& file, Links links);
    ~TextOutputStream();

    // Each raises IOException on failure.
    void WriteLine(const std::string& line);
    void Flush();
    void Close();

private:
    TextOutputStream(
        std::string target, std::string shownTarget, std::string temporary, UniqueFd fd);
    void writeBuffer();
    // Drops the temporary file and raises IOException for errno `code`, or `error`.
    [[noreturn]] void fail(int code);
    [[noreturn]] void fail(const IOException& error);

    std::string target_;
    std::string shownTarget_; // the target's name in messages
    std::string temporary_;
    UniqueFd fd_; // the temporary file; none once closed or failed
    std::string buffer_;
};

} // namespace platform
