#include "platform/files/Trash.h"

#include "platform/errors/RuntimeException.h"
#include "platform/files/FileSystem.h"

#include <QByteArray>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>
#include <optional>

namespace platform::files {

namespace {

constexpr const char* infoExtension = ".trashinfo";
constexpr const char* toTrash = "moved to the trash";

// The device an entry lies on, the entry itself for a link; nil when there is no such entry.
std::optional<dev_t> deviceOf(const std::string& path)
{
    struct stat status { };
    if (lstat(path.c_str(), &status) != 0)
        return std::nullopt;
    return status.st_dev;
}

// The device of the path, or of its nearest existing folder when it does not exist yet.
dev_t deviceWhereMade(std::string path)
{
    for (;;) {
        if (const auto device = deviceOf(path))
            return *device;
        if (path == "/")
            raise(errno, path);
        path = folderOf(path);
    }
}

// A trash folder must be a real folder of the user's, on the item's device: a link or a folder
// that another user made could lead the item anywhere. A missing one is made for the user alone,
// and only where it would lie on that device: never a stray folder on another disk.
bool usableFolder(const std::string& path, dev_t device)
{
    if (deviceOf(folderOf(path)) != device)
        return false;
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat status { };
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == getuid()
        && status.st_dev == device;
}

bool usableTrash(const std::string& trash, dev_t device)
{
    return usableFolder(trash, device) && usableFolder(trash + "/files", device)
        && usableFolder(trash + "/info", device);
}

// The highest folder above `folder` that is still on the device: the top of the item's disk.
std::string topFolderOf(std::string folder, dev_t device)
{
    while (folder != "/" && deviceOf(folderOf(folder)) == device)
        folder = folderOf(folder);
    return folder;
}

[[noreturn]] void refuse(const std::string& path, const std::string& reason, int code)
{
    throw IOException("\"" + path + "\" cannot be " + toTrash + ": " + reason, code);
}

// Whether this account may add and remove entries of the folder, as the system would judge it now.
bool mayChange(const std::string& folder)
{
    return faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

struct Trash {
    std::string folder;
    // The folder the info file's path is relative to; empty for the home trash (absolute path).
    std::string top;
};

Trash trashFor(const std::string& path, const std::string& folder, dev_t device)
{
    if (const auto dataHome = xdgFolder("XDG_DATA_HOME", ".local/share")) {
        const std::string home = joinPath(*dataHome, "Trash");
        if (deviceWhereMade(home) == device) {
            if (makeFolders(*dataHome) && usableTrash(home, device))
                return { home, {} };
            refuse(path, "the trash \"" + home + "\" cannot be made or used.", EACCES);
        }
    }
    const std::string top = topFolderOf(folder, device);
    const std::string uid = std::to_string(getuid());
    // A shared ".Trash" counts only as a real folder with the sticky bit, which keeps other users
    // from replacing the user's folder inside it; that folder must pass the checks too.
    const std::string shared = joinPath(top, ".Trash");
    struct stat status { };
    if (lstat(shared.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX)
        && usableTrash(joinPath(shared, uid), device))
        return { joinPath(shared, uid), top };
    const std::string own = joinPath(top, ".Trash-" + uid);
    if (usableTrash(own, device))
        return { own, top };
    refuse(path, "the disk it lies on has no trash that can take it.", EXDEV);
}

std::string infoText(const std::string& originalPath)
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    char date[32] = "";
    if (localtime_r(&now, &local))
        std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    // Escaped as in URLs: a name that is not UTF-8 keeps its bytes.
    const QByteArray escaped = QByteArray::fromStdString(originalPath).toPercentEncoding("/");
    return "[Trash Info]\nPath=" + escaped.toStdString() + "\nDeletionDate=" + date + "\n";
}

void writeAll(int fd, const std::string& text, const std::string& path)
{
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = ::write(fd, text.data() + written, text.size() - written);
        if (count < 0 && errno != EINTR)
            raise(errno, path);
        if (count > 0)
            written += static_cast<std::size_t>(count);
    }
}

// The n-th name to try in the trash: the item's name, then with ".2", ".3"..., cut so that its
// info file's name still fits.
std::string trashedName(const std::string& name, int n)
{
    const std::string suffix = n == 1 ? std::string() : "." + std::to_string(n);
    const std::size_t room = NAME_MAX - std::char_traits<char>::length(infoExtension);
    return name.substr(0, room - suffix.size()) + suffix;
}

// Reserves a name in the trash for the item at `path` by making its info file first, so that no
// other program trashing at the same time takes the name; returns the name, its info file written.
std::string reserveName(
    const Trash& trash, const std::string& path, const std::string& name, const std::string& info)
{
    for (int n = 1;; ++n) {
        const std::string trashed = trashedName(name, n);
        const std::string infoPath = trash.folder + "/info/" + trashed + infoExtension;
        const UniqueFd file(
            ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file) {
            if (errno == EEXIST)
                continue;
            raiseInFolder(errno, path, toTrash, trash.folder + "/info");
        }
        if (deviceOf(trash.folder + "/files/" + trashed)) {
            unlink(infoPath.c_str());
            continue;
        }
        try {
            writeAll(file.get(), info, infoPath);
        } catch (const IOException&) {
            unlink(infoPath.c_str());
            throw;
        }
        return trashed;
    }
}

} // namespace

void moveToTrash(const ItemPath& folder, const std::string& name,
    const std::optional<FolderItem::Identity>& expected)
{
    const ItemPath item = childPath(folder, name);
    const auto device = deviceOf(item.reach);
    if (!device)
        raise(errno, item.shown);
    // The folder without links, as the system knows it, so the path the info file keeps leads
    // back to the item.
    const std::string real = realPath(folder);
    const std::string original = joinPath(real, name);
    const Trash trash = trashFor(item.shown, real, *device);

    const std::string relative = trash.top.empty()
        ? original
        : original.substr(trash.top == "/" ? 1 : trash.top.size() + 1);
    const std::string trashed = reserveName(trash, item.shown, name, infoText(relative));
    const std::string files = trash.folder + "/files";
    // Where another item was moved here by mistake and cannot go back, this raises and the info
    // file stays: the item is then in the trash as any other, and the desktop can restore it.
    if (renameWithoutReplacing(item, files + "/" + trashed, expected, toTrash) != 0) {
        const int code = errno;
        unlink((trash.folder + "/info/" + trashed + infoExtension).c_str());
        if (code == ESTALE)
            throw replacedMeanwhile(item.shown, toTrash);
        // A refusal names the folder that refused: the item's own, or the trash's.
        raiseInFolder(code, item.shown, toTrash, mayChange(folder.reach) ? files : real);
    }
}

} // namespace platform::files
