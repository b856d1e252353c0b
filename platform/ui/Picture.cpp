#include "platform/ui/Picture.h"

#include "platform/errors/RuntimeException.h"
#include "platform/files/Bundle.h"
#include "platform/files/FileSystem.h"

#include <QImage>

namespace platform {

namespace {

// Far more than any picture the bundle carries; a bigger file is not read.
constexpr std::size_t largestPictureFile = 32 << 20;

} // namespace

Picture::Picture(const QImage& image)
    : image_(std::make_unique<QImage>(image))
{
}

Picture::~Picture() = default;

std::shared_ptr<Picture> Picture::_OpenFromApp(const std::string& fileName)
{
    std::string bytes;
    try {
        const FolderItem file = bundleResource(fileName);
        bytes = files::readRegularFile(file.NativePath(), largestPictureFile, true);
    } catch (const RuntimeException&) {
        // No bundle, or no file of that name that can be read.
        return nullptr;
    }
    QImage image;
    if (!image.loadFromData(
            reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())))
        return nullptr;
    return std::make_shared<Picture>(image);
}

} // namespace platform
