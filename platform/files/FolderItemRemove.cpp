#include "platform/files/FolderItem.h"

#include "platform/errors/RuntimeException.h"
#include "platform/files/FileSystem.h"

#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

using namespace files;

namespace {

// Qt does not report why the trash refused an item, so find the likely reason.
int trashRefusal(const std::string& path, const std::string& folder)
{
    struct stat status { };
    if (stat(path.c_str(), &status) != 0)
        return errno;
    constexpr std::uint64_t pinned = STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND;
    if (hasAttribute(path, pinned, false).value_or(false)
        || hasAttribute(folder, pinned, true).value_or(false))
        return EPERM;
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        return errno;
    return EPERM;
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
    makeFolders(
        QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
            .toStdString());
    if (!QFile::moveToTrash(path))
        raise(trashRefusal(path_, folder->NativePath()),
            "\"" + path_ + "\" cannot be moved to the trash");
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
