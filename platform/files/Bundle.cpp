/*
 * Finds the application bundle from the running executable's path. The executable comes through a
 * seam that tests can replace, then the code climbs parent folders, raising NilObjectException
 * where a step is missing. Nothing is cached.
 */
#include "platform/files/Bundle.h"

#include "platform/errors/RuntimeException.h"

#include <unistd.h>

namespace platform {

namespace {

std::optional<FolderItem> runningExecutable()
{
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    // A length that fills the whole buffer may be a cut path, so it counts as not found.
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size())
        return std::nullopt;
    path.resize(static_cast<std::size_t>(length));
    return FolderItem(path);
}

// The folder that many levels above the executable.
FolderItem aboveExecutable(int levels)
{
    // Calls ExecutableFile rather than runningExecutable, so a test's replacement also moves the
    // bundle.
    std::optional<FolderItem> item = ExecutableFile();
    if (!item)
        throw NilObjectException("The running executable cannot be found.");
    for (int level = 0; level < levels; ++level) {
        item = item->Parent();
        if (!item)
            throw NilObjectException("The application does not lie in an application bundle.");
    }
    return *item;
}

} // namespace

std::optional<FolderItem> ExecutableFile()
{
    return executableFileSeam()();
}

Seam<std::optional<FolderItem>()>& executableFileSeam()
{
    static Seam<std::optional<FolderItem>()> seam(runningExecutable);
    return seam;
}

FolderItem bundleFolder()
{
    // MacOS, Contents, then the bundle.
    return aboveExecutable(3);
}

FolderItem bundleResource(const std::string& fileName)
{
    // Two levels up is Contents: "/A.app/Contents/MacOS/app" gives "/A.app/Contents/Resources".
    const auto resources = aboveExecutable(2).Child("Resources", true);
    const auto item = resources ? resources->Child(fileName, true) : std::nullopt;
    if (!item)
        throw NilObjectException("\"" + fileName + "\" cannot name a resource of the bundle.");
    return *item;
}

} // namespace platform
