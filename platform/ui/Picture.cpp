#include "platform/ui/Picture.h"

#include "platform/errors/RuntimeException.h"
#include "platform/files/FileSystem.h"
#include "platform/runtime/Application.h"

#include <QImage>

#include <optional>

namespace platform {

namespace {

// Far more than any picture the bundle carries; a bigger file is not read.
constexpr std::size_t largestPictureFile = 32 << 20;

// Contents/Resources/<fileName> of the bundle the executable lies in.
std::optional<FolderItem> bundleResource(const std::string& fileName)
{
    const auto executable = Application::ExecutableFile();
    const auto executableFolder = executable ? executable->Parent() : std::nullopt;
    const auto contents = executableFolder ? executableFolder->Parent() : std::nullopt;
    const auto resources = contents ? contents->Child("Resources", false) : std::nullopt;
    return resources ? resources->Child(fileName, false) : std::nullopt;
}

} // namespace

Picture::Picture(const QImage& image)
    : image_(std::make_unique<QImage>(image))
{
}

Picture::~Picture() = default;

std::shared_ptr<Picture> Picture::_OpenFromApp(const std::string& fileName)
{
    const auto file = bundleResource(fileName);
    if (!file)
        return nullptr;
    std::string bytes;
    try {
        bytes = files::readRegularFile(file->NativePath(), largestPictureFile, true);
    } catch (const IOException&) {
        return nullptr;
    }
    QImage image;
    if (!image.loadFromData(
            reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())))
        return nullptr;
    return std::make_shared<Picture>(image);
}

} // namespace platform
