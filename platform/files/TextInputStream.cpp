#include "platform/files/TextInputStream.h"

#include "platform/files/FileSystem.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// Lines are found in pieces of this size, so a file without line breaks costs no more.
constexpr std::size_t bufferSize = 1 << 16;

} // namespace

std::unique_ptr<TextInputStream> TextInputStream::Open(const FolderItem& file)
{
    const std::string& path = file.NativePath();
    std::unique_ptr<std::FILE, decltype(&std::fclose)> stream(
        std::fopen(path.c_str(), "rbe"), &std::fclose);
    if (!stream)
        files::raise(errno, path);
    // Opening a folder for reading succeeds; reading it would not.
    struct stat status { };
    if (fstat(fileno(stream.get()), &status) != 0)
        files::raise(errno, path);
    if (S_ISDIR(status.st_mode))
        files::raise(EISDIR, path);
    std::unique_ptr<TextInputStream> result(new TextInputStream(stream.release()));
    result->path_ = path;
    return result;
}

TextInputStream::TextInputStream(std::FILE* file)
    : file_(file)
{
}

TextInputStream::~TextInputStream()
{
    Close();
}

bool TextInputStream::fill()
{
    if (next_ < buffer_.size())
        return true;
    if (!file_)
        return false;
    buffer_.resize(bufferSize);
    const std::size_t count = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    if (count == 0 && std::ferror(file_))
        files::raise(errno, path_);
    buffer_.resize(count);
    next_ = 0;
    return count > 0;
}

bool TextInputStream::EndOfFile()
{
    return !fill();
}

std::string TextInputStream::ReadLine()
{
    if (!file_)
        files::raise(EBADF, path_);
    std::string line;
    while (fill()) {
        const char* start = buffer_.data() + next_;
        const std::size_t size = buffer_.size() - next_;
        // The first "\n" or "\r", whichever comes first.
        const auto* newLine = static_cast<const char*>(std::memchr(start, '\n', size));
        const std::size_t searched = newLine ? std::size_t(newLine - start) : size;
        const auto* ending = static_cast<const char*>(std::memchr(start, '\r', searched));
        if (!ending)
            ending = newLine;
        if (!ending) {
            line.append(start, size);
            next_ = buffer_.size();
            continue;
        }
        line.append(start, ending);
        next_ += std::size_t(ending - start) + 1;
        // "\r\n" is one ending, also when the buffer ends between the two.
        if (*ending == '\r' && fill() && buffer_[next_] == '\n')
            ++next_;
        return line;
    }
    return line;
}

void TextInputStream::Close()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    buffer_.clear();
    next_ = 0;
}

} // namespace platform
