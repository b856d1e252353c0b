#pragma once

#include "platform/errors/RuntimeException.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

// Helpers that the platform's sources share; not part of the platform's interface.
namespace platform::files {

// An open file descriptor, closed when it goes out of scope.
class UniqueFd {
public:
    explicit UniqueFd(int fd)
        : fd_(fd)
    {
    }
    ~UniqueFd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // Hands the descriptor to another owner.
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Raises IOException for errno `code` about `path`. Inlined, so that the error's stack starts at
// the function that raises it.
[[noreturn, gnu::always_inline]] inline void raise(int code, const std::string& path)
{
    throw systemError(code, path);
}

// The error for something the system refused this account for want of a permission or privilege
// that root has: what failed, what the account may not do, then the system's text, as in
// "\"/a/b\" cannot be renamed: this account may not change the items of \"/a\" (Permission
// denied)."
IOException refusal(
    int code, const std::string& path, const std::string& failed, const std::string& reason);

// Raises the error for `path` that could not be `failed` ("renamed", "written") inside `folder`:
// when the folder refuses this account changes to its items the message says so, otherwise it
// says what failed with the system's text.
[[noreturn]] void raiseInFolder(
    int code, const std::string& path, const std::string& failed, const std::string& folder);

// `name` inside `folder`, with a single separator also under the root.
std::string joinPath(const std::string& folder, const std::string& name);

// The folder that holds `path`: "/" for an entry of the root, "." for a path without a folder.
std::string folderOf(const std::string& path);

// The folder that holds `path` as the system walks to it: absolute, without ".", ".." or symbolic
// links; nil, with errno set, where the walk fails.
std::optional<std::string> realFolderOf(const std::string& path);

// `path` as the system resolves it, as `ls` sees it: absolute against the current folder, its
// folder part walked as realFolderOf does ("link/../a" is the "a" beside the link's target). The
// last name is kept, so a link names itself. A folder part that cannot be walked leaves the path
// only made absolute.
std::string resolvedPath(const std::string& path);

// Can `name` name an entry of a folder? Not empty, ".", "..", nor holding "/" or NUL.
bool isEntryName(const std::string& name);

// statx of `path`, following symbolic links unless told not to; raises on failure.
struct statx statOf(const std::string& path, unsigned mask, bool follow = true);

// Whether the item carries the statx attribute (STATX_ATTR_IMMUTABLE...); nil where the file
// system does not report that attribute.
std::optional<bool> hasAttribute(const std::string& path, std::uint64_t attribute, bool follow);

// The user extended attributes that keep what Linux has no place for: a creation date the user
// gave (decimal seconds since the epoch), and a hidden name extension (present or not).
inline constexpr const char* creationTimeAttribute = "user.creation_time";
inline constexpr const char* extensionHiddenAttribute = "user.extension_hidden";

// The value of a user extended attribute; nil when it is absent, the file system has none, or the
// system does not let this account read it (an item its owner made unreadable), so that the item
// shows the attribute's fallback.
std::optional<std::string> extendedAttribute(const std::string& path, const std::string& name);
// The value exactly as stored, for putting it back: nil only when it is absent or the file system
// has none. On an item of one's own made unreadable, the owner's read bit is lifted for the call
// and put back; raises where it cannot be read.
std::optional<std::string> storedExtendedAttribute(
    const std::string& path, const std::string& name);
// Sets a user extended attribute, or removes it when `value` is nil (an absent one stays absent,
// also where the file system has none); raises on failure. The system asks even the owner for
// write permission, which an owner may always grant himself: for an item of one's own without it,
// the owner's write bit is lifted for the call and put back.
void writeExtendedAttribute(
    const std::string& path, const std::string& name, const std::optional<std::string>& value);

// Sets the modification time, the access time left alone; raises on failure.
void setModificationTime(const std::string& path, const statx_timestamp& time);

// Renames without ever replacing an item of the new name; 0, or -1 with errno set (EEXIST when
// the name is taken).
int renameWithoutReplacing(const std::string& from, const std::string& to);

// An XDG base folder: the variable's value when it is an absolute path, else the path under the
// home folder; nil when neither can be had.
std::optional<std::string> xdgFolder(const char* variable, const std::string& underHome);

// mkdir -p, the missing folders made for the user alone (as XDG asks of its folders); false when
// `path` is not a folder afterwards.
bool makeFolders(const std::string& path);

// Opens a regular file for reading, following a symbolic link only when asked. What is not a
// regular file is never opened, so a pipe cannot block and a device is never touched. Raises
// IOException: the system's code when it cannot be opened, ELOOP for a link not followed, EISDIR
// for a folder, EINVAL for anything else that is no regular file.
int openRegularFile(const std::string& path, bool followLinks);

// The contents of a regular file of at most `limit` bytes, opened as openRegularFile does; EFBIG
// for a larger one.
std::string readRegularFile(const std::string& path, std::size_t limit, bool followLinks);

} // namespace platform::files
