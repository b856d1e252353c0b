#include "platform/files/TextOutputStream.h"

#include "platform/files/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <random>

namespace platform {

namespace {

// Lines are written out in pieces of about this size.
constexpr std::size_t bufferLimit = 1 << 16;

// Makes the rename itself durable, so that after a crash the folder holds the new file. A folder
// that cannot be synced is no reason to call the write failed.
void syncFolderOf(const std::string& target)
{
    const UniqueFd folder(
        ::open(files::folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder)
        (void)fsync(folder.get());
}

// A hidden name beside the target, so the rename stays inside one file system.
std::string temporaryName(const std::string& target, std::mt19937& random)
{
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    const std::size_t start = target.rfind('/') + 1; // 0 without a folder part
    std::string name = target.substr(0, start) + "." + target.substr(start) + ".";
    for (int i = 0; i < 8; ++i)
        name += digits[random() % (sizeof digits - 1)];
    return name;
}

// The file a link leads to, so that the rename replaces that file and the link stays; the path
// itself when it is no link or leads nowhere.
std::string writtenPath(const std::string& path)
{
    struct stat status { };
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return path;
    return files::canonicalPath(path).value_or(path);
}

} // namespace

std::unique_ptr<TextOutputStream> TextOutputStream::Create(const FolderItem& file, Links links)
{
    return Create(files::reached(file), links);
}

std::unique_ptr<TextOutputStream> TextOutputStream::Create(const files::ItemPath& file, Links links)
{
    const std::string target = links == WriteThrough ? writtenPath(file.reach) : file.reach;
    // Messages name the file by its path; one written through a link, by the file it leads to.
    const std::string shownTarget = target == file.reach ? file.shown : target;
    std::mt19937 random(std::random_device {}());
    for (;;) {
        std::string temporary = temporaryName(target, random);
        // Mode 0666 less the umask, as for any new file; Close gives it an old file's owner and
        // mode.
        UniqueFd fd(
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
        if (fd)
            return std::unique_ptr<TextOutputStream>(
                new TextOutputStream(target, shownTarget, std::move(temporary), std::move(fd)));
        if (errno != EEXIST)
            files::raiseInFolder(errno, shownTarget, "written", files::folderOf(shownTarget));
    }
}

TextOutputStream::TextOutputStream(
    std::string target, std::string shownTarget, std::string temporary, UniqueFd fd)
    : target_(std::move(target))
    , shownTarget_(std::move(shownTarget))
    , temporary_(std::move(temporary))
    , fd_(std::move(fd))
{
}

TextOutputStream::~TextOutputStream()
{
    if (fd_) {
        fd_.reset();
        ::unlink(temporary_.c_str());
    }
}

void TextOutputStream::WriteLine(const std::string& line)
{
    if (!fd_)
        files::raise(EBADF, shownTarget_);
    buffer_ += line;
    buffer_ += '\n';
    if (buffer_.size() >= bufferLimit)
        writeBuffer();
}

void TextOutputStream::Flush()
{
    if (!fd_)
        files::raise(EBADF, shownTarget_);
    writeBuffer();
}

void TextOutputStream::Close()
{
    Flush();
    struct stat old { };
    if (lstat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        try {
            files::takeOwnerAndMode(fd_.get(), old, shownTarget_);
        } catch (const IOException& error) {
            fail(error);
        }
    }
    if (fsync(fd_.get()) != 0)
        fail(errno);
    // Closed here, not by the holder: a failed close is a failed write.
    if (::close(fd_.release()) != 0 || std::rename(temporary_.c_str(), target_.c_str()) != 0)
        fail(errno);
    syncFolderOf(target_);
}

void TextOutputStream::writeBuffer()
{
    std::size_t written = 0;
    while (written < buffer_.size()) {
        const ssize_t count
            = ::write(fd_.get(), buffer_.data() + written, buffer_.size() - written);
        if (count < 0 && errno != EINTR)
            fail(errno);
        if (count > 0)
            written += static_cast<std::size_t>(count);
    }
    buffer_.clear();
}

void TextOutputStream::fail(int code)
{
    fail(systemError(code, shownTarget_));
}

void TextOutputStream::fail(const IOException& error)
{
    fd_.reset();
    ::unlink(temporary_.c_str());
    buffer_.clear();
    throw error;
}

} // namespace platform
