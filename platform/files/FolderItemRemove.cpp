#include "platform/files/FolderItem.h"

#include "platform/errors/RuntimeException.h"
#include "platform/files/FileSystem.h"

#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

using namespace files;

namespace {

constexpr const char* toTrash = "moved to the trash";

// Whether this account may add and remove entries of the folder, as the system would judge it now.
bool mayChange(const std::string& folder)
{
    return faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// The folder of the home trash in which its `part` lies, or would be made.
std::string trashFolderFor(const std::string& dataHome, const std::string& part)
{
    const std::string trash = joinPath(dataHome, "Trash");
    struct stat status { };
    if (stat(joinPath(trash, part).c_str(), &status) == 0)
        return joinPath(trash, part);
    return stat(trash.c_str(), &status) == 0 ? trash : dataHome;
}

// Qt does not report why the trash refused an item, so find the likely reason: a pinned item, or
// a folder this account may not change, the item's own or the trash's.
[[noreturn]] void raiseTrashRefusal(
    const std::string& path, const std::string& folder, const std::string& dataHome)
{
    struct stat status { };
    if (stat(path.c_str(), &status) != 0)
        raise(errno, "\"" + path + "\" cannot be " + toTrash);
    constexpr std::uint64_t pinned = STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND;
    if (!hasAttribute(path, pinned, false).value_or(false)
        && !hasAttribute(folder, pinned, true).value_or(false)) {
        for (const std::string& place :
            { folder, trashFolderFor(dataHome, "files"), trashFolderFor(dataHome, "info") }) {
            if (!mayChange(place))
                raiseInFolder(errno, path, toTrash, place);
        }
    }
    raise(EPERM, "\"" + path + "\" cannot be " + toTrash);
}

} // namespace

void FolderItem::Remove()
{
    const auto folder = Parent();
    if (missingTarget_ || !folder)
        raise(missingTarget_ ? ENOENT : EBUSY, path_);
    const QByteArray bytes = QByteArray::fromStdString(path_);
    const QString path = QFile::decodeName(bytes);
    // Qt handles paths as UTF-16: a name that does not survive the trip would trash another item.
    if (QFile::encodeName(path) != bytes)
        throw IOException("\"" + path_
                + "\" cannot be moved to the trash: its name is not valid UTF-8. Rename it first.",
            EILSEQ);
    // Qt makes the trash inside the data folder but not that folder, which a new account lacks.
    const std::string dataHome
        = QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
              .toStdString();
    makeFolders(dataHome);
    if (!QFile::moveToTrash(path))
        raiseTrashRefusal(path_, folder->NativePath(), dataHome);
}

void FolderItem::Delete()
{
    if (missingTarget_)
        raise(ENOENT, path_);
    // unlink never removes a folder, whatever it holds.
    if (::unlink(path_.c_str()) != 0)
        raise(errno, path_);
}

} // namespace platform
