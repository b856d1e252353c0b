#include "platform/files/HiddenList.h"

#include "platform/errors/RuntimeException.h"
#include "platform/files/FileSystem.h"
#include "platform/files/TextOutputStream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform::files {

namespace {

std::optional<std::string> readList(const std::string& path)
{
    try {
        return readFile(path);
    } catch (const IOException& error) {
        if (error.ErrorNumber != EACCES)
            throw;
        throw refusal(
            EACCES, path, "read", "this account may not read the folder's list of hidden names");
    }
}

} // namespace

HiddenList::HiddenList(const std::string& folder)
    : folder_(folder)
    , path_(joinPath(folder, ".hidden"))
{
    const auto contents = readList(path_);
    if (!contents)
        return;
    std::size_t start = 0;
    while (start < contents->size()) {
        const std::size_t end = std::min(contents->find('\n', start), contents->size());
        names_.push_back(contents->substr(start, end - start));
        start = end + 1;
    }
}

bool HiddenList::contains(const std::string& name) const
{
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

void HiddenList::add(const std::string& name)
{
    names_.push_back(name);
    save();
}

void HiddenList::remove(const std::string& name)
{
    std::erase(names_, name);
    save();
}

void HiddenList::rename(const std::string& from, const std::string& to)
{
    std::replace(names_.begin(), names_.end(), from, to);
    save();
}

void HiddenList::save() const
{
    if (names_.empty()) {
        if (unlink(path_.c_str()) != 0 && errno != ENOENT)
            raiseInFolder(errno, path_, "removed", folder_);
        return;
    }
    const auto stream = TextOutputStream::Create(FolderItem(path_));
    for (const std::string& name : names_)
        stream->WriteLine(name);
    stream->Close();
}

} // namespace platform::files
