#include "TempFolder.h"

#include <QDirIterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

TempFolder::TempFolder()
    : path_(dir_.path().toStdString())
{
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder()
{
    // Give back write permission everywhere so the folder can be removed.
    chmod(path_.c_str(), 0700);
    QDirIterator it(dir_.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        if (!QFileInfo(entry).isSymLink())
            chmod(QFile::encodeName(entry).constData(), 0700);
    }
}

std::string TempFolder::file(const std::string& name, const std::string& contents,
    std::time_t modified) const
{
    const std::string path = *this / name;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        throw std::runtime_error("cannot create " + path);
    std::fwrite(contents.data(), 1, contents.size(), out);
    std::fclose(out);
    if (modified != 0) {
        const timespec times[2] = { { 0, UTIME_OMIT }, { modified, 0 } };
        utimensat(AT_FDCWD, path.c_str(), times, 0);
    }
    return path;
}

std::string TempFolder::folder(const std::string& name) const
{
    const std::string path = *this / name;
    if (mkdir(path.c_str(), 0755) != 0)
        throw std::runtime_error("cannot create " + path);
    return path;
}

std::string TempFolder::symlink(const std::string& name, const std::string& target) const
{
    const std::string path = *this / name;
    if (::symlink(target.c_str(), path.c_str()) != 0)
        throw std::runtime_error("cannot create " + path);
    return path;
}
