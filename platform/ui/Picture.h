#pragma once

#include <memory>
#include <string>

class QImage;

namespace platform {

// A picture held in memory; shared by whoever shows it.
class Picture {
public:
    explicit Picture(const QImage& image);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // The picture file of that name in the application bundle's Resources folder (Contents/
    // Resources, beside the executable's folder). Nil when it is missing, not a regular file,
    // unreadable or not a picture: a window then simply goes without it.
    static std::shared_ptr<Picture> _OpenFromApp(const std::string& fileName);

    const QImage& image() const { return *image_; }

private:
    std::unique_ptr<QImage> image_;
};

} // namespace platform
