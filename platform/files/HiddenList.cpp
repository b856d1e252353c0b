#include "platform/files/HiddenList.h"

#include "platform/errors/RuntimeException.h"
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

HiddenList::HiddenList(const ItemPath& folder)
    : folder_(folder)
    , path_(childPath(folder, ".hidden"))
{
    // Most folders have no list: a missing one is an empty one, and raises nothing.
    std::optional<std::string> contents;
    try {
        contents = readRegularFileIfAny(path_, sizeLimit, false);
    } catch (const IOException& error) {
        // A list this account may not read could hold any name: nothing is changed beside it.
        if (error.ErrorNumber == EACCES)
            throw refusal(EACCES, path_.shown, "read",
                "this account may not read the folder's list of hidden names");
        // Any other is passed over, and kept as it is.
        unusable_ = IOException(
            "The list of hidden names cannot be changed: " + error.Message, error.ErrorNumber);
        return;
    }
    if (!contents)
        return;
    std::size_t start = 0;
    while (start < contents->size()) {
        const std::size_t end = std::min(contents->find('\n', start), contents->size());
        names_.push_back(contents->substr(start, end - start));
        start = end + 1;
    }
}

bool HiddenList::canHold(const std::string& name)
{
    return name.find('\n') == std::string::npos;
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
        throw *unusable_;
    if (names_.empty()) {
        if (unlink(path_.reach.c_str()) != 0 && errno != ENOENT)
            raiseInFolder(errno, path_.shown, "removed", folder_.shown);
        return;
    }
    const auto stream = TextOutputStream::Create(path_, TextOutputStream::Replace);
    for (const std::string& name : names_)
        stream->WriteLine(name);
    stream->Close();
}

} // namespace platform::files
