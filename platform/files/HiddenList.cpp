#include "platform/files/HiddenList.h"

#include "platform/files/FileSystem.h"
#include "platform/files/TextOutputStream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform::files {

namespace {

// Far more than the names of any real folder.
constexpr std::size_t sizeLimit = 1 << 20;

} // namespace

HiddenList::HiddenList(const std::string& folder)
    : path_(joinPath(folder, ".hidden"))
{
    std::string contents;
    try {
        contents = readRegularFile(path_, sizeLimit, false);
    } catch (const IOException& error) {
        // A missing list is an empty one; any other is passed over, and kept as it is.
        if (error.ErrorNumber != ENOENT)
            unusable_ = error;
        return;
    }
    std::size_t start = 0;
    while (start < contents.size()) {
        const std::size_t end = std::min(contents.find('\n', start), contents.size());
        names_.push_back(contents.substr(start, end - start));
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
    if (unusable_)
        throw IOException("The list of hidden names cannot be changed: " + unusable_->Message,
            unusable_->ErrorNumber);
    if (names_.empty()) {
        if (unlink(path_.c_str()) != 0 && errno != ENOENT)
            raise(errno, path_);
        return;
    }
    const auto stream = TextOutputStream::Create(FolderItem(path_), TextOutputStream::Replace);
    for (const std::string& name : names_)
        stream->WriteLine(name);
    stream->Close();
}

} // namespace platform::files
